#pragma once

#include "foundation/ui/GeneralEnterWindow.h"
#include "platform/HookSlot.h"

#include <functional>
#include <memory>

namespace canvas {

// Makes the canvas's one-value dialogs (the spacing of the align palette).
// Tests install their own to script the dialog; an empty factory puts back
// the plain one.
using EnterWindowFactory = std::function<std::unique_ptr<GeneralEnterWindow>(int panelType, QWidget* parent)>;
struct EnterWindowHook : platform::HookSlot<EnterWindowHook, EnterWindowFactory> {};
std::unique_ptr<GeneralEnterWindow> makeEnterWindow(int panelType, QWidget* parent);

} // namespace canvas
