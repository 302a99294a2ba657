#pragma once

#include <QPointF>

namespace foundation {

// Plane geometry shared by the placed objects, the page and the canvas. Polygons
// are arrays of points, closed implicitly (the last vertex joins the first).

// The distance from p to the segment from s to e (to s itself when e equals s).
double GetDistanceFromLineSegment(const QPointF& p, const QPointF& s, const QPointF& e);
// The distance of p from the line through a and b: negative when p and q lie on
// the same side (the line itself counting as one side), positive otherwise.
double GetDistanceFromLineWithDirection(const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& q);
// Whether polygon a touches or overlaps polygon b.
bool IsContainedPolygonInPolygon(const QPointF* a, int countA, const QPointF* b, int countB);
// Whether point lies inside the polygon, by the sum of the angles its edges span
// seen from the point; the sum is reported through angleSum when given.
bool IsContainedPointInPolygon(const QPointF* polygon, int count, const QPointF& point, double* angleSum = nullptr);
// One quarter (0-3, counter-clockwise from the right in a top-left-origin space)
// of the ellipse around center as a cubic Bezier segment: start, two control
// points, end. Any other quarter gives four zero points. points may be null.
void GetBezierPointForArc(int quarter, QPointF* points, const QPointF& center, double rx, double ry);

} // namespace foundation
