#pragma once

#include <QLineEdit>

namespace foundation {

// The line edit of the combo boxes that select their whole text when clicked.
class SelectAllLineEdit : public QLineEdit {
public:
    explicit SelectAllLineEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace foundation
