#pragma once

#include "model/book/BookOutputServices.h"

namespace output {

// The book's JPEG exports (the album's page commands and the canvas's active
// page) run through the export task, modally above the active window.
class JpegExportOutput : public BookOutputServices {
public:
    void exportJpeg(const JpegExport& request) override;
};

} // namespace output
