/*
 * Looks up the factory at each call, so one installed later still takes effect for the next
 * dialog.
 */
#include "canvas/CanvasDialogs.h"

namespace canvas {

std::unique_ptr<GeneralEnterWindow> makeEnterWindow(int panelType, QWidget* parent)
{
    if (const EnterWindowFactory& factory = EnterWindowHook::instance())
        return factory(panelType, parent);
    return GeneralEnterWindow::initWithType(panelType, parent);
}

} // namespace canvas
