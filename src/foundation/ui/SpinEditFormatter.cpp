/*
 * Filters the characters typed into a number box and turns the finished text into a clamped number
 * string.
 */
#include "foundation/ui/SpinEditFormatter.h"

#include "foundation/TextValues.h"

#include <QLocale>

#include <cmath>

SpinEditFormatter::SpinEditFormatter()
{
    const QString separator = QLocale().decimalPoint();
    m_decimalSeparator = separator.size() == 1 ? separator.at(0) : QLatin1Char('.');
}

bool SpinEditFormatter::isPartialStringValid(const QString& text) const
{
    for (const QChar c : text) {
        // Only ASCII digits pass, not those of other scripts.
        const bool digit = c.unicode() >= '0' && c.unicode() <= '9';
        if (!digit && c != QLatin1Char('-') && c != QLatin1Char('.') && c != m_decimalSeparator)
            return false;
    }
    return true;
}

QString SpinEditFormatter::getObjectValue(const QString& text) const
{
    if (!m_floatMode) {
        // A lone minus sign is kept as typed rather than turned into a number.
        if (text == QLatin1String("-"))
            return text;
        long v = foundation::intValue(text);
        if (v < m_minValue)
            v = m_minValue;
        else if (v > m_maxValue)
            v = m_maxValue;
        return QString::asprintf("%ld", v);
    }
    QString number = text;
    // The parser gets "." whatever the separator is: with a comma, "1,5" is read as "1.5".
    number.replace(m_decimalSeparator, QLatin1Char('.'));
    double v = foundation::doubleValue(number);
    // NaN becomes the minimum. In range, 1.236 gives 123.6 + 0.51 = 124.11, cut to 124, so 1.24.
    if (std::isnan(v) || v < m_minValue)
        v = m_minValue;
    else if (v > m_maxValue)
        v = m_maxValue;
    else
        v = std::trunc(v * 100 + 0.51) / 100 + 0.0; // + 0.0: no "-0.00"
    return QString::asprintf("%.2f", v);
}
