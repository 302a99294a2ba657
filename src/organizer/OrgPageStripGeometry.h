#pragma once

#include "foundation/PageAreaGeometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The geometry of the organizer's page strip, as pure functions: one page area
// per page side by side, each with its photos in rows of cells and a band with
// the page's name and preview button at its bottom. Coordinates are the
// strip's: top-left origin, y down, in points. The rate, the band and the
// scrolling rules are those of every strip of page areas
// (foundation/PageAreaGeometry.h).
//
//   organizer::pageStripCellWidth(1, {})       ->  70
//   organizer::pageStripAreaWidth(0, 1, {})    ->  294
//   organizer::pageStripAreaHeight(1, {})      ->  176
namespace organizer {

// Cell width and height, truncated to whole points.
double pageStripCellWidth(double rate, const foundation::PageAreaMetrics& metrics);
double pageStripCellHeight(double rate, const foundation::PageAreaMetrics& metrics);
// Columns of a page holding that many photos: at least four.
qint64 pageStripColumns(qint64 photoCount, const foundation::PageAreaMetrics& metrics);
double pageStripAreaWidth(qint64 photoCount, double rate, const foundation::PageAreaMetrics& metrics);
double pageStripAreaHeight(double rate, const foundation::PageAreaMetrics& metrics);

// The preview button, scaled from its image to the band; empty when the band
// is narrower than four images.
QRectF pageStripPreviewButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                                  const QSizeF& buttonImage);
// Where the name goes: the band less two button widths on each side.
QRectF pageStripTextArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics, const QSizeF& buttonImage);

// The cell of the photo at a place of a page whose area starts at areaX;
// places run row by row.
QRectF pageStripCellRect(double areaX, qint64 place, qint64 columns, double cellWidth, double cellHeight);
// Where a photo of that pixel size (600 x 600 for none) stands in its cell:
// landscape photos centred vertically, others centred horizontally on the
// cell's bottom margin.
QRectF pageStripPhotoRect(const QRectF& cell, const QSizeF& imageSize, double rate, const foundation::PageAreaMetrics& metrics);

// The first area holding the point; -1 for none.
qint64 pageStripPageAtPoint(const QList<QRectF>& areas, const QPointF& point);
// The insertion place under a point of a page area: the gap before the photo
// whose left half is under the point, after it for its right half; never
// beyond the photo count.
qint64 pageStripPlaceAtPoint(const QRectF& area, const QPointF& point, qint64 columns, qint64 photoCount,
                             double cellWidth, double cellHeight);

// The x of the photo drop cursor: the left edge of the cell at the place, or
// the right edge of the last cell when the place is the photo count.
struct PageStripDropCursor {
    double x = 0;
    QRectF cell;
};
std::optional<PageStripDropCursor> pageStripDropCursor(const QList<QRectF>& cells, qint64 place);

} // namespace organizer
