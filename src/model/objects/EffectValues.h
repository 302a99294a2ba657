#pragma once

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace objects {

// An effect's enable flag: 1 on, 0 off, -1 mixed (an editor's record only),
// which counts as on.
inline bool isEffectOn(qint64 enableFlag) { return enableFlag != 0; }

// A double as an int for sizes and counts: values beyond int come out at the
// nearest end and NaN as 0, so that the size checks after it refuse them.
inline int saturatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The format of the effect bitmaps (content and shadow): the page's own, so
// that they blend onto it without a conversion. Its alpha is the last byte
// of each pixel on a little-endian machine, as the shadow's readers and
// writers take it; elsewhere the bitmaps keep the byte order that has it so.
inline constexpr QImage::Format kEffectBitmapFormat =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGBA8888_Premultiplied;

// Whether every pixel's alpha is its fourth byte.
inline bool hasAlphaLast(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    default:
        return false;
    }
}

} // namespace objects
