#pragma once

#include "model/book/BookTaskServices.h"

namespace book {

// The book's tasks run in their modal progress windows; the application
// installs it at start-up.
class QtBookTaskServices : public BookTaskServices {
public:
    void rasterizeAllPages(const PageList& pages) override;
    void changeBackgroundColorOfAllPages(const PageList& pages, const ColorRGB& color) override;
};

} // namespace book
