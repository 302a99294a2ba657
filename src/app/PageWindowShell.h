#pragma once

#include "canvas/CanvasShellServices.h"

class QWidget;

namespace app {

// What the canvas asks of the application shell. The main window is the
// active window; page windows are the windows whose class is TKRWindow.
// Deciding the palettes' buttons from the main window's page belongs to the
// book document; until it is part of the shell those calls leave the buttons
// as they are.
class PageWindowShell : public CanvasShellServices {
public:
    void decideToolButtonsEnabled() override {}
    void decideAlignButtonsEnabled() override {}
    bool isMainWindowPageWindow() const override;

    static bool isPageWindow(const QWidget* window);
};

} // namespace app
