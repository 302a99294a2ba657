#pragma once

#include "platform/ServiceSlot.h"

#include <QSizeF>

// What the layout boxes need of the material palettes. The palette manager
// installs it; with none installed there is no size to scale previews to.
class BookPaletteServices : public platform::ServiceSlot<BookPaletteServices> {
public:
    virtual ~BookPaletteServices() = default;

    // The page size in pixels the palette manager keeps; the zero size when none.
    virtual QSizeF maxPageSize() const = 0;
};
