/*
 * Works out where a frame's edges go while one of its handles is dragged. resizedEdges starts from
 * the frame at the drag's beginning and the whole delta, so repeated calls do not pile up
 * rounding, and it replaces only the edges that belong to the handle. frame then turns the edges
 * into a rectangle.
 */
#include "model/objects/ResizeEdges.h"

#include "model/objects/ObjectsKeys.h"

#include <algorithm>
#include <cmath>

namespace objects {

QRectF ResizedEdges::frame(const QPointF& correction) const
{
    // Crossed edges still give a positive size: left 120 and right 100 make x 100 and width 20.
    return {std::min(left, right) + correction.x(), std::min(top, bottom) + correction.y(), std::fabs(right - left),
            std::fabs(bottom - top)};
}

ResizedEdges resizedEdges(const QRectF& start, const QPointF& delta, int handle, quint64 modifyFlags,
                          bool draggDirIsH)
{
    const double x0 = start.x();
    const double y0 = start.y();
    const double w0 = start.width();
    const double h0 = start.height();
    const double R0 = x0 + w0;
    const double B0 = y0 + h0;
    const double L = x0 + delta.x();
    const double T = y0 + delta.y();
    const double R = R0 + delta.x();
    const double B = B0 + delta.y();
    ResizedEdges e{x0, y0, R0, B0};
    // Keeping proportions of a frame without width or height has nothing to
    // keep: the other edge then stays rather than going to infinity.
    const auto hRatio = [&](double change) { return w0 != 0 ? h0 * change / w0 : 0.0; };
    const auto wRatio = [&](double change) { return h0 != 0 ? w0 * change / h0 : 0.0; };
    const bool shift = modifyFlags & kShiftKeyMask;
    // Shift outranks Command: with both held, a corner keeps the proportions.
    const bool commandOnly = (modifyFlags & (kShiftKeyMask | kCommandKeyMask)) == kCommandKeyMask;

    switch (handle) {
    case 2: e.top = T; break;
    case 4: e.left = L; break;
    case 5: e.right = R; break;
    case 7: e.bottom = B; break;
    case 1:
    case 3:
    case 6:
    case 8: {
        const bool isLeft = handle == 1 || handle == 6;
        const bool isTop = handle == 1 || handle == 3;
        // Handles 1 and 8 move the second edge along with the first, 3 and 6 against it.
        const double sign = (handle == 1 || handle == 8) ? 1 : -1;
        double& horizontal = isLeft ? e.left : e.right;
        double& vertical = isTop ? e.top : e.bottom;
        if (shift && draggDirIsH) {
            horizontal = isLeft ? L : R;
            // On a 200 by 100 frame, dragging handle 3 right by 20 moves the right edge by 20 and
            // the top by -10, so both sides grow by a tenth.
            vertical = (isTop ? y0 : B0) + sign * hRatio(isLeft ? L - x0 : R - R0);
        } else if (shift) {
            vertical = isTop ? T : B;
            horizontal = (isLeft ? x0 : R0) + sign * wRatio(isTop ? T - y0 : B - B0);
        } else if (commandOnly) {
            // The side is signed: dragged past the anchored corner it turns negative, and both
            // edges turn over together.
            const double side = draggDirIsH ? (isLeft ? R0 - L : R - x0) : (isTop ? B0 - T : B - y0);
            horizontal = isLeft ? R0 - side : x0 + side;
            vertical = isTop ? B0 - side : y0 + side;
        } else {
            horizontal = isLeft ? L : R;
            vertical = isTop ? T : B;
        }
        break;
    }
    default:
        break;
    }
    return e;
}

} // namespace objects
