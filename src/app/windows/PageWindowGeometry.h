#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Where page windows go. Every rectangle here is a screen frame with its origin
// at the bottom left of the main screen and y growing upwards; the windows turn
// their Qt frames with WindowMetrics::flippedScreenRect before and after.
namespace app {

// The grid that tiles n windows over the area: k rows with k * k <= n, n / k
// columns, filled column by column from the top down; the n mod k cells left
// over at the end are halved in height, so every window gets a cell. Empty for
// no window or an empty area.
QList<QRectF> createDivideRect(const QRectF& area, int count);

// The origin a window of this frame takes to keep its top-left corner (a square
// of the title-bar height) clear of the rectangles: each rectangle in the way
// pushes it right or down, whichever is shorter, once; a push past the visible
// screen wraps to its left or top edge.
QPointF moveWindowPosWithoutLapOver(const QRectF& frame, const QList<QRectF>& avoid, qreal titleBarHeight,
                                    const QRectF& visibleScreen);

// A window that such a push carried past the visible screen's right edge is
// narrowed to end there, and one carried past its bottom edge is shortened to
// end there; a frame that already passed an edge before the push, or one
// pushed to start beyond it, is left as it is on that side.
QRectF frameKeptOnScreenAfterPush(const QRectF& before, const QRectF& pushed, const QRectF& visibleScreen);

// A stored frame brought inside the visible screen: a frame that starts left
// of it or reaches above it moves in, one that runs past its right or bottom
// edge is cut there. A frame inside stays as it is.
QRectF frameInsideScreen(const QRectF& frame, const QRectF& visibleScreen);

// The frame that keeps a window's top edge at or below the property window's
// bottom edge (only y changes).
QRectF frameBelowPropertyWindow(const QRectF& frame, const QRectF& propertyWindow);

// A maximised page window stops at the property window's bottom edge.
QRectF zoomFrame(const QRectF& standardFrame, const QRectF& propertyWindow);

// A cascade point (a window's top-left corner) inside the property window goes
// to its bottom edge.
QPointF cascadePointBelowPropertyWindow(const QPointF& topLeft, const QRectF& propertyWindow);

// The next window's top-left corner in a cascade: one title-bar height right and
// down, so the previous title bar stays visible.
QPointF cascadeTopLeftFromPoint(const QPointF& topLeft, qreal titleBarHeight);

} // namespace app
