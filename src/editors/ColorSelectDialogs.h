#pragma once

#include "editors/ColorSelectWindowController.h"

#include <functional>
#include <memory>

namespace editors {

// Makes the colour select dialogs of the panes, the effect window and the
// colour buttons. Tests install their own to script the dialog; an empty
// factory puts back the plain one.
using ColorSelectWindowFactory = std::function<std::unique_ptr<ColorSelectWindowController>(QWidget* parent)>;
// Answers the factory that was in place.
ColorSelectWindowFactory setColorSelectWindowFactory(ColorSelectWindowFactory factory);
std::unique_ptr<ColorSelectWindowController> makeColorSelectWindow(QWidget* parent);

} // namespace editors
