// The group's frame, scaling, turning and handle drags, all worked out from its
// leaves. A resize runs on every mouse-drag event: it walks the leaves without
// building lists.

#include "model/objects/TKRGroupObject.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/GroupTraversal.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/ResizeSnapping.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRLineObject.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

using objects::asLeaf;
using objects::forEachLeaf;
using objects::forEachNestedGroup;

namespace {

bool isFinitePoint(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
bool isFinitePoint(const QRectF& r)
{
    return isFinitePoint(r.topLeft()) && std::isfinite(r.width()) && std::isfinite(r.height());
}
// A rectangle of four zeros is the initial value of m_rectResizeStart, and resizeObject reads it
// as no drag having begun. An empty frame away from the origin does not count as zero.
bool isZero(const QRectF& r) { return r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0; }

QRectF centredRect(const QPointF& centre, const QSizeF& size)
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// Turns p the way an object drawn rotated by degree is turned, about centre.
QPointF turned(const QPointF& p, double degree, const QPointF& centre)
{
    // An angle of zero returns the point itself, so unturned objects pick up no rounding error.
    return degree == 0 ? p : TKRUtils::rotatePoint(p, -degree, centre);
}

// A line turned with its group: its frame's centre c turns about the group's
// centre, and the line turns about where c lands.
void turnLine(TKRLineObject& line, const QPointF& start, const QPointF& end, const QPointF& c, double delta,
              const QPointF& groupCentre)
{
    // The ends land where a direct turn about the group's centre would put them. For a line from
    // (0, 0) to (10, 0), a group centre of (5, 10) and 180 degrees, c moves from (5, 0) to (5,
    // 20); the shifted ends then turn about that point and become (10, 20) and (0, 20).
    const QPointF moved = turned(c, delta, groupCentre);
    const QPointF shift = moved - c;
    line.setStartPoint(turned(start + shift, delta, moved), turned(end + shift, delta, moved));
}

// The corner handles: where each lies in a frame, and which corner stays put.
bool isGroupCorner(int handle) { return handle == 1 || handle == 3 || handle == 6 || handle == 8; }
// Handle 1 is top left, 3 top right, 6 bottom left and 8 bottom right.
QPointF groupCornerOf(const QRectF& r, int handle)
{
    return {handle == 1 || handle == 6 ? r.left() : r.right(), handle == 1 || handle == 3 ? r.top() : r.bottom()};
}
// Opposite corners add up to 9: 1 with 8, and 3 with 6. This holds for corner handles only.
int oppositeCorner(int handle) { return 9 - handle; }

} // namespace

// ---- frame ----

QRectF TKRGroupObject::getRealRect() const
{
    const double theta = m_rotateDegree;
    // Page points into the group's own axes.
    const QTransform toGroup = QTransform().rotate(-theta);
    // The bounds start inverted, so the first point sets all four. If no leaf adds a point, minX
    // stays above maxX, which the test after the walk uses to return the zero rectangle.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    const auto add = [&](const QPointF& p) {
        const QPointF q = toGroup.map(p);
        minX = std::min(minX, q.x());
        minY = std::min(minY, q.y());
        maxX = std::max(maxX, q.x());
        maxY = std::max(maxY, q.y());
    };
    forEachLeaf(*this, [&](const Member& m) {
        const TKRBaseObject& member = asLeaf(m);
        // A line counts by its two end points alone, which are exact at any group angle.
        if (const auto* line = dynamic_cast<const TKRLineObject*>(&member)) {
            add(line->getStartPoint());
            add(line->getEndPoint());
            return;
        }
        // Taken as turned with the group, whatever the member's own rotation.
        const QRectF r = member.getRealRect();
        // Turning the frame by the group's angle about its own centre makes it upright again in
        // the group's axes. In a group at 90 degrees, a 40 by 20 leaf covers 20 by 40 on the page
        // but adds 40 by 20 to the bounds.
        QPointF corners[4];
        if (theta == 0)
            TKRUtils::getPointFromRect(r, corners);
        else
            TKRUtils::getRotatePointFromRect(r, -theta, r.center(), corners);
        for (const QPointF& p : corners)
            add(p);
    });
    if (minX > maxX)
        return {};
    // The bounds are in the group's axes, so their centre must be mapped back to the page. Width
    // and height need no mapping, as the frame is returned unrotated about that centre.
    const QPointF centre = toGroup.inverted().map(QPointF((minX + maxX) / 2, (minY + maxY) / 2));
    return centredRect(centre, QSizeF(maxX - minX, maxY - minY));
}

QRectF TKRGroupObject::getRectAndAttributes(QVariantMap* attributes) const
{
    if (attributes)
        *attributes = this->attributes();
    return getRect();
}

QRectF TKRGroupObject::getRealRectAndAttributes(QVariantMap* attributes) const
{
    if (attributes)
        *attributes = this->attributes();
    return getRealRect();
}

void TKRGroupObject::setRect(const QRectF& rect)
{
    if (m_containObjects.isEmpty() || !isFinitePoint(rect))
        return;
    // Taken once before the walk: the frame is computed from the very leaves that change below, so
    // asking again midway would mix old and new positions.
    const QRectF G = getRect();
    if (rect == G)
        return;
    const QRectF& N = rect;
    // One axis of the new frame: the member's new centre and size. An axis on
    // which the group has no size has nothing to scale by: the member keeps its
    // size and its place about the centre.
    const auto scaled = [](double m, double mSize, double g, double gSize, double n, double nSize,
                           double* centre, double* size) {
        // Normal case: a member at 20 with size 10 in a group from 0 to 100, scaled to start at 50
        // with size 200, gets size 20 and centre 25 / 100 * 200 + 50 = 100. Without group size, a
        // member at 28 with size 4 about 30 moves to a centre of 50 when the new axis is 50 with
        // size 0.
        if (gSize == 0) {
            *size = mSize;
            *centre = n + nSize / 2 + (m + mSize / 2 - (g + gSize / 2));
        } else {
            *size = mSize * nSize / gSize;
            *centre = (m + mSize / 2 - g) / gSize * nSize + n;
        }
    };
    forEachLeaf(*this, [&](const Member& m) {
        TKRBaseObject& member = asLeaf(m);
        const QRectF M = member.getRect();
        double cx, cy, w, h;
        scaled(M.x(), M.width(), G.x(), G.width(), N.x(), N.width(), &cx, &w);
        scaled(M.y(), M.height(), G.y(), G.height(), N.y(), N.height(), &cy, &h);
        member.setRect(centredRect({cx, cy}, {w, h}));
    });
}

QSizeF TKRGroupObject::realObjectSize() const
{
    const QSizeF size = getRect().size();
    return objects::isTurnedSideways(m_rotateDegree) ? size.transposed() : size;
}

void TKRGroupObject::setRealObjectSize(const QSizeF& size)
{
    // Undoes the swap made in realObjectSize, so a size read there can be set again unchanged. The
    // frame's centre stays where it is.
    const QSizeF own = objects::isTurnedSideways(m_rotateDegree) ? size.transposed() : size;
    setRect(centredRect(getRect().center(), own));
}

// ---- rotation ----

void TKRGroupObject::setRotateDegree(double degree) { m_rotateDegree = TKRBaseObject::normalizedDegree(degree); }

void TKRGroupObject::setRotateDegreeStart(double degree)
{
    m_rotateDegreeStart = TKRBaseObject::normalizedDegree(degree);
}

void TKRGroupObject::setRotateDegreeAndObjectMove(double degree)
{
    // The centre must be read before the angle changes, because the frame is measured along the
    // group's rotation.
    const QPointF C = getRect().center();
    const double n = TKRBaseObject::normalizedDegree(degree);
    const double delta = n - m_rotateDegree;
    m_rotateDegree = n;
    m_rotateDegreeStart = n;
    forEachLeaf(*this, [&](const Member& m) {
        TKRBaseObject& member = asLeaf(m);
        const QRectF M = member.getRect();
        if (auto* line = dynamic_cast<TKRLineObject*>(&member)) {
            turnLine(*line, line->getStartPoint(), line->getEndPoint(), M.center(), delta, C);
            return;
        }
        // The leaf is turned by the difference, not set to the group's angle, so its own tilt
        // survives: a leaf at 10 degrees in a group going from 0 to 30 ends at 40.
        const double own = member.rotateDegree();
        member.setRect(centredRect(turned(M.center(), delta, C), M.size()));
        member.setRotateDegree(own + delta);
    });
    // The leaf walk has already moved the leaves of nested groups, so here only the stored angles
    // follow. Turning these groups with their members would turn those leaves twice.
    forEachNestedGroup(*this, [&](const Member& m) {
        auto& nested = static_cast<TKRGroupObject&>(*m);
        const double r = nested.rotateDegree() + delta;
        nested.setRotateDegree(r);
        nested.setRotateDegreeStart(r);
    });
}

void TKRGroupObject::rotateObject(double delta, quint64 modifyFlags)
{
    if (!canRotate())
        return;
    if (!std::isfinite(delta))
        delta = 0;
    // The delta counts from the start of the drag, not from the previous event, so repeated calls
    // do not add up.
    const double a = m_rotateDegreeStart + delta;
    double turn = delta;
    if (modifyFlags & objects::kShiftKeyMask) {
        // Snaps the resulting angle, not the movement, to the nearest multiple of 15. From a start
        // of 20 and a delta of 8, 28 becomes 30, and the leaves must then turn by 10 instead of 8.
        const double snapped = TKRBaseObject::normalizedDegree(15 * std::floor((a + 7.5) / 15));
        m_rotateDegree = snapped;
        turn = snapped - m_rotateDegreeStart;
    } else {
        m_rotateDegree = TKRBaseObject::normalizedDegree(a);
    }
    // From where the drag began: the page started the leaves' drags.
    const QPointF C = m_rectResizeStart.center();
    forEachLeaf(*this, [&](const Member& m) {
        TKRBaseObject& member = asLeaf(m);
        const QRectF M = member.getRectResizeStart();
        if (auto* line = dynamic_cast<TKRLineObject*>(&member)) {
            turnLine(*line, line->getStartPointResizeStart(), line->getEndPointResizeStart(), M.center(), turn, C);
            return;
        }
        member.setRect(centredRect(turned(M.center(), turn, C), M.size()));
        // The modifier flags are withheld because the turn is already snapped; a leaf snapping its
        // own angle would shift it against the others.
        member.rotateObject(turn, 0);
    });
    forEachNestedGroup(*this, [&](const Member& m) {
        auto& nested = static_cast<TKRGroupObject&>(*m);
        // Based on the start angle that startHandringTracekrWith recorded in each nested group,
        // for the same reason as the group's own.
        nested.setRotateDegree(nested.rotateDegreeStart() + turn);
    });
}

// ---- handle drags ----

void TKRGroupObject::startHandringTracekrWith(int handle)
{
    // Records the frame and angle that later drag events calculate from, in nested groups too.
    // Leaves are asked whether they are resizing, so their own drags must have begun before this
    // call.
    m_rectResizeStart = getRealRect();
    m_rotateDegreeStart = m_rotateDegree;
    for (const Member& member : std::as_const(m_containObjects)) {
        if (auto* nested = dynamic_cast<TKRGroupObject*>(member.get()))
            nested->startHandringTracekrWith(handle);
        else if (member->isResizing())
            member->setGroupResize(true);
    }
}

void TKRGroupObject::endHandringTracker()
{
    // The angle reached becomes the new start, so a cancel that comes after the end no longer
    // turns it back.
    m_rotateDegreeStart = m_rotateDegree;
    for (const Member& member : std::as_const(m_containObjects)) {
        if (auto* nested = dynamic_cast<TKRGroupObject*>(member.get()))
            nested->endHandringTracker();
    }
}

void TKRGroupObject::cancelHandringTracker()
{
    // Restores the angles of this group and its nested groups only; the leaves are not touched
    // here.
    m_rotateDegree = m_rotateDegreeStart;
    for (const Member& member : std::as_const(m_containObjects)) {
        if (auto* nested = dynamic_cast<TKRGroupObject*>(member.get()))
            nested->cancelHandringTracker();
    }
}

void TKRGroupObject::resizeObject(const QPointF& delta, int byResizeClip, quint64, bool draggDirIsH,
                                  const QPointF&)
{
    const int handle = byResizeClip;
    const QRectF& S = m_rectResizeStart;
    // Besides a missing drag start, edge and rotation handles and values that are not finite end
    // here, before they can reach the leaves.
    if (isZero(S) || !isGroupCorner(handle) || !isFinitePoint(delta) || !isFinitePoint(S))
        return;
    const double w0 = S.width(), h0 = S.height();
    if (w0 == 0 && h0 == 0)
        return;
    // The moving corner stays on the start frame's diagonal. The proportion
    // divides by the leading dimension: without it the other one leads.
    bool leadsH = draggDirIsH;
    if (leadsH && w0 == 0)
        leadsH = false;
    else if (!leadsH && h0 == 0)
        leadsH = true;
    // On the diagonal through handles 1 and 8, x and y grow together; on the one through 3 and 6
    // they run against each other.
    const double sign = handle == 1 || handle == 8 ? 1 : -1;
    const QPointF H = groupCornerOf(S, handle);
    const QPointF F = groupCornerOf(S, oppositeCorner(handle));
    // For a 100 by 50 frame at the origin led by x, a delta of 20 moves handle 8 from (100, 50) to
    // (120, 60), and handle 3 from (100, 0) to (120, -10). The delta of the other axis is ignored.
    const QPointF moved = leadsH ? H + QPointF(delta.x(), sign * h0 * delta.x() / w0)
                                 : H + QPointF(sign * w0 * delta.y() / h0, delta.y());
    // Past the fixed corner the frame turns over.
    const QRectF N(std::min(moved.x(), F.x()), std::min(moved.y(), F.y()), std::fabs(moved.x() - F.x()),
                   std::fabs(moved.y() - F.y()));
    // With the opposite corner fixed, the centre travels half as far as the moving one. The move
    // is along the group's own axes, so it is turned into page direction as a plain vector about
    // the origin.
    const QPointF v = turned((moved - H) / 2, m_rotateDegree, QPointF(0, 0));
    const QPointF targetCentre = S.center() + v;
    // The scale of the resize, the same on both axes; an axis without size
    // takes the other's.
    const double kx = w0 != 0 ? N.width() / w0 : N.height() / h0;
    // N has absolute sizes, so both factors stay positive past the fixed corner: a width of 100
    // dragged by -150 gives 0.5, and the leaves shrink without being mirrored.
    const double ky = h0 != 0 ? N.height() / h0 : kx;
    const int fixed = oppositeCorner(handle);
    // Outward is negative on the left and top sides. A leaf growing by 8 in width gets a move of 8
    // for handle 8 and of -8 for handle 1.
    const QPointF moveSign(handle == 1 || handle == 6 ? -1 : 1, handle == 1 || handle == 3 ? -1 : 1);

    forEachLeaf(*this, [&](const Member& m) {
        TKRBaseObject& member = asLeaf(m);
        const QRectF M = member.getRectResizeStart();
        const QSizeF grow((kx - 1) * M.width(), (ky - 1) * M.height());
        const QPointF offset = M.center() - S.center();
        // Offsets are page vectors, yet they can be scaled without turning them into the group's
        // axes, because the factor is the same in both directions.
        const QPointF centre = targetCentre + QPointF(offset.x() * kx, offset.y() * ky);
        const QRectF target = centredRect(centre, M.size() + grow);
        const QPointF move(moveSign.x() * grow.width(), moveSign.y() * grow.height());
        // The last argument is the way from the leaf's fixed corner at the start to the one in its
        // target. With the 100 by 50 frame scaled by 1.2 through handle 8, a 40 by 20 leaf at (50,
        // 0) becomes 48 by 24 at (60, 0): the move is (8, 4) and this shift (10, 0).
        member.resizeObject(move, handle, 0, draggDirIsH, groupCornerOf(target, fixed) - groupCornerOf(M, fixed));
    });
}

QPointF TKRGroupObject::getRealMoveValueFor(const QPointF& mouse, int byResizeClip, quint64 modifyFlags,
                                            bool draggDirIsH, ObjectsSnappingPage& pageObject) const
{
    // The current frame serves only a smart-guide point, which a group never asks for.
    return objects::resizeMoveValue(m_rectResizeStart, m_rotateDegree, m_rectResizeStart, mouse, byResizeClip,
                                    modifyFlags, draggDirIsH, pageObject, objects::ResizeSnapping::Group);
}

// ---- trackers and hit test ----

void TKRGroupObject::drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool, bool isDrawTracker)
{
    const double x = viewFrame.x(), y = viewFrame.y(), w = viewFrame.width(), h = viewFrame.height();
    // The index is the handle number: 0 the body, 1, 3, 6 and 8 the corners, 9 to 12 the rotation
    // areas at top left, top right, bottom left and bottom right. Empty entries keep the
    // numbering.
    const QRectF rects[13] = {
        viewFrame,
        {x - 4, y - 4, 8, 8},
        {},
        {x + w - 4, y - 4, 8, 8},
        {},
        {},
        {x - 4, y + h - 4, 8, 8},
        {},
        {x + w - 4, y + h - 4, 8, 8},
        {x - 8, y - 8, 12, 12},
        {x + w - 4, y - 8, 12, 12},
        {x - 8, y + h - 4, 12, 12},
        {x + w - 4, y + h - 4, 12, 12},
    };
    const QPointF centre = viewFrame.center();
    for (int i = 0; i < 13; ++i) {
        QPainterPath path;
        // A group has no edge handles.
        if (i == 0 || isGroupCorner(i) || i >= 9) {
            QPointF corners[4];
            // Every rectangle turns about the centre of the whole frame, not its own, so the
            // handles stay at the turned corners.
            TKRUtils::getRotatePointFromRect(rects[i], -m_rotateDegree, centre, corners);
            path.addPolygon(QPolygonF{corners[0], corners[1], corners[2], corners[3]});
            path.closeSubpath();
            // The polygon runs round the frame, while the stored array lists the bottom left
            // corner before the bottom right, hence the swapped last two.
            if (i == 0)
                m_trackerPointArray = {corners[0], corners[1], corners[3], corners[2]};
        }
        m_trackerPaths[i] = path;
    }
    // The paths are already stored at this point, so hitTest works on the current frame even when
    // nothing is painted.
    if (!isDrawTracker)
        return;
    const QColor blue(0, 0, 255);
    painter.save();
    QPen pen(blue, 0.0);
    if (!isActive)
        pen.setDashPattern({6, 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(m_trackerPaths[0]);
    painter.setPen(QPen(blue, 0.0));
    painter.setBrush(Qt::white);
    // The rotation areas from 9 on are not painted, though hitTest still finds them.
    for (int i = 1; i <= 8; ++i) {
        if (!m_trackerPaths[i].isEmpty())
            painter.drawPath(m_trackerPaths[i]);
    }
    painter.restore();
}

int TKRGroupObject::hitTest(const QPointF& viewPoint) const
{
    const bool resizable = canResize();
    const bool rotatable = canRotate();
    // Each corner handle lies wholly inside its rotation area, so the lower number must be tried
    // first. With the top left corner at (0, 0) and no rotation, (0, 0) hits 1 and (-6, -6) hits
    // 9; if the group cannot resize, both hit 9.
    for (int i = 1; i <= 12; ++i) {
        if ((i <= 8 && !resizable) || (i >= 9 && !rotatable))
            continue;
        if (m_trackerPaths[i].contains(viewPoint))
            return i;
    }
    // Before the first drawTracker the paths are empty, so no point hits.
    return m_trackerPaths[0].contains(viewPoint) ? TKRBaseObject::kHitBody : TKRBaseObject::kHitNone;
}

double TKRGroupObject::getTrackerCorrectionAngle(int handle) const
{
    // Entries 9 to 12 repeat the angles of the corners they surround, 1, 3, 6 and 8. The unused
    // edge handles, and numbers outside the table, give 0.
    static const double kAngles[] = {135, 0, 45, 0, 0, 225, 0, 315, 135, 45, 225, 315};
    return handle >= 1 && handle <= 12 ? kAngles[handle - 1] : 0;
}
