/*
 * Computes the size of a thumbnail cell, arranges the cells as a grid or as one wide row, and
 * answers questions about the result. Data goes from ThumbGridMetrics through layoutThumbGrid into
 * a ThumbGridGeometry, whose methods then map between indexes, points and rectangles without any
 * list of cells. The layout cuts cell sizes to whole points and keeps at least one column; cells
 * of size 0 are possible, so the methods that divide by the size test it first.
 */
#include "foundation/ThumbGridLayout.h"

#include <algorithm>
#include <cmath>

namespace foundation {

namespace {

// Whole points, and nothing for what is not a positive number.
double wholePoints(double value)
{
    return value > 0 && std::isfinite(value) ? std::floor(value) : 0.0;
}

// floor(a / b) as a count, for b > 0; clamped so that no conversion overflows.
qint64 wholeQuotient(double a, double b)
{
    const double q = std::floor(a / b);
    if (!(q > 0))
        return 0;
    return q >= 9.0e15 ? qint64(9.0e15) : qint64(q);
}

} // namespace

double ThumbGridMetrics::widthOfThumbnail() const
{
    // Cut after zooming: the defaults give 110 at zoom 1, and 82.5 becomes 82 at zoom 0.75.
    return wholePoints((thumbnailSize.width() + addWidth) * thumbnailSizeRate);
}

double ThumbGridMetrics::heightOfThumbnail() const
{
    const double strip = isInfoView ? double(infoViewAddBottomHeight) : 0.0;
    return wholePoints((thumbnailSize.height() + addHeight + strip) * thumbnailSizeRate);
}

QRectF ThumbGridMetrics::calcThumbnailRect(const QRectF& cell, const QSizeF& imageSize) const
{
    const double zoom = thumbnailSizeRate;
    const double strip = isInfoView ? double(infoViewAddBottomHeight) : 0.0;
    const double areaWidth = cell.width() - zoom * addWidth;
    const double areaHeight = cell.height() - zoom * (strip + addHeight);
    QSizeF image = imageSize;
    if (!(image.width() > 0 && image.height() > 0))
        image = QSizeF(600, 600);
    // The smaller ratio makes the image fit both ways. In a default cell of 110 x 146 the area is
    // 100 x 100, so a 200 x 100 image gets min(0.5, 1) = 0.5 and is drawn 100 x 50.
    double scale = std::min(areaWidth / image.width(), areaHeight / image.height());
    // A cell smaller than its margins leaves a negative area; scale 0 then gives an empty
    // rectangle instead of a mirrored one.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 0;
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    const double left = cell.x() + zoom * addWidth / 2;
    // The strip is taken from the area's height but not from bottom, so its space lies above the
    // area: in a default cell the area runs from y = 32 to 132.
    const double bottom = cell.y() + cell.height() - zoom * addHeight / 2;
    // A 200 x 100 image lands at (5, 57) in that cell, a 100 x 200 one at (30, 32). Square images
    // take the second way.
    if (image.width() > image.height())
        return QRectF(left, bottom - (areaHeight - height) / 2 - height, width, height);
    return QRectF(left + (areaWidth - width) / 2, bottom - height, width, height);
}

QRectF ThumbGridGeometry::cellRect(qint64 index) const
{
    if (isWide)
        return QRectF(double(index) * cellWidth, 0, cellWidth, cellHeight);
    // With 4 columns, index 9 is at column 1, row 2. The index is not checked against count.
    const qint64 perRow = std::max<qint64>(1, columns);
    return QRectF(double(index % perRow) * cellWidth, double(index / perRow) * cellHeight, cellWidth, cellHeight);
}

qint64 ThumbGridGeometry::indexAtPoint(const QPointF& point) const
{
    // Written as negated comparisons so that NaN is turned away too.
    if (!(cellWidth > 0 && cellHeight > 0) || !(point.x() >= 0 && point.y() >= 0))
        return -1;
    const qint64 column = wholeQuotient(point.x(), cellWidth);
    const qint64 row = wholeQuotient(point.y(), cellHeight);
    qint64 index = -1;
    if (isWide) {
        if (row != 0)
            return -1;
        index = column;
    } else {
        const qint64 perRow = std::max<qint64>(1, columns);
        // Space right of the last column belongs to no cell; without the first test it would hit
        // the next row's items. The second keeps a far-off row from overflowing the product below.
        if (column >= perRow || row > count / perRow)
            return -1;
        index = row * perRow + column;
    }
    // Catches the empty places of the last row: with 10 items in 4 columns, row 2, column 3 gives
    // 11.
    return index < count ? index : -1;
}

QList<qint64> ThumbGridGeometry::indexesInRect(const QRectF& rect) const
{
    QList<qint64> indexes;
    if (!(cellWidth > 0 && cellHeight > 0) || count <= 0 || !rect.isValid())
        return indexes;
    // Cells touching the rectangle's edge only do not intersect it.
    const auto firstOf = [](double from, double size) { return wholeQuotient(from, size); };
    // A far edge exactly on a cell border excludes the cell behind it: 220 with width 110 gives 2,
    // so the last column is 1.
    const auto lastOf = [](double to, double size) {
        const qint64 n = wholeQuotient(to, size);
        return std::floor(to / size) == to / size ? n - 1 : n;
    };
    const qint64 firstColumn = firstOf(rect.left(), cellWidth);
    const qint64 lastColumn = lastOf(rect.right(), cellWidth);
    const qint64 firstRow = firstOf(rect.top(), cellHeight);
    const qint64 lastRow = lastOf(rect.bottom(), cellHeight);
    // wholeQuotient turns negative edges into 0, so a rectangle wholly left of or above the grid
    // would otherwise seem to touch the first column or row.
    if (rect.right() <= 0 || rect.bottom() <= 0)
        return indexes;
    if (isWide) {
        if (firstRow > 0)
            return indexes;
        for (qint64 k = firstColumn; k <= std::min(lastColumn, count - 1); ++k)
            indexes.append(k);
        return indexes;
    }
    const qint64 perRow = std::max<qint64>(1, columns);
    // Rounded up for a partly filled last row: 10 items in 4 columns make 3 rows. The loops are
    // bounded by the grid, so a huge rectangle costs no more than the shown cells.
    const qint64 rows = (count + perRow - 1) / perRow;
    for (qint64 row = firstRow; row <= std::min(lastRow, rows - 1); ++row)
        for (qint64 column = firstColumn; column <= std::min(lastColumn, perRow - 1); ++column) {
            const qint64 k = row * perRow + column;
            if (k < count)
                indexes.append(k);
        }
    return indexes;
}

qint64 ThumbGridGeometry::thumbIndexAtPoint(const QPointF& point, qint64 allCount) const
{
    if (!(cellWidth > 0 && cellHeight > 0))
        return 0;
    // Rounding picks the nearer edge: x = 170 with width 110 gives 1.55, so 2, which is behind
    // item 1; x = 150 gives 1, in front of it.
    const double column = std::round(point.x() / cellWidth);
    const double perRow = std::trunc(frameSize.width() / cellWidth);
    const double row = std::floor(point.y() / cellHeight);
    const double index = column + perRow * row;
    // Also takes NaN. The upper limit is likewise tested as a double, before the cast could
    // overflow.
    if (!(index > 0))
        return 0;
    return index >= double(allCount) ? allCount : qint64(index);
}

ThumbGridLayoutResult layoutThumbGrid(const ThumbGridMetrics& metrics, const ThumbGridLayoutInput& input)
{
    return layoutThumbGrid(metrics, input, QSizeF(metrics.widthOfThumbnail(), metrics.heightOfThumbnail()));
}

ThumbGridLayoutResult layoutThumbGrid(const ThumbGridMetrics& metrics, const ThumbGridLayoutInput& input,
                                      const QSizeF& cellSize)
{
    ThumbGridLayoutResult result;
    ThumbGridGeometry& g = result.geometry;
    g.cellWidth = wholePoints(cellSize.width());
    g.cellHeight = wholePoints(cellSize.height());
    g.count = std::max<qint64>(0, input.count);
    const double visibleWidth = input.visibleSize.width();
    const double visibleHeight = input.visibleSize.height();

    const bool tallWindow = input.windowSize && input.windowSize->height() > input.windowSize->width();
    // Taken from the metrics even when cellSize differs. The defaults give (28 + 100) * 2 = 256,
    // so a visible height of 255 makes one row and 256 does not.
    const double twoRows = (metrics.addHeight + metrics.thumbnailSize.height()) * 2 * metrics.thumbnailSizeRate;
    g.isWide = !tallWindow && visibleHeight < twoRows;
    result.wideChanged = g.isWide != input.wasWide;

    const auto columnsIn = [&](double width) {
        // A cell of width 0 would divide by zero, and a view narrower than a cell would give no
        // column.
        return g.cellWidth > 0 ? std::max<qint64>(1, wholeQuotient(width, g.cellWidth)) : qint64(1);
    };
    g.columns = columnsIn(visibleWidth);
    if (g.isWide) {
        g.frameSize = QSizeF(std::max(visibleWidth, g.cellWidth * double(g.count)),
                             std::max(g.cellHeight, visibleHeight));
        return result;
    }
    // Reads g.columns at the time of the call, so it has to be called again whenever the columns
    // change.
    const auto contentHeight = [&] { return double((g.count + g.columns - 1) / g.columns) * g.cellHeight; };
    double height = contentHeight();
    if (height > visibleHeight) {
        // The exact comparison works because content that fits gets visibleHeight itself as its
        // height below, which comes back as frameHeight in the next layout. For 10 cells of 110 x
        // 146 in a view of 440 x 400, 4 columns need 438, so 425 points are left, giving 3 columns
        // and a height of 584.
        if (input.frameHeight == visibleHeight) {
            // No vertical scroller yet: leave room for it. The rows are counted
            // again for the new columns, or the last ones would be cut off.
            g.columns = columnsIn(visibleWidth - kThumbGridScrollerWidth);
            height = contentHeight();
        }
    } else {
        height = visibleHeight;
    }
    g.frameSize = QSizeF(std::max(visibleWidth, g.cellWidth), height);
    return result;
}

} // namespace foundation
