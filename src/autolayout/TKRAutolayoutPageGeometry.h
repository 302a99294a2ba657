#pragma once

#include "foundation/PageAreaGeometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>


// The geometry of the autolayout's page area, as pure functions: every page is
// one area in a single row, sized from the scroll view's height, with the
// page's preview on top and a name strip with two buttons at its bottom.
// Coordinates are the page view's: top-left origin, y down, in points. The
// rate, the band and the scrolling rules are those of every strip of page
// areas (foundation/PageAreaGeometry.h).
//
//   autolayout::pageAreaSize(1.0, {})       ->  294 x 176
namespace autolayout {

double widthOfThumbnail(double rate, const foundation::PageAreaMetrics& metrics);
double heightOfThumbnail(double rate, const foundation::PageAreaMetrics& metrics);
QSizeF pageAreaSize(double rate, const foundation::PageAreaMetrics& metrics);
// The column count for a superview of that width; 0 when the cell has no width.
qint64 pageAreaColumns(double superviewWidth, double rate, const foundation::PageAreaMetrics& metrics);

// The two buttons of an area's name strip, each scaled from its image. A
// strip narrower than four images gives the empty rectangle; a project that
// continues from a template has no change-layout button at all, and the
// change-photo button then sits 12 points from the strip's right edge.
struct PageButtonImages {
    QSizeF changeLayout; // "auto_box"
    QSizeF changeThumb;  // "auto_position"
};
QRectF changeLayoutButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                              const PageButtonImages& images, bool isFromTemplate);
QRectF changeThumbButtonArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics,
                             const PageButtonImages& images, bool isFromTemplate);
// Where the page's name goes: the strip less two change-layout widths each side.
QRectF pageTextArea(const QRectF& area, double rate, const foundation::PageAreaMetrics& metrics, const PageButtonImages& images,
                    bool isFromTemplate);

// Areas laid out left to right from (0, 0), one per shown page; hidden pages
// (false in shown) keep the area they had.
QList<QRectF> layoutPageAreas(const QList<bool>& shown, const QList<QRectF>& previous, double rate,
                              const foundation::PageAreaMetrics& metrics);

// The left edge that brings the area wholly into view; the visible left edge
// when it is in view already.
double scrollXToReveal(const QRectF& area, const QRectF& visible);

// Where the layout-box chooser opens over a page: centred over it, kept on
// the screen, its bottom edge on the page's top edge, and the offset of its
// arrow from its left edge pointing at the middle of the page's visible part.
// All in global coordinates, y down.
struct ChooserPlacement {
    QPointF topLeft;
    double arrowOffset = 0;
};
ChooserPlacement placeChooser(const QRectF& pageAreaOnScreen, const QSizeF& chooserSize, const QRectF& screen);

} // namespace autolayout
