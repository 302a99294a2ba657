#pragma once

#include "app/services/AppAutolayoutServices.h"
#include "autolayout/AutolayoutShellServices.h"
#include "autolayout/TKRAutolayoutWindowController.h"

class TKRAppllicationDelegate;

namespace app {

class MainMenu;

// Makes the autolayout windows the delegate opens. The application, File and
// Help items of a window's menu row run the main menu's commands under its
// rules; the window's File menu shows the book's properties with the page
// count the autolayout chose. While the shell lives, the windows get the
// image information pane and the photo pane's expand view. It answers the
// autolayouts' questions about the open book with the delegate's.
class AutolayoutShell : public AppAutolayoutServices, public AutolayoutShellServices {
public:
    AutolayoutShell(MainMenu& mainMenu, TKRAppllicationDelegate& delegate);
    std::unique_ptr<Window> makeAutolayoutWindowController() override;
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override;

private:
    MainMenu& m_mainMenu;
    TKRAppllicationDelegate& m_delegate;
    TKRAutolayoutWindowController::PanesHook::Scoped m_panes;
};

} // namespace app
