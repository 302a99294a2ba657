#pragma once

#include "app/AppAutolayoutServices.h"

namespace app {

class MainMenu;

// Makes the autolayout windows the delegate opens. The application, File and
// Help items of a window's menu row run the main menu's commands under its
// rules; the window's File menu shows the book's properties with the page
// count the autolayout chose.
class AutolayoutShell : public AppAutolayoutServices {
public:
    explicit AutolayoutShell(MainMenu& mainMenu);
    std::unique_ptr<Window> makeAutolayoutWindowController() override;

private:
    MainMenu& m_mainMenu;
};

} // namespace app
