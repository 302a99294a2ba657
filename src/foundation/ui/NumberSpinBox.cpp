/*
 * Keeps a text field and a pair of arrows on one number. A step runs changeSelf, which writes the
 * text; an edit runs changeTextFiled, which passes the number to the arrows; both end in the
 * action. They do not trigger each other, because setText emits no textEdited and the stepper's
 * setDoubleValue calls no action. The box stores no number of its own: its getters read the text.
 * In the -1 mode, text and arrows work with the shown number, one below the value.
 */
#include "foundation/ui/NumberSpinBox.h"

#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "foundation/ui/CTextField.h"
#include "foundation/ui/NumberStepper.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kStepperWidth = 19;

using foundation::TextFormat;

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The kind of argument a display format takes: literal text and "%%" around
// exactly one "d", "i" or "f" conversion with flags, width, precision and an
// "l". Nothing for every other format.
std::optional<TextFormat::Kind> numberConversionOf(const QString& format)
{
    // Scans in printf order: flags, width, precision, "l", conversion. "%5.1lf pt" gives Real and
    // "100%%" alone gives nothing, as do a second conversion and a "%" at the end of the text.
    std::optional<TextFormat::Kind> kind;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format.at(i) != QLatin1Char('%'))
            continue;
        if (++i < n && format.at(i) == QLatin1Char('%'))
            continue;
        while (i < n && QStringLiteral("-+ 0#").contains(format.at(i)))
            ++i;
        while (i < n && isDigit(format.at(i)))
            ++i;
        if (i < n && format.at(i) == QLatin1Char('.')) {
            ++i;
            while (i < n && isDigit(format.at(i)))
                ++i;
        }
        if (i < n && format.at(i) == QLatin1Char('l'))
            ++i;
        if (i >= n || kind)
            return std::nullopt;
        const QChar c = format.at(i);
        if (c == QLatin1Char('d') || c == QLatin1Char('i'))
            kind = TextFormat::Kind::Integer;
        else if (c == QLatin1Char('f'))
            kind = TextFormat::Kind::Real;
        else
            return std::nullopt;
    }
    return kind;
}

// Clamps before the cast, since converting an out-of-range double to int is undefined. -2.7 gives
// -2, 1e12 gives 2147483647 and NaN gives 0.
int truncatedToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent)
    : QWidget(parent)
{
    m_textField = new CTextField(this);
    m_stepper = new foundation::NumberStepper(this);
    m_stepper->setAutorepeat(true);
    m_stepper->setValueWraps(false);
    m_stepper->setMinValue(m_minValue);
    m_stepper->setMaxValue(m_maxValue);
    m_stepper->setAction([this] { changeSelf(); });
    m_formatter.setRange(m_minValue, m_maxValue);
    m_textField->setFormatter(&m_formatter);
    m_textField->setAction([this] { changeTextFiled(); });
    // Keyboard steps go through the stepper, so they get the same limits, wrapping and action as
    // clicks on the arrows.
    m_textField->setStepAction([this](int direction) {
        if (direction > 0)
            m_stepper->stepUp();
        else
            m_stepper->stepDown();
    });
    // textEdited reports the user's edits only, so text written by showText does not come back
    // here.
    connect(m_textField, &QLineEdit::textEdited, this, [this] {
        if (!m_isReturnKeyMode)
            changeTextFiled();
    });
    setFocusProxy(m_textField);
}

// m_formatter is a member and is destroyed before QWidget deletes the child field, which would
// otherwise keep a pointer to it.
NumberSpinBox::~NumberSpinBox()
{
    // The field and the arrows outlive this part of the box; a focus change
    // while they go must not reach it.
    m_textField->setFormatter(nullptr);
    m_textField->setAction(nullptr);
    m_textField->setStepAction(nullptr);
    m_stepper->setAction(nullptr);
    disconnect(m_textField, nullptr, this, nullptr);
}

QString NumberSpinBox::formatted(qint64 value) const
{
    // The kind is checked first so that an integer is never formatted by a "%f" or the reverse; a
    // mismatch or failed formatting falls through to the default.
    if (numberConversionOf(m_formatString) == TextFormat::Kind::Integer)
        if (auto text = TextFormat::format(m_formatString, {TextFormat::Argument::ofInteger(value)}))
            return *text;
    return QString::asprintf("%lld", static_cast<long long>(value));
}

QString NumberSpinBox::formatted(double value) const
{
    if (numberConversionOf(m_formatString) == TextFormat::Kind::Real)
        if (auto text = TextFormat::format(m_formatString, {TextFormat::Argument::ofReal(value)}))
            return *text;
    return QString::asprintf("%0.1f", value);
}

void NumberSpinBox::showText(const QString& text)
{
    m_textField->setText(text);
    // repaint draws at once instead of waiting for the event loop.
    m_textField->repaint();
}

void NumberSpinBox::setIntValue(int value)
{
    if (value < m_minValue || value > m_maxValue)
        return;
    // In the -1 mode a value of 5 shows as 4, and intValue adds the one back. The range check
    // above applies to the value, not to the shown number.
    const qint64 shown = m_isMinus1mode ? qint64(value) - 1 : value;
    showText(formatted(shown));
    m_stepper->setDoubleValue(double(shown));
}

void NumberSpinBox::setFloatValue(float value)
{
    showText(QString::asprintf("%0.1f", double(value)));
    // The arrows get the unrounded value: 2.34 shows as 2.3, and the next step starts from 2.34.
    m_stepper->setDoubleValue(value);
}

int NumberSpinBox::intValue() const
{
    const int value = foundation::intValue(m_textField->text());
    // The largest int is returned as it is, because adding one would overflow.
    if (m_isMinus1mode && value < std::numeric_limits<int>::max())
        return value + 1;
    return value;
}

double NumberSpinBox::fieldDouble() const
{
    QString text = m_textField->text();
    // With a comma as separator, "1,5" is parsed as "1.5".
    text.replace(m_formatter.decimalSeparator(), QLatin1Char('.'));
    return foundation::doubleValue(text);
}

float NumberSpinBox::floatValue() const
{
    return float(fieldDouble());
}

QString NumberSpinBox::stringValue() const
{
    if (m_isMinus1mode)
        return QString::asprintf("%d", intValue());
    return m_textField->text();
}

void NumberSpinBox::setMinValue(double minValue, double maxValue)
{
    // Limits of 0.5 and 9.9 become 0 and 9 for the box and formatter, while the arrows keep the
    // fractions. The text is not rewritten, even if it now lies outside.
    m_minValue = truncatedToInt(minValue);
    m_maxValue = truncatedToInt(maxValue);
    m_formatter.setRange(m_minValue, m_maxValue);
    m_stepper->setMinValue(minValue);
    m_stepper->setMaxValue(maxValue);
}

void NumberSpinBox::floatMode(bool on)
{
    m_floatMode = on;
    m_formatter.setFloatMode(on);
    m_stepper->setIncrement(on ? 0.1 : 1.0);
}

void NumberSpinBox::setValueWraps(bool wraps)
{
    m_stepper->setValueWraps(wraps);
}

void NumberSpinBox::setAutorepeat(bool repeat)
{
    m_stepper->setAutorepeat(repeat);
}

void NumberSpinBox::noEditMode()
{
    m_noEditMode = true;
    // Read-only blocks typing but not setText, so steps can still update the field.
    m_textField->setReadOnly(true);
}

void NumberSpinBox::sendAction()
{
    if (m_action)
        m_action(this);
}

void NumberSpinBox::changeSelf()
{
    if (m_floatMode) {
        showText(formatted(m_stepper->doubleValue()));
    } else {
        const int value = m_stepper->intValue();
        if (value < m_minValue || value > m_maxValue)
            return;
        showText(formatted(qint64(value)));
    }
    sendAction();
}

void NumberSpinBox::changeTextFiled()
{
    double value = 0;
    if (m_floatMode) {
        value = fieldDouble();
        // NaN needs its own test because it compares false with both limits. A rejected number
        // leaves the text, the arrows' last value and the action untouched.
        if (std::isnan(value) || value < m_minValue || value > m_maxValue)
            return;
    } else {
        const int integer = foundation::intValue(m_textField->text());
        if (integer < m_minValue || integer > m_maxValue)
            return;
        value = integer;
    }
    m_stepper->setDoubleValue(value);
    sendAction();
}

QSize NumberSpinBox::sizeHint() const
{
    const QSize field = m_textField->sizeHint();
    return {field.width() + kStepperWidth, field.height()};
}

void NumberSpinBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At width 60 the field gets 41 and the arrows 19; below 19 the field vanishes and the arrows
    // take what there is.
    const int fieldWidth = std::max(0, width() - kStepperWidth);
    m_textField->setGeometry(0, 0, fieldWidth, height());
    m_stepper->setGeometry(fieldWidth, 0, width() - fieldWidth, height());
}
