#pragma once

#include "foundation/ui/InputSource.h"

#include <QLineEdit>

// A text field that asks for its input source (none by default) each time it
// takes the focus.
class NSTextInputSelectTextField : public foundation::InputSourceSelecting<QLineEdit> {
public:
    explicit NSTextInputSelectTextField(QWidget* parent = nullptr);
};
