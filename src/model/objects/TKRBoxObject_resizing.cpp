#include "model/objects/TKRBoxObject.h"

#include "foundation/Geometry.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/ResizeEdges.h"

#include <algorithm>
#include <cmath>

// While a handle of a photo box is dragged the photo follows the frame: where
// it was flush with an edge it stays flush, where it overhung it stays put on
// the page, and no gap opens inside the box. Every call works from the frame
// of the previous call and the state taken when the drag began. Lengths are
// micrometres in the box's own unrotated frame; 200 and 1000 are the
// thresholds (0.2 mm and 1 mm) of "still overhanging" and "reaching an edge".

namespace {

constexpr double kStillOver = 200;
constexpr double kReaches = 1000;

enum FitBits : qint64 { kFitLeft = 1, kFitTop = 2, kFitRight = 4, kFitBottom = 8 };

// The photo's topmost, leftmost, rightmost and bottommost corners for its
// total turn t in [0, 360).
struct Extremes {
    QPointF top;
    QPointF left;
    QPointF right;
    QPointF bottom;
};

Extremes extremeCorners(const TKRBoxObject::ImageCorners& p, double t)
{
    if (t < 90)
        return {p.leftTop, p.leftBottom, p.rightTop, p.rightBottom};
    if (t < 180)
        return {p.leftBottom, p.rightBottom, p.leftTop, p.rightTop};
    if (t < 270)
        return {p.rightBottom, p.rightTop, p.leftBottom, p.leftTop};
    return {p.rightTop, p.leftTop, p.rightBottom, p.leftBottom};
}

// How far the photo reaches beyond each edge of an area: positive beyond it,
// negative where it leaves a gap inside. Each edge's line is given by a point
// and a unit step along it, so that an area without width or height still
// has lines to measure from.
struct Overhangs {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

Overhangs overhangs(const Extremes& e, const QRectF& b)
{
    using foundation::GetDistanceFromLineWithDirection;
    const QPointF down(0, 1);
    const QPointF across(1, 0);
    const QPointF leftEdge = b.topLeft();
    const QPointF rightEdge(b.right(), b.top());
    const QPointF bottomEdge(b.left(), b.bottom());
    return {GetDistanceFromLineWithDirection(e.left, leftEdge, leftEdge + down, e.right),
            GetDistanceFromLineWithDirection(e.right, rightEdge, rightEdge + down, e.left),
            GetDistanceFromLineWithDirection(e.top, leftEdge, leftEdge + across, e.bottom),
            GetDistanceFromLineWithDirection(e.bottom, bottomEdge, bottomEdge + across, e.top)};
}

// Which sides of the frame a handle moves.
struct Sides {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool horizontal() const { return left || right; }
    bool vertical() const { return top || bottom; }
};

Sides sidesOf(int handle)
{
    return {handle == 1 || handle == 4 || handle == 6, handle == 3 || handle == 5 || handle == 8,
            handle == 1 || handle == 2 || handle == 3, handle == 6 || handle == 7 || handle == 8};
}

bool isCorner(int handle) { return handle == 1 || handle == 3 || handle == 6 || handle == 8; }

// v × num / den, or v itself when den gives nothing to scale by.
double scaled(double v, double num, double den)
{
    const double r = v * num / den;
    return den > 0 && std::isfinite(r) ? r : v;
}

// One axis of the free following. "Low" is the left or top side, "high" the
// right or bottom one; lengths run along the axis.
struct AxisInput {
    bool lowMoves = false;
    bool highMoves = false;
    bool corner = false;
    double newLength = 0;       // Bn
    double oldLength = 0;       // Bo
    double imageLength = 0;     // I0
    double boundLength = 0;     // the photo's turned extent
    double startImageLength = 0;
    double startRectLength = 0;
    double startOffset = 0;
    double offset = 0;
    double newLow = 0;          // overhangs against Bn, border change applied
    double newHigh = 0;
    double oldLow = 0;          // overhangs against Bo
    double oldHigh = 0;
    double otherAxisOverhangs = 0; // the other axis's two new overhangs together
    bool bothSidesReached = false;
};

struct AxisResult {
    double zoom = 1;
    double offset = 0;
    bool wider = false;
    bool proportional = false;
};

template <typename AlongZoom, typename AcrossZoom>
AxisResult followAxis(const AxisInput& in, qint64 startFit, const AlongZoom& along, const AcrossZoom& across,
                      double acrossNewLength)
{
    AxisResult r;
    r.wider = in.newLength > in.oldLength;
    r.proportional = in.corner && startFit != 0;
    const double d = (in.newLength - in.oldLength) / 2;
    // The shift that keeps the photo where it is on the page while the
    // dragged side still lies on it, and makes it follow the side otherwise.
    double e = 0;
    if (!r.wider)
        e = (in.highMoves && in.newHigh < 0) || (in.lowMoves && in.newLow > 0) ? d : -d;
    else
        e = (in.highMoves && in.newHigh > 0) || (in.lowMoves && in.newLow < 0) ? -d : d;

    if (r.proportional) {
        r.zoom = along(scaled(in.newLength, in.startImageLength, in.startRectLength));
        r.offset = scaled(in.startOffset, in.newLength, in.startRectLength);
    } else if (!r.wider) {
        if (in.otherAxisOverhangs < kStillOver) {
            r.zoom = along(in.imageLength);
            r.offset = in.offset;
        } else if (in.oldLow <= kStillOver && in.oldHigh <= kStillOver) {
            r.zoom = std::max(along(scaled(in.imageLength, in.newLength, in.oldLength)), across(acrossNewLength));
            r.offset = scaled(in.offset, in.newLength, in.oldLength);
        } else {
            r.zoom = along(in.imageLength);
            r.offset = in.offset + e;
        }
    } else if (in.newLow <= kStillOver && in.newHigh <= kStillOver) {
        r.zoom = along(in.bothSidesReached ? scaled(in.newLength, in.imageLength, in.boundLength)
                                           : scaled(in.newLength, in.imageLength, in.oldLength));
        r.offset = in.offset;
    } else {
        r.zoom = along(in.imageLength);
        r.offset = in.offset + e;
    }
    return r;
}

} // namespace

void TKRBoxObject::startHandringTracekrWith(int handle)
{
    TKRBaseObject::startHandringTracekrWith(handle);
    m_startImageOffsetInBox = m_imageOffsetInBox;
    m_startImageRotationDegreeInBox = m_imageRotationDegreeInBox;
    m_startImageZoomingInBox = m_imageZoomingInBox;
    if (!isResizing())
        return;
    const QRectF b = photoArea();
    m_startDraggFit = 0;
    m_startDraggRect = b;
    m_startDraggImageRect = getImageRect(false);
    m_startDraggOffset = m_imageOffsetInBox;
    m_startDraggZoomingRatio = m_imageZoomingInBox;
    const double t = m_imageRotationDegreeInBox + double(m_offsetRotateDegree);
    if (!canReadImage() || !std::isfinite(t))
        return;
    // The photo as it shows in the box: turned by both of its rotations,
    // in the box's own frame.
    const Extremes e = extremeCorners(imageRealPointWithRotate(true, true, true), normalizedDegree(t));
    if (e.left.x() - b.left() < kReaches)
        m_startDraggFit |= kFitLeft;
    if (b.right() - e.right.x() < kReaches)
        m_startDraggFit |= kFitRight;
    if (e.top.y() - b.top() < kReaches)
        m_startDraggFit |= kFitTop;
    if (b.bottom() - e.bottom.y() < kReaches)
        m_startDraggFit |= kFitBottom;
}

void TKRBoxObject::resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                const QPointF& moveValueToCenter)
{
    if (!canResize())
        return;
    const int handle = reverceTrackerPoint(byResizeClip);
    if (handle < 1 || handle > 8)
        return;
    const bool shift = modifyFlags & objects::kShiftKeyMask;
    const bool command = modifyFlags & objects::kCommandKeyMask;
    // Both keys together drag the frame freely, and so does every key on a
    // frame without width or height: it has no proportion to keep.
    quint64 frameFlags = modifyFlags;
    if ((shift && command) || !(m_RectResizeStart.width() > 0 && m_RectResizeStart.height() > 0))
        frameFlags &= ~(objects::kShiftKeyMask | objects::kCommandKeyMask);
    const QRectF frame =
        objects::resizedEdges(m_RectResizeStart, delta, handle, frameFlags, draggDirIsH).frame(moveValueToCenter);
    bool fixedMagnification = false;
    if (!shift && !command)
        fixedMagnification = !isCorner(handle);
    else if (shift && command)
        fixedMagnification = isCorner(handle);
    if (fixedMagnification)
        moveImageLocByResizingWithFixedMag(handle, frame);
    else
        moveImageLocByResizing(handle, frame);
    markRedraw();
}

void TKRBoxObject::moveImageLocByResizingWithFixedMag(int handle, const QRectF& rect)
{
    const double t = m_imageRotationDegreeInBox + double(m_offsetRotateDegree);
    if (!canReadImage() || !std::isfinite(t)) {
        m_Rect = rect;
        markRedraw();
        return;
    }
    const QRectF i0 = getImageRect(false);
    const Extremes ext = extremeCorners(imageRealPointWithRotate(true, true, true), normalizedDegree(t));
    const QRectF bo = photoArea();
    m_Rect = rect;
    const QRectF bn0 = photoArea();
    const Overhangs n = overhangs(ext, bn0);
    const Overhangs o = overhangs(ext, bo);
    const QSizeF sn = currentSloppyBorderSize(bn0);
    const QSizeF so = currentSloppyBorderSize(bo);
    const double dx = 2 * (sn.width() - so.width());
    const double dy = 2 * (sn.height() - so.height());
    const Sides sides = sidesOf(handle);

    // The dragged side stops at the photo's outermost point.
    double x = bn0.x(), y = bn0.y(), w = bn0.width(), h = bn0.height();
    if (sides.left && o.left > n.left - dx && n.left - dx < kStillOver) {
        x = bo.x() - std::max(o.left, 0.0);
        w = bo.width() + std::max(o.left, 0.0);
    } else if (sides.right && o.right > n.right + dx && n.right + dx < kStillOver) {
        x = bo.x();
        w = bo.width() + std::max(o.right, 0.0);
    }
    if (sides.top && o.top > n.top - dy && n.top - dy < kStillOver) {
        y = bo.y() - std::max(o.top, 0.0);
        h = bo.height() + std::max(o.top, 0.0);
    } else if (sides.bottom && o.bottom > n.bottom + dy && n.bottom + dy < kStillOver) {
        y = bo.y();
        h = bo.height() + std::max(o.bottom, 0.0);
    }
    const QRectF bn(x, y, w, h);
    m_Rect = sloppyRect(bn);

    // The same photo width, at the same place on the page.
    const double zoom = calcZoomRatioByWidth(i0.width(), bn);
    if (std::isfinite(zoom) && zoom > 0)
        m_imageZoomingInBox = zoom;
    const QRectF i1 = getImageRect(false);
    setImageOffsetInBox(m_imageOffsetInBox + (i0.topLeft() - i1.topLeft()));
    markRedraw();
}

void TKRBoxObject::moveImageLocByResizing(int handle, const QRectF& rect)
{
    const double t = m_imageRotationDegreeInBox + double(m_offsetRotateDegree);
    if (!canReadImage() || !std::isfinite(t)) {
        m_Rect = rect;
        markRedraw();
        return;
    }
    const double turn = normalizedDegree(t);
    const QRectF i0 = getImageRect(false);
    const Extremes ext = extremeCorners(imageRealPointWithRotate(true, true, true), turn);
    const QRectF bo = photoArea();
    m_Rect = rect;
    const QRectF bn = photoArea();
    const Overhangs n = overhangs(ext, bn);
    const Overhangs o = overhangs(ext, bo);
    const QSizeF sn = currentSloppyBorderSize(bn);
    const QSizeF so = currentSloppyBorderSize(bo);
    const double dx = 2 * (sn.width() - so.width());
    const double dy = 2 * (sn.height() - so.height());
    const double nl = n.left - dx, nr = n.right + dx, nt = n.top - dy, nb = n.bottom + dy;
    const Sides sides = sidesOf(handle);
    const bool corner = isCorner(handle);
    const QPointF offset = m_imageOffsetInBox;

    const auto byWidth = [&](double width) { return calcZoomRatioByWidth(width, bn); };
    const auto byHeight = [&](double height) { return calcZoomRatioByHeight(height, bn); };
    // The start bits gain every side the photo now overhangs by more than
    // the threshold, after each narrower-or-same case.
    const auto noteOverhangs = [&] {
        if (nt > kStillOver)
            m_startDraggFit |= kFitTop;
        if (nb > kStillOver)
            m_startDraggFit |= kFitBottom;
        if (nl > kStillOver)
            m_startDraggFit |= kFitLeft;
        if (nr > kStillOver)
            m_startDraggFit |= kFitRight;
    };

    AxisResult hx{m_imageZoomingInBox, offset.x(), false, false};
    if (sides.horizontal()) {
        const AxisInput in{sides.left,
                           sides.right,
                           corner,
                           bn.width(),
                           bo.width(),
                           i0.width(),
                           std::fabs(ext.left.x() - ext.right.x()),
                           m_startDraggImageRect.width(),
                           m_startDraggRect.width(),
                           m_startDraggOffset.x(),
                           offset.x(),
                           nl,
                           nr,
                           o.left,
                           o.right,
                           nt + nb,
                           (m_startDraggFit & (kFitLeft | kFitRight)) == (kFitLeft | kFitRight)};
        hx = followAxis(in, m_startDraggFit, byWidth, byHeight, bn.height());
        if (!hx.wider)
            noteOverhangs();
    }
    AxisResult vy{m_imageZoomingInBox, offset.y(), false, false};
    if (sides.vertical()) {
        const AxisInput in{sides.top,
                           sides.bottom,
                           corner,
                           bn.height(),
                           bo.height(),
                           i0.height(),
                           std::fabs(ext.top.y() - ext.bottom.y()),
                           m_startDraggImageRect.height(),
                           m_startDraggRect.height(),
                           m_startDraggOffset.y(),
                           offset.y(),
                           nt,
                           nb,
                           o.top,
                           o.bottom,
                           nl + nr,
                           (m_startDraggFit & (kFitTop | kFitBottom)) == (kFitTop | kFitBottom)};
        vy = followAxis(in, m_startDraggFit, byHeight, byWidth, bn.width());
        if (!vy.wider)
            noteOverhangs();
    }

    double zoom = m_imageZoomingInBox;
    QPointF newOffset = offset;
    if (!corner) {
        zoom = sides.horizontal() ? hx.zoom : vy.zoom;
        newOffset = {hx.offset, vy.offset};
    } else if (hx.proportional || vy.proportional) {
        // Scaled with the box from the start, never below the start zoom or 1.
        zoom = std::max(std::min(m_startDraggZoomingRatio, 1.0), std::min(hx.zoom, vy.zoom));
        double x = scaled(m_startDraggOffset.x(), bn.width(), m_startDraggRect.width());
        double y = scaled(m_startDraggOffset.y(), bn.height(), m_startDraggRect.height());
        if (zoom != hx.zoom)
            x = scaled(x, zoom, hx.zoom);
        if (zoom != vy.zoom)
            y = scaled(y, zoom, vy.zoom);
        newOffset = {x, y};
    } else {
        if (hx.wider && vy.wider)
            zoom = std::max(hx.zoom, vy.zoom);
        else if (!hx.wider && !vy.wider)
            zoom = std::min(hx.zoom, vy.zoom);
        else
            zoom = hx.wider ? hx.zoom : vy.zoom;
        newOffset = {hx.offset, vy.offset};
    }
    if (std::isfinite(zoom) && zoom > 0)
        m_imageZoomingInBox = zoom;
    if (std::isfinite(newOffset.x()) && std::isfinite(newOffset.y()))
        m_imageOffsetInBox = newOffset;

    // Close the gaps on the edges the photo reached.
    const Overhangs g = overhangs(extremeCorners(imageRealPointWithRotate(true, true, true), turn), bn);
    QPointF closed = m_imageOffsetInBox;
    if (sides.horizontal()) {
        if ((m_startDraggFit & kFitLeft) && g.left < 0)
            closed.rx() += g.left;
        if ((m_startDraggFit & kFitRight) && g.right < 0)
            closed.rx() -= g.right;
    }
    if (sides.vertical()) {
        if ((m_startDraggFit & kFitTop) && g.top < 0)
            closed.ry() += g.top;
        if ((m_startDraggFit & kFitBottom) && g.bottom < 0)
            closed.ry() -= g.bottom;
    }
    setImageOffsetInBox(closed);
    markRedraw();
}

void TKRBoxObject::endHandringTracker()
{
    if (m_handringTrackerNumber == -1)
        return;
    TKRBaseObject::endHandringTracker();
    m_isBeforeFixedBox = false;
    markRedraw();
}

void TKRBoxObject::cancelHandringTracker()
{
    if (m_handringTrackerNumber == -1)
        return;
    TKRBaseObject::cancelHandringTracker();
    m_imageOffsetInBox = m_startImageOffsetInBox;
    m_imageRotationDegreeInBox = m_startImageRotationDegreeInBox;
    m_imageZoomingInBox = m_startImageZoomingInBox;
    markRedraw();
}
