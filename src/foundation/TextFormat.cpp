/*
 * Fills a printf-style text with typed arguments in one pass from left to right.
 * TextFormat::format copies the plain stretches, has each conversion parsed into a
 * ConversionSpecifier, then picks the argument and checks its kind before a formatter for
 * integers, reals or objects sees it. The formatters build the body first and end in pad, which
 * applies the width. The parsing helpers move one index forward by reference, so the order of
 * their calls is the grammar. A failed parse, a missing argument or a wrong kind drops the text
 * built so far and gives nullopt.
 */
#include "foundation/TextFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace foundation {

namespace {

struct ConversionSpecifier {
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%d" prints 0 as "0", "%.0d" prints
    // it as nothing.
    int precision = -1;
    QString length;
    char16_t conversion = 0;
};

constexpr int kMaxWidth = 4096; // a larger width or precision is no sensible readout

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, for which subtracting
// '0' would give a wrong value.
bool isFormatDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Reads a decimal count at i; false when it is larger than any sensible field.
bool readCount(const QString& f, qsizetype& i, int& out)
{
    // No digits at all is a valid count of 0, so "%.f" has precision 0 and a missing width is 0.
    out = 0;
    while (i < f.size() && isFormatDigit(f.at(i))) {
        out = out * 10 + (f.at(i).unicode() - '0');
        // Tested after each digit, so out stays below 40970 here and cannot overflow however long
        // the run of digits is.
        if (out > kMaxWidth)
            return false;
        ++i;
    }
    return true;
}

// Parses the conversion that starts after a "%" at i; i ends after it.
std::optional<ConversionSpecifier> parseConversionSpecifier(const QString& f, qsizetype& i)
{
    ConversionSpecifier s;
    // Flags may come in any order and may repeat. A leading 0 is taken here as a flag, so "%05d"
    // gives zero = true and width 5, not width 05.
    for (; i < f.size(); ++i) {
        const char16_t c = f.at(i).unicode();
        if (c == '-')
            s.left = true;
        else if (c == '+')
            s.plus = true;
        else if (c == ' ')
            s.space = true;
        else if (c == '0')
            s.zero = true;
        else if (c == '#')
            s.alternate = true;
        else
            break;
    }
    if (!readCount(f, i, s.width))
        return std::nullopt;
    if (i < f.size() && f.at(i) == QLatin1Char('.')) {
        ++i;
        if (!readCount(f, i, s.precision))
            return std::nullopt;
    }
    // The two-letter modifiers stand first: with "h" ahead of "hh", "%hhd" would match "h" and
    // leave the second h as the conversion.
    static const char* const lengths[] = {"hh", "ll", "h", "l", "q", "L", "j", "z", "t"};
    for (const char* l : lengths) {
        const QLatin1String m(l);
        if (f.mid(i, m.size()) == m) {
            s.length = m;
            i += m.size();
            break;
        }
    }
    // The text ended before a conversion letter, as in "50%" or "%-5".
    if (i >= f.size())
        return std::nullopt;
    s.conversion = f.at(i++).unicode();
    return s;
}

// signLength is the number of leading characters that stay in front of inserted zeros: "-42" with
// width 6 and signLength 1 becomes "-00042". The "-" flag wins over "0", and a body already as
// wide as the field is returned whole, never cut.
QString pad(const QString& body, const ConversionSpecifier& s, qsizetype signLength = 0, bool zeroAllowed = true)
{
    if (body.size() >= s.width)
        return body;
    const qsizetype fill = s.width - body.size();
    if (s.left)
        return body + QString(fill, QLatin1Char(' '));
    if (s.zero && zeroAllowed)
        return body.left(signLength) + QString(fill, QLatin1Char('0')) + body.mid(signLength);
    return QString(fill, QLatin1Char(' ')) + body;
}

// A minus comes before the flags, and "+" before the space flag; without either flag a positive
// number has no sign.
QString signOf(bool negative, const ConversionSpecifier& s)
{
    if (negative)
        return QStringLiteral("-");
    if (s.plus)
        return QStringLiteral("+");
    if (s.space)
        return QStringLiteral(" ");
    return {};
}

QString formatInteger(qint64 value, const ConversionSpecifier& s)
{
    // "l" counts as 64 bits here on every platform, also where the C type long has 32.
    const bool wide = s.length == QLatin1String("l") || s.length == QLatin1String("ll") || s.length == QLatin1String("q")
        || s.length == QLatin1String("j") || s.length == QLatin1String("z") || s.length == QLatin1String("t");
    const bool isSigned = s.conversion == 'd' || s.conversion == 'i';
    // The argument is narrowed to the size the length modifier names, as printf would read it.
    quint64 magnitude = 0;
    bool negative = false;
    // The cast does the narrowing: 300 with "%hhd" becomes 44, and -1 with "%u" becomes
    // 4294967295.
    if (isSigned) {
        qint64 v = value;
        if (s.length == QLatin1String("hh"))
            v = qint8(value);
        else if (s.length == QLatin1String("h"))
            v = qint16(value);
        else if (!wide)
            v = qint32(value);
        negative = v < 0;
        // Negated as unsigned because the lowest qint64 has no positive counterpart; this way it
        // gives 9223372036854775808 without signed overflow.
        magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
    } else {
        magnitude = quint64(value);
        if (s.length == QLatin1String("hh"))
            magnitude = quint8(value);
        else if (s.length == QLatin1String("h"))
            magnitude = quint16(value);
        else if (!wide)
            magnitude = quint32(value);
    }
    const int base = s.conversion == 'o' ? 8 : (s.conversion == 'x' || s.conversion == 'X') ? 16 : 10;
    QString digits = (s.precision == 0 && magnitude == 0) ? QString() : QString::number(magnitude, base);
    if (s.conversion == 'X')
        digits = digits.toUpper();
    // The precision is a minimum number of digits, apart from sign and prefix: 7 with "%.3d" gives
    // "007".
    if (s.precision > digits.size())
        digits.prepend(QString(s.precision - digits.size(), QLatin1Char('0')));
    QString prefix = isSigned ? signOf(negative, s) : QString();
    if (s.alternate && magnitude != 0 && base == 16)
        prefix = s.conversion == 'X' ? QStringLiteral("0X") : QStringLiteral("0x");
    // Runs after the precision fill, which may already have supplied the leading zero. It also
    // turns the empty digits of "%#.0o" with 0 into "0".
    if (s.alternate && base == 8 && !digits.startsWith(QLatin1Char('0')))
        digits.prepend(QLatin1Char('0'));
    // The prefix counts as the sign, so 255 with "%#06x" gives "0x00ff". A given precision
    // switches the zero flag off: 7 with "%05.3d" gives "  007".
    return pad(prefix + digits, s, prefix.size(), s.precision < 0);
}

std::string charsOf(double magnitude, std::chars_format form, int precision)
{
    // precision must not be negative. The 400 extra characters hold what precision does not count:
    // up to 309 digits before the point of the largest double, the point itself and an exponent.
    std::string buffer(size_t(precision) + 400, '\0');
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, form, precision);
    if (ec != std::errc())
        return {};
    buffer.resize(size_t(end - buffer.data()));
    return buffer;
}

// Rounded like printf in the C locale (ties of the exact binary value to even).
// alternate is the "#" flag: a decimal point always, and "g" keeps its
// trailing zeros.
QString realDigits(double magnitude, char16_t conversion, int precision, bool alternate)
{
    std::string digits;
    if (conversion == 'f') {
        digits = charsOf(magnitude, std::chars_format::fixed, precision);
    } else if (conversion == 'e') {
        digits = charsOf(magnitude, std::chars_format::scientific, precision);
    } else if (!alternate) {
        digits = charsOf(magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
    } else {
        // printf's choice for "g", without the removal of trailing zeros: the
        // exponent of the rounded scientific form picks fixed or scientific.
        const int significant = precision == 0 ? 1 : precision;
        // The exponent has to be read after rounding: 999999.7 with 6 digits becomes 1.00000e+06,
        // so it stays scientific, though its unrounded exponent is 5.
        digits = charsOf(magnitude, std::chars_format::scientific, significant - 1);
        const size_t e = digits.find('e');
        if (e == std::string::npos)
            return {};
        int exponent = 0;
        const char* from = digits.data() + e + 1;
        // std::from_chars takes a minus but no plus, and the exponent is written with either.
        if (*from == '+')
            ++from;
        std::from_chars(from, digits.data() + digits.size(), exponent);
        // The digits before the point count as significant: 100 with precision 6 has exponent 2,
        // leaving 6 - 1 - 2 = 3 decimals, "100.000". The first test keeps that count from going
        // negative.
        if (exponent < significant && exponent >= -4)
            digits = charsOf(magnitude, std::chars_format::fixed, significant - 1 - exponent);
    }
    if (digits.empty())
        return {};
    if (alternate && digits.find('.') == std::string::npos) {
        // The point belongs before the exponent: 5 with "%#.0e" becomes "5.e+00", while 3 with
        // "%#.0f" becomes "3.".
        const size_t e = digits.find('e');
        digits.insert(e == std::string::npos ? digits.size() : e, 1, '.');
    }
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

QString formatReal(double value, const ConversionSpecifier& s, QChar decimalPoint)
{
    // signbit rather than a comparison with 0, so that negative zero keeps its minus. A NaN is
    // printed without one.
    const bool negative = std::signbit(value) && !std::isnan(value);
    const double magnitude = std::fabs(value);
    const char16_t lower = QChar(s.conversion).toLower().unicode();
    const int precision = s.precision < 0 ? 6 : s.precision;
    QString digits;
    if (std::isinf(magnitude))
        digits = QStringLiteral("inf");
    else if (std::isnan(magnitude))
        digits = QStringLiteral("nan");
    else
        digits = realDigits(magnitude, lower, precision, s.alternate);
    if (QChar(s.conversion).isUpper())
        digits = digits.toUpper();
    if (decimalPoint != QLatin1Char('.'))
        digits.replace(QLatin1Char('.'), decimalPoint);
    const QString sign = signOf(negative, s);
    // Infinity and NaN are filled with blanks even under the zero flag, since "00000inf" would be
    // no number.
    return pad(sign + digits, s, sign.size(), std::isfinite(magnitude));
}

QString formatObject(const QString& text, const ConversionSpecifier& s)
{
    // The precision cuts the text: "Gallery" with "%.3@" gives "Gal". The test for -1 matters, as
    // only a given precision may shorten it.
    return pad(s.precision >= 0 ? text.left(s.precision) : text, s, 0, false);
}

} // namespace

std::optional<QString> TextFormat::format(const QString& format, const std::vector<Argument>& arguments,
                                          QChar decimalPoint, bool textS)
{
    QString out;
    size_t next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype percent = format.indexOf(QLatin1Char('%'), i);
        if (percent < 0) {
            out += QStringView(format).mid(i);
            break;
        }
        out += QStringView(format).mid(i, percent - i);
        i = percent + 1;
        if (i < format.size() && format.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // "%2$@": a localised format may take its arguments in another order.
        size_t position = next++;
        // Looks ahead without moving i, because the digits are an argument number only if "$"
        // follows. In "%12d" they are left for the parser to read as the width.
        qsizetype digitsEnd = i;
        while (digitsEnd < format.size() && isFormatDigit(format.at(digitsEnd)))
            ++digitsEnd;
        if (digitsEnd > i && digitsEnd < format.size() && format.at(digitsEnd) == QLatin1Char('$')) {
            int n = 0;
            if (!readCount(format, i, n) || n == 0)
                return std::nullopt;
            position = size_t(n - 1);
            ++i;
        }
        const std::optional<ConversionSpecifier> specifier = parseConversionSpecifier(format, i);
        if (!specifier || position >= arguments.size())
            return std::nullopt;
        const Argument& a = arguments[position];
        // Without textS an "s" falls through to default and makes the format invalid.
        const char16_t conversion = textS && specifier->conversion == 's' ? u'@' : specifier->conversion;
        switch (conversion) {
        case '@':
            if (a.kind != Kind::Object)
                return std::nullopt;
            out += formatObject(a.object, *specifier);
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (a.kind != Kind::Integer)
                return std::nullopt;
            out += formatInteger(a.integer, *specifier);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (a.kind != Kind::Real)
                return std::nullopt;
            out += formatReal(a.real, *specifier, decimalPoint);
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace foundation
