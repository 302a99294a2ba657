#include "canvas/CanvasInput.h"

#include "canvas/CanvasKeys.h"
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
    return flags;
}

int currentToolMode()
{
    // The tool palette is not there yet: every canvas works with the select tool.
    return kToolModeSelect;
}

} // namespace canvas
