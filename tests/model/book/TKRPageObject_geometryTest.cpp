/*
 * Checks moves and resizes given as numbers, either one field at a time or as arrow-key steps,
 * together with their undo and redo. Each test puts objects on the fixture's page with place,
 * calls moveObject and reads the geometry back from the objects. A field edit is an undo step at
 * once, while object key steps run as a sequence that becomes one step when endMoveObject closes
 * it. Lengths are in micrometres, so 10000 is 10 mm.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

using namespace pagefixtures;

namespace {

using PlacedList = TKRPageObject::PlacedList;

// Names the one field moveObject applies. The other coordinates passed along are ignored, so the
// tests leave them at zero.
constexpr int kX = 0;
constexpr int kEndY = 3;
constexpr int kWidth = 4;

class MoveByValue : public PageTest {};

// Finds where the frame's top-left corner lies once the object is turned about its centre. getRect
// gives the unturned frame, so its own x and y do not show this.
QPointF turnedOrigin(const objects::PlacedObject& object)
{
    const QRectF r = object.getRect();
    return TKRUtils::rotatePoint(r.topLeft(), -object.rotateDegree(), r.center());
}

} // namespace

TEST_F(MoveByValue, WidthFieldResizesEachKindByItsRule)
{
    const auto rect = shape(QRectF(10000, 10000, 100000, 40000));
    const auto label = text();
    const QRectF labelFrame = label->getRect();
    const auto left = shape(QRectF(10000, 100000, 40000, 40000));
    const auto right = shape(QRectF(70000, 100000, 40000, 40000));
    place(rect, label, left, right);
    const auto group = TKRGroupObject::initWithObjectArray({left, right});
    ASSERT_TRUE(group);
    ASSERT_EQ(group->getRect(), QRectF(10000, 100000, 100000, 40000));

    page->moveObject(PlacedList{rect, label}, QPointF(), QPointF(), QSizeF(50000, 0), kWidth, true);
    EXPECT_EQ(rect->getRect(), QRectF(10000, 10000, 50000, 40000));
    EXPECT_EQ(label->getRect(), labelFrame);
    undo().undo();
    EXPECT_EQ(rect->getRect(), QRectF(10000, 10000, 100000, 40000));
    // A single undo empties the history, so the edit of both objects was one step.
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_EQ(rect->getRect(), QRectF(10000, 10000, 50000, 40000));

    // A group keeps its proportions.
    page->moveObject(PlacedList{group}, QPointF(), QPointF(), QSizeF(50000, 0), kWidth, false);
    // The factor is 50000 / 100000 = 0.5, which also takes the height from 40000 to 20000.
    boxtest::expectRectNear(group->getRect(), QRectF(10000, 100000, 50000, 20000), 1e-6);
    undo().undo();
    boxtest::expectRectNear(group->getRect(), QRectF(10000, 100000, 100000, 40000), 1e-6);
}

TEST_F(MoveByValue, TurnedObjectsAreAddressedByTheirTurnedOrigin)
{
    const auto rect = shape(QRectF(60000, 60000, 40000, 20000));
    rect->setRotateDegree(30);
    place(rect);
    const QPointF origin = turnedOrigin(*rect);

    // Widening moves the centre the corner is turned about. With the unturned x and y kept, the
    // turned corner would drift by about 1340 in x and 5000 in y, so the frame itself has to
    // shift.
    page->moveObject(PlacedList{rect}, QPointF(), QPointF(), QSizeF(60000, 0), kWidth, false);
    EXPECT_DOUBLE_EQ(rect->getRect().width(), 60000);
    boxtest::expectPointNear(turnedOrigin(*rect), origin, 1e-6);

    page->moveObject(PlacedList{rect}, QPointF(20000, 0), QPointF(), QSizeF(), kX, false);
    EXPECT_NEAR(turnedOrigin(*rect).x(), 20000, 1e-6);
    EXPECT_NEAR(turnedOrigin(*rect).y(), origin.y(), 1e-6);
}

TEST_F(MoveByValue, LineFieldsMoveOneEndAndUndoKeepsItsDirection)
{
    const auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(10000, 10000), QPointF(30000, 20000));
    place(line);

    // The start passes the end: the line now runs the other diagonal way.
    page->moveObject(PlacedList{line}, QPointF(50000, 0), QPointF(), QSizeF(), kX, false);
    EXPECT_EQ(line->getStartPoint(), QPointF(50000, 10000));
    page->moveObject(PlacedList{line}, QPointF(), QPointF(0, 40000), QSizeF(), kEndY, false);
    EXPECT_EQ(line->getEndPoint(), QPointF(30000, 40000));

    undo().undo();
    undo().undo();
    // Bounds alone cannot tell which corner is the start, so undo has to restore both end points.
    EXPECT_EQ(line->getStartPoint(), QPointF(10000, 10000));
    EXPECT_EQ(line->getEndPoint(), QPointF(30000, 20000));
    undo().redo();
    EXPECT_EQ(line->getStartPoint(), QPointF(50000, 10000));
    EXPECT_EQ(line->getEndPoint(), QPointF(30000, 20000));
}

TEST_F(MoveByValue, AKeySequenceIsOneUndoStepBackToWhereItStarted)
{
    struct Case {
        const char* name;
        double startX;
        double endX;
    };
    // 20 mm wide: at least 5 mm must stay on the 254 mm page.
    const Case cases[] = {
        {"free", 10000, 11000},
        {"stopped by the page edge", 248500, 249000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rect = shape(QRectF(c.startX, 30000, 20000, 20000));
        const auto locked = shape(QRectF(10000, 90000, 20000, 20000));
        locked->setLocked(true);
        place(rect, locked);
        const PlacedList selection{rect, locked};

        // From 248500, five steps reach the limit of 254000 - 5000 = 249000 and the other five
        // change nothing.
        for (int i = 0; i < 10; ++i)
            page->moveObject(selection, QPointF(100, 0), false, false);
        EXPECT_TRUE(page->isKeyMove());
        EXPECT_FALSE(undo().canUndo());
        // The offset is the sum of the ten steps and is not applied again: 10000 ends at 11000,
        // not 12000.
        page->endMoveObject(selection, QPointF(1000, 0), false);
        EXPECT_NEAR(rect->getRect().x(), c.endX, 1e-6);
        EXPECT_EQ(locked->getRect().topLeft(), QPointF(10000, 90000));

        undo().undo();
        // Subtracting the full 1000 from the stopped position would give 248000, so undo must
        // return to the remembered start of 248500.
        EXPECT_EQ(rect->getRect().topLeft(), QPointF(c.startX, 30000));
        EXPECT_FALSE(undo().canUndo());
        undo().redo();
        EXPECT_NEAR(rect->getRect().x(), c.endX, 1e-6);
    }

    // A sequence whose objects could not move leaves no step.
    const auto locked = shape();
    locked->setLocked(true);
    place(locked);
    page->moveObject(PlacedList{locked}, QPointF(100, 0), false, false);
    page->endMoveObject(PlacedList{locked}, QPointF(100, 0), false);
    EXPECT_FALSE(page->isKeyMove());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(MoveByValue, ArrowKeysMoveThePhotoAlongTheBoxAxes)
{
    const auto box = photoBox(QRectF(40000, 40000, 40000, 30000));
    box->setImageZoomingInBox(2);
    box->setRotateDegree(90);
    const auto locked = photoBox(QRectF(100000, 40000, 40000, 30000));
    locked->setImageZoomingInBox(2);
    locked->setLocked(true);
    place(box, locked);

    page->moveObject(PlacedList{box, locked}, QPointF(100, 0), true, true);
    // The box is turned by 90 degrees, so a step to the right on the page is a step along negative
    // y in the box.
    boxtest::expectPointNear(box->imageOffsetInBox(), QPointF(0, -100), 1e-9);
    EXPECT_EQ(box->getRect(), QRectF(40000, 40000, 40000, 30000));
    EXPECT_EQ(locked->imageOffsetInBox(), QPointF());
    undo().undo();
    boxtest::expectPointNear(box->imageOffsetInBox(), QPointF(), 1e-9);
}
