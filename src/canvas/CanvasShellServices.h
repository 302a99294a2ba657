#pragma once

#include "platform/ServiceSlot.h"

// What the canvas asks of the application shell. The application installs it;
// with none installed every call does nothing.
class CanvasShellServices : public platform::ServiceSlot<CanvasShellServices> {
public:
    virtual ~CanvasShellServices() = default;

    // Re-decide which tool palette and align palette buttons are enabled, from
    // the main window's page and its selection.
    virtual void decideToolButtonsEnabled() = 0;
    virtual void decideAlignButtonsEnabled() = 0;
    // Whether the main window is a page window.
    virtual bool isMainWindowPageWindow() const { return false; }
};
