/*
 * A line edit that checks typing through a formatter and reports finished edits through an action.
 * User edits set m_edited, which lets focusOutEvent() skip untouched text; Return ends editing
 * regardless.
 */
#include "foundation/ui/CTextField.h"

#include "foundation/ui/SpinEditFormatter.h"

#include <QKeyEvent>
#include <QValidator>

class CTextField::Validator : public QValidator {
public:
    explicit Validator(CTextField* field)
        : QValidator(field), m_field(field) {}

    // Reads the formatter on each call, so setFormatter() takes effect at once. Partial text is
    // Acceptable, not Intermediate; without a formatter everything passes.
    State validate(QString& text, int&) const override
    {
        const SpinEditFormatter* f = m_field->formatter();
        return !f || f->isPartialStringValid(text) ? Acceptable : Invalid;
    }

private:
    CTextField* m_field;
};

CTextField::CTextField(QWidget* parent)
    : QLineEdit(parent)
{
    m_validator = new Validator(this);
    setValidator(m_validator);
    // textEdited is not emitted for setText(), so text set by the program does not count as an
    // edit.
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

CTextField::~CTextField() = default;

void CTextField::setFormatter(const SpinEditFormatter* formatter)
{
    m_formatter = formatter;
}

// Clears m_edited first, so a focus loss caused by the action does not end editing twice. The
// action comes last and sees the rewritten text.
void CTextField::endEditing()
{
    m_edited = false;
    if (m_formatter) {
        const QString committed = m_formatter->stringForObjectValue(m_formatter->getObjectValue(text()));
        if (committed != text())
            setText(committed);
    }
    if (m_action)
        m_action();
}

void CTextField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endEditing();
        selectAll();
        // Left to a dialog's default button, as a line edit does.
        event->ignore();
        return;
    // m_edited stays set here, so leaving the field later still ends the editing.
    case Qt::Key_Escape:
        if (m_action)
            m_action();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_stepAction && !isReadOnly()) {
            m_stepAction(event->key() == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CTextField::focusOutEvent(QFocusEvent* event)
{
    // A menu or another window taking the focus for a while ends nothing.
    const bool away = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (m_edited && !away)
        endEditing();
    QLineEdit::focusOutEvent(event);
}
