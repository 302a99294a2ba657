#pragma once

#include "editors/MenuPane.h"

#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

namespace editors {

// The pane of an empty selection: X, Y, W, H and the angle, shown but never
// editable, and a disabled interlock button.
class InitialMenuView : public MenuPane {
    Q_OBJECT
public:
    explicit InitialMenuView(QWidget* parent = nullptr);

    QVariantMap getDataInfo() const override;

    // X, Y, W, H and the angle, in that order.
    const std::array<QLineEdit*, 5>& fields() const { return m_fields; }
    QToolButton* interlockButton() const { return m_interLockButton; }

private:
    std::array<QLineEdit*, 5> m_fields{};
    std::array<QLabel*, 5> m_labels{};
    QToolButton* m_interLockButton = nullptr;
};

// The interlock button's pictures (normal, mouse over, disabled, and pushed
// for a checked button) as one icon.
QIcon interlockIcon();

} // namespace editors
