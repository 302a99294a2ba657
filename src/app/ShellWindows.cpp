/*
 * Shows and hides the launch's small windows on request. Only the start window's result reaches
 * the caller; the font warning's exec() result is dropped.
 */
#include "app/ShellWindows.h"

#include "app/windows/TKRAboutPanelController.h"
#include "app/windows/TKRFontAlertWindow.h"
#include "app/windows/TKRInitialDocOpenWindowController.h"
#include "foundation/ui/TKRSplashWindowController.h"
#include "platform/LocalizedStrings.h"

namespace app {

void ShellWindows::showSplash() { TKRSplashWindowController::sharedInstance().showWindow(); }

void ShellWindows::hideSplash()
{
    // Hiding must not create a splash just to hide it, so only an existing one is asked;
    // showSplash() uses the shared one.
    if (TKRSplashWindowController* splash = TKRSplashWindowController::existingInstance())
        splash->orderOut();
}

void ShellWindows::runFontAlertWindow(const FontAlert& alert)
{
    using platform::LocalizedStrings;
    TKRFontAlertWindow window;
    // The alert's texts are keys, translated here, so callers pass them untranslated. The detail
    // button's text goes on the cancel button.
    window.setWindowTitleString(LocalizedStrings::localized(alert.title));
    window.setOKButtonTitle(LocalizedStrings::localized(alert.okButton));
    window.setCancelButtonTitle(LocalizedStrings::localized(alert.detailButton));
    window.setGuidanceString(LocalizedStrings::localized(alert.message));
    window.setCheckboxTitle(QString());
    window.exec();
}

int ShellWindows::runInitialDocOpenWindow()
{
    TKRInitialDocOpenWindowController window;
    return window.exec();
}

void ShellWindows::prepareAboutPanelResignActive()
{
    if (TKRAboutPanelController* about = TKRAboutPanelController::existingInstance())
        about->prepareAppResignActive();
}

} // namespace app
