/*
 * Reads numbers and booleans from text and from QVariants. The QVariant overloads look at the
 * stored type first: a text goes to the QString overload of the same name, a number is converted
 * directly, and the rest gives 0 or false. Integers are accumulated digit by digit with
 * saturation. Floating-point text is first cut down by floatPrefix to a form std::from_chars
 * accepts, and readFloat then settles the sign and what happens out of range.
 */
#include "foundation/TextValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace foundation {

namespace {

// ASCII digits only, since the callers subtract '0' or narrow the character to char.
bool isValueDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

qsizetype skipBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Expects low < 0 < high. Reading stops at the first character that is no digit, so "12abc" gives
// 12, and a lone sign gives 0.
qint64 readInteger(const QString& text, qint64 low, qint64 high)
{
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && isValueDigit(text.at(i)); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Accumulate towards the limit of the sign so that the far end saturates.
        if (negative) {
            // Tested before multiplying, so the product cannot overflow. With the int limits and
            // value -214748364, digit 8 passes and gives exactly -2147483648; for digit 9 the
            // bound is -214748363, so low is returned.
            if (value < (low + digit) / 10)
                return low;
            value = value * 10 - digit;
        } else {
            if (value > (high - digit) / 10)
                return high;
            value = value * 10 + digit;
        }
    }
    return value;
}

// The longest prefix that forms a decimal floating-point number, as ASCII with an
// explicit sign left out; also reports the sign and the decimal magnitude, which
// tells overflow from underflow when the conversion is out of range.
struct FloatPrefix {
    // Empty when the text holds no number; negative and magnitude then mean nothing.
    std::string digits;
    bool negative = false;
    // Roughly the power of ten: "1e400" gives 1 + 400 = 401, "0.001" gives -2.
    long long magnitude = 0;
};

FloatPrefix floatPrefix(const QString& text)
{
    FloatPrefix out;
    qsizetype i = skipBlanks(text);
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        out.negative = text.at(i++) == QLatin1Char('-');
    std::string s;
    bool anyDigit = false;
    bool seenNonZero = false;
    long long intDigits = 0;
    long long leadingFractionZeros = 0;
    for (; i < text.size() && isValueDigit(text.at(i)); ++i) {
        s += char(text.at(i).unicode());
        anyDigit = true;
        if (text.at(i) != QLatin1Char('0'))
            seenNonZero = true;
        // Leading zeros carry no magnitude, so "007" counts one digit.
        if (seenNonZero)
            ++intDigits;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        std::string fraction;
        qsizetype j = i + 1;
        for (; j < text.size() && isValueDigit(text.at(j)); ++j) {
            fraction += char(text.at(j).unicode());
            // Zeros right after the point count only while no other digit has been seen: 2 for
            // "0.0012", none for "1.002".
            if (!seenNonZero && text.at(j) == QLatin1Char('0'))
                ++leadingFractionZeros;
            else
                seenNonZero = true;
        }
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." alone is not.
        if (anyDigit || !fraction.empty()) {
            s += '.';
            s += fraction;
            anyDigit = anyDigit || !fraction.empty();
            i = j;
        }
    }
    if (!anyDigit)
        return out;
    long long exponent = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
            expNegative = text.at(j++) == QLatin1Char('-');
        // The exponent is taken only with a digit after it. Otherwise i and s stay as they were,
        // and "2e" or "2e+" reads as 2.
        if (j < text.size() && isValueDigit(text.at(j))) {
            std::string e;
            for (; j < text.size() && isValueDigit(text.at(j)); ++j) {
                e += char(text.at(j).unicode());
                // Stops growing past a billion so that a long run of digits cannot overflow; the
                // sum for magnitude needs no more precision than that. The text in e keeps every
                // digit.
                if (exponent < 1000000000)
                    exponent = exponent * 10 + (text.at(j).unicode() - '0');
            }
            s += expNegative ? "e-" : "e";
            s += e;
            if (expNegative)
                exponent = -exponent;
        }
    }
    out.digits = s;
    out.magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
    return out;
}

template <typename T>
T readFloat(const QString& text)
{
    // The sign is kept out of the digits because std::from_chars rejects a leading plus. It is
    // applied at the end, so "-0" gives negative zero and "-1e400" negative infinity.
    const FloatPrefix p = floatPrefix(text);
    if (p.digits.empty())
        return T(0);
    T value = 0;
    const auto [end, ec] = std::from_chars(p.digits.data(), p.digits.data() + p.digits.size(), value);
    (void)end;
    // std::from_chars leaves value unchanged here and reports overflow and underflow alike, so the
    // magnitude has to decide: 401 for "1e400" gives infinity, -399 for "1e-400" gives 0.
    if (ec == std::errc::result_out_of_range)
        value = p.magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
    else if (ec != std::errc())
        value = 0;
    return p.negative ? -value : value;
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// A double turned into an integer the way a number object does: towards zero,
// held at the type's limits, NaN as 0.
template <typename I>
I truncatedValue(double d)
{
    // Has to come first: NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(d))
        return 0;
    // For qint64 the limit rounds up to 2^63 as a double, one more than the type holds. With >=
    // that value is caught too, before the cast would overflow.
    if (d >= double(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    if (d <= double(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    return I(d);
}

} // namespace

int intValue(const QString& text)
{
    return int(readInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 integerValue(const QString& text)
{
    return readInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

float floatValue(const QString& text) { return readFloat<float>(text); }

double doubleValue(const QString& text) { return readFloat<double>(text); }

// Looks at a single character after the zeros and does not read a number: "0010" is true, but
// "0.5" stops at the point and is false, unlike the number 0.5 in a QVariant.
bool boolValue(const QString& text)
{
    qsizetype i = skipBlanks(text);
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text.at(i).unicode();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int intValue(const QVariant& value)
{
    if (isText(value))
        return intValue(value.toString());
    // isNumber holds for these types as well, so this branch must stay ahead of it for the
    // fraction to be cut towards zero.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return truncatedValue<int>(value.toDouble());
    // Goes through double to get the saturation: 5000000000 gives 2147483647. Every int is exact
    // as a double, so nothing is lost within range.
    if (isNumber(value))
        return truncatedValue<int>(double(value.toLongLong()));
    return 0;
}

qint64 integerValue(const QVariant& value)
{
    if (isText(value))
        return integerValue(value.toString());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return truncatedValue<qint64>(value.toDouble());
    // Not sent through double as in intValue, because integers beyond 2^53 would lose their last
    // digits.
    if (isNumber(value))
        return value.toLongLong();
    return 0;
}

float floatValue(const QVariant& value)
{
    if (isText(value))
        return floatValue(value.toString());
    return isNumber(value) ? float(value.toDouble()) : 0.0f;
}

double doubleValue(const QVariant& value)
{
    if (isText(value))
        return doubleValue(value.toString());
    return isNumber(value) ? value.toDouble() : 0.0;
}

bool boolValue(const QVariant& value)
{
    if (isText(value))
        return boolValue(value.toString());
    // A fraction such as 0.5 is true, and so is NaN, which differs from 0.
    return isNumber(value) ? value.toDouble() != 0.0 : false;
}

// Lists the accepted types one by one; a type left out reads as 0 or false in the overloads above.
// With Bool in the list, true converts to 1.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace foundation
