#pragma once

#include "foundation/ThumbGridLayout.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

// What the strips of page areas have in common (the organizer's page strip
// and the autolayout's page area): one area per page side by side, sized from
// the scroll view's height, each with two rows of cells above a band that
// holds the page's name and its buttons. Coordinates are the strip's: top-left
// origin, y down, in points.
//
//   foundation::pageAreaRate(176, {})          ->  1.0
//   foundation::pageAreaBandHeight(1, {})      ->  15
namespace foundation {

// The sizes a strip of page areas is made with.
struct PageAreaMetrics {
    QSizeF thumbnailSize{50, 50};
    double addWidth = 20;
    double addHeight = 20;
    double infoViewAddBottomHeight = 15;
    double thumnailFontSize = 11;
    int numOfThumbLines = 2;
};

// The sizes of a grid of page areas (its cell metrics, name font and rows).
PageAreaMetrics pageAreaMetricsOf(const ThumbGridMetrics& grid, double thumnailFontSize, int numOfThumbLines);

// Height under the areas that the scroll view keeps free.
inline constexpr double kPageAreaScrollerRoom = 21;

// The scale of the areas for the scroll view's content height; never
// negative (a view shorter than the scroller's room gives 0).
double pageAreaRate(double contentHeight, const PageAreaMetrics& metrics);
// The height of the band: 10 to 20 points.
double pageAreaBandHeight(double rate, const PageAreaMetrics& metrics);
// The page name's point size: 10 to 12.
double pageAreaNameFontSize(double rate, const PageAreaMetrics& metrics);
QRectF pageAreaContentRect(const QRectF& area, double rate, const PageAreaMetrics& metrics);
QRectF pageAreaInfoRect(const QRectF& area, double rate, const PageAreaMetrics& metrics);
// A button image scaled to the band's height less 8; none for an image
// without height.
QSizeF pageAreaButtonSize(const QRectF& band, const QSizeF& image);
// The button at the band's right end (8 points in, 4 down, on whole points),
// scaled from its image; empty when the band is narrower than four images.
QRectF pageAreaEndButtonRect(const QRectF& area, double rate, const PageAreaMetrics& metrics, const QSizeF& image);
// Where the page's name goes: the band less two widths of its end button on
// each side, 4 points down.
QRectF pageAreaNameRect(const QRectF& area, double rate, const PageAreaMetrics& metrics, double endButtonWidth);

// The first area straddling the visible left edge (x < visibleX <= right
// edge); 0 when none does.
qint64 pageAreaFirstDisplayed(const QList<QRectF>& areas, double visibleX);
// The scroll x that shows one more page on the right: the first area after
// the first displayed one that is laid out and not wholly visible gets its
// right edge on the visible right edge. None when every later area is visible.
std::optional<double> pageAreaScrollRightTarget(const QList<QRectF>& areas, qint64 firstDisplayed,
                                                const QRectF& visible);

} // namespace foundation
