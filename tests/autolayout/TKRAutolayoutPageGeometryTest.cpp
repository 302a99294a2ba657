/*
 * Checks the page area arithmetic with plain numbers, without widgets or files. A view height is
 * turned into a rate, and that rate scales thumbnails, page areas, the info strip and its buttons.
 * Most tests use rate 1, where default metrics give whole numbers that can be followed by hand.
 * The remaining tests cover the row of pages, scrolling within it and placing the chooser beside a
 * page.
 */
#include "autolayout/TKRAutolayoutPageGeometry.h"

#include <gtest/gtest.h>

namespace {

using foundation::PageAreaMetrics;
using autolayout::PageButtonImages;

// Button images 20 x 20, as wide as they are high.
const PageButtonImages kAutolayoutGeometryButtons{{20, 20}, {20, 20}};

// At this height the rate is exactly 1, so the results are the unscaled sizes. Four thumbnails of
// 70 take 280 of the 300 available; a fifth would not fit.
TEST(AutolayoutPageGeometry, AContentHeightOf176GivesTheUnitSizes)
{
    const PageAreaMetrics metrics;
    const double rate = foundation::pageAreaRate(176, metrics);
    EXPECT_DOUBLE_EQ(rate, 1.0);
    EXPECT_DOUBLE_EQ(autolayout::widthOfThumbnail(rate, metrics), 70);
    EXPECT_DOUBLE_EQ(autolayout::heightOfThumbnail(rate, metrics), 70);
    EXPECT_EQ(autolayout::pageAreaSize(rate, metrics), QSizeF(294, 176));
    EXPECT_EQ(autolayout::pageAreaColumns(300, rate, metrics), 4);
}

// A rate of 0 makes the thumbnail width 0 as well, and the column count must then come out as 0
// instead of being divided by that width.
TEST(AutolayoutPageGeometry, AViewShorterThanTheScrollerRoomHasNoColumns)
{
    const PageAreaMetrics metrics;
    for (double height : {0.0, 10.0, 20.0, 21.0}) {
        SCOPED_TRACE(height);
        const double rate = foundation::pageAreaRate(height, metrics);
        EXPECT_EQ(rate, 0);
        EXPECT_EQ(autolayout::widthOfThumbnail(rate, metrics), 0);
        EXPECT_EQ(autolayout::pageAreaColumns(500, rate, metrics), 0);
    }
}

TEST(AutolayoutPageGeometry, StripButtonsAndText)
{
    const PageAreaMetrics metrics;
    // This is the second page of a row, so x starts at 294; a result that ignored the area's
    // origin would show up at once.
    const QRectF area(294, 0, 294, 176);
    // Rate 1: strip room 15, strip (297, 150, 288, 23), buttons 15 high.
    EXPECT_EQ(foundation::pageAreaInfoRect(area, 1, metrics), QRectF(297, 150, 288, 23));
    EXPECT_EQ(foundation::pageAreaContentRect(area, 1, metrics), QRectF(297, 3, 288, 147));
    // The strip ends at 297 + 288 = 585. This button ends at 577, which is 8 short of it, and the
    // other button ends at 558, leaving a gap of 4 between the two.
    const QRectF layout = autolayout::changeLayoutButtonArea(area, 1, metrics, kAutolayoutGeometryButtons, false);
    EXPECT_EQ(layout, QRectF(562, 154, 15, 15));
    const QRectF thumb = autolayout::changeThumbButtonArea(area, 1, metrics, kAutolayoutGeometryButtons, false);
    EXPECT_EQ(thumb, QRectF(543, 154, 15, 15));
    EXPECT_EQ(autolayout::pageTextArea(area, 1, metrics, kAutolayoutGeometryButtons, false),
              QRectF(327, 154, 228, 19));

    // A template project has no change-layout button; the other moves right.
    EXPECT_TRUE(autolayout::changeLayoutButtonArea(area, 1, metrics, kAutolayoutGeometryButtons, true).isEmpty());
    const QRectF moved = autolayout::changeThumbButtonArea(area, 1, metrics, kAutolayoutGeometryButtons, true);
    EXPECT_EQ(moved.x() + moved.width(), 297 + 288 - 12);

    // A strip narrower than four images: neither button.
    const QRectF narrow(0, 0, 80, 176);
    // The strip is 6 narrower than its area, so 74 here, while four images of 20 need 80.
    EXPECT_TRUE(autolayout::changeLayoutButtonArea(narrow, 1, metrics, kAutolayoutGeometryButtons, false).isEmpty());
    EXPECT_TRUE(autolayout::changeThumbButtonArea(narrow, 1, metrics, kAutolayoutGeometryButtons, false).isEmpty());

    // The size hardly follows the rate: a rate of 5 gives no more than 12, and a rate of 0 still
    // gives a readable 10.
    EXPECT_EQ(foundation::pageAreaNameFontSize(1, metrics), 11);
    EXPECT_EQ(foundation::pageAreaNameFontSize(5, metrics), 12);
    EXPECT_EQ(foundation::pageAreaNameFontSize(0, metrics), 10);
}

// Shown pages are placed side by side without gaps. The hidden page at index 1 takes no room and
// keeps its earlier area, so index 2 starts at 294 and index 4 at 3 x 294 = 882. The list of
// earlier areas may be shorter than the list of pages.
TEST(AutolayoutPageGeometry, AreasRowAndScrolling)
{
    const PageAreaMetrics metrics;
    const QRectF kept(7, 7, 7, 7);
    const QList<QRectF> areas =
        autolayout::layoutPageAreas({true, false, true, true, true}, {{}, kept}, 1, metrics);
    ASSERT_EQ(areas.size(), 5);
    EXPECT_EQ(areas.at(0), QRectF(0, 0, 294, 176));
    EXPECT_EQ(areas.at(1), kept);
    EXPECT_EQ(areas.at(2), QRectF(294, 0, 294, 176));
    EXPECT_EQ(areas.at(4), QRectF(882, 0, 294, 176));

    const QList<QRectF> row{{0, 0, 100, 50}, {100, 0, 100, 50}, {200, 0, 100, 50}, {300, 0, 100, 50}};
    EXPECT_EQ(foundation::pageAreaFirstDisplayed(row, 150), 1);
    EXPECT_EQ(foundation::pageAreaFirstDisplayed(row, 0), 0);
    // A page whose right edge lies exactly on the position still counts as displayed, so 100 gives
    // page 0 and not page 1.
    EXPECT_EQ(foundation::pageAreaFirstDisplayed(row, 100), 0);

    // Visible 150..400: the pages after the second are visible already.
    EXPECT_FALSE(foundation::pageAreaScrollRightTarget(row, 1, QRectF(150, 0, 250, 50)).has_value());
    // Visible 50..200: the third page is next, its right edge at 300.
    EXPECT_EQ(foundation::pageAreaScrollRightTarget(row, 0, QRectF(50, 0, 150, 50)), 150);

    // The view moves no further than needed. A page to the left is aligned by its left edge, here
    // 0; one to the right by its right edge, 400 - 150 = 250; a page that is fully visible leaves
    // the position at 50.
    EXPECT_EQ(autolayout::scrollXToReveal(row.at(0), QRectF(50, 0, 150, 50)), 0);
    EXPECT_EQ(autolayout::scrollXToReveal(row.at(3), QRectF(50, 0, 150, 50)), 250);
    EXPECT_EQ(autolayout::scrollXToReveal(row.at(1), QRectF(50, 0, 150, 50)), 50);
}

// The chooser sits above the page, its bottom at the page's top: 500 - 300 = 200. It is centred on
// the visible part of the page and then pushed back onto the screen. The arrow offset counts from
// the chooser's left edge, so it changes by the same amount and keeps pointing at the page.
TEST(AutolayoutPageGeometry, ChooserPlacement)
{
    const QRectF screen(0, 0, 1000, 800);
    const QSizeF chooser(400, 300);
    struct Row {
        const char* name;
        QRectF page;
        QPointF topLeft;
        double arrow;
    };
    const Row rows[] = {
        {"centred", {300, 500, 200, 100}, {200, 200}, 200},
        // Page 100 wide, 60 of it left of the screen: arrow at the middle of 40.
        {"left of the screen", {-60, 500, 100, 100}, {0, 200}, 20},
        // Centred it would end at 1090: pushed back by 90, arrow too.
        {"near the right edge", {790, 500, 200, 100}, {600, 200}, 290},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const autolayout::ChooserPlacement placement = autolayout::placeChooser(row.page, chooser, screen);
        EXPECT_EQ(placement.topLeft, row.topLeft);
        EXPECT_DOUBLE_EQ(placement.arrowOffset, row.arrow);
    }
}

} // namespace
