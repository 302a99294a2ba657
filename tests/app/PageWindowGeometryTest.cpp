/*
 * Checks the pure rectangle arithmetic that places page windows: dividing an area among several
 * windows, pushing a window clear of palettes, staying below the property window and bringing a
 * stored frame back on screen. Coordinates have y growing upwards, so a frame's y is its bottom
 * edge and its top is y plus height. Most tests are tables of named cases, where SCOPED_TRACE puts
 * the name of the failing case in the report. The results are exact frames, so a changed rounding
 * or tie rule shows up here.
 */
#include "app/windows/PageWindowGeometry.h"

#include <gtest/gtest.h>

namespace {

// Divides evenly by two and three in both directions, so the expected cells are whole numbers.
const QRectF kArea(0, 0, 1200, 900);

} // namespace

// Cells run down a column before the next column starts, and the top cell comes first because it
// has the larger y. When the count is one more than a full grid, the last cell is split into an
// upper and a lower half: five is two by two with the cell 600, 0, 600, 450 cut at y 225.
TEST(PageWindowGeometry, DivideGivesTheGridsColumnByColumnFromTheTop)
{
    const struct {
        const char* name;
        int count;
        QList<QRectF> frames;
    } cases[] = {
        {"one fills", 1, {kArea}},
        {"two side by side", 2, {{0, 0, 600, 900}, {600, 0, 600, 900}}},
        {"three columns", 3, {{0, 0, 400, 900}, {400, 0, 400, 900}, {800, 0, 400, 900}}},
        {"two by two", 4, {{0, 450, 600, 450}, {0, 0, 600, 450}, {600, 450, 600, 450}, {600, 0, 600, 450}}},
        {"five: last cell halved",
         5,
         {{0, 450, 600, 450}, {0, 0, 600, 450}, {600, 450, 600, 450}, {600, 225, 600, 225}, {600, 0, 600, 225}}},
        {"ten: three by three, last halved",
         10,
         {{0, 600, 400, 300},
          {0, 300, 400, 300},
          {0, 0, 400, 300},
          {400, 600, 400, 300},
          {400, 300, 400, 300},
          {400, 0, 400, 300},
          {800, 600, 400, 300},
          {800, 300, 400, 300},
          {800, 150, 400, 150},
          {800, 0, 400, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::createDivideRect(kArea, c.count), c.frames);
    }
}

// Seven is three columns of two with one cell split: indexes 0 to 3 fill the first two columns, 4
// is the upper cell of the third, and 5 and 6 halve its lower cell of height 450 into 225 each.
TEST(PageWindowGeometry, DivideSevenSplitsOnlyTheThirdColumnsBottom)
{
    const auto frames = app::createDivideRect(kArea, 7);
    ASSERT_EQ(frames.size(), 7);
    EXPECT_EQ(frames[4], QRectF(800, 450, 400, 450));
    EXPECT_EQ(frames[5], QRectF(800, 225, 400, 225));
    EXPECT_EQ(frames[6], QRectF(800, 0, 400, 225));
}

// A count of zero and an area of zero width both give an empty list, so callers must not index the
// result unchecked.
TEST(PageWindowGeometry, DivideNothingOrEmptyAreaGivesNoList)
{
    EXPECT_TRUE(app::createDivideRect(kArea, 0).isEmpty());
    EXPECT_TRUE(app::createDivideRect(QRectF(10, 10, 0, 500), 3).isEmpty());
}

// The window's top left corner is what must be clear of a palette. The push is the distance to the
// palette's right or bottom edge plus one, and the shorter one wins. In the second case the corner
// is at 390, 550: going right costs 511, going down 11, so y becomes 239. In the last case the
// first rectangle moves x from 100 to 111, then the second costs 50 right against 51 down and
// gives 161.
TEST(PageWindowGeometry, MoveClearTakesTheShorterPushAndWrapsAtTheScreen)
{
    const QRectF screen(0, 0, 1600, 1000);
    const qreal bar = 22;
    const struct {
        const char* name;
        QRectF frame;
        QList<QRectF> avoid;
        QPointF origin;
    } cases[] = {
        // Corner 10 inside the palette's right edge, 150 below its top: dx 11 against dy 51.
        {"palette pushes right", {390, 250, 500, 300}, {{100, 500, 300, 200}}, {401, 250}},
        {"wide palette pushes down", {390, 250, 500, 300}, {{100, 540, 800, 200}}, {390, 239}},
        {"clear corner stays", {600, 250, 500, 300}, {{100, 500, 300, 200}}, {600, 250}},
        {"right past the screen wraps left", {1500, 250, 300, 300}, {{1400, 200, 300, 400}}, {0, 250}},
        {"down past the screen wraps to the top", {0, -290, 300, 300}, {{0, -100, 2000, 200}}, {0, 700}},
        {"each rectangle once",
         {100, 100, 300, 300},
         {{50, 350, 60, 100}, {100, 350, 60, 100}},
         {161, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::moveWindowPosWithoutLapOver(c.frame, c.avoid, bar, screen), c.origin);
    }
}

// Covers the step after a push: a frame that the push itself carried over the right or bottom edge
// is cut back to that edge, while one that already hung over it before keeps its size.
TEST(PageWindowGeometry, APushPastTheRightEdgeNarrowsTheWindowToIt)
{
    const QRectF screen(0, 0, 1600, 940);
    // The first window of a fresh layout lies against the palettes' right edge
    // (x 84) and reaches the screen's; the push of one point must not carry it off.
    const QRectF layout(84, 0, 1516, 940);
    // The corner at x 84 merely touches the palette's right edge, yet it counts as covered and
    // moves by one to 85.
    const QPointF origin = app::moveWindowPosWithoutLapOver(layout, {{0, 400, 84, 540}}, 22, screen);
    ASSERT_EQ(origin, QPointF(85, 0));
    // With x 85 and width 1516 the right edge would be 1601, so the width drops to 1515. At the
    // bottom, y -211 with height 900 has its top at 689; the top stays and the height becomes 689.
    const struct {
        const char* name;
        QRectF before;
        QRectF pushed;
        QRectF kept;
    } cases[] = {
        {"pushed past the edge", layout, {origin, layout.size()}, {85, 0, 1515, 940}},
        {"still inside", {84, 0, 1000, 940}, {85, 0, 1000, 940}, {85, 0, 1000, 940}},
        {"already past before", {700, 0, 1000, 940}, {800, 0, 1000, 940}, {800, 0, 1000, 940}},
        {"wrapped to the left edge", {1500, 0, 300, 940}, {0, 0, 300, 940}, {0, 0, 300, 940}},
        // Below palettes that cover the top of the screen (y up: the bottom edge is y 0).
        {"pushed past the bottom edge", {84, 0, 1516, 900}, {84, -211, 1516, 900}, {84, 0, 1516, 689}},
        {"already past the bottom before", {84, -10, 1000, 900}, {84, -50, 1000, 900}, {84, -50, 1000, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::frameKeptOnScreenAfterPush(c.before, c.pushed, screen), c.kept);
    }
}

TEST(PageWindowGeometry, PropertyWindowBottomBoundsFramesAndCascade)
{
    const QRectF property(0, 900, 1600, 100); // bottom edge at y 900
    // A stored frame whose top is 40 above the bottom edge opens 40 lower.
    EXPECT_EQ(app::frameBelowPropertyWindow({50, 500, 700, 440}, property), QRectF(50, 460, 700, 440));
    // The top is at 840, already under the property window's bottom edge, so the frame is
    // unchanged.
    EXPECT_EQ(app::frameBelowPropertyWindow({50, 400, 700, 440}, property), QRectF(50, 400, 700, 440));

    // Zooming shortens the frame from the top instead of moving it: 1000 becomes 900, and a height
    // of 800 already fits.
    EXPECT_EQ(app::zoomFrame({0, 0, 1600, 1000}, property), QRectF(0, 0, 1600, 900));
    EXPECT_EQ(app::zoomFrame({0, 0, 1600, 800}, property), QRectF(0, 0, 1600, 800));

    EXPECT_EQ(app::cascadePointBelowPropertyWindow({30, 950}, property), QPointF(30, 900));
    EXPECT_EQ(app::cascadePointBelowPropertyWindow({30, 850}, property), QPointF(30, 850));
    // The next cascade step goes right and down by the same offset of 22, and down means a smaller
    // y.
    EXPECT_EQ(app::cascadeTopLeftFromPoint({30, 850}, 22), QPointF(52, 828));
}

// The edges are treated differently. Overhang at the right or bottom is cut off, so x 1200 with
// width 800 keeps 400, but a frame starting left of the screen moves to x 0 with its full width. A
// frame wholly beyond the right and top edges keeps its size and lands at the left edge with its
// top at 940, hence y 340.
TEST(PageWindowGeometry, AStoredFrameComesBackInsideTheScreen)
{
    const QRectF screen(0, 0, 1600, 940);
    const struct {
        const char* name;
        QRectF stored;
        QRectF inside;
    } cases[] = {
        {"inside", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"hanging off the bottom", {100, -200, 800, 600}, {100, 0, 800, 400}},
        {"higher than the screen", {100, -100, 800, 1200}, {100, 0, 800, 940}},
        {"past the right edge", {1200, 100, 800, 600}, {1200, 100, 400, 600}},
        {"left of the screen", {-300, 100, 800, 600}, {0, 100, 800, 600}},
        {"on a screen that is gone", {2000, 1200, 800, 600}, {0, 340, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::frameInsideScreen(c.stored, screen), c.inside);
    }
}
