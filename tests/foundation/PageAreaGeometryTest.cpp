/*
 * Pins down the layout arithmetic of page areas with plain numbers and no widgets. An area's
 * height gives a rate, and from the rate follow the band height, the name font size and the
 * content and info rectangles. The scrolling test uses a row of equal areas to check which page
 * counts as first and where a step to the right ends.
 */
#include "foundation/PageAreaGeometry.h"

#include <gtest/gtest.h>

namespace {

using foundation::pageAreaBandHeight;
using foundation::pageAreaButtonSize;
using foundation::pageAreaContentRect;
using foundation::pageAreaFirstDisplayed;
using foundation::pageAreaInfoRect;
using foundation::pageAreaNameFontSize;
using foundation::pageAreaRate;
using foundation::pageAreaScrollRightTarget;

const foundation::PageAreaMetrics kPageAreas;

TEST(PageAreaGeometryTest, BandAndNameFontFollowTheRate)
{
    // The band is 13 plus twice the rate and stops growing at 20, reached at rate 3.5. The font is
    // 10 plus the rate and stops at 12, reached at rate 2.
    const struct {
        double rate;
        double band;
        double font;
    } rows[] = {{0, 13, 10}, {0.5, 14, 10.5}, {1, 15, 11}, {2, 17, 12}, {3, 19, 12}, {3.5, 20, 12}, {6, 20, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rate);
        EXPECT_DOUBLE_EQ(pageAreaBandHeight(row.rate, kPageAreas), row.band);
        EXPECT_DOUBLE_EQ(pageAreaNameFontSize(row.rate, kPageAreas), row.font);
    }
}

TEST(PageAreaGeometryTest, ScrollingByPages)
{
    QList<QRectF> areas;
    for (int k = 0; k < 5; ++k)
        areas.append(QRectF(k * 294, 0, 294, 176));
    // At the start nothing straddles the left edge.
    EXPECT_EQ(pageAreaFirstDisplayed(areas, 0), 0);
    // Page 1 spans 294 to 588, so an offset of 300 falls inside it.
    EXPECT_EQ(pageAreaFirstDisplayed(areas, 300), 1);
    // Pages 0 and 1 are shown whole: page 2 comes in at the right.
    EXPECT_EQ(pageAreaScrollRightTarget(areas, 0, QRectF(0, 0, 600, 176)), 3 * 294 - 600.0);
    // Every following page visible: nothing to do; pages not laid out are passed over.
    EXPECT_FALSE(pageAreaScrollRightTarget(areas, 0, QRectF(0, 0, 5 * 294, 176)));
    EXPECT_FALSE(pageAreaScrollRightTarget(areas, 3, QRectF(3 * 294 + 10, 0, 600, 176)));
    // An empty rectangle stands for a page without a layout yet; it must not become a scroll
    // target.
    areas.append(QRectF());
    EXPECT_FALSE(pageAreaScrollRightTarget(areas, 3, QRectF(3 * 294 + 10, 0, 600, 176)));
}

TEST(PageAreaGeometryTest, RateAndRectanglesOfAnArea)
{
    EXPECT_DOUBLE_EQ(pageAreaRate(176, kPageAreas), 1);
    // The rate is held at 0 for areas too low for it, not negative.
    EXPECT_DOUBLE_EQ(pageAreaRate(10, kPageAreas), 0);
    const QRectF area(294, 0, 294, 176);
    // A margin of 3 on each side leaves 288 of the 294 width. The content takes 147 in height from
    // 3 to 150, and the info strip the next 23, ending at 173, 3 above the bottom.
    EXPECT_EQ(pageAreaContentRect(area, 1, kPageAreas), QRectF(297, 3, 288, 147));
    EXPECT_EQ(pageAreaInfoRect(area, 1, kPageAreas), QRectF(297, 150, 288, 23));
    // The button keeps its 2 to 1 shape and is shrunk to fit the strip; a source without height
    // gives an empty size.
    EXPECT_EQ(pageAreaButtonSize(QRectF(0, 0, 100, 23), QSizeF(32, 16)), QSizeF(30, 15));
    EXPECT_TRUE(pageAreaButtonSize(QRectF(0, 0, 100, 23), QSizeF(32, 0)).isEmpty());
}

} // namespace
