#include "canvas/CanvasInput.h"

#include "canvas/CanvasKeys.h"
#include "canvas/ToolButtonsPanel.h"
#include "model/objects/ObjectsKeys.h"

namespace canvas {

quint64 modifierFlags(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= objects::kShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= objects::kControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= objects::kOptionKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= objects::kCommandKeyMask;
    if (modifiers & Qt::KeypadModifier)
        flags |= kNumericPadKeyMask;
    return flags;
}

int currentToolMode()
{
    // Until a tool button is pressed the palette shows the select tool on, and
    // without a palette (pages shown on their own) the select tool is all there is.
    const ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance();
    const int mode = palette ? palette->toolMode() : -1;
    return mode < 0 ? kToolModeSelect : mode;
}

} // namespace canvas
