/*
 * Checks that Qt keyboard modifiers, alone and combined, become the mask bits used by the page
 * objects.
 */
#include "canvas/CanvasInput.h"

#include "model/objects/ObjectsKeys.h"

#include <gtest/gtest.h>

TEST(CanvasInput, QtModifiersBecomeTheObjectsMasks)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        quint64 flags;
    };
    // Control gives the command mask and Meta the control mask, matching Qt on macOS, where the
    // Command key is reported as Control.
    const Case cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, objects::kShiftKeyMask},
        {Qt::ControlModifier, objects::kCommandKeyMask},
        {Qt::MetaModifier, objects::kControlKeyMask},
        {Qt::AltModifier, objects::kOptionKeyMask},
        {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier,
         objects::kShiftKeyMask | objects::kOptionKeyMask | objects::kCommandKeyMask},
        {Qt::KeypadModifier, canvas::kNumericPadKeyMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        EXPECT_EQ(canvas::modifierFlags(c.modifiers), c.flags);
    }
}
