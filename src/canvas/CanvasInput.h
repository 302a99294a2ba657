#pragma once

#include <Qt>
#include <QtGlobal>

// What the canvas reads of the user's input at every mouse and key event.
namespace canvas {

// The numeric pad's bit beside the objects' modifier masks.
inline constexpr quint64 kNumericPadKeyMask = 0x200000;

// The modifier bits the page and object operations take (objects::k…KeyMask):
// Ctrl is Command, Meta is Control, Alt is Option.
quint64 modifierFlags(Qt::KeyboardModifiers modifiers);

// The tool chosen in the tool palette (canvas::ToolMode).
int currentToolMode();

} // namespace canvas
