#pragma once

#include <QList>

#include <functional>
#include <utility>

class QDialog;
class QLabel;
class QPushButton;

namespace app {

// The frame of a small question window: its message over a row of choice
// buttons at the right, the window as large as they need. Texts are string
// keys; the buttons come back in the row's order, left to right, none of
// them answering Return until the caller makes one the default.
struct ChoiceWindowParts {
    QLabel* message = nullptr;
    QList<QPushButton*> buttons;
};
using ChoiceWindowButton = std::pair<const char*, std::function<void()>>;
ChoiceWindowParts layOutChoiceWindow(QDialog& window, const char* messageKey, const QList<ChoiceWindowButton>& buttons);

} // namespace app
