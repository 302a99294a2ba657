#pragma once

#include "app/services/AppShellWindowServices.h"

namespace app {

// The launch's small windows: the splash, the font warning, the start window
// and the About panel's level.
class ShellWindows : public AppShellWindowServices {
public:
    void showSplash() override;
    void hideSplash() override;
    void runFontAlertWindow(const FontAlert& alert) override;
    int runInitialDocOpenWindow() override;
    void prepareAboutPanelResignActive() override;
};

} // namespace app
