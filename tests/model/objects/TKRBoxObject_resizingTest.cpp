/*
 * Drags the handles of a box that holds a photo and checks the frame and the photo's placement
 * together. A drag runs from startHandringTracekrWith through resizeObject to endHandringTracker
 * or cancelHandringTracker, and the displacements are totals since the start, not steps. The
 * modifier keys decide whether an edge stops at the photo, whether the photo follows it, and which
 * proportions a corner keeps. Handles 4, 5, 2 and 7 are the left, right, top and bottom edges, 1
 * and 8 the top left and bottom right corners.
 */
#include "BoxTestSupport.h"

#include "model/objects/ObjectsKeys.h"

#include <gtest/gtest.h>

#include <cmath>

using boxtest::boxWithPhoto;
using boxtest::expectPointNear;
using boxtest::expectRectNear;

namespace {

constexpr quint64 kShift = objects::kShiftKeyMask;
constexpr quint64 kCommand = objects::kCommandKeyMask;

// Drags a handle through the given total displacements, as the page does.
void drag(TKRBoxObject& box, int handle, const QList<QPointF>& deltas, quint64 flags, bool horizontal = true)
{
    for (const QPointF& d : deltas)
        box.resizeObject(d, handle, flags, horizontal, {});
}

// The photo's extent on the page, turned as it shows.
QRectF photoBounds(const TKRBoxObject& box)
{
    const auto p = box.imageRealPointWithRotate(true, true, true);
    return QPolygonF{p.leftTop, p.rightTop, p.rightBottom, p.leftBottom}.boundingRect();
}

} // namespace

// Without modifiers an edge cannot leave the photo behind: it stops at the photo's edge and the
// photo does not move. At zoom 1.1 the photo is 110000 by 82500, centred on the 100000 by 50000
// frame, so the right edge may travel 5000 and the top and bottom edges 16250.
TEST(BoxResizing, EdgeStopsAtThePhotoWithoutModifiers)
{
    // The photo overhangs both sides by 5 mm.
    auto box = boxWithPhoto({0, 0, 100000, 50000});
    box->setImageZoomingInBox(1.1);
    const QRectF photo = box->getImageRect(false);
    expectRectNear(photo, {-5000, -16250, 110000, 82500}, 1e-6);
    // Handle 5 is the right edge. One drag covers all the steps below, so each is measured from
    // the width 100000.
    box->startHandringTracekrWith(5);
    struct Step {
        double dx;
        double width;
    };
    // Free while more than 0.2 mm of photo remains beyond the edge, then at the photo's edge.
    for (const Step s : {Step{3000, 103000}, Step{4900, 105000}, Step{6000, 105000}, Step{20000, 105000},
                         Step{-2000, 98000}}) {
        // At 4900 only 100 of photo remains beyond the edge, which is under the limit of 200, so
        // the edge jumps to 105000. The last step goes back to -2000 and gives 98000, which shows
        // that a stop leaves nothing behind in the drag.
        SCOPED_TRACE(s.dx);
        box->resizeObject({s.dx, 0}, 5, 0, true, {});
        expectRectNear(box->getRect(), {0, 0, s.width, 50000}, 1e-6);
        expectRectNear(box->getImageRect(false), photo, 1e-6); // the photo stays where it is
    }
    // Ending the drag keeps the last frame.
    box->endHandringTracker();
    expectRectNear(box->getRect(), {0, 0, 98000, 50000}, 1e-6);

    // Every edge stops at the photo's edge on its side.
    struct Case {
        int handle;
        QPointF delta;
        QRectF frame;
    };
    // The two cases for handle 7 lie on both sides of the limit. A move of 16000 leaves 250 of
    // photo and stays free, while 20000 goes past the photo and ends at 50000 + 16250 = 66250.
    for (const Case c : {Case{4, {-6000, 0}, {-5000, 0, 105000, 50000}},
                         Case{2, {0, -20000}, {0, -16250, 100000, 66250}},
                         Case{7, {0, 20000}, {0, 0, 100000, 66250}}, Case{7, {0, 16000}, {0, 0, 100000, 66000}}}) {
        SCOPED_TRACE(c.handle);
        auto fresh = boxWithPhoto({0, 0, 100000, 50000});
        fresh->setImageZoomingInBox(1.1);
        fresh->startHandringTracekrWith(c.handle);
        fresh->resizeObject(c.delta, c.handle, 0, c.delta.x() != 0, {});
        expectRectNear(fresh->getRect(), c.frame, 1e-6);
        expectRectNear(fresh->getImageRect(false), photo, 1e-6);
    }
}

// With both keys held the edge may pass the photo's edge at 105000, and the photo is carried along
// to the right. Its other three sides must still reach the frame afterwards, within 0.001.
TEST(BoxResizing, ShiftAndCommandLetThePhotoFollowTheEdge)
{
    auto box = boxWithPhoto({0, 0, 100000, 50000});
    box->setImageZoomingInBox(1.1);
    const QRectF start = photoBounds(*box);
    box->startHandringTracekrWith(5);
    drag(*box, 5, {{3000, 0}, {6000, 0}, {20000, 0}}, kShift | kCommand);
    expectRectNear(box->getRect(), {0, 0, 120000, 50000}, 1e-6);
    const QRectF moved = photoBounds(*box);
    EXPECT_GT(moved.right(), start.right());
    // No gap opens on the edges the photo reached.
    EXPECT_LE(moved.left(), 0.001);
    EXPECT_LE(moved.top(), 0.001);
    EXPECT_GE(moved.bottom(), 50000 - 0.001);
}

// The keys choose the rule for the new frame, and the horizontal flag names the axis that leads.
// Handle 8 moved by 10000 makes the width 60000: Command copies it to the height, while Shift
// scales the height by 60000 / 50000 to 36000. With no height there are no proportions to keep, so
// Shift has no effect there.
TEST(BoxResizing, FrameFromTheModifiers)
{
    struct Case {
        const char* name;
        QRectF start;
        int handle;
        QPointF delta;
        bool horizontal;
        quint64 flags;
        QRectF frame;
    };
    const QRectF r(0, 0, 50000, 30000);
    const Case cases[] = {
        {"Command alone makes a square", r, 8, {10000, 0}, true, kCommand, {0, 0, 60000, 60000}},
        {"Shift keeps the proportions", r, 8, {10000, 0}, true, kShift, {0, 0, 60000, 36000}},
        {"both keys drag freely", r, 8, {10000, 5000}, true, kShift | kCommand, {0, 0, 60000, 35000}},
        {"no key drags a corner freely", r, 1, {10000, 5000}, true, 0, {10000, 5000, 40000, 25000}},
        {"an edge moves one side", r, 2, {0, -5000}, false, kShift, {0, -5000, 50000, 35000}},
        {"a frame without height drags freely", {0, 0, 50000, 0}, 8, {10000, 5000}, true, kShift,
         {0, 0, 60000, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = boxWithPhoto(c.start);
        // At zoom 3 the photo is 150000 wide and reaches 50000 past each side, so no drag in the
        // table comes near its edge.
        box->setImageZoomingInBox(3); // the photo overhangs far: no side stops at it
        box->startHandringTracekrWith(c.handle);
        box->resizeObject(c.delta, c.handle, c.flags, c.horizontal, {});
        expectRectNear(box->getRect(), c.frame, 1e-6);
        EXPECT_TRUE(std::isfinite(box->imageZoomingInBox()));
        EXPECT_TRUE(boxtest::isFinite(box->imageOffsetInBox()));
    }
}

// A corner drag without modifiers may rescale the photo, but no strip of the box may be left bare.
// Frame and photo share the ratio 4:3 at the start, so at zoom 1 there is no surplus on any side
// to hide an error.
TEST(BoxResizing, CornerDragScalesACoveringPhoto)
{
    struct Case {
        const char* name;
        double startZoom;
        QPointF delta;
    };
    const Case cases[] = {
        {"shrink", 1, {-50000, -30000}},
        {"shrink one way", 1, {-60000, 0}},
        {"grow", 1, {40000, 10000}},
        {"zoomed, shrink", 1.5, {-50000, -40000}},
        {"zoomed, squash", 1.5, {-10000, -60000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = boxWithPhoto({0, 0, 100000, 75000}); // the photo covers it exactly
        box->setImageZoomingInBox(c.startZoom);
        box->startHandringTracekrWith(8);
        ASSERT_EQ(box->startDraggFit(), 15);
        // The drag is fed as a quarter, a half, three quarters and the whole of the displacement,
        // because the placement after several calls matters and not just that of one jump.
        for (int step = 1; step <= 4; ++step)
            box->resizeObject(c.delta * (step / 4.0), 8, 0, true, {});
        // Each starting zoom in the table is at least 1, so the photo may not end up smaller than
        // its covering size.
        EXPECT_GE(box->imageZoomingInBox(), std::min(c.startZoom, 1.0) - 1e-12);
        const QRectF b = box->getRect();
        const QRectF photo = photoBounds(*box);
        // The photo's bounds are widened by 0.001 on each side before the test, so rounding does
        // not count as a gap.
        EXPECT_TRUE(photo.adjusted(-0.001, -0.001, 0.001, 0.001).contains(b))
            << "gap inside the box: photo " << photo.x() << "," << photo.y() << " " << photo.width() << "x"
            << photo.height();
    }
}

// Cancelling has to bring back the very same numbers, hence EXPECT_EQ. Undoing the steps by
// arithmetic would leave rounding errors that the crooked starting values would show.
TEST(BoxResizing, CancelRestoresThePlacementExactly)
{
    auto box = boxWithPhoto({0, 0, 100000, 60000});
    box->setImageZoomingInBox(1.234567);
    box->setImageOffsetInBox({1234.5678, -987.654});
    box->setImageRotationDegreeInBox(17.25);
    // Read back from the box instead of reusing the literals, so the comparison is with what the
    // setters stored.
    const double zoom = box->imageZoomingInBox();
    const QPointF offset = box->imageOffsetInBox();
    for (const int handle : {1, 2, 5, 8}) {
        SCOPED_TRACE(handle);
        box->startHandringTracekrWith(handle);
        drag(*box, handle, {{-30000, -20000}, {-40000, 10000}}, 0);
        // The keys change in the middle of the drag, so cancelling must also undo what the other
        // rule did to the photo.
        drag(*box, handle, {{5000, 5000}}, kShift | kCommand);
        box->cancelHandringTracker();
        EXPECT_EQ(box->imageZoomingInBox(), zoom);
        EXPECT_EQ(box->imageOffsetInBox(), offset);
        EXPECT_EQ(box->imageRotationDegreeInBox(), 17.25);
        // The next handle has to start from the same frame, or its drag would begin with another
        // placement.
        box->setRect({0, 0, 100000, 60000}); // the page puts the frame back
    }
}

// Covers the calls that must do little or nothing. Ending a drag clears the beforeFixed flag only
// when a handle is held, a fixed box ignores the drag, and a box without a photo still changes its
// frame: 100 + 50 = 150 on both sides.
TEST(BoxResizing, EndAndRefusals)
{
    auto box = boxWithPhoto({0, 0, 100000, 60000});
    box->setBeforeFixed(true);
    box->endHandringTracker(); // no handle held: nothing happens
    EXPECT_TRUE(box->isBeforeFixed());
    box->startHandringTracekrWith(5);
    box->endHandringTracker();
    EXPECT_FALSE(box->isBeforeFixed());

    box->setFixed(true);
    box->startHandringTracekrWith(5);
    box->resizeObject({5000, 0}, 5, 0, true, {});
    EXPECT_EQ(box->getRect(), QRectF(0, 0, 100000, 60000));

    // Without a readable photo only the frame changes.
    TKRBoxObject empty;
    empty.setRect({0, 0, 100, 100});
    empty.startHandringTracekrWith(8);
    empty.resizeObject({50, 50}, 8, 0, true, {});
    EXPECT_EQ(empty.getRect(), QRectF(0, 0, 150, 150));
}

// While a corner shrinks the box, a turned photo must go on covering it. The fit before the drag
// makes that true at the start, and the corners are then tested against the turned photo, since
// its bounding rectangle would also include bare areas.
TEST(BoxResizing, TurnedPhotoKeepsCoveringTheBox)
{
    for (const double rotation : {30.0, 90.0, 200.0}) {
        SCOPED_TRACE(rotation);
        auto box = boxWithPhoto({0, 0, 100000, 60000});
        box->setImageRotationDegreeInBox(rotation);
        box->fitZoomImageToBox();
        box->startHandringTracekrWith(8);
        drag(*box, 8, {{-10000, -5000}, {-20000, -10000}, {-30000, -20000}}, 0);
        const QRectF b = box->getRect();
        const auto p = box->imageRealPointWithRotate(true, true, true);
        for (const QPointF& corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
            EXPECT_TRUE(boxtest::covers(p, corner)) << corner.x() << "," << corner.y();
    }
}
