#pragma once

#include <QComboBox>

// An editable combo box that selects its whole text when it is clicked.
class TKRConboBoxEx : public QComboBox {
public:
    explicit TKRConboBoxEx(QWidget* parent = nullptr);
};
