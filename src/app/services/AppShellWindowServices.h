#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

// What the launch needs of the shell's small windows: the splash, the font
// warning, the start window and the about panel.
class AppShellWindowServices : public platform::ServiceSlot<AppShellWindowServices> {
public:
    // The texts of the font warning, as keys of the application's string table.
    struct FontAlert {
        QString title;
        QString okButton;
        QString detailButton;
        QString message;
    };

    virtual ~AppShellWindowServices() = default;

    virtual void showSplash() = 0;
    virtual void hideSplash() = 0;
    // Runs the warning about fonts the settings store found unusable, modally and centred.
    virtual void runFontAlertWindow(const FontAlert& alert) = 0;
    // Runs the start window modally; its code: 1 new book, 2 new book in the
    // organizer, 3 open a project, 4 new book in the autolayout, other nothing.
    virtual int runInitialDocOpenWindow() = 0;
    // The application was unhidden or is resigning: the about panel stops floating.
    virtual void prepareAboutPanelResignActive() = 0;
};
