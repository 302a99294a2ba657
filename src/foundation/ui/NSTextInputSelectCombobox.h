#pragma once

#include "foundation/ui/InputSource.h"

#include <QComboBox>

// An editable combo box that asks for its input source (none by default) each
// time it takes the focus.
class NSTextInputSelectCombobox : public foundation::InputSourceSelecting<QComboBox> {
public:
    explicit NSTextInputSelectCombobox(QWidget* parent = nullptr);
};
