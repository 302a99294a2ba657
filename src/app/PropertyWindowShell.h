#pragma once

#include "app/services/AppPropertyWindowServices.h"

#include <QPointer>

#include <functional>

class AppMenuWindow;
class QMenuBar;

namespace app {

// The property window as the application sees it: the one strip across the
// top of the screen, whose menu row carries the main menu.
class PropertyWindowShell : public AppPropertyWindowServices {
public:
    struct Commands {
        // Puts the main menu into the menu row.
        std::function<void(QMenuBar&)> addMainMenus;
    };

    // Over the run's property window (AppMenuWindow::sharedInstance()), made
    // when it is first shown: by then the launch has chosen the language the
    // menus speak and read the settings the window starts from.
    explicit PropertyWindowShell(Commands commands);
    // Over the given window, its menus added at once.
    PropertyWindowShell(AppMenuWindow* window, Commands commands);
    ~PropertyWindowShell() override = default;
    PropertyWindowShell(const PropertyWindowShell&) = delete;
    PropertyWindowShell& operator=(const PropertyWindowShell&) = delete;

    // None before the window was first shown or its frame first asked for.
    AppMenuWindow* window() const;

    // AppPropertyWindowServices. Asking for the frame makes and places the
    // window, still hidden: the launch lays out the palettes below it before
    // it shows it.
    std::optional<QRectF> frame() const override;
    void orderOut() override;
    void showWindow() override;

private:
    void makeWindow();
    void buildMenus();

    QPointer<AppMenuWindow> m_window;
    Commands m_commands;
    bool m_makesWindow = false;
};

} // namespace app
