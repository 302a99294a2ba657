/*
 * Computes the cell sizes, cell and mask rectangles and drop positions of the photo grid. The two
 * size functions give whole numbers, which cellRect and dropPosition then take as the grid's
 * pitch, so both must be given the same sizes.
 */
#include "autolayout/TKRAutolayoutGridGeometry.h"


#include <algorithm>
#include <cmath>

namespace TKRAutolayoutGridGeometry {

namespace {

double wholePart(double value)
{
    // NaN, infinite and negative sizes become 0, which dropPosition answers with position 0.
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
    // The strip is added after scaling: rate 0.75 gives 120, or 150 with the strip.
    return wholePart((kAddHeight + kThumbnailSide) * rate) + (isInfoView ? kInfoStripHeight : 0);
}

QRectF cellRect(qint64 index, double width, double height, qint64 columns, bool isWide, bool collaboration)
{
    if (isWide)
        return QRectF(double(index) * width + kCellInset, kCellInset, width - 2 * kCellInset, height - 2 * kCellInset);
    // With 160 by 160 cells in 3 columns, index 4 is column 1, row 1, and its rectangle starts at
    // (165, 165).
    const qint64 column = columns > 0 ? index % columns : 0;
    const qint64 row = columns > 0 ? index / columns : index;
    const double shorter = collaboration ? kCollaborationCellShortening : 2 * kCellInset;
    return QRectF(double(column) * width + kCellInset, double(row) * height + kCellInset, width - 2 * kCellInset,
                  height - shorter);
}

QRectF maskRect(const QRectF& cell, bool collaboration)
{
    return QRectF(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()),
                  std::ceil(cell.height()) + (collaboration ? kMaskBelowCollaboration : kBackgroundBelow));
}

qint64 dropPosition(const QPointF& point, double width, double height, double frameWidth, qint64 shownCount)
{
    if (!(width > 0 && height > 0))
        return 0;
    // With 160 by 160 cells in a width of 500 there are 3 columns; the point (250, 170) gives
    // round(1.56) + 3 * 1 = 5.
    const double position =
        std::round(point.x() / width) + std::trunc(frameWidth / width) * std::floor(point.y() / height);
    if (!(position > 0))
        return 0;
    return position >= double(shownCount) ? shownCount : qint64(position);
}

} // namespace TKRAutolayoutGridGeometry
