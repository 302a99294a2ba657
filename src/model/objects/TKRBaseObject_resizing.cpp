// How far a dragged resize handle moves: the drag constrained by the modifier
// keys and snapped to guide lines, page edges and smart guides.

#include "model/objects/TKRBaseObject.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/ObjectsSnappingPage.h"
#include "model/objects/ResizeSnapping.h"

#include <QtMath>

#include <cmath>

namespace {

enum Axis { X, Y };

Axis other(Axis a) { return a == X ? Y : X; }
double on(const QPointF& p, Axis a) { return a == X ? p.x() : p.y(); }
double& on(QPointF& p, Axis a) { return a == X ? p.rx() : p.ry(); }

// Two candidate displacements of one quantity: 0 means the candidate found
// nothing; otherwise the smaller wins, and on a tie the first (the guide or
// page edge before a smart guide).
double merge(double first, double second)
{
    if (first == 0)
        return second;
    if (second == 0)
        return first;
    return std::fabs(second) < std::fabs(first) ? second : first;
}

// Every snap is made against the page coordinate of a point that stays put:
// over admits only values above it, under only values below, so a snap never
// carries the handle across it.
struct CornerSides {
    bool xOver;
    bool yOver;
};
// Corner handles 1, 3, 6, 8 against their fixed corner, at 0, 90, 180, 270
// degrees; an oblique object takes the column where its quadrant starts.
const CornerSides kCornerSides[4][4] = {
    {{false, false}, {true, false}, {true, true}, {false, true}},
    {{true, false}, {true, true}, {false, true}, {false, false}},
    {{false, true}, {false, false}, {true, false}, {true, true}},
    {{true, true}, {false, true}, {false, false}, {true, false}},
};
// The one axis an oblique corner snaps to guides in quadrants 0 and 2 (the
// other one in 1 and 3): the axis on which the handle's side of the fixed
// corner does not depend on the aspect ratio within the quadrant.
const Axis kObliqueCornerAxis[4] = {Y, X, X, Y};

struct Side {
    Axis axis;
    bool over;
};
// Edge handles 2, 4, 5, 7 of an axis-aligned object: the page axis along which
// the edge moves, against the middle of the opposite edge.
const Side kEdgeSides[4][4] = {
    {{Y, false}, {X, true}, {Y, true}, {X, false}},
    {{X, false}, {Y, false}, {X, true}, {Y, true}},
    {{X, true}, {Y, true}, {X, false}, {Y, false}},
    {{Y, true}, {X, false}, {Y, false}, {X, true}},
};

// An oblique edge snaps each of its two moving corners on one axis, against a
// corner that stays put: per handle 2, 4, 5, 7 and quadrant.
struct CornerSnap {
    int corner;
    Axis axis;
    bool over;
    int limitCorner;
};
const CornerSnap kObliqueEdgeSnaps[4][4][2] = {
    {{{1, Y, false, 8}, {3, X, true, 6}},
     {{1, X, true, 8}, {3, Y, true, 6}},
     {{1, Y, true, 8}, {3, X, false, 6}},
     {{1, X, false, 8}, {3, Y, false, 6}}},
    {{{1, X, false, 3}, {6, Y, false, 8}},
     {{1, Y, false, 3}, {6, X, true, 8}},
     {{1, X, true, 3}, {6, Y, true, 8}},
     {{1, Y, true, 3}, {6, X, false, 8}}},
    {{{3, X, true, 6}, {8, Y, true, 1}},
     {{3, Y, true, 6}, {8, X, false, 1}},
     {{3, X, false, 6}, {8, Y, false, 1}},
     {{3, Y, false, 6}, {8, X, true, 1}}},
    {{{8, Y, true, 1}, {6, X, false, 3}},
     {{8, X, false, 1}, {6, Y, false, 3}},
     {{8, Y, false, 1}, {6, X, true, 3}},
     {{8, X, true, 1}, {6, Y, true, 3}}},
};

int cornerIndex(int handle) { return handle == 1 ? 0 : handle == 3 ? 1 : handle == 6 ? 2 : 3; }
int edgeIndex(int handle) { return handle == 2 ? 0 : handle == 4 ? 1 : handle == 5 ? 2 : 3; }

QPointF cornerOf(const QRectF& r, int corner)
{
    return {corner == 1 || corner == 6 ? r.x() : r.x() + r.width(),
            corner == 1 || corner == 3 ? r.y() : r.y() + r.height()};
}

// A drag of one handle of a frame turned by degree about its start centre:
// where the handle (H) and the point that stays put (F) are in the unrotated
// frame and on the page (P, Q), the mouse (M) and its move from the handle
// along the object's own axes (V).
struct ResizeFrame {
    ObjectsSnappingPage& pageObject;
    bool smart;
    int handle;
    QRectF start;
    double x, y, w, h;
    double theta;
    int quadrant;
    bool axisAligned;
    double c, s;
    QPointF centre;
    QPointF H, F, P, Q, V, M;

    // A page vector along the object's axes, and back.
    QPointF turn(const QPointF& v) const { return {v.x() * c - v.y() * s, v.x() * s + v.y() * c}; }
    QPointF toPage(const QPointF& p) const { return centre + turn(p - centre); }
    QPointF toObject(const QPointF& v) const { return {v.x() * c + v.y() * s, -v.x() * s + v.y() * c}; }
    double guide(double v, Axis axis, double limit, bool over) const
    {
        return pageObject.getAdsorbValue(v, axis == Y, true, true, limit, over);
    }
    double smartShift(double v, Axis axis) const
    {
        return smart ? pageObject.getAbsorbSmartGuideValue(v, axis == Y) - v : 0.0;
    }
};

ResizeFrame resizeFrameOf(const QRectF& start, double degree, const QPointF& mouse, int handle, bool smart,
                          ObjectsSnappingPage& pageObject)
{
    const double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double theta = TKRBaseObject::normalizedDegree(degree);
    const int quadrant = std::min(3, int(theta / 90));
    const bool axisAligned = theta == quadrant * 90.0;
    // Quarter turns exactly, so that an upright object's numbers stay exact.
    static const double kQuarterCos[4] = {1, 0, -1, 0};
    static const double kQuarterSin[4] = {0, 1, 0, -1};
    const double c = axisAligned ? kQuarterCos[quadrant] : std::cos(qDegreesToRadians(theta));
    const double s = axisAligned ? kQuarterSin[quadrant] : std::sin(qDegreesToRadians(theta));
    ResizeFrame f{pageObject, smart, handle, start, x, y, w, h, theta, quadrant, axisAligned, c, s, start.center(),
                  {}, {}, {}, {}, {}, mouse};
    switch (handle) {
    case 1: f.H = {x, y}; f.F = {x + w, y + h}; break;
    case 2: f.H = {x + w / 2, y}; f.F = {x + w / 2, y + h}; break;
    case 3: f.H = {x + w, y}; f.F = {x, y + h}; break;
    case 4: f.H = {x, y + h / 2}; f.F = {x + w, y + h / 2}; break;
    case 5: f.H = {x + w, y + h / 2}; f.F = {x, y + h / 2}; break;
    case 6: f.H = {x, y + h}; f.F = {x + w, y}; break;
    case 7: f.H = {x + w / 2, y + h}; f.F = {x + w / 2, y}; break;
    default: f.H = {x + w, y + h}; f.F = {x, y}; break;
    }
    f.P = f.toPage(f.H);
    f.Q = f.toPage(f.F);
    f.V = f.toObject(mouse - f.P);
    return f;
}

// An edge handle of an upright or quarter-turned frame: the edge's axis snaps
// to guides and smart guides, the other follows the mouse.
QPointF alignedEdgeMove(const ResizeFrame& f, double m, const QPointF& shift)
{
    const double x = f.x, y = f.y, w = f.w, h = f.h;
    QRectF moved = f.start;
    switch (f.handle) {
    case 2: moved = {x, y + m, w, h - m}; break;
    case 4: moved = {x + m, y, w - m, h}; break;
    case 5: moved = {x, y, w + m, h}; break;
    default: moved = {x, y, w, h + m}; break;
    }
    const QPointF& M = f.M;
    const QPointF K = f.toPage(f.H + shift);
    QPointF E = M;
    if (f.smart) {
        const QPointF found = f.pageObject.getAbsorbSmartGuidePoint(moved, f.theta, f.handle, K);
        if (found != K)
            E = found;
    }
    const Side side = kEdgeSides[edgeIndex(f.handle)][f.quadrant];
    const double g = f.guide(on(M, side.axis), side.axis, on(f.Q, side.axis), side.over);
    QPointF T;
    on(T, side.axis) = on(M, side.axis) + merge(g - on(M, side.axis), on(E, side.axis) - on(M, side.axis));
    on(T, other(side.axis)) = on(E, other(side.axis));
    return f.toObject(T - f.P);
}

// An edge handle of an oblique frame: each moving corner may snap; a snap
// becomes the extra move along the edge's axis that brings the corner onto it.
QPointF obliqueEdgeMove(const ResizeFrame& f, double m, const QPointF& shift, bool vertical)
{
    const QPointF n = vertical ? QPointF(-f.s, f.c) : QPointF(f.c, f.s);
    const auto& snaps = kObliqueEdgeSnaps[edgeIndex(f.handle)][f.quadrant];
    double guideMove[2] = {0, 0}; // by axis
    QPointF movedCorner[2];
    for (int i = 0; i < 2; ++i) {
        const CornerSnap& snap = snaps[i];
        movedCorner[i] = f.toPage(cornerOf(f.start, snap.corner) + shift);
        const double v = on(movedCorner[i], snap.axis);
        const double g =
            f.guide(v, snap.axis, on(f.toPage(cornerOf(f.start, snap.limitCorner)), snap.axis), snap.over);
        guideMove[snap.axis] = (g - v) / on(n, snap.axis);
    }
    double smartMove[2][2] = {{0, 0}, {0, 0}}; // [axis][corner]
    if (f.smart) {
        for (const Axis axis : {Y, X}) {
            for (int i = 0; i < 2; ++i)
                smartMove[axis][i] = f.smartShift(on(movedCorner[i], axis), axis) / on(n, axis);
        }
    }
    const double ry = merge(merge(guideMove[Y], smartMove[Y][0]), smartMove[Y][1]);
    const double rx = merge(merge(guideMove[X], smartMove[X][0]), smartMove[X][1]);
    const double correction = ry == 0 ? rx : (rx == 0 ? ry : (std::fabs(rx) < std::fabs(ry) ? rx : ry));
    QPointF result = f.V;
    on(result, vertical ? Y : X) = m + correction;
    return result;
}

// The mode does not matter for an edge handle.
QPointF edgeHandleMove(const ResizeFrame& f)
{
    const bool vertical = f.handle == 2 || f.handle == 7;
    const double m = vertical ? f.V.y() : f.V.x();
    const QPointF shift = vertical ? QPointF(0, m) : QPointF(m, 0);
    return f.axisAligned ? alignedEdgeMove(f, m, shift) : obliqueEdgeMove(f, m, shift, vertical);
}

// Which side of the fixed corner a corner handle's snaps keep to, and the one
// axis an oblique corner snaps to guides on.
struct CornerRule {
    CornerSides sides;
    Axis obliqueAxis;
    bool over(Axis axis) const { return axis == X ? sides.xOver : sides.yOver; }
};

CornerRule cornerRuleOf(const ResizeFrame& f)
{
    const int corner = cornerIndex(f.handle);
    return {kCornerSides[corner][f.quadrant],
            f.quadrant % 2 == 0 ? kObliqueCornerAxis[corner] : other(kObliqueCornerAxis[corner])};
}

// A corner dragged freely: each axis snaps to guides (an oblique frame on one
// axis only) and to smart guides.
QPointF freeCornerMove(const ResizeFrame& f, const QRectF& current, bool isGroup)
{
    const CornerRule rule = cornerRuleOf(f);
    const QPointF& M = f.M;
    QPointF E = M;
    // A group without width or height snaps to guides alone.
    if (f.smart && !isGroup) {
        // The frame the handle would make: the mouse turned back about the
        // new centre, against the current frame's opposite corner.
        const QPointF middle = (M + f.Q) / 2;
        const QPointF U = middle + f.toObject(M - middle);
        const bool isLeft = f.handle == 1 || f.handle == 6;
        const bool isTop = f.handle == 1 || f.handle == 3;
        const double oppositeX = isLeft ? current.x() + current.width() : current.x();
        const double oppositeY = isTop ? current.y() + current.height() : current.y();
        const double left = isLeft ? U.x() : oppositeX, right = isLeft ? oppositeX : U.x();
        const double top = isTop ? U.y() : oppositeY, bottom = isTop ? oppositeY : U.y();
        E = f.pageObject.getAbsorbSmartGuidePoint(QRectF(left, top, right - left, bottom - top), f.theta, f.handle,
                                                  M);
    }
    QPointF g = M;
    for (const Axis axis : {X, Y}) {
        if (f.axisAligned || axis == rule.obliqueAxis)
            on(g, axis) = f.guide(on(M, axis), axis, on(f.Q, axis), rule.over(axis));
    }
    const QPointF T(M.x() + merge(g.x() - M.x(), E.x() - M.x()), M.y() + merge(g.y() - M.y(), E.y() - M.y()));
    return f.toObject(T - f.P);
}

// An upright frame's kept corner: the snap that moves the handle least
// relative to the size leads; the other coordinate follows to keep the
// proportion or the square.
QPointF alignedKeptCorner(const ResizeFrame& f, const CornerRule& rule, const QPointF& K, double smartX,
                          double smartY, bool proportional)
{
    const double dx = merge(f.guide(K.x(), X, f.Q.x(), rule.sides.xOver) - K.x(), smartX);
    const double dy = merge(f.guide(K.y(), Y, f.Q.y(), rule.sides.yOver) - K.y(), smartY);
    const double ex = f.quadrant % 2 == 0 ? f.w : f.h;
    const double ey = f.quadrant % 2 == 0 ? f.h : f.w;
    const double sigma = rule.sides.xOver == rule.sides.yOver ? 1 : -1;
    if (dy != 0 && (dx == 0 || std::fabs(dy / ey) < std::fabs(dx / ex)))
        return {K.x() + (proportional ? sigma * ex * dy / ey : sigma * dy), K.y() + dy};
    if (dx != 0)
        return {K.x() + dx, K.y() + (proportional ? sigma * ey * dx / ex : sigma * dx)};
    return K;
}

// An oblique frame's kept corner moves along a line through Q: the diagonal
// through F and H, or the 45-degree line of the square, turned onto the page.
QPointF obliqueKeptCorner(const ResizeFrame& f, const CornerRule& rule, const QPointF& K, double smartX,
                          double smartY, bool proportional, double dirX, double dirY)
{
    const QPointF line = f.turn(proportional ? f.H - f.F : QPointF(dirX, dirY));
    const Axis snapped = rule.obliqueAxis;
    const double d = on(K, snapped);
    const double smartOnSnapped = snapped == X ? smartX : smartY;
    const double relative = merge(f.guide(d, snapped, on(f.Q, snapped), rule.over(snapped)) - d, smartOnSnapped);
    const double otherShift = snapped == X ? smartY : smartX;
    Axis lead = snapped;
    double move = 0;
    if (otherShift != 0 && (relative == 0 || std::fabs(otherShift) < std::fabs(relative))) {
        lead = other(snapped);
        move = otherShift;
    } else {
        move = relative;
    }
    QPointF T = K;
    if (move != 0) {
        const double length = std::hypot(line.x(), line.y());
        const double along = on(line, lead);
        const double across = on(line, other(lead));
        on(T, lead) += move;
        // A line perpendicular to the leading axis leaves the other coordinate where it is.
        if (std::fabs(along) > 1e-12 * length)
            on(T, other(lead)) += move * across / along;
    }
    return T;
}

// A corner that keeps the proportion or makes a square: the new corner in the
// start frame, F fixed, then snapped along the line it may move on.
QPointF keptCornerMove(const ResizeFrame& f, bool proportional, bool draggDirIsH)
{
    const CornerRule rule = cornerRuleOf(f);
    const double sign = f.handle == 1 || f.handle == 8 ? 1 : -1;
    const double dirX = f.H.x() > f.F.x() ? 1 : -1;
    const double dirY = f.H.y() > f.F.y() ? 1 : -1;
    QPointF N;
    if (proportional) {
        N = draggDirIsH ? f.H + QPointF(f.V.x(), sign * f.V.x() * f.h / f.w)
                        : f.H + QPointF(sign * f.V.y() * f.w / f.h, f.V.y());
    } else {
        // A drag past F gives a negative side: the square mirrored through F.
        const double side = draggDirIsH ? f.w + dirX * f.V.x() : f.h + dirY * f.V.y();
        N = f.F + QPointF(dirX * side, dirY * side);
    }
    const QPointF K = f.toPage(N);
    const double smartX = f.smartShift(K.x(), X);
    const double smartY = f.smartShift(K.y(), Y);
    const QPointF T = f.axisAligned ? alignedKeptCorner(f, rule, K, smartX, smartY, proportional)
                                    : obliqueKeptCorner(f, rule, K, smartX, smartY, proportional, dirX, dirY);
    return f.toObject(T - f.P);
}

} // namespace

QPointF TKRBaseObject::getRealMoveValueFor(const QPointF& mouse, int byResizeClip, quint64 modifyFlags,
                                           bool draggDirIsH, ObjectsSnappingPage& pageObject) const
{
    return objects::resizeMoveValue(m_RectResizeStart, m_RotationDegree, getRealRect(), mouse, byResizeClip,
                                    modifyFlags, draggDirIsH, pageObject, objects::ResizeSnapping::Object);
}

QPointF objects::resizeMoveValue(const QRectF& start, double degree, const QRectF& current, const QPointF& mouse,
                                 int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                 ObjectsSnappingPage& pageObject, ResizeSnapping who)
{
    const bool isGroup = who == ResizeSnapping::Group;
    const bool option = modifyFlags & objects::kOptionKeyMask;
    const bool smart = pageObject.isShowSmartGuide() && !option;
    pageObject.setPushAltKey(option);
    const int handle = byResizeClip;
    if (handle < 1 || handle > 8)
        return {};
    const bool edge = handle == 2 || handle == 4 || handle == 5 || handle == 7;
    if (isGroup && edge)
        return {}; // a group has no edge handles
    const ResizeFrame f = resizeFrameOf(start, degree, mouse, handle, smart, pageObject);
    if (edge)
        return edgeHandleMove(f);

    const bool shift = modifyFlags & objects::kShiftKeyMask;
    const bool command = modifyFlags & objects::kCommandKeyMask;
    // Without width or height there is no proportion to keep. A group always
    // keeps its proportion.
    const bool sized = f.w != 0 && f.h != 0;
    const bool proportional = sized && (isGroup || (shift && !command));
    const bool square = sized && !isGroup && command && !shift;
    if (!proportional && !square)
        return freeCornerMove(f, current, isGroup);
    return keptCornerMove(f, proportional, draggDirIsH);
}
