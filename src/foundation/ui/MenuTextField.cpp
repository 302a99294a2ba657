/*
 * Limits a text field by its count of digits and turns Return into a notification. The validator
 * belongs to the field and reads its limit on each check, so a changed limit applies from the next
 * edit.
 */
#include "foundation/ui/MenuTextField.h"

#include "foundation/FoundationKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>
#include <QValidator>

class MenuTextField::Validator : public QValidator {
public:
    explicit Validator(MenuTextField* field)
        : QValidator(field), m_field(field) {}

    State validate(QString& text, int&) const override
    {
        // Invalid makes the line edit refuse the change. With a limit of 3, "-12.5" passes and
        // "-12.55" does not.
        return getDigitFromInput(text) > m_field->getLimit() ? Invalid : Acceptable;
    }

private:
    MenuTextField* m_field;
};

MenuTextField::MenuTextField(QWidget* parent)
    : TKRTextFieldEx(parent)
{
    setValidator(new Validator(this));
}

int MenuTextField::getDigitFromInput(const QString& text)
{
    int digits = 0;
    bool minus = false;
    bool point = false;
    // Sign, point and spaces are passed over uncounted; the first character that does not fit ends
    // the count, so "-12.5 kg" gives 3.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('-')) {
            if (minus)
                break;
            minus = true;
        } else if (c == QLatin1Char('.')) {
            if (point || i == 0)
                break;
            point = true;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            ++digits;
        } else {
            break;
        }
    }
    return digits;
}

void MenuTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        platform::NotificationCenter::defaultCenter().post(foundation::kTextFieldEnterNotification, this);
        // Accepted without reaching the base class, so Return does not go on to a dialog's default
        // button.
        event->accept();
        return;
    }
    TKRTextFieldEx::keyPressEvent(event);
}
