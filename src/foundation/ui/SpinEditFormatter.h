#pragma once

#include <QChar>
#include <QString>

// What may be typed into a number box and what its text becomes when editing
// ends. The box keeps range and mode here in step with its own; the rules need
// no window.
//
//   integer mode, 0 ... 9999:  "12000" -> "9999", "-5" -> "0", "-" -> "-"
//   decimal mode:              "1.234" -> "1.23", "1.2349" -> "1.24"
class SpinEditFormatter {
public:
    // The separator of the user's locale (QLocale), "." when it has none.
    SpinEditFormatter();

    void setRange(int minValue, int maxValue)
    {
        m_minValue = minValue;
        m_maxValue = maxValue;
    }
    void setFloatMode(bool floatMode) { m_floatMode = floatMode; }
    void setDecimalSeparator(QChar separator) { m_decimalSeparator = separator; }
    QChar decimalSeparator() const { return m_decimalSeparator; }

    // While typing: only digits, "-" and the decimal separator; empty text passes.
    // "." passes in every locale too, because the box itself shows its decimal
    // values with ".".
    bool isPartialStringValid(const QString& text) const;
    // When editing ends, always successful: the text clamped into the range; in
    // decimal mode rounded to two decimals (truncating v * 100 + 0.51).
    QString getObjectValue(const QString& text) const;
    // Showing: the value itself.
    QString stringForObjectValue(const QString& value) const { return value; }

private:
    int m_minValue = 0;
    int m_maxValue = 9999;
    bool m_floatMode = false;
    QChar m_decimalSeparator;
};
