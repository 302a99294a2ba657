#include "foundation/GeometryText.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>

namespace foundation {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// A number starts with a digit or point, or a sign directly before one (so that
// words such as "inf" or "nan" never read as numbers).
bool startsNumber(const char* p, const char* end)
{
    if (isDigitOrPoint(*p))
        return true;
    return (*p == '-' || *p == '+') && p + 1 < end && isDigitOrPoint(p[1]);
}

// The first count numbers of the text, 0 where there are fewer.
template <std::size_t Count>
std::array<double, Count> scanNumbers(const QString& text)
{
    std::array<double, Count> values{};
    // Numbers are ASCII; anything else only separates them.
    const QByteArray ascii = text.toLatin1();
    const char* p = ascii.constData();
    const char* const end = p + ascii.size();
    std::size_t found = 0;
    while (p < end && found < Count) {
        if (!startsNumber(p, end)) {
            ++p;
            continue;
        }
        // from_chars takes no leading "+".
        const char* start = (*p == '+') ? p + 1 : p;
        double value = 0;
        const auto [next, error] = std::from_chars(start, end, value, std::chars_format::general);
        if (next == start) {
            ++p;
            continue;
        }
        values[found++] = (error == std::errc() && std::isfinite(value)) ? value : 0.0;
        p = next;
    }
    return values;
}

} // namespace

QString stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}

QString stringFromSize(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}").arg(number(size.width()), number(size.height()));
}

QString stringFromPoint(const QPointF& point)
{
    return QStringLiteral("{%1, %2}").arg(number(point.x()), number(point.y()));
}

QRectF rectFromString(const QString& text)
{
    const auto v = scanNumbers<4>(text);
    return QRectF(v[0], v[1], v[2], v[3]);
}

QSizeF sizeFromString(const QString& text)
{
    const auto v = scanNumbers<2>(text);
    return QSizeF(v[0], v[1]);
}

QPointF pointFromString(const QString& text)
{
    const auto v = scanNumbers<2>(text);
    return QPointF(v[0], v[1]);
}

} // namespace foundation
