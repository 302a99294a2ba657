/*
 * Tests how a group turns its own frame, angle and drags into positions for its members. The frame
 * is measured along the group's own axes, so a turned group keeps its size while its members move
 * on the page. Resizing works from a state saved at the start of the drag, which is why startDrag
 * starts the leaves before the group and endDrag ends them in the same order. Snapping asks a fake
 * page for guides and neighbouring objects. The tracker test relies on drawTracker having stored
 * the handle positions that hitTest then searches.
 */
#include "FakeSnappingPage.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"
#include "model/objects/TKRShapeObject.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<TKRShapeObject> rectShape(const QRectF& frame, double degree = 0)
{
    auto shape = std::make_shared<TKRShapeObject>();
    shape->setRect(frame);
    shape->setRotateDegree(degree);
    return shape;
}

std::shared_ptr<TKRLineObject> line(const QPointF& start, const QPointF& end)
{
    auto l = std::make_shared<TKRLineObject>();
    l->setStartPoint(start, end);
    return l;
}

// Reports a refused list as a failure and carries on with an empty group, so no test reaches
// through a null pointer.
std::shared_ptr<TKRGroupObject> groupOf(const TKRGroupObject::MemberList& members)
{
    auto g = TKRGroupObject::initWithObjectArray(members);
    EXPECT_TRUE(g);
    return g ? g : std::make_shared<TKRGroupObject>();
}

// A drag as the page runs it: the leaves' own drags first, then the group's.
void startDrag(TKRGroupObject& g, int handle)
{
    for (const auto& leaf : g.allObjects())
        leaf->startHandringTracekrWith(handle);
    g.startHandringTracekrWith(handle);
}

void endDrag(TKRGroupObject& g)
{
    for (const auto& leaf : g.allObjects())
        leaf->endHandringTracker();
    g.endHandringTracker();
}

// Where an object's point p (in its unrotated frame) lies on the page.
QPointF groupOnPage(const QRectF& frame, double degree, const QPointF& p)
{
    return FakeSnappingPage::turn(p, frame.center(), degree);
}

void expectGroupPoint(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

void expectGroupRect(const QRectF& actual, const QRectF& expected, double tolerance = 1e-9)
{
    expectGroupPoint(actual.topLeft(), expected.topLeft(), tolerance);
    expectGroupPoint(QPointF(actual.width(), actual.height()), QPointF(expected.width(), expected.height()), tolerance);
}

bool isFiniteRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

// The group's frame is the union of its members, and setting a new frame maps each member from the
// old one into it. From 300 by 100 to 600 by 200 the factor is 2 on both axes, so the second shape
// moves from x 200 to 400 and doubles in size.
TEST(TKRGroupObjectGeometry, FrameAndScalingToANewFrame)
{
    const auto a = rectShape({0, 0, 100, 100});
    const auto b = rectShape({200, 0, 100, 100});
    const auto g = groupOf({a, b});
    EXPECT_EQ(g->getRect(), QRectF(0, 0, 300, 100));
    EXPECT_EQ(g->realObjectSize(), QSizeF(300, 100));
    g->setRect({0, 0, 600, 200});
    EXPECT_EQ(a->getRect(), QRectF(0, 0, 200, 200));
    EXPECT_EQ(b->getRect(), QRectF(400, 0, 200, 200));
    EXPECT_EQ(g->getRect(), QRectF(0, 0, 600, 200));

    // A line gives its ends, not its frame's corners; a nested group its leaves.
    const auto l = line({0, 300}, {100, 400});
    const auto outer = groupOf({g, l});
    EXPECT_EQ(outer->getRect(), QRectF(0, 0, 600, 400));
    outer->setRotateDegree(90);
    // At a quarter turn realObjectSize has width and height exchanged against getRect, while
    // without a turn, as checked above, the two agree.
    EXPECT_EQ(outer->realObjectSize(), outer->getRect().size().transposed());
}

// A level line gives the group a height of 0, so there is no vertical scale to compute. Only the
// horizontal axis scales, by 200 / 100, and the line is centred in the new height: 40 / 2 = 20.
TEST(TKRGroupObjectGeometry, AnAxisWithoutSizeKeepsTheMembersSize)
{
    const auto l = line({0, 50}, {100, 50});
    const auto g = groupOf({l});
    EXPECT_EQ(g->getRect(), QRectF(0, 50, 100, 0));
    g->setRect({10, 0, 200, 40});
    EXPECT_EQ(l->getStartPoint(), QPointF(10, 20));
    EXPECT_EQ(l->getEndPoint(), QPointF(210, 20));

    // Dragged by a corner leading either way: no NaN, the line stays level.
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        // Put back on each pass, because the drag in the previous pass left the line longer.
        l->setStartPoint({0, 50}, {100, 50});
        startDrag(*g, 8);
        g->resizeObject({50, 30}, 8, 0, horizontal, {});
        EXPECT_TRUE(isFiniteRect(l->getRect()));
        // The right end follows the mouse by 50 whichever axis leads. With the vertical axis
        // leading, the scale cannot come from a height of 0, so the width has to supply it.
        EXPECT_EQ(l->getStartPoint(), QPointF(0, 50));
        EXPECT_EQ(l->getEndPoint(), QPointF(150, 50));
        endDrag(*g);
    }
    // A group without any extent does not resize.
    const auto dot = line({5, 5}, {5, 5});
    const auto point = groupOf({dot});
    startDrag(*point, 8);
    point->resizeObject({50, 30}, 8, 0, true, {});
    EXPECT_EQ(dot->getRect(), QRectF(5, 5, 0, 0));
}

// Turning the group moves the centres of its members about the group's centre and adds the angle
// to those that have one. A line has no angle of its own here, so its two ends are turned instead.
TEST(TKRGroupObjectGeometry, TurningTheGroupWithItsMembers)
{
    const auto box = rectShape({0, 0, 100, 100});
    const auto l = line({200, 50}, {300, 50});
    const auto g = groupOf({box, l});
    // The centre of the 300 by 100 frame. It stays put during the turn, so positions for both
    // angles are computed from it and the original points.
    const QPointF C(150, 50);
    g->setRotateDegreeAndObjectMove(330);
    EXPECT_EQ(g->rotateDegree(), 330);
    // The start angle is brought along as well, so a drag that follows counts from 330.
    EXPECT_EQ(g->rotateDegreeStart(), 330);
    EXPECT_EQ(box->rotateDegree(), 330);
    expectGroupPoint(box->getRect().center(), FakeSnappingPage::turn({50, 50}, C, 330));
    expectGroupPoint(l->getStartPoint(), FakeSnappingPage::turn({200, 50}, C, 330));
    expectGroupPoint(l->getEndPoint(), FakeSnappingPage::turn({300, 50}, C, 330));
    // Seen along its own axes the group is the same as before.
    expectGroupRect(g->getRect(), {0, 0, 300, 100});

    // The same by a rotation drag with Shift: from 330, -20 snaps to 315.
    startDrag(*g, 9);
    // 330 - 20 is 310, and the nearest multiple of 15 is 315. The members turn by the snapped
    // amount, not by the -20 of the mouse.
    g->rotateObject(-20, objects::kShiftKeyMask);
    EXPECT_EQ(g->rotateDegree(), 315);
    EXPECT_EQ(box->rotateDegree(), 315);
    expectGroupPoint(l->getEndPoint(), FakeSnappingPage::turn({300, 50}, C, 315));
    endDrag(*g);
    expectGroupRect(g->getRect(), {0, 0, 300, 100});
}

// Shift snaps the group's resulting angle, not the amount of the turn, and the members then turn
// by the difference from the start. From 10 by -20 gives -10, which snaps to -15, that is 345, so
// the members turn by 345 - 10 = 335.
TEST(TKRGroupObjectGeometry, ShiftRotationDragSnapsTheGroupAndTurnsTheMembers)
{
    struct Case {
        double start, delta;
        double rotation, turn;
    };
    // The other two cases lie around the middle between steps: 5 falls back to 0, while exactly
    // 7.5 goes up to 15.
    const Case cases[] = {{10, -20, 345, 335}, {0, 5, 0, 0}, {0, 7.5, 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.delta);
        const auto box = rectShape({0, 0, 100, 100});
        const auto inner = groupOf({rectShape({200, 0, 100, 100})});
        const auto g = groupOf({box, inner});
        // This sets only the group's angle. The shapes stay unturned, which is why the box's
        // expected angle is the turn alone.
        g->setRotateDegree(c.start);
        inner->setRotateDegree(40);
        const QPointF C = g->getRect().center();
        startDrag(*g, 9);
        g->rotateObject(c.delta, objects::kShiftKeyMask);
        EXPECT_EQ(g->rotateDegree(), c.rotation);
        EXPECT_EQ(box->rotateDegree(), c.turn);
        // A nested group adds the turn to its own angle: 40 + 335 is 375, which normalizes to 15.
        EXPECT_EQ(inner->rotateDegree(), TKRBaseObject::normalizedDegree(40 + c.turn));
        expectGroupPoint(box->getRect().center(), FakeSnappingPage::turn({50, 50}, C, c.turn));
        // Cancelling must restore the nested group too, not just the one that was dragged.
        g->cancelHandringTracker();
        EXPECT_EQ(g->rotateDegree(), c.start);
        EXPECT_EQ(inner->rotateDegree(), 40);
    }
}

// A corner drag scales the group evenly, with the leading axis giving the factor, and the opposite
// corner must not move on the page. The displacement runs along the group's own axes: at 90
// degrees, -150 on handle 3 takes the width from 300 to 150 and the height from 100 to 50.
TEST(TKRGroupObjectGeometry, CornerDragScalesAboutTheFixedCorner)
{
    struct Case {
        const char* name;
        double degree;
        int handle;
        bool horizontal;
        QPointF move;
        QSizeF size; // the group's size afterwards
    };
    const Case cases[] = {
        {"handle 8", 0, 8, true, {300, 0}, {600, 200}},
        {"handle 1, leading vertically", 0, 1, false, {0, 50}, {150, 50}},
        {"handle 3 of a turned group", 90, 3, true, {-150, 0}, {150, 50}},
        {"handle 6 of an oblique group", 30, 6, false, {0, 100}, {600, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = rectShape({0, 0, 100, 100});
        const auto l = line({200, 0}, {300, 100});
        const auto g = groupOf({a, l});
        g->setRotateDegreeAndObjectMove(c.degree);
        const QRectF before = g->getRect();
        // The corners are numbered 1, 3, 6 and 8 from top left to bottom right, so opposite ones
        // add up to 9.
        const int fixed = 9 - c.handle;
        // The frame turns about its centre, and the centre shifts when the size changes. Comparing
        // raw corners of getRect would therefore fail for a turned group, so the fixed corner is
        // first carried onto the page.
        const auto corner = [&](const QRectF& r) {
            return groupOnPage(r, c.degree, {fixed == 1 || fixed == 6 ? r.left() : r.right(),
                                         fixed == 1 || fixed == 3 ? r.top() : r.bottom()});
        };
        startDrag(*g, c.handle);
        g->resizeObject(c.move, c.handle, 0, c.horizontal, {});
        endDrag(*g);
        const QRectF after = g->getRect();
        expectGroupPoint(QPointF(after.width(), after.height()), QPointF(c.size.width(), c.size.height()), 1e-6);
        expectGroupPoint(corner(after), corner(before), 1e-6);
        // The members scale with the frame.
        EXPECT_NEAR(a->getRect().width(), 100 * after.width() / before.width(), 1e-6);
    }
    // Edge handles and a group never dragged change nothing.
    const auto a = rectShape({0, 0, 100, 100});
    const auto g = groupOf({a});
    // Without a started drag there is no saved frame to scale from, so the call is ignored.
    g->resizeObject({50, 50}, 8, 0, true, {});
    EXPECT_EQ(a->getRect(), QRectF(0, 0, 100, 100));
    startDrag(*g, 2);
    g->resizeObject({50, 50}, 2, 0, true, {});
    EXPECT_EQ(a->getRect(), QRectF(0, 0, 100, 100));
}

// A group scales evenly on its corners, so the move it gets from snapping must keep the
// proportions even without Shift. The mouse is 3000 right and 2000 below the handle, and with the
// width leading at 2:1 the height follows with 1500.
TEST(TKRGroupObjectGeometry, SnappingIsAlwaysProportionalOnCornersOnly)
{
    // 100 by 50 mm at (20, 30) mm: handle 8 starts at (120, 80) mm.
    const QRectF frame(20000, 30000, 100000, 50000);
    const auto member = rectShape(frame);
    const auto g = groupOf({member});
    startDrag(*g, 8);
    FakeSnappingPage page;
    EXPECT_EQ(g->getRealMoveValueFor({123000, 82000}, 8, 0, true, page), QPointF(3000, 1500));

    // Snapped like a single object dragged with Shift, whatever the keys.
    TKRBaseObject single;
    // A plain object with the same frame serves as the reference, so the test needs no copy of the
    // snapping rules. It is always asked with Shift, while the group is asked with each set of
    // keys.
    single.setRect(frame);
    single.startHandringTracekrWith(8);
    page.verticalGuides = {124000};
    page.horizontalGuides = {83000};
    page.smartGuide = true;
    page.others = {{QRectF(150000, 150000, 5000, 5000)}};
    for (const quint64 flags : {quint64(0), objects::kCommandKeyMask, objects::kShiftKeyMask}) {
        SCOPED_TRACE(flags);
        // The first mouse position lies 1000 from both guides, the second 2000 from the left edge
        // of the neighbouring object at 150000.
        for (const QPointF mouse : {QPointF(123000, 82000), QPointF(148000, 90000)}) {
            expectGroupPoint(g->getRealMoveValueFor(mouse, 8, flags, true, page),
                        single.getRealMoveValueFor(mouse, 8, objects::kShiftKeyMask, true, page));
        }
    }
    // Edge handles do not resize a group, so they yield no move.
    EXPECT_EQ(g->getRealMoveValueFor({150000, 100000}, 2, 0, true, page), QPointF());
    // Only the effect on the page is of interest: the Option key is passed on even for an edge
    // handle that yields no move.
    g->getRealMoveValueFor({150000, 100000}, 5, objects::kOptionKeyMask, true, page);
    EXPECT_TRUE(page.pushAlt);
}

// With no height there is no proportion to keep, so each axis snaps by itself. The mouse goes from
// 123000 to the guide at 124000 and from 31500 to 31000, which is a move of 4000 and 1000 from the
// line's end. The neighbour's edge is only 500 away and must still be passed over.
TEST(TKRGroupObjectGeometry, AGroupWithoutHeightSnapsTheMouseToGuidesOnly)
{
    const auto l = line({20000, 30000}, {120000, 30000});
    const auto g = groupOf({l});
    startDrag(*g, 8);
    FakeSnappingPage page;
    page.verticalGuides = {124000};
    page.horizontalGuides = {31000};
    page.smartGuide = true;
    page.others = {{QRectF(122500, 150000, 5000, 5000)}}; // a key x at 122.5 mm, nearer than the guide
    // Both axes snap to the guides (the line's end starts at (120, 30) mm).
    expectGroupPoint(g->getRealMoveValueFor({123000, 31500}, 8, 0, true, page), QPointF(4000, 1000));
}

// Handle positions come from the view rectangle given to drawTracker, not from the group's frame,
// which is 100 by 100 here. So the group has to be drawn before it is hit, and drawn again after
// it turns.
TEST(TKRGroupObjectGeometry, TrackersAndHitTest)
{
    const auto g = groupOf({rectShape({0, 0, 100, 100})});
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QRectF view(100, 100, 200, 100);
    g->drawTracker(painter, view, true, false, true);
    struct Case {
        const char* name;
        QPointF point;
        int hit;
    };
    // The points a little off a corner show that handles have some tolerance. A point inside with
    // no handle answers 0, a point clear of the group -1, and the band around it 9, the handle
    // that rotation drags use.
    const Case cases[] = {
        {"top left corner", {100, 100}, 1},
        {"bottom right corner", {301, 201}, 8},
        {"no edge handle at the top middle", {200, 101}, 0},
        {"rotation band", {94, 94}, 9},
        {"outside", {350, 300}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g->hitTest(c.point), c.hit);
    }
    EXPECT_EQ(g->getTrackerPointArray(),
              (QList<QPointF>{{100, 100}, {300, 100}, {100, 200}, {300, 200}}));

    // Turned a quarter: the top left handle lies at the view's top right.
    g->setRotateDegree(90);
    g->drawTracker(painter, view, false, false, false);
    // The view's centre is (200, 150) and the corner lies at (-100, -50) from it. A quarter turn
    // makes that (50, -100), which gives (250, 50).
    expectGroupPoint(g->getTrackerPointArray().at(0), {250, 50});
    // The handle keeps its number when it turns, so the point now at the top right still answers
    // 1.
    EXPECT_EQ(g->hitTest({250, 50}), 1);
    EXPECT_EQ(g->getTrackerCorrectionAngle(1), 135);
    EXPECT_EQ(g->getTrackerCorrectionAngle(2), 0);
    EXPECT_EQ(g->getTrackerCorrectionAngle(12), 315);
}
