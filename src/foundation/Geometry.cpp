/*
 * Measures point-to-line distances, tests polygons for contact and builds quarter ellipses as
 * cubic curves, in doubles on plain point arrays. Signed cross products supply both the side of a
 * line and the distance from it. The polygon test compares edges pairwise first and falls back on
 * the point test only when none of them meet. Nothing is kept between calls.
 */
#include "foundation/Geometry.h"

#include <algorithm>
#include <cmath>

namespace foundation {

namespace {

constexpr double kPi = 3.141592653589793;
// Share of the radius between an end point and its control point that makes one cubic follow a
// quarter circle closely.
constexpr double kArc = 0.5522847498307935;

double cross(const QPointF& u, const QPointF& v) { return u.x() * v.y() - u.y() * v.x(); }
double dot(const QPointF& u, const QPointF& v) { return u.x() * v.x() + u.y() * v.y(); }
double length(const QPointF& v) { return std::sqrt(dot(v, v)); }

// Segments a1-a2 and b1-b2 cross, touch or overlap.
bool edgesMeet(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2)
{
    // Each pair tells on which sides of one segment's line the other's ends lie. For (0,0)-(4,0)
    // and (2,-1)-(2,1) the values are -4, 4, 4, -4: both products are negative, so they cross. A
    // zero is an end on the line and does not rule out contact.
    const double c1 = cross(a2 - a1, b1 - a1);
    const double c2 = cross(a2 - a1, b2 - a1);
    const double c3 = cross(b2 - b1, a1 - b1);
    const double c4 = cross(b2 - b1, a2 - b1);
    if (c1 * c2 > 0 || c3 * c4 > 0)
        return false;
    if (c1 != 0 || c2 != 0 || c3 != 0 || c4 != 0)
        return true;
    // On one line: they meet only where their extents overlap, not merely
    // because they are aligned.
    return std::max(std::min(a1.x(), a2.x()), std::min(b1.x(), b2.x()))
        <= std::min(std::max(a1.x(), a2.x()), std::max(b1.x(), b2.x()))
        && std::max(std::min(a1.y(), a2.y()), std::min(b1.y(), b2.y()))
        <= std::min(std::max(a1.y(), a2.y()), std::max(b1.y(), b2.y()));
}

} // namespace

double GetDistanceFromLineSegment(const QPointF& p, const QPointF& s, const QPointF& e)
{
    const QPointF d = e - s;
    const double dd = dot(d, d);
    // A segment without length is its start point; it must not be near everything.
    if (dd == 0)
        return length(p - s);
    // Where p projects onto the segment, 0 at s and 1 at e. For s (0,0), e (10,0) and p (13,4) it
    // is 1.3, so the distance is taken to e: 5.
    const double r = dot(p - s, d) / dd;
    if (r <= 0)
        return length(p - s);
    if (r >= 1)
        return length(p - e);
    return std::fabs(d.y() * (p.x() - s.x()) - d.x() * (p.y() - s.y())) / std::sqrt(dd);
}

double GetDistanceFromLineWithDirection(const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& q)
{
    const QPointF d = b - a;
    const double len = length(d);
    const double sideP = d.y() * (p.x() - a.x()) - d.x() * (p.y() - a.y());
    const double sideQ = d.y() * (q.x() - a.x()) - d.x() * (q.y() - a.y());
    const double distance = len == 0 ? length(p - a) : std::fabs(sideP) / len;
    // When a equals b both sides are 0, so the result is minus the distance to a.
    const bool sameSide = (sideP < 0) == (sideQ < 0);
    return sameSide ? -distance : distance;
}

bool IsContainedPolygonInPolygon(const QPointF* a, int countA, const QPointF* b, int countB)
{
    if (!a || !b || countA <= 0 || countB <= 0)
        return false;
    for (int i = 0; i < countA; ++i) {
        const QPointF& a1 = a[i];
        const QPointF& a2 = a[(i + 1) % countA];
        for (int j = 0; j < countB; ++j) {
            if (edgesMeet(a1, a2, b[j], b[(j + 1) % countB]))
                return true;
        }
    }
    for (int i = 0; i < countA; ++i) {
        if (!IsContainedPointInPolygon(b, countB, a[i]))
            return false;
    }
    return true;
}

bool IsContainedPointInPolygon(const QPointF* polygon, int count, const QPointF& point, double* angleSum)
{
    double sum = 0;
    for (int i = 0; polygon && i < count; ++i) {
        const QPointF u = polygon[i] - point;
        const QPointF v = polygon[(i + 1) % count] - point;
        // The signed angle from one vertex to the next. From the centre of a square four quarter
        // turns add up to 2 pi in size; from a point outside they cancel to 0, so pi separates the
        // two cases.
        sum += std::atan2(cross(u, v), dot(u, v));
    }
    if (angleSum)
        *angleSum = sum;
    return sum < -kPi || sum > kPi;
}

void GetBezierPointForArc(int quarter, QPointF* points, const QPointF& center, double rx, double ry)
{
    const double cx = center.x(), cy = center.y();
    const double kx = kArc * rx, ky = kArc * ry;
    QPointF out[4];
    switch (quarter) {
    case 0:
        // Centre (0,0), rx 10 and ry 5 give about (10,0), (10,-2.76), (5.52,-5), (0,-5).
        out[0] = {cx + rx, cy}, out[1] = {cx + rx, cy - ky}, out[2] = {cx + kx, cy - ry}, out[3] = {cx, cy - ry};
        break;
    case 1:
        out[0] = {cx, cy - ry}, out[1] = {cx - kx, cy - ry}, out[2] = {cx - rx, cy - ky}, out[3] = {cx - rx, cy};
        break;
    case 2:
        out[0] = {cx - rx, cy}, out[1] = {cx - rx, cy + ky}, out[2] = {cx - kx, cy + ry}, out[3] = {cx, cy + ry};
        break;
    case 3:
        out[0] = {cx, cy + ry}, out[1] = {cx + kx, cy + ry}, out[2] = {cx + rx, cy + ky}, out[3] = {cx + rx, cy};
        break;
    default:
        break;
    }
    if (points)
        std::copy(out, out + 4, points);
}

} // namespace foundation
