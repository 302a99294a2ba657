#pragma once

#include "foundation/ui/NSTextInputSelectTextField.h"

// A text field that always takes Latin text: its input source is the
// ASCII-capable one.
class NSAsciiTextField : public NSTextInputSelectTextField {
public:
    explicit NSAsciiTextField(QWidget* parent = nullptr);
};
