#pragma once

#include "platform/ServiceSlot.h"

#include <QVariantMap>

// What the application delegate needs of the floating tool and align palettes.
class AppToolPaletteServices : public platform::ServiceSlot<AppToolPaletteServices> {
public:
    virtual ~AppToolPaletteServices() = default;

    // Each palette's layout record {"x", "y", "width", "height", "visible", "buttonCountWidth"}.
    virtual QVariantMap getToolWindowInfo() const = 0;
    virtual QVariantMap getAlignWindowInfo() const = 0;
    virtual void orderOutToolWindow() = 0;
    virtual void orderOutAlignWindow() = 0;
    // Places and shows each palette from its layout record.
    virtual void loadToolWindow(const QVariantMap& toolWindow) = 0;
    virtual void loadAlignWindow(const QVariantMap& alignWindow) = 0;
};
