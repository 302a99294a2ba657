/*
 * Checks that points, sizes and rectangles survive being written as text and read back, and that
 * reading takes numbers in order of appearance, whatever braces or letters surround them.
 */
#include "foundation/GeometryText.h"

#include <gtest/gtest.h>

using namespace foundation;

TEST(GeometryText, WritesTheShortestExactNumbers)
{
    EXPECT_EQ(stringFromRect(QRectF(1, 2.5, 30, 40)), "{{1, 2.5}, {30, 40}}");
    EXPECT_EQ(stringFromSize(QSizeF(800, 0)), "{800, 0}");
    EXPECT_EQ(stringFromPoint(QPointF(-3, 1e21)), "{-3, 1e+21}");

    // A single-precision value widened to double comes back exactly.
    const QRectF widened(double(12.3f), double(0.1f), double(1e-7f), double(-4.2e10f));
    EXPECT_EQ(rectFromString(stringFromRect(widened)), widened);
    const QPointF point(double(0.15f), 1.0 / 3);
    const QPointF read = pointFromString(stringFromPoint(point));
    // The coordinates are compared as doubles because == on QPointF allows a small tolerance.
    EXPECT_EQ(read.x(), point.x());
    EXPECT_EQ(read.y(), point.y());
}

TEST(GeometryText, ReadsNumbersWhereverTheyStand)
{
    struct Case {
        const char* text;
        QRectF rect;
    };
    // Missing numbers become 0 and a fifth is ignored. 1e999 overflows to 0 but keeps its place,
    // while nan and -inf take none, so the 4 after them becomes the width.
    const Case cases[] = {
        {"{{1, 2}, {3, 4}}", QRectF(1, 2, 3, 4)},
        {" { { 1 ,2},{3,4 } } ", QRectF(1, 2, 3, 4)},
        {"{{-1.5e2, +2}, {.5, 4.}}", QRectF(-150, 2, 0.5, 4)},
        {"{{1, 2}}", QRectF(1, 2, 0, 0)},
        {"", QRectF()},
        {"abc", QRectF()},
        {"{{1e999, -2}, {nan, -inf, 4}}", QRectF(0, -2, 4, 0)},
        {"{{1-2}, {3, 4}}", QRectF(1, -2, 3, 4)},
        {"x1y2z3w4v5", QRectF(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rectFromString(QString::fromUtf8(c.text)), c.rect);
    }
    EXPECT_EQ(sizeFromString("{800, 600}"), QSizeF(800, 600));
    EXPECT_EQ(pointFromString("{7}"), QPointF(7, 0));
}
