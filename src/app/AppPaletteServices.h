#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QRectF>
#include <QVariantMap>

// What the application delegate needs of the material palettes' manager,
// installed once the launch has made the palette windows.
class AppPaletteServices : public platform::ServiceSlot<AppPaletteServices> {
public:
    virtual ~AppPaletteServices() = default;

    // The current palette layout: "win1" ... "winN" back to front.
    virtual QVariantMap getDockingWindowInfo() const = 0;
    // Orders every palette window out (YES) or back in (NO).
    virtual void setHideAllDockingWindow(bool hide) = 0;
    // The frames of all palette windows on the screen, y up.
    virtual QList<QRectF> getWndPosArray() const = 0;
};
