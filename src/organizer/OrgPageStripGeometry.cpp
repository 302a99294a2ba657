/*
 * Works out where page areas, photo cells and drop positions lie in the strip, keeping no state:
 * every result follows from the arguments. Cell sizes come from the shared grid rules, and the
 * area sizes build on them. Cell placing and hit testing use the same inset and row-by-row order,
 * so a place found under a point matches the cell drawn there. Callers must pass both the same
 * column count and cell size.
 */
#include "organizer/OrgPageStripGeometry.h"

#include "foundation/ThumbGridLayout.h"

#include <algorithm>
#include <cmath>

namespace organizer {

namespace {

// The margins of the cells inside an area.
constexpr double kPageStripCellInset = 7;
// Left and right together: four cells of 70 plus 14 give 294, which leaves 7 on either side of a
// full row.
constexpr double kPageStripAreaMargins = 14;

// The grid's cell rules, without a name strip under each photo: the strip
// shows names only per page.
foundation::ThumbGridMetrics pageStripGridMetrics(double rate, const foundation::PageAreaMetrics& metrics)
{
    foundation::ThumbGridMetrics grid;
    grid.thumbnailSize = metrics.thumbnailSize;
    grid.addWidth = metrics.addWidth;
    grid.addHeight = metrics.addHeight;
    grid.infoViewAddBottomHeight = 0;
    grid.isInfoView = false;
    grid.thumbnailSizeRate = rate;
    return grid;
}

} // namespace

double pageStripCellWidth(double rate, const foundation::PageAreaMetrics& metrics)
{
    return pageStripGridMetrics(rate, metrics).widthOfThumbnail();
}

double pageStripCellHeight(double rate, const foundation::PageAreaMetrics& metrics)
{
    return pageStripGridMetrics(rate, metrics).heightOfThumbnail();
}

qint64 pageStripColumns(qint64 photoCount, const foundation::PageAreaMetrics& metrics)
{
    const qint64 lines = std::max(1, metrics.numOfThumbLines);
    // Rounds up so that the last photos still get a column: with two lines, 9 photos give (9 + 1)
    // / 2 = 5 columns, while 8 or fewer stay at 4.
    return std::max<qint64>(4, (std::max<qint64>(0, photoCount) + lines - 1) / lines);
}

double pageStripAreaWidth(qint64 photoCount, double rate, const foundation::PageAreaMetrics& metrics)
{
    return double(pageStripColumns(photoCount, metrics)) * pageStripCellWidth(rate, metrics) + kPageStripAreaMargins;
}

double pageStripAreaHeight(double rate, const foundation::PageAreaMetrics& metrics)
{
    return std::trunc(metrics.infoViewAddBottomHeight * rate
                      + metrics.numOfThumbLines * pageStripCellHeight(rate, metrics) + foundation::kPageAreaScrollerRoom);
}

QRectF pageStripPreviewButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                                  const QSizeF& buttonImage)
{
    return foundation::pageAreaEndButtonRect(area, rate, metrics, buttonImage);
}

QRectF pageStripTextArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics, const QSizeF& buttonImage)
{
    return foundation::pageAreaNameRect(area, rate, metrics,
                                        pageStripPreviewButtonArea(area, rate, metrics, buttonImage).width());
}

QRectF pageStripCellRect(double areaX, qint64 place, qint64 columns, double cellWidth, double cellHeight)
{
    // Keeps the division and remainder below defined when the column count is zero.
    const qint64 c = std::max<qint64>(1, columns);
    return {areaX + double(place % c) * cellWidth + kPageStripCellInset,
            double(place / c) * cellHeight + kPageStripCellInset, cellWidth, cellHeight};
}

QRectF pageStripPhotoRect(const QRectF& cell, const QSizeF& imageSize, double rate, const foundation::PageAreaMetrics& metrics)
{
    return pageStripGridMetrics(rate, metrics).calcThumbnailRect(cell, imageSize);
}

qint64 pageStripPageAtPoint(const QList<QRectF>& areas, const QPointF& point)
{
    // Rectangles include their edges, so on a border shared by two areas the earlier page wins.
    for (qsizetype k = 0; k < areas.size(); ++k)
        if (areas.at(k).contains(point))
            return k;
    return -1;
}

qint64 pageStripPlaceAtPoint(const QRectF& area, const QPointF& point, qint64 columns, qint64 photoCount,
                             double cellWidth, double cellHeight)
{
    // Without a usable cell size the photo goes to the end, and the divisions below are never
    // reached.
    if (!(cellWidth > 0) || !(cellHeight > 0))
        return std::max<qint64>(0, photoCount);
    const double dx = point.x() - area.x();
    const double dy = point.y() - area.y();
    // Half a cell is added so the place changes at a cell's middle: at width 70 the first cell
    // spans 7 to 77, and dx 41 gives column 0 but dx 42 gives column 1. Past the middle of a row's
    // last cell this yields the first place of the next row.
    const qint64 column = qint64((std::floor(cellWidth / 2) + dx - kPageStripCellInset) / cellWidth);
    const qint64 row = qint64((dy - kPageStripCellInset) / cellHeight);
    const qint64 place = std::max<qint64>(0, row * columns + column);
    return std::min(place, std::max<qint64>(0, photoCount));
}

std::optional<PageStripDropCursor> pageStripDropCursor(const QList<QRectF>& cells, qint64 place)
{
    // A place equal to the cell count is valid and means after the last photo; a page without
    // cells has no cursor.
    if (cells.isEmpty() || place < 0 || place > cells.size())
        return std::nullopt;
    if (place == cells.size())
        return PageStripDropCursor{cells.last().right(), cells.last()};
    return PageStripDropCursor{cells.at(place).left(), cells.at(place)};
}

} // namespace organizer
