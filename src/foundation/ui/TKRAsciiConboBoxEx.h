#pragma once

#include "foundation/ui/NSAsciiCombobox.h"

// A Latin-text combo box that selects its whole text when it is clicked.
class TKRAsciiConboBoxEx : public NSAsciiCombobox {
public:
    explicit TKRAsciiConboBoxEx(QWidget* parent = nullptr);
};
