#pragma once

#include "app/AppPropertyWindowServices.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class AppMenuWindow;
class QMenu;
class QMenuBar;
class TKRAlbumObject;

namespace app {

// The property window as the application sees it: the one strip across the
// top of the screen, whose menu row carries the main menu and a Pages menu
// listing every page of the open book, until the page palette takes it over.
class PropertyWindowShell : public AppPropertyWindowServices {
public:
    struct Commands {
        // The open book, whose pages the Pages menu lists.
        std::function<std::shared_ptr<TKRAlbumObject>()> album;
        // Puts the main menu into the menu row, before Pages.
        std::function<void(QMenuBar&)> addMainMenus;
    };

    // Over the run's property window (AppMenuWindow::sharedInstance()), made
    // when it is first shown: by then the launch has chosen the language the
    // menus speak and read the settings the window starts from.
    explicit PropertyWindowShell(Commands commands);
    // Over the given window, its menus added at once.
    PropertyWindowShell(AppMenuWindow* window, Commands commands);
    ~PropertyWindowShell() override;
    PropertyWindowShell(const PropertyWindowShell&) = delete;
    PropertyWindowShell& operator=(const PropertyWindowShell&) = delete;

    // None before the window was first shown or its frame first asked for.
    AppMenuWindow* window() const;
    QMenu* pagesMenu() const;

    // Brings the list of pages up to date, with Pages disabled while no book
    // is open. The menu does it itself each time it opens, and the menu row
    // before it takes a click or a key.
    void updateMenus();

    // AppPropertyWindowServices. Asking for the frame makes and places the
    // window, still hidden: the launch lays out the palettes below it before
    // it shows it.
    std::optional<QRectF> frame() const override;
    void orderOut() override;
    void showWindow() override;

private:
    void makeWindow();
    void buildMenus();
    void fillPagesMenu();

    QPointer<AppMenuWindow> m_window;
    Commands m_commands;
    QPointer<QMenu> m_pagesMenu;
    std::vector<platform::ObserverGuard> m_bookObservers;
    bool m_makesWindow = false;
};

} // namespace app
