#pragma once

#include "app/AppPropertyWindowServices.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class AppMenuWindow;
class QMenu;
class TKRAlbumObject;

namespace app {

// The property window as the application sees it: the one strip across the
// top of the screen, whose menu row carries the application's File menu (New
// Book…, Open…, Close Book, the save commands, Book Properties…, the books
// opened last and Quit) and a Pages menu listing every page of the open book,
// until the main menu and the page palette take them over.
class PropertyWindowShell : public AppPropertyWindowServices {
public:
    // What the menu items run; a missing command leaves its item doing nothing.
    struct Commands {
        std::function<void()> newBook;
        std::function<void()> closeBook;
        std::function<void()> quit;
        std::function<std::shared_ptr<TKRAlbumObject>()> album;
        std::function<void()> open;
        std::function<void()> save;
        std::function<void()> saveAs;
        std::function<void()> saveTemplate;
        std::function<void()> bookProperty;
        // Opens a book of the history; the history, most recent first.
        std::function<void(const QString&)> openHistory;
        std::function<QStringList()> history;
        // The open book has changes to save.
        std::function<bool()> edited;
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
    QMenu* fileMenu() const;
    QMenu* pagesMenu() const;

    // Brings the items up to date: enabled states and the list of pages, with
    // Pages disabled while no book is open. The menus do it themselves each
    // time they open, and the menu row before it takes a click or a key.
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
    void fillHistory();

    QPointer<AppMenuWindow> m_window;
    Commands m_commands;
    QPointer<QMenu> m_fileMenu;
    QPointer<QMenu> m_pagesMenu;
    std::vector<platform::ObserverGuard> m_bookObservers;
    bool m_makesWindow = false;
};

} // namespace app
