#pragma once

#include "project/ProjectBookIndexServices.h"

namespace catalogue {

// Hands the project code a fresh CTKRXmlBookIndex for each use. The application
// installs one at start-up:
//
//   catalogue::BookIndexService bookIndex;
//   ProjectBookIndexServices::install(&bookIndex);
class BookIndexService : public ProjectBookIndexServices {
public:
    std::unique_ptr<ProjectBookIndexReader> newBookIndexReader() const override;
};

} // namespace catalogue
