#pragma once

#include "foundation/ui/SpinEditFormatter.h"

#include <QString>
#include <QWidget>

#include <functional>

class CTextField;
namespace foundation {
class NumberStepper;
}

// A number input: a text field with up and down arrows 19 pixels wide at its
// right, the two keeping each other's value. Every accepted change calls the
// action with the box. Integer mode steps by 1, decimal mode by 0.1; a new box
// takes 0 ... 9999.
//
// Typed values count on every edit, or in return-key mode only when editing
// ends (Return, Tab, focus loss). In the -1 mode the field shows the value minus
// one. A format string (from an order form's definition) shows stepped values;
// it must hold exactly one conversion of the value's kind ("%d", "%i", "%ld" for
// integers, "%f" for decimals, with flags, width and precision) besides literal
// text and "%%": any other format shows the default ("%d", "%0.1f").
class NumberSpinBox : public QWidget {
public:
    using Action = std::function<void(NumberSpinBox* sender)>;

    explicit NumberSpinBox(QWidget* parent = nullptr);
    ~NumberSpinBox() override;

    // Ignored outside minValue ... maxValue.
    void setIntValue(int value);
    // Shown with one decimal, without a range check.
    void setFloatValue(float value);
    int intValue() const;
    float floatValue() const;
    QString stringValue() const;

    // The box keeps both truncated to integers, the arrows take them as given.
    void setMinValue(double minValue, double maxValue);
    void floatMode(bool on);
    bool floatMode() const { return m_floatMode; }
    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    CTextField* textField() const { return m_textField; }
    foundation::NumberStepper* stepper() const { return m_stepper; }

    void setValueWraps(bool wraps);
    void setAutorepeat(bool repeat);
    // A null text restores the default.
    void setFormatString(const QString& format) { m_formatString = format; }
    const QString& formatString() const { return m_formatString; }
    void setIsMinus1mode(bool on) { m_isMinus1mode = on; }
    bool isMinus1mode() const { return m_isMinus1mode; }
    void setisReturnKeyMode(bool on) { m_isReturnKeyMode = on; }
    bool isReturnKeyMode() const { return m_isReturnKeyMode; }
    // Only the arrows change the value from now on.
    void noEditMode();

    void setAction(Action action) { m_action = std::move(action); }

    // The arrows moved: the field shows their value.
    void changeSelf();
    // The field's value, when in range, goes to the arrows and the action.
    void changeTextFiled();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showText(const QString& text);
    // Through the format string, or "%d" and "%0.1f".
    QString formatted(qint64 value) const;
    QString formatted(double value) const;
    double fieldDouble() const;
    void sendAction();

    CTextField* m_textField = nullptr;
    foundation::NumberStepper* m_stepper = nullptr;
    SpinEditFormatter m_formatter;
    int m_minValue = 0;
    int m_maxValue = 9999;
    bool m_floatMode = false;
    bool m_noEditMode = false;
    bool m_isReturnKeyMode = false;
    bool m_isMinus1mode = false;
    QString m_formatString;
    Action m_action;
};
