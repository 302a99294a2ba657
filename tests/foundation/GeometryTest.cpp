#include "foundation/Geometry.h"
#include "foundation/TKRUtils_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void expectNear(const QRectF& a, const QRectF& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

} // namespace

TEST(Geometry, FittingAndRotation)
{
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(0, 0, 300, 300), QRectF(0, 0, 1000, 500)), QRectF(0, 75, 300, 150));
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(0, 0, 300, 300), QRectF(9, 9, 500, 1000)), QRectF(75, 0, 150, 300));
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(10, 20, 0, 100), QRectF(0, 0, 40, 60)), QRectF(10, 40, 0, 60));
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(5, 5, 200, 100), QRectF(0, 0, 100, 50)), QRectF(5, 5, 200, 100));

    const QPointF r = TKRUtils::rotatePoint(QPointF(10, 0), 90, QPointF(0, 0));
    EXPECT_NEAR(r.x(), 0, 1e-12);
    EXPECT_NEAR(r.y(), -10, 1e-12);
    const QPointF back = TKRUtils::rotatePoint(TKRUtils::rotatePoint(QPointF(3, 4), 33, QPointF(1, 1)), -33, QPointF(1, 1));
    EXPECT_NEAR(back.x(), 3, 1e-12);
    EXPECT_NEAR(back.y(), 4, 1e-12);

    expectNear(TKRUtils::circumscribedRect(QRectF(0, 0, 100, 50), 90), QRectF(25, -25, 50, 100));
    expectNear(TKRUtils::circumscribedRect(QRectF(0, 0, 100, 100), 45),
               QRectF(50 - 50 * std::sqrt(2.0), 50 - 50 * std::sqrt(2.0), 100 * std::sqrt(2.0), 100 * std::sqrt(2.0)));
    EXPECT_EQ(TKRUtils::circumscribedRect(QRectF(1, 2, 0, 50), 30), QRectF(1, 2, 0, 50));

    QPointF corners[4];
    TKRUtils::getPointFromRect(QRectF(1, 2, 3, 4), corners);
    EXPECT_EQ(corners[0], QPointF(1, 2));
    EXPECT_EQ(corners[1], QPointF(4, 2));
    EXPECT_EQ(corners[2], QPointF(4, 6));
    EXPECT_EQ(corners[3], QPointF(1, 6));
    TKRUtils::getRotatePointFromRect(QRectF(0, 0, 10, 10), 180, QPointF(5, 5), corners);
    EXPECT_NEAR(corners[0].x(), 10, 1e-12);
    EXPECT_NEAR(corners[0].y(), 10, 1e-12);
}

TEST(Geometry, Distances)
{
    EXPECT_DOUBLE_EQ(TKRUtils::calcDistance(1, QPointF(0, 0), QPointF(0, 1)), 1 / std::sqrt(2.0));
    EXPECT_EQ(TKRUtils::calcDistance(2, QPointF(1, 2), QPointF(2, 4)), 0);

    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(5, 5), QPointF(0, 0), QPointF(10, 0)), 5);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(-3, 4), QPointF(0, 0), QPointF(10, 0)), 5);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(13, 4), QPointF(0, 0), QPointF(10, 0)), 5);
    // A segment without length is a point, not a line that is near everything.
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineSegment(QPointF(3, 4), QPointF(0, 0), QPointF(0, 0)), 5);

    const QPointF a(0, 0), b(10, 0);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 3), a, b, QPointF(1, 7)), -3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 3), a, b, QPointF(1, -7)), 3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, -3), a, b, QPointF(1, -7)), -3);
    EXPECT_DOUBLE_EQ(foundation::GetDistanceFromLineWithDirection(QPointF(5, 0), a, b, QPointF(1, 7)), 0);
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
    EXPECT_TRUE(foundation::IsContainedPolygonInPolygon(sharing, 4, big, 4));
    EXPECT_TRUE(foundation::IsContainedPolygonInPolygon(crossing, 4, big, 4));
    EXPECT_FALSE(foundation::IsContainedPolygonInPolygon(aligned, 4, big, 4));
    EXPECT_FALSE(foundation::IsContainedPolygonInPolygon(big, 0, big, 4));

    double sum = 0;
    EXPECT_TRUE(foundation::IsContainedPointInPolygon(big, 4, QPointF(5, 5), &sum));
    EXPECT_NEAR(std::fabs(sum), 2 * 3.141592653589793, 1e-9);
    EXPECT_FALSE(foundation::IsContainedPointInPolygon(big, 4, QPointF(15, 5), &sum));
    EXPECT_NEAR(sum, 0, 1e-9);
    EXPECT_FALSE(foundation::IsContainedPointInPolygon(big, 0, QPointF(5, 5)));
}

TEST(Geometry, QuarterEllipses)
{
    const double k = 0.5522847498307935;
    QPointF p[4];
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
    foundation::GetBezierPointForArc(4, p, QPointF(10, 20), 4, 2);
    for (const QPointF& z : p)
        EXPECT_EQ(z, QPointF(0, 0));
    foundation::GetBezierPointForArc(2, nullptr, QPointF(10, 20), 4, 2);
}
