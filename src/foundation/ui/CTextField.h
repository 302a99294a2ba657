#pragma once

#include <QLineEdit>

#include <functional>

class SpinEditFormatter;

// The text part of a number box. Its formatter refuses what may not be typed
// (pasted and dropped text included) and rewrites the text when editing ends;
// then the action runs. Editing ends with Return, and with Tab or a click
// elsewhere after the text was edited. Escape runs the action without ending.
// The up and down arrow keys step like the box's arrows.
class CTextField : public QLineEdit {
public:
    explicit CTextField(QWidget* parent = nullptr);
    ~CTextField() override;

    // Not owned; it must outlive the field or be replaced by null.
    void setFormatter(const SpinEditFormatter* formatter);
    const SpinEditFormatter* formatter() const { return m_formatter; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Called with +1 or -1 for the arrow keys.
    void setStepAction(std::function<void(int direction)> action) { m_stepAction = std::move(action); }

    // The formatter's rewrite of the text, then the action.
    void endEditing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Validator;

    const SpinEditFormatter* m_formatter = nullptr;
    Validator* m_validator = nullptr;
    std::function<void()> m_action;
    std::function<void(int)> m_stepAction;
    bool m_edited = false;
};
