#include "autolayout/TKRAutolayoutGridGeometry.h"

#include "foundation/PhotoGridCells.h"

#include <algorithm>
#include <cmath>

namespace TKRAutolayoutGridGeometry {

namespace {

double wholePart(double value)
{
    return std::isfinite(value) && value > 0 ? std::trunc(value) : 0.0;
}

constexpr double kBackgroundBelow = 7;
constexpr double kMaskBelowCollaboration = 21;
constexpr double kCollaborationCellShortening = 25;
constexpr double kCellInset = 5;

} // namespace

double cellWidth(double rate)
{
    return wholePart((kThumbnailSide + kAddWidth) * rate);
}

double cellHeight(double rate, bool isInfoView)
{
    return wholePart((kAddHeight + kThumbnailSide) * rate) + (isInfoView ? kInfoStripHeight : 0);
}

QRectF cellRect(qint64 index, double width, double height, qint64 columns, bool isWide, bool collaboration)
{
    if (isWide)
        return QRectF(double(index) * width + kCellInset, kCellInset, width - 2 * kCellInset, height - 2 * kCellInset);
    const qint64 column = columns > 0 ? index % columns : 0;
    const qint64 row = columns > 0 ? index / columns : index;
    const double shorter = collaboration ? kCollaborationCellShortening : 2 * kCellInset;
    return QRectF(double(column) * width + kCellInset, double(row) * height + kCellInset, width - 2 * kCellInset,
                  height - shorter);
}

QRectF imageRect(const QRectF& cell, const QSizeF& imageSize, double rate, double infoHeight)
{
    return foundation::photogrid::imageRect(cell, imageSize, rate, infoHeight);
}

QRectF drawnImageRect(const QRectF& r, double infoHeight)
{
    return foundation::photogrid::drawnImageRect(r, infoHeight);
}

double textBaseLine(const QRectF& cell, double stripHeight, double rate)
{
    return foundation::photogrid::textBaseLine(cell, stripHeight, rate);
}

QRectF ratingArea(const QRectF& cell, double stripHeight, double rate, double lineHeight)
{
    return foundation::photogrid::ratingArea(cell, stripHeight, rate, lineHeight);
}

QRectF fileNameArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    return foundation::photogrid::fileNameArea(cell, stripHeight, rate, lineHeight, collaboration);
}

QRectF keywordArea(const QRectF& cell, double stripHeight, double rate, double lineHeight, bool collaboration)
{
    return foundation::photogrid::keywordArea(cell, stripHeight, rate, lineHeight, collaboration);
}

QRectF backgroundRect(const QRectF& cell, bool collaboration)
{
    return foundation::photogrid::backgroundRect(cell, collaboration);
}

QRectF maskRect(const QRectF& cell, bool collaboration)
{
    return QRectF(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()),
                  std::ceil(cell.height()) + (collaboration ? kMaskBelowCollaboration : kBackgroundBelow));
}

QPointF badgeOrigin(const QRectF& r, double infoHeight, qint64 rotation, const QSizeF& badgeSize)
{
    return foundation::photogrid::badgeOrigin(r, infoHeight, rotation, badgeSize);
}

qint64 dropPosition(const QPointF& point, double width, double height, double frameWidth, qint64 shownCount)
{
    if (!(width > 0 && height > 0))
        return 0;
    const double position =
        std::round(point.x() / width) + std::trunc(frameWidth / width) * std::floor(point.y() / height);
    if (!(position > 0))
        return 0;
    return position >= double(shownCount) ? shownCount : qint64(position);
}

qint64 insertIndex(qint64 count, const std::function<bool(qint64)>& isAfter)
{
    return foundation::photogrid::insertIndex(count, isAfter);
}

QString toolTipText(const QString& name, const QSizeF& pixels, quint64 fileSize, const QString& date,
                    const QStringList& keywords)
{
    return foundation::photogrid::toolTipText(name, pixels, fileSize, date, keywords);
}

int pirolexRate(const QStringList& keywords, const QString& rateMark)
{
    return foundation::photogrid::pirolexRate(keywords, rateMark);
}

QString pirolexLabelKey(const QStringList& keywords, const QString& rateKeyword, const QString& labelKeyword,
                        const QStringList& colourTexts, const QStringList& availableKeys)
{
    return foundation::photogrid::pirolexLabelKey(keywords, rateKeyword, labelKeyword, colourTexts, availableKeys);
}

} // namespace TKRAutolayoutGridGeometry
