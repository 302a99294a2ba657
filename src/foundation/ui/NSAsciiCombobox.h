#pragma once

#include "foundation/ui/NSTextInputSelectCombobox.h"

// A combo box that always takes Latin text: its input source is the
// ASCII-capable one.
class NSAsciiCombobox : public NSTextInputSelectCombobox {
public:
    explicit NSAsciiCombobox(QWidget* parent = nullptr);
};
