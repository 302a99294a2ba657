/*
 * Computes window frames and corner points as pure functions, without touching a window. With y
 * growing upwards, a QRectF's y is the bottom edge of the window and y plus height its top edge,
 * so Qt's moveTop and setY act on the bottom edge here.
 */
#include "app/windows/PageWindowGeometry.h"

#include <algorithm>

#include <cmath>

namespace app {

QList<QRectF> createDivideRect(const QRectF& area, int count)
{
    if (count <= 0 || area.isEmpty())
        return {};
    // Finds the largest row count whose square fits. For 7 windows that is 2 rows and 3 columns,
    // with 1 left over.
    int rows = 1;
    while ((rows + 1) * (rows + 1) <= count)
        ++rows;
    const int columns = count / rows;
    const int leftOver = count % rows;
    const qreal width = area.width() / columns;
    const qreal height = area.height() / rows;

    QList<QRectF> cells;
    cells.reserve(columns * rows);
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            cells.append(QRectF(area.x() + column * width, area.y() + area.height() - (row + 1) * height, width,
                                height));

    // Halving a cell adds one frame, so as many cells are halved as windows are left over: 7
    // windows on 6 cells give 5 whole frames and 2 halves.
    const int whole = count - 2 * leftOver;
    QList<QRectF> frames = cells.mid(0, whole);
    for (int i = whole; i < cells.size(); ++i) {
        const QRectF& cell = cells[i];
        // The upper half comes first, in keeping with the top-down filling.
        frames.append(QRectF(cell.x(), cell.y() + height / 2, width, height / 2));
        frames.append(QRectF(cell.x(), cell.y(), width, height / 2));
    }
    return frames;
}

QPointF moveWindowPosWithoutLapOver(const QRectF& frame, const QList<QRectF>& avoid, qreal titleBarHeight,
                                    const QRectF& visibleScreen)
{
    QList<QRectF> working = avoid;
    QRectF window = frame;
    // Each pass either ends the loop or removes one rectangle from the working list, so it ends
    // after at most one push per rectangle.
    for (;;) {
        const qreal top = window.y() + window.height();
        const qreal left = window.x();
        int hit = -1;
        for (int i = 0; i < working.size(); ++i) {
            const QRectF& r = working[i];
            if (r.x() <= left + titleBarHeight && r.y() <= top && r.x() + r.width() >= left
                && r.y() + r.height() >= top - titleBarHeight) {
                hit = i;
                break;
            }
        }
        if (hit < 0)
            break;
        const QRectF r = working.takeAt(hit);
        const qreal x1 = std::max(r.x() + r.width() + 1, left);
        const qreal top1 = std::min(r.y() - 1, top);
        qreal newX = x1;
        qreal newTop = top;
        // The shorter push wins, and a tie goes right. With left 100 and top 500, a rectangle at x
        // 50, y 300, 250 high and 200 wide offers x 251 (151 away) or top 299 (201 away), so the
        // window moves right.
        if (std::abs(x1 - left) > std::abs(top1 - top)) {
            newX = left;
            newTop = top1;
        }
        if (newX > visibleScreen.x() + visibleScreen.width())
            newX = visibleScreen.x();
        if (newTop < visibleScreen.y())
            newTop = visibleScreen.y() + visibleScreen.height();
        window.moveTo(newX, newTop - window.height());
    }
    return window.topLeft();
}

QRectF frameKeptOnScreenAfterPush(const QRectF& before, const QRectF& pushed, const QRectF& visibleScreen)
{
    if (visibleScreen.isEmpty())
        return pushed;
    QRectF kept = pushed;
    const qreal right = visibleScreen.x() + visibleScreen.width();
    if (before.x() + before.width() <= right && pushed.x() + pushed.width() > right && pushed.x() < right)
        kept.setWidth(right - pushed.x());
    // A push down past the bottom edge shortens the window to end there, so
    // that its status bar and scroll bar stay on the screen.
    const qreal bottom = visibleScreen.y();
    const qreal top = visibleScreen.y() + visibleScreen.height();
    // setY keeps the top edge and gives up height: a frame at y -50, 300 high, on a screen
    // starting at 0 becomes y 0, 250 high.
    if (before.y() >= bottom && pushed.y() < bottom && pushed.y() + pushed.height() > bottom && pushed.y() < top)
        kept.setY(bottom);
    return kept;
}

QRectF frameInsideScreen(const QRectF& frame, const QRectF& visibleScreen)
{
    if (visibleScreen.isEmpty())
        return frame;
    QRectF inside = frame;
    const qreal right = visibleScreen.x() + visibleScreen.width();
    const qreal top = visibleScreen.y() + visibleScreen.height();
    if (inside.x() < visibleScreen.x() || inside.x() >= right)
        inside.moveLeft(visibleScreen.x());
    // Covers frames reaching above the screen and frames wholly below it. On a screen from 0 to
    // 800, a frame at y 700, 300 high, moves to y 500; one 900 high moves to y 0 and is cut to 800
    // further down.
    if (inside.y() + inside.height() > top || inside.y() + inside.height() <= visibleScreen.y())
        inside.moveTop(top - std::min(inside.height(), visibleScreen.height()));
    // The cuts follow the moves, so a frame loses size only for what still sticks out at its new
    // place.
    if (inside.x() + inside.width() > right)
        inside.setWidth(right - inside.x());
    if (inside.y() + inside.height() > top)
        inside.setHeight(top - inside.y());
    if (inside.y() < visibleScreen.y())
        inside.setY(visibleScreen.y());
    return inside;
}

QRectF frameBelowPropertyWindow(const QRectF& frame, const QRectF& propertyWindow)
{
    QRectF result = frame;
    if (propertyWindow.y() < frame.y() + frame.height())
        result.moveTop(propertyWindow.y() - frame.height());
    return result;
}

QRectF zoomFrame(const QRectF& standardFrame, const QRectF& propertyWindow)
{
    QRectF result = standardFrame;
    // Only the height changes, so the bottom edge stays: a frame from 0 to 800 under a property
    // window whose bottom edge is at 700 becomes 700 high.
    if (standardFrame.intersects(propertyWindow))
        result.setHeight(propertyWindow.y() - standardFrame.y());
    return result;
}

QPointF cascadePointBelowPropertyWindow(const QPointF& topLeft, const QRectF& propertyWindow)
{
    // QRectF counts its edges as inside, so a point on the bottom edge also matches and comes back
    // unchanged.
    if (propertyWindow.contains(topLeft))
        return QPointF(topLeft.x(), propertyWindow.y());
    return topLeft;
}

QPointF cascadeTopLeftFromPoint(const QPointF& topLeft, qreal titleBarHeight)
{
    return QPointF(topLeft.x() + titleBarHeight, topLeft.y() - titleBarHeight);
}

} // namespace app
