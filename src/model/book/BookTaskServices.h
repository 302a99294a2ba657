#pragma once

#include "foundation/ColorRGB.h"
#include "platform/ServiceSlot.h"

#include <QList>

#include <memory>

class TKRPageObject;

// What the book needs of its own progress windows (model/book/ui): the tasks
// that work over every page while a modal window holds the user interface.
// The application installs it; with none installed (tests of the model) the
// book runs nothing.
class BookTaskServices : public platform::ServiceSlot<BookTaskServices> {
public:
    using PageList = QList<std::shared_ptr<TKRPageObject>>;

    virtual ~BookTaskServices() = default;

    // Every text of the pages that is no description becomes a picture; returns
    // when the window has closed.
    virtual void rasterizeAllPages(const PageList& pages) = 0;
    // Every fill area of the pages takes the colour, one undo step each.
    virtual void changeBackgroundColorOfAllPages(const PageList& pages, const ColorRGB& color) = 0;
};
