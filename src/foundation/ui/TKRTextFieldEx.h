#pragma once

#include "foundation/ui/NSAsciiTextField.h"

// A Latin-text field that selects its whole text when it is clicked.
class TKRTextFieldEx : public NSAsciiTextField {
public:
    explicit TKRTextFieldEx(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
