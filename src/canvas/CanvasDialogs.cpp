#include "canvas/CanvasDialogs.h"

#include <utility>

namespace canvas {

namespace {

EnterWindowFactory& factorySlot()
{
    static EnterWindowFactory factory;
    return factory;
}

} // namespace

EnterWindowFactory setEnterWindowFactory(EnterWindowFactory factory)
{
    return std::exchange(factorySlot(), std::move(factory));
}

std::unique_ptr<GeneralEnterWindow> makeEnterWindow(int panelType, QWidget* parent)
{
    if (const EnterWindowFactory& factory = factorySlot())
        return factory(panelType, parent);
    return GeneralEnterWindow::initWithType(panelType, parent);
}

} // namespace canvas
