#pragma once

#include "platform/Color.h"
#include "platform/KeyedArchive.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QVariantMap>

// Archive forms shared by the placed objects and their records, and the
// parameter-table checks of the effect records.
namespace objects {

// A rectangle is archived as [x, y, width, height], a point as [x, y], a closed
// path as its polygon [x0, y0, x1, y1, ...]. Anything else reads back as zero
// (an empty path); a number that is not finite reads as 0, as the decoder
// hands out every archived number.
void encodeRect(platform::ArchiveEncoder& coder, const QString& key, const QRectF& rect);
QRectF decodeRect(const platform::ArchiveDecoder& coder, const QString& key);
void encodePoint(platform::ArchiveEncoder& coder, const QString& key, const QPointF& point);
QPointF decodePoint(const platform::ArchiveDecoder& coder, const QString& key);
void encodePath(platform::ArchiveEncoder& coder, const QString& key, const QPainterPath& path);
QPainterPath decodePath(const platform::ArchiveDecoder& coder, const QString& key);

// A colour is archived as an object of class kColorClassName holding its
// components, alpha and the ICC profile of its space. No colour (an invalid
// one) writes nothing; one that cannot be rebuilt reads back as no colour.
inline const QString kColorClassName = QStringLiteral("Color");
void encodeColor(platform::ArchiveEncoder& coder, const QString& key, const platform::Color& color);
platform::Color decodeColor(const platform::ArchiveDecoder& coder, const QString& key);

// Reads a parameter table ({name: {"min", "max", "default"}}) into table when
// the archive holds a well-formed one; otherwise table stays as it is.
void decodeValueTable(const platform::ArchiveDecoder& coder, const QString& key, QVariantMap& table);

// Clamps value into the row's [min, max]: a value at or below min becomes min,
// one above max becomes max. A value that reads as 0 (or none) becomes 0 first;
// with zeroIsFinal it is then accepted as it is.
bool validateAgainstTable(QVariant& value, const QVariantMap& row, bool zeroIsFinal);

} // namespace objects
