/*
 * Checks how a rectangle and an angle are sorted into square, vertical or horizontal, mostly at
 * the values where the answer flips.
 */
#include "foundation/BoxShape.h"

#include <limits>

#include <gtest/gtest.h>

// The limit itself does not count: 91 of 100 is square, 90 of 100 is not. Position plays no part.
TEST(BoxShape, SquareWhenTheShorterSideIsMoreThanNineTenths)
{
    EXPECT_TRUE(foundation::isSquare(QRectF(0, 0, 100, 91)));
    EXPECT_TRUE(foundation::isSquare(QRectF(0, 0, 91, 100)));
    EXPECT_FALSE(foundation::isSquare(QRectF(0, 0, 100, 90)));
    EXPECT_FALSE(foundation::isSquare(QRectF(5, 5, 90, 100)));
    EXPECT_TRUE(foundation::isSquare(QRectF(7, 9, 33, 33)));
    EXPECT_TRUE(foundation::isSquare(QRectF())) << "an empty rectangle has equal sides";
}

// Angles from 45 up to but not including 135, and from 225 up to 315, swap the sides; -90 counts
// as 270 and 450 as 90. Equal sides are vertical unturned and not vertical when turned. NaN and
// infinity act as no turn.
TEST(BoxShape, VerticalDependsOnTheQuarterTurn)
{
    struct Case {
        double width;
        double height;
        double degree;
        bool vertical;
    };
    const Case cases[] = {
        {200, 100, 0, false},   {200, 100, 90, true},   {200, 100, 135, false}, {200, 100, 45, true},
        {200, 100, 224.9, false}, {200, 100, 225, true}, {200, 100, 315, false}, {200, 100, -90, true},
        {200, 100, 450, true},  {100, 200, 0, true},    {100, 200, 90, false},  {100, 100, 0, true},
        {100, 100, 90, false},  {100, 200, 720.5, true},
        {200, 100, std::numeric_limits<double>::quiet_NaN(), false},
        {200, 100, std::numeric_limits<double>::infinity(), false},
        {100, 200, 1e300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.degree);
        EXPECT_EQ(foundation::isVerticalImageOrBox(QRectF(0, 0, c.width, c.height), c.degree), c.vertical);
    }
}

// 100 x 95 is square at any angle, so the turn is considered only afterwards.
TEST(BoxShape, SquareBeforeVerticalBeforeHorizontal)
{
    EXPECT_EQ(foundation::boxShape(QRectF(0, 0, 100, 95), 90), foundation::BoxShape::Square);
    EXPECT_EQ(foundation::boxShape(QRectF(0, 0, 100, 200), 0), foundation::BoxShape::Vertical);
    EXPECT_EQ(foundation::boxShape(QRectF(0, 0, 100, 200), 90), foundation::BoxShape::Horizontal);
}
