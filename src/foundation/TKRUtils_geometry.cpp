/*
 * Plain rectangle, rotation and distance arithmetic without shared state. circumscribedRect()
 * builds on getRotatePointFromRect(), which takes corners from getPointFromRect() and turns each
 * with rotatePoint().
 */
#include "foundation/TKRUtils_geometry.h"

#include <cmath>

namespace {
constexpr double kPiRadians = 3.141592653589793;
}

// Only byFit's proportions matter, not its position. In a 100x50 frame at the origin, 200x200
// gives ratios 4 and 2, so the height limits: width 200/4 = 50, x = 25.
QRectF TKRUtils::CalcFittingRect(const QRectF& frame, const QRectF& byFit)
{
    const double w = frame.width();
    const double h = frame.height();
    const double cw = byFit.width();
    const double ch = byFit.height();
    const bool positive = w > 0 && h > 0;
    if (positive && ch / h > cw / w) {
        const double width = cw / (ch / h);
        return {(w - width) * 0.5 + frame.x(), frame.y(), width, h};
    }
    // For a frame without area the scale is 1, which avoids dividing by zero.
    const double s = positive ? cw / w : 1.0;
    const double height = ch / s;
    return {frame.x(), (h - height) * 0.5 + frame.y(), w, height};
}

// Where y points down, positive degrees turn counter-clockwise: (1,0) by 90 about the origin
// becomes (0,-1).
QPointF TKRUtils::rotatePoint(const QPointF& point, double byDegree, const QPointF& byCenter)
{
    const double a = byDegree * kPiRadians / 180.0;
    const double dx = point.x() - byCenter.x();
    const double dy = point.y() - byCenter.y();
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {byCenter.x() + dx * c + dy * s, byCenter.y() - dx * s + dy * c};
}

// A 4x2 rectangle turned by 90 yields one 2 wide and 4 high around the same centre.
QRectF TKRUtils::circumscribedRect(const QRectF& rect, double byDegree)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return rect;
    QPointF corners[4];
    getRotatePointFromRect(rect, byDegree, rect.center(), corners);
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return {left, top, right - left, bottom - top};
}

// point must have room for four entries; they run around the outline from (x, y).
void TKRUtils::getPointFromRect(const QRectF& rect, QPointF* point)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    point[0] = {x, y};
    point[1] = {x + w, y};
    point[2] = {x + w, y + h};
    point[3] = {x, y + h};
}

void TKRUtils::getRotatePointFromRect(const QRectF& rect, double byDegree, const QPointF& byCenter, QPointF* point)
{
    getPointFromRect(rect, point);
    for (int i = 0; i < 4; ++i)
        point[i] = rotatePoint(point[i], byDegree, byCenter);
}

// Distance between the parallel lines of slope k through the two points: k = 0.75 with (0,0) and
// (0,5) gives 5/1.25 = 4.
double TKRUtils::calcDistance(double k, const QPointF& point1, const QPointF& point2)
{
    const double b1 = point1.y() - k * point1.x();
    const double b2 = point2.y() - k * point2.x();
    if (b1 == b2)
        return 0;
    return std::fabs(b1 - b2) / std::sqrt(k * k + 1);
}
