#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QRectF>
#include <QStringList>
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

    // The menu's palette commands; a manager that offers none answers as
    // having no tabs.
    // Whether a tab of the type (and, given one, the path) is open.
    virtual bool isVisibleTab(int /*tabType*/, const QString& /*path*/) const { return false; }
    // Closes the first tab of the type (and path).
    virtual void closeTab(int /*tabType*/, const QString& /*path*/) {}
    // The paths of the open folder tabs in window and tab order.
    virtual QStringList folderPathList() const { return {}; }
    virtual void setHideFolderTab(bool /*hide*/) {}
    // Replaces the folder tabs by one per path; an empty list keeps them.
    virtual void closeAndOpenAtFolderTab(const QStringList& /*paths*/) {}
    // The folder tabs' used-in-book marks follow the open book.
    virtual void updateFolderTab() {}
    // Applies the fixed-palettes switch of the window layout.
    virtual void paletteFix() {}
    // The palette windows back to the registered layout, or to the default one.
    virtual void returnDockingWindow() {}
    virtual void initDockingWindow() {}
};
