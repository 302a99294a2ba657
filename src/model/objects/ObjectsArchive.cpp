/*
 * Turns rectangles, points, paths, colours and parameter tables into archive values and back. The
 * encoders write flat number lists, or a nested object for a colour; the decoders check what they
 * read before building anything from it, the number lists through one shared test. A value that
 * fails gives an empty result or leaves the caller's default standing. validateAgainstTable then
 * applies one table row to a single value.
 */
#include "model/objects/ObjectsArchive.h"

#include "foundation/TextValues.h"

#include <algorithm>
#include <cmath>

namespace objects {

namespace {

constexpr qsizetype kMaxPathNumbers = 2 * 1024;

// The numbers of a list value, or nothing when any is missing or not finite.
bool finiteNumbers(const QVariant& v, qsizetype maxCount, QList<double>& out)
{
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = v.toList();
    if (list.size() > maxCount)
        return false;
    // A refusal further down can leave the numbers read so far in out, so callers read it only
    // after true.
    out.clear();
    for (const QVariant& item : list) {
        bool ok = false;
        const double d = item.toDouble(&ok);
        if (!ok || !std::isfinite(d) || item.typeId() == QMetaType::QString)
            return false;
        out.append(d);
    }
    return true;
}

bool isTableRow(const QVariant& v)
{
    if (v.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap row = v.toMap();
    for (const char* k : {"min", "max", "default"}) {
        const QVariant x = row.value(QLatin1String(k));
        bool ok = false;
        x.toDouble(&ok);
        if (!ok || x.typeId() == QMetaType::QString)
            return false;
    }
    return true;
}

} // namespace

void encodeRect(platform::ArchiveEncoder& coder, const QString& key, const QRectF& rect)
{
    coder.encodeValue(key, QVariantList{rect.x(), rect.y(), rect.width(), rect.height()});
}

QRectF decodeRect(const platform::ArchiveDecoder& coder, const QString& key)
{
    QList<double> n;
    // The cap refuses a fifth number and the size test a missing one, so n[0] to n[3] exist below.
    if (!finiteNumbers(coder.decodeValue(key), 4, n) || n.size() != 4)
        return {};
    return {n[0], n[1], n[2], n[3]};
}

void encodePoint(platform::ArchiveEncoder& coder, const QString& key, const QPointF& point)
{
    coder.encodeValue(key, QVariantList{point.x(), point.y()});
}

QPointF decodePoint(const platform::ArchiveDecoder& coder, const QString& key)
{
    QList<double> n;
    if (!finiteNumbers(coder.decodeValue(key), 2, n) || n.size() != 2)
        return {};
    return {n[0], n[1]};
}

void encodePath(platform::ArchiveEncoder& coder, const QString& key, const QPainterPath& path)
{
    QVariantList numbers;
    // Curves are flattened to line segments here, so a decoded path has corners only. A triangle
    // gives four points, the last equal to the first, and is stored as six numbers.
    const QPolygonF polygon = path.toFillPolygon();
    // A closed polygon repeats its first point at the end; store each corner once.
    const qsizetype count = polygon.isClosed() && polygon.size() > 1 ? polygon.size() - 1 : polygon.size();
    for (qsizetype i = 0; i < count; ++i)
        numbers << polygon[i].x() << polygon[i].y();
    coder.encodeValue(key, numbers);
}

QPainterPath decodePath(const platform::ArchiveDecoder& coder, const QString& key)
{
    QList<double> n;
    QPainterPath path;
    // Coordinates come in pairs, so an odd count is refused, as is a list of more than 1024
    // points; either gives an empty path.
    if (!finiteNumbers(coder.decodeValue(key), kMaxPathNumbers, n) || n.size() % 2 != 0 || n.isEmpty())
        return path;
    QPolygonF polygon;
    for (qsizetype i = 0; i < n.size(); i += 2)
        polygon << QPointF(n[i], n[i + 1]);
    path.addPolygon(polygon);
    // Restores the closing edge, as encodePath leaves out the repeated first point.
    path.closeSubpath();
    return path;
}

void encodeColor(platform::ArchiveEncoder& coder, const QString& key, const platform::Color& color)
{
    if (!color.isValid())
        return;
    platform::ArchiveEncoder object(kColorClassName);
    QVariantList components;
    for (double c : color.components())
        components << c;
    object.encodeValue(QStringLiteral("components"), components);
    object.encodeDouble(QStringLiteral("alpha"), color.alpha());
    object.encodeBytes(QStringLiteral("colorSpace"), color.colorSpace()->iccData());
    coder.encodeObject(key, object);
}

platform::Color decodeColor(const platform::ArchiveDecoder& coder, const QString& key)
{
    const auto object = coder.decodeObject(key);
    if (!object || object->className() != kColorClassName)
        return {};
    QList<double> components;
    if (!finiteNumbers(object->decodeValue(QStringLiteral("components")), 5, components))
        return {};
    const double alpha = object->decodeDouble(QStringLiteral("alpha"));
    // A NaN would come out of std::clamp unchanged, so it has to be stopped here.
    if (!std::isfinite(alpha))
        return {};
    // The profile is outside input too: the colour space refuses what is no
    // usable profile, and the colour one whose component count does not fit.
    return platform::Color(platform::ColorSpace::fromIccData(object->decodeBytes(QStringLiteral("colorSpace"))),
                           components, std::clamp(alpha, 0.0, 1.0));
}

void decodeValueTable(const platform::ArchiveDecoder& coder, const QString& key, QVariantMap& table)
{
    const QVariant v = coder.decodeValue(key);
    if (v.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap decoded = v.toMap();
    if (decoded.isEmpty())
        return;
    // One malformed row refuses the whole table, so stored rows are never mixed with the caller's
    // defaults.
    for (auto it = decoded.cbegin(); it != decoded.cend(); ++it)
        if (!isTableRow(it.value()))
            return;
    table = decoded;
}

bool validateAgainstTable(QVariant& value, const QVariantMap& row, bool zeroIsFinal)
{
    if (!row.contains(QStringLiteral("min")) || !row.contains(QStringLiteral("max")))
        return true; // not a parameter of the table: nothing to check against
    const double read = foundation::doubleValue(value);
    // NaN would fail every comparison below and slip through, so it counts as 0.
    const double v = std::isnan(read) ? 0.0 : read;
    // With min 5 and max 100, a 0 is raised to 5 below unless zeroIsFinal keeps it as 0.0; 120
    // becomes 100 and 40 is left as it was.
    if (v == 0) {
        value = 0.0;
        if (zeroIsFinal)
            return true;
    }
    const QVariant min = row.value(QStringLiteral("min"));
    const QVariant max = row.value(QStringLiteral("max"));
    if (v <= min.toDouble())
        value = min;
    else if (v > max.toDouble())
        value = max;
    return true;
}

} // namespace objects
