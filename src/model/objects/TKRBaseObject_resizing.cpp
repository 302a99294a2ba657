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

    const double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double theta = TKRBaseObject::normalizedDegree(degree);
    const int quadrant = std::min(3, int(theta / 90));
    const bool axisAligned = theta == quadrant * 90.0;
    // Quarter turns exactly, so that an upright object's numbers stay exact.
    static const double kQuarterCos[4] = {1, 0, -1, 0};
    static const double kQuarterSin[4] = {0, 1, 0, -1};
    const double c = axisAligned ? kQuarterCos[quadrant] : std::cos(qDegreesToRadians(theta));
    const double s = axisAligned ? kQuarterSin[quadrant] : std::sin(qDegreesToRadians(theta));
    const QPointF centre = start.center();
    // The object's frame onto the page (turned about the start centre), and a
    // page vector along the object's own axes.
    const auto turn = [c, s](const QPointF& v) { return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c); };
    const auto toPage = [&](const QPointF& p) { return centre + turn(p - centre); };
    const auto toObject = [c, s](const QPointF& v) {
        return QPointF(v.x() * c + v.y() * s, -v.x() * s + v.y() * c);
    };
    const auto guide = [&](double v, Axis axis, double limit, bool over) {
        return pageObject.getAdsorbValue(v, axis == Y, true, true, limit, over);
    };
    const auto smartShift = [&](double v, Axis axis) {
        return smart ? pageObject.getAbsorbSmartGuideValue(v, axis == Y) - v : 0.0;
    };

    QPointF H, F;
    switch (handle) {
    case 1: H = {x, y}; F = {x + w, y + h}; break;
    case 2: H = {x + w / 2, y}; F = {x + w / 2, y + h}; break;
    case 3: H = {x + w, y}; F = {x, y + h}; break;
    case 4: H = {x, y + h / 2}; F = {x + w, y + h / 2}; break;
    case 5: H = {x + w, y + h / 2}; F = {x, y + h / 2}; break;
    case 6: H = {x, y + h}; F = {x + w, y}; break;
    case 7: H = {x + w / 2, y + h}; F = {x + w / 2, y}; break;
    default: H = {x + w, y + h}; F = {x, y}; break;
    }
    const QPointF P = toPage(H);
    const QPointF Q = toPage(F);
    const QPointF V = toObject(mouse - P);
    const QPointF& M = mouse;

    // ---- edge handles: the mode does not matter ----
    if (edge) {
        const bool vertical = handle == 2 || handle == 7;
        const double m = vertical ? V.y() : V.x();
        const QPointF shift = vertical ? QPointF(0, m) : QPointF(m, 0);
        if (axisAligned) {
            QRectF moved = start;
            switch (handle) {
            case 2: moved = {x, y + m, w, h - m}; break;
            case 4: moved = {x + m, y, w - m, h}; break;
            case 5: moved = {x, y, w + m, h}; break;
            default: moved = {x, y, w, h + m}; break;
            }
            const QPointF K = toPage(H + shift);
            QPointF E = M;
            if (smart) {
                const QPointF found = pageObject.getAbsorbSmartGuidePoint(moved, theta, handle, K);
                if (found != K)
                    E = found;
            }
            const Side side = kEdgeSides[edgeIndex(handle)][quadrant];
            const double g = guide(on(M, side.axis), side.axis, on(Q, side.axis), side.over);
            QPointF T;
            on(T, side.axis) = on(M, side.axis) + merge(g - on(M, side.axis), on(E, side.axis) - on(M, side.axis));
            on(T, other(side.axis)) = on(E, other(side.axis));
            return toObject(T - P);
        }
        // Oblique: each moving corner may snap; a snap becomes the extra move
        // along the edge's axis that brings the corner onto it.
        const QPointF n = vertical ? QPointF(-s, c) : QPointF(c, s);
        const auto& snaps = kObliqueEdgeSnaps[edgeIndex(handle)][quadrant];
        double guideMove[2] = {0, 0}; // by axis
        QPointF movedCorner[2];
        for (int i = 0; i < 2; ++i) {
            const CornerSnap& snap = snaps[i];
            movedCorner[i] = toPage(cornerOf(start, snap.corner) + shift);
            const double v = on(movedCorner[i], snap.axis);
            const double g = guide(v, snap.axis, on(toPage(cornerOf(start, snap.limitCorner)), snap.axis), snap.over);
            guideMove[snap.axis] = (g - v) / on(n, snap.axis);
        }
        double smartMove[2][2] = {{0, 0}, {0, 0}}; // [axis][corner]
        if (smart) {
            for (const Axis axis : {Y, X}) {
                for (int i = 0; i < 2; ++i)
                    smartMove[axis][i] = smartShift(on(movedCorner[i], axis), axis) / on(n, axis);
            }
        }
        const double ry = merge(merge(guideMove[Y], smartMove[Y][0]), smartMove[Y][1]);
        const double rx = merge(merge(guideMove[X], smartMove[X][0]), smartMove[X][1]);
        const double correction = ry == 0 ? rx : (rx == 0 ? ry : (std::fabs(rx) < std::fabs(ry) ? rx : ry));
        QPointF result = V;
        on(result, vertical ? Y : X) = m + correction;
        return result;
    }

    // ---- corner handles ----
    const bool shift = modifyFlags & objects::kShiftKeyMask;
    const bool command = modifyFlags & objects::kCommandKeyMask;
    // Without width or height there is no proportion to keep. A group always
    // keeps its proportion.
    const bool sized = w != 0 && h != 0;
    const bool proportional = sized && (isGroup || (shift && !command));
    const bool square = sized && !isGroup && command && !shift;
    const CornerSides sides = kCornerSides[cornerIndex(handle)][quadrant];
    const Axis obliqueAxis =
        quadrant % 2 == 0 ? kObliqueCornerAxis[cornerIndex(handle)] : other(kObliqueCornerAxis[cornerIndex(handle)]);
    const auto over = [&](Axis axis) { return axis == X ? sides.xOver : sides.yOver; };

    if (!proportional && !square) {
        QPointF E = M;
        // A group without width or height snaps to guides alone.
        if (smart && !isGroup) {
            // The frame the handle would make: the mouse turned back about the
            // new centre, against the current frame's opposite corner.
            const QPointF middle = (M + Q) / 2;
            const QPointF U = middle + toObject(M - middle);
            const bool isLeft = handle == 1 || handle == 6;
            const bool isTop = handle == 1 || handle == 3;
            const double oppositeX = isLeft ? current.x() + current.width() : current.x();
            const double oppositeY = isTop ? current.y() + current.height() : current.y();
            const double left = isLeft ? U.x() : oppositeX, right = isLeft ? oppositeX : U.x();
            const double top = isTop ? U.y() : oppositeY, bottom = isTop ? oppositeY : U.y();
            E = pageObject.getAbsorbSmartGuidePoint(QRectF(left, top, right - left, bottom - top), theta, handle, M);
        }
        QPointF g = M;
        for (const Axis axis : {X, Y}) {
            if (axisAligned || axis == obliqueAxis)
                on(g, axis) = guide(on(M, axis), axis, on(Q, axis), over(axis));
        }
        const QPointF T(M.x() + merge(g.x() - M.x(), E.x() - M.x()), M.y() + merge(g.y() - M.y(), E.y() - M.y()));
        return toObject(T - P);
    }

    // Proportional or square: the new corner in the start frame, F fixed.
    const double sign = handle == 1 || handle == 8 ? 1 : -1;
    const double dirX = H.x() > F.x() ? 1 : -1;
    const double dirY = H.y() > F.y() ? 1 : -1;
    QPointF N;
    if (proportional) {
        N = draggDirIsH ? H + QPointF(V.x(), sign * V.x() * h / w) : H + QPointF(sign * V.y() * w / h, V.y());
    } else {
        // A drag past F gives a negative side: the square mirrored through F.
        const double side = draggDirIsH ? w + dirX * V.x() : h + dirY * V.y();
        N = F + QPointF(dirX * side, dirY * side);
    }
    const QPointF K = toPage(N);
    const double smartX = smartShift(K.x(), X);
    const double smartY = smartShift(K.y(), Y);
    QPointF T = K;
    if (axisAligned) {
        const double dx = merge(guide(K.x(), X, Q.x(), sides.xOver) - K.x(), smartX);
        const double dy = merge(guide(K.y(), Y, Q.y(), sides.yOver) - K.y(), smartY);
        const double ex = quadrant % 2 == 0 ? w : h;
        const double ey = quadrant % 2 == 0 ? h : w;
        const double sigma = sides.xOver == sides.yOver ? 1 : -1;
        // The snap that moves the handle least relative to the size leads; the
        // other coordinate follows to keep the proportion or the square.
        if (dy != 0 && (dx == 0 || std::fabs(dy / ey) < std::fabs(dx / ex)))
            T = {K.x() + (proportional ? sigma * ex * dy / ey : sigma * dy), K.y() + dy};
        else if (dx != 0)
            T = {K.x() + dx, K.y() + (proportional ? sigma * ey * dx / ex : sigma * dx)};
    } else {
        // The handle moves along a line through Q: the diagonal through F and
        // H, or the 45-degree line of the square, turned onto the page.
        const QPointF line = turn(proportional ? H - F : QPointF(dirX, dirY));
        const Axis snapped = obliqueAxis;
        const double d = on(K, snapped);
        const double smartOnSnapped = snapped == X ? smartX : smartY;
        const double relative = merge(guide(d, snapped, on(Q, snapped), over(snapped)) - d, smartOnSnapped);
        const double otherShift = snapped == X ? smartY : smartX;
        Axis lead = snapped;
        double move = 0;
        if (otherShift != 0 && (relative == 0 || std::fabs(otherShift) < std::fabs(relative))) {
            lead = other(snapped);
            move = otherShift;
        } else {
            move = relative;
        }
        if (move != 0) {
            const double length = std::hypot(line.x(), line.y());
            const double along = on(line, lead);
            const double across = on(line, other(lead));
            on(T, lead) += move;
            // A line perpendicular to the leading axis leaves the other coordinate where it is.
            if (std::fabs(along) > 1e-12 * length)
                on(T, other(lead)) += move * across / along;
        }
    }
    return toObject(T - P);
}
