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

    // Places the palette windows from the layout record's "dockingWindow";
    // false when the record gives none.
    virtual bool loadDockingWindow(const QVariantMap& dockingWindow) = 0;
    // The palette window of a first start.
    virtual void defaultData() = 0;
    // The application resigns (the palettes stop floating) or becomes active again.
    virtual void prepareAppResignActive() = 0;
    virtual void prepareAppBecomeActive() = 0;
    // Shows the tab of the given type; the collaboration's folder tab is type 16.
    virtual void displayTab(int tabType, const QString& path, int folderIndex) = 0;
    // Closes the first tab of the given type (for folder tabs, type 4, the one
    // with the path). A palette manager that cannot close tabs leaves them.
    virtual void closeTab(int tabType, const QString& path)
    {
        Q_UNUSED(tabType);
        Q_UNUSED(path);
    }
};
