#pragma once

#include "app/AppAutolayoutServices.h"

namespace app {

class MainMenu;

// Makes the autolayout windows the delegate opens. The application, File and
// Help items of a window's menu row run the main menu's commands under its
// rules; the window's File menu shows the book's properties with the page
// count the autolayout chose. While the shell lives, the windows get the
// image information pane and the photo pane's expand view.
class AutolayoutShell : public AppAutolayoutServices {
public:
    explicit AutolayoutShell(MainMenu& mainMenu);
    ~AutolayoutShell() override;
    std::unique_ptr<Window> makeAutolayoutWindowController() override;

private:
    MainMenu& m_mainMenu;
};

} // namespace app
