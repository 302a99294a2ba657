/*
 * Holds a colour as three 64-bit integers and carries it between callers, a keyed archive and
 * proposed edits. Doubles are cut to integers on the way in, while the setters and the integer
 * constructor store out-of-range values as they come. Only the validators clamp, and they change
 * the caller's variant, not the object, so a caller that wants 0-255 must validate first and set
 * afterwards.
 */
#include "foundation/ColorRGB.h"

#include "platform/KeyedArchive.h"

#include <algorithm>
#include <cmath>

namespace {

// The decoding constructor and encodeWithCoder share these keys; with one renamed, archives
// already written would read that component as 0.
const QString kRed = QStringLiteral("red");
const QString kGreen = QStringLiteral("green");
const QString kBlue = QStringLiteral("blue");

qint64 truncated(double v)
{
    // Casting NaN, an infinity or a value beyond qint64 is undefined, hence the 0 here and the
    // bounds below; -3.7 gives -3.
    if (!std::isfinite(v))
        return 0;
    return qint64(std::clamp(std::trunc(v), -9.0e18, 9.0e18));
}

// A number's integer value, as a proposed component is read.
qint64 componentValue(const QVariant& value)
{
    // QVariant rounds a double it converts to an integer, so 254.6 would read as 255; truncation
    // gives 254.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return truncated(value.toDouble());
    default:
        return value.toLongLong();
    }
}

bool validateComponent(QVariant& value)
{
    // A value in range keeps its type and fraction: 12.7 stays 12.7, but 0.5 reads as 0 and is
    // replaced.
    const qint64 v = componentValue(value);
    if (v > 255)
        value = qint64(255);
    else if (v <= 0)
        value = qint64(0);
    return true;
}

} // namespace

ColorRGB::ColorRGB(qint64 red, qint64 green, qint64 blue)
    : m_red(red)
    , m_green(green)
    , m_blue(blue)
{
}

ColorRGB::ColorRGB(const platform::ArchiveDecoder& coder)
    : m_red(qint32(coder.decodeInt64(kRed)))
    , m_green(qint32(coder.decodeInt64(kGreen)))
    , m_blue(qint32(coder.decodeInt64(kBlue)))
{
}

ColorRGB ColorRGB::colorRGBWithRed(double red, double green, double blue)
{
    return ColorRGB(truncated(red), truncated(green), truncated(blue));
}

void ColorRGB::setSelectColorRed(qint64 red, qint64 green, qint64 blue)
{
    setSelectColorRed(red);
    setSelectColorGreen(green);
    setSelectColorBlue(blue);
}

void ColorRGB::getSelectColorRed(qint64* red, qint64* green, qint64* blue) const
{
    if (red)
        *red = m_red;
    if (green)
        *green = m_green;
    if (blue)
        *blue = m_blue;
}

bool ColorRGB::validateSelectColorRed(QVariant& value, QString*) const { return validateComponent(value); }
bool ColorRGB::validateSelectColorGreen(QVariant& value, QString*) const { return validateComponent(value); }
bool ColorRGB::validateSelectColorBlue(QVariant& value, QString*) const { return validateComponent(value); }

bool ColorRGB::isEqualToColorRGB(const ColorRGB* other) const { return other && *this == *other; }

void ColorRGB::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    coder.encodeInt64(kRed, m_red);
    coder.encodeInt64(kGreen, m_green);
    coder.encodeInt64(kBlue, m_blue);
}
