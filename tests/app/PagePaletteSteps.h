#pragma once

#include "app/ApplicationServices.h"
#include "app/windows/MainMenu.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

// Pages opened the way a user opens them: the page palette, shown from
// Window > Pages, and a double click on a page of its grid.
namespace pagepalette {

// The page palette's grid, shown first from Window > Pages when no tab
// shows it yet; none when the palette cannot be shown.
inline DockingPageThumbnailView* shownGrid(app::ApplicationServices& services)
{
    DockingManager& manager = services.dockingPalettes().dockingManager();
    if (!manager.thumbnailView(palettes::kTabPage)) {
        app::MainMenu& mainMenu = services.mainMenu();
        mainMenu.validateMenu(mainMenu.menu(5));
        QAction* pages = mainMenu.item({5, 2});
        EXPECT_NE(pages, nullptr) << "Window > Pages";
        if (!pages)
            return nullptr;
        EXPECT_TRUE(pages->isEnabled());
        pages->trigger();
        QCoreApplication::processEvents();
    }
    return dynamic_cast<DockingPageThumbnailView*>(manager.thumbnailView(palettes::kTabPage));
}

inline void sendPageMouse(QWidget& grid, QEvent::Type type, const QPointF& at)
{
    QMouseEvent event(type, at, grid.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &event);
}

// A double click on the page's thumbnail; false when the grid does not show it.
inline bool doubleClickPage(DockingPageThumbnailView& grid, qsizetype page)
{
    const auto items = grid.viewArray();
    if (page < 0 || page >= items.size())
        return false;
    const QPointF at = items.at(page)->thumbnailDisps().backRect.center();
    sendPageMouse(grid, QEvent::MouseButtonPress, at);
    sendPageMouse(grid, QEvent::MouseButtonRelease, at);
    sendPageMouse(grid, QEvent::MouseButtonDblClick, at);
    sendPageMouse(grid, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
    return true;
}

// Opens the page from the page palette; false when the palette does not show it.
inline bool openPage(app::ApplicationServices& services, qsizetype page)
{
    DockingPageThumbnailView* grid = shownGrid(services);
    return grid && doubleClickPage(*grid, page);
}

} // namespace pagepalette
