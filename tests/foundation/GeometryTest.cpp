/*
 * Pins down the geometry helpers with figures that can be checked by hand: distances to a segment
 * and to a line with a direction, polygon tests, and Bezier quarters of an ellipse. The tests
 * share no state. Degenerate input such as a line without length, a polygon without points or a
 * quarter out of range must still give a defined result.
 */
#include "foundation/Geometry.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(Geometry, Distances)
{
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(5, 5), QPointF(0, 0), QPointF(10, 0)), 5);
    // Beyond an end the distance runs to that end point: (-3, 4) to (0, 0) is sqrt(9 + 16) = 5,
    // where the endless line would give 4.
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(-3, 4), QPointF(0, 0), QPointF(10, 0)), 5);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(13, 4), QPointF(0, 0), QPointF(10, 0)), 5);
    // A segment without length is a point, not a line that is near everything.
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(3, 4), QPointF(0, 0), QPointF(0, 0)), 5);

    const QPointF a(0, 0), b(10, 0);
    // The size is the distance to the line, and the sign is negative when the direction points to
    // the side the point lies on. Here y = 3 and the direction's y = 7 agree, so the result is -3.
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 3), a, b, QPointF(1, 7)), -3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 3), a, b, QPointF(1, -7)), 3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, -3), a, b, QPointF(1, -7)), -3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 0), a, b, QPointF(1, 7)), 0);
    // A direction parallel to the line picks no side; for this line the sign then follows the
    // point's y.
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, -3), a, b, QPointF(1, 0)), -3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 3), a, b, QPointF(1, 0)), 3);
    EXPECT_FALSE(std::isnan(foundation::GetDistanceFromLineWithDirection(QPointF(3, 4), a, a, QPointF(1, 1))));
}

TEST(Geometry, Polygons)
{
    const QPointF big[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const QPointF inner[] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const QPointF apart[] = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};
    const QPointF sharing[] = {{10, 0}, {20, 0}, {20, 10}, {10, 10}};
    const QPointF crossing[] = {{5, -5}, {15, -5}, {15, 5}, {5, 5}};
    const QPointF aligned[] = {{20, 0}, {30, 0}, {30, 5}, {20, 5}}; // bottom edge on the big one's line
    EXPECT_TRUE(foundation::IsContainedPolygonInPolygon(inner, 4, big, 4));
    EXPECT_FALSE(foundation::IsContainedPolygonInPolygon(apart, 4, big, 4));
    // A shared edge or a partial overlap counts as contained, so a true result does not mean that
    // the polygon lies wholly inside.
    EXPECT_TRUE(foundation::IsContainedPolygonInPolygon(sharing, 4, big, 4));
    EXPECT_TRUE(foundation::IsContainedPolygonInPolygon(crossing, 4, big, 4));
    EXPECT_FALSE(foundation::IsContainedPolygonInPolygon(aligned, 4, big, 4));
    EXPECT_FALSE(foundation::IsContainedPolygonInPolygon(big, 0, big, 4));

    double sum = 0;
    EXPECT_TRUE(foundation::IsContainedPointInPolygon(big, 4, QPointF(5, 5), &sum));
    // The sum is that of the angles the edges span as seen from the point: a full turn inside,
    // nothing outside. Its sign is left open here.
    EXPECT_NEAR(std::fabs(sum), 2 * 3.141592653589793, 1e-9);
    EXPECT_FALSE(foundation::IsContainedPointInPolygon(big, 4, QPointF(15, 5), &sum));
    EXPECT_NEAR(sum, 0, 1e-9);
    EXPECT_FALSE(foundation::IsContainedPointInPolygon(big, 0, QPointF(5, 5)));
}

TEST(Geometry, QuarterEllipses)
{
    const double k = 0.5522847498307935;
    QPointF p[4];
    // Quarter 0 runs from the right end (10 + 4, 20) to (10, 20 - 2), with k times each radius
    // placing the control points.
    foundation::GetBezierPointForArc(0, p, QPointF(10, 20), 4, 2);
    EXPECT_EQ(p[0], QPointF(14, 20));
    EXPECT_EQ(p[1], QPointF(14, 20 - k * 2));
    EXPECT_EQ(p[2], QPointF(10 + k * 4, 18));
    EXPECT_EQ(p[3], QPointF(10, 18));
    // The quarters join into one closed curve.
    QPointF q[4];
    for (int quarter = 1; quarter < 4; ++quarter) {
        foundation::GetBezierPointForArc(quarter, q, QPointF(10, 20), 4, 2);
        EXPECT_EQ(q[0], p[3]) << quarter;
        std::copy(q, q + 4, p);
    }
    EXPECT_EQ(p[3], QPointF(14, 20));
    // An unknown quarter must overwrite the points left by quarter 3 with zeros.
    foundation::GetBezierPointForArc(4, p, QPointF(10, 20), 4, 2);
    for (const QPointF& z : p)
        EXPECT_EQ(z, QPointF(0, 0));
    // There is nothing to compare: a null target passes by returning without a crash.
    foundation::GetBezierPointForArc(2, nullptr, QPointF(10, 20), 4, 2);
}
