/*
 * Checks the rectangle and point arithmetic with small cases whose results can be worked out by
 * hand. Exact comparison is used where the numbers come out whole, and a tolerance where a
 * rotation brings in rounding.
 */
#include "foundation/TKRUtils_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Compares each component with an absolute tolerance, which also works when an expected value is
// zero.
void expectNear(const QRectF& a, const QRectF& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

} // namespace

TEST(TKRUtilsGeometry, FittingAndRotation)
{
    // The scale is the smaller of 300/1000 and 300/500, so 0.3 gives 300 x 150, centred at y =
    // (300 - 150) / 2 = 75.
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(0, 0, 300, 300), QRectF(0, 0, 1000, 500)), QRectF(0, 75, 300, 150));
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(0, 0, 300, 300), QRectF(9, 9, 500, 1000)), QRectF(75, 0, 150, 300));
    // A target without width does not shrink the height to zero: the source height 60 stays and is
    // centred, 20 + (100 - 60) / 2 = 40.
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(10, 20, 0, 100), QRectF(0, 0, 40, 60)), QRectF(10, 40, 0, 60));
    EXPECT_EQ(TKRUtils::CalcFittingRect(QRectF(5, 5, 200, 100), QRectF(0, 0, 100, 50)), QRectF(5, 5, 200, 100));

    // A positive angle takes (10, 0) to (0, -10), which is counter-clockwise on a screen where y
    // grows downwards.
    const QPointF r = TKRUtils::rotatePoint(QPointF(10, 0), 90, QPointF(0, 0));
    EXPECT_NEAR(r.x(), 0, 1e-12);
    EXPECT_NEAR(r.y(), -10, 1e-12);
    const QPointF back = TKRUtils::rotatePoint(TKRUtils::rotatePoint(QPointF(3, 4), 33, QPointF(1, 1)), -33, QPointF(1, 1));
    EXPECT_NEAR(back.x(), 3, 1e-12);
    EXPECT_NEAR(back.y(), 4, 1e-12);

    // The centre (50, 25) stays put while the sides swap to 50 x 100, so the corner moves to (50 -
    // 25, 25 - 50).
    expectNear(TKRUtils::circumscribedRect(QRectF(0, 0, 100, 50), 90), QRectF(25, -25, 50, 100));
    expectNear(TKRUtils::circumscribedRect(QRectF(0, 0, 100, 100), 45),
               QRectF(50 - 50 * std::sqrt(2.0), 50 - 50 * std::sqrt(2.0), 100 * std::sqrt(2.0), 100 * std::sqrt(2.0)));
    // An empty rectangle comes back unchanged, whatever the angle.
    EXPECT_EQ(TKRUtils::circumscribedRect(QRectF(1, 2, 0, 50), 30), QRectF(1, 2, 0, 50));

    // The order is fixed: origin, then along x, then the opposite corner, then along y.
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

TEST(TKRUtilsGeometry, DistanceBetweenParallelLines)
{
    // Slope 1 through (0, 0) and (0, 1): the offsets differ by 1, divided by the root of 1 + 1.
    // The next pair lies on one line, y = 2x.
    EXPECT_DOUBLE_EQ(TKRUtils::calcDistance(1, QPointF(0, 0), QPointF(0, 1)), 1 / std::sqrt(2.0));
    EXPECT_EQ(TKRUtils::calcDistance(2, QPointF(1, 2), QPointF(2, 4)), 0);
}
