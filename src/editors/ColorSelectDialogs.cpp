/*
 * Makes colour select dialogs through one replaceable factory shared by the whole program, or
 * builds the plain dialog when none is installed.
 */
#include "editors/ColorSelectDialogs.h"

#include <utility>

namespace editors {

namespace {

// Built at first use, so it is ready even for callers running during static initialisation.
ColorSelectWindowFactory& factorySlot()
{
    static ColorSelectWindowFactory factory;
    return factory;
}

} // namespace

ColorSelectWindowFactory setColorSelectWindowFactory(ColorSelectWindowFactory factory)
{
    return std::exchange(factorySlot(), std::move(factory));
}

std::unique_ptr<ColorSelectWindowController> makeColorSelectWindow(QWidget* parent)
{
    if (const ColorSelectWindowFactory& factory = factorySlot())
        return factory(parent);
    return std::make_unique<ColorSelectWindowController>(parent);
}

} // namespace editors
