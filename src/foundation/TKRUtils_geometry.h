#pragma once

#include <QPointF>
#include <QRectF>

// Rectangles and rotations. Angles are degrees; in top-left-origin coordinates
// a positive angle turns clockwise on screen.
//
//   TKRUtils::CalcFittingRect({0, 0, 100, 100}, {0, 0, 200, 100})  ->  {0, 25, 100, 50}
//   TKRUtils::circumscribedRect({0, 0, 10, 20}, 90)                ->  {-5, 5, 20, 10}
namespace TKRUtils {

// The content rectangle counts by its size only.
QRectF CalcFittingRect(const QRectF& frame, const QRectF& byFit);
QPointF rotatePoint(const QPointF& point, double byDegree, const QPointF& byCenter);
QRectF circumscribedRect(const QRectF& rect, double byDegree);
// The corners (x, y), (x + w, y), (x + w, y + h), (x, y + h) into point[0..3].
void getPointFromRect(const QRectF& rect, QPointF* point);
void getRotatePointFromRect(const QRectF& rect, double byDegree, const QPointF& byCenter, QPointF* point);
// The distance between the two parallel lines of slope k through the points.
double calcDistance(double k, const QPointF& point1, const QPointF& point2);

} // namespace TKRUtils
