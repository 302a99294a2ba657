/*
 * Turns and mirrors objects on a page and checks the resulting angles, positions and undo steps.
 * Selections mix objects that turn with ones that do not, such as locked shapes and lines, which
 * must be passed over without spoiling the step for the others. A fixed box turns the photo inside
 * it instead of its frame, and a group carries its members round its centre.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

using namespace pagefixtures;

namespace {

using PlacedList = TKRPageObject::PlacedList;

class Rotation : public PageTest {};

} // namespace

TEST_F(Rotation, TurningByAnAngleIsOneStepAndPassesOverWhatCannotTurn)
{
    const auto rect = shape(QRectF(40000, 40000, 40000, 20000));
    // 300 + 90 = 390 wraps round to 30.
    rect->setRotateDegree(300);
    const auto label = text();
    const auto locked = shape();
    locked->setLocked(true);
    const auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(10000, 100000), QPointF(60000, 100000));
    place(rect, label, locked, line);

    page->rotateObjectConsideringReverse(PlacedList{rect, label, locked, line}, 90);
    EXPECT_DOUBLE_EQ(rect->rotateDegree(), 30);
    EXPECT_DOUBLE_EQ(label->rotateDegree(), 90);
    EXPECT_DOUBLE_EQ(locked->rotateDegree(), 0);
    EXPECT_EQ(line->getEndPoint(), QPointF(60000, 100000));
    undo().undo();
    EXPECT_DOUBLE_EQ(rect->rotateDegree(), 300);
    EXPECT_DOUBLE_EQ(label->rotateDegree(), 0);
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_DOUBLE_EQ(rect->rotateDegree(), 30);

    // Nothing that can turn: no step.
    page->rotateObjectConsideringReverse(PlacedList{locked, line}, 90);
    // The only step left to undo is the earlier turn, so the angle returns to 300. An empty step
    // recorded by the second call would have left it at 30.
    undo().undo();
    EXPECT_DOUBLE_EQ(rect->rotateDegree(), 300);
}

TEST_F(Rotation, AFixedBoxTurnsItsPhotoByQuarters)
{
    struct Case {
        qint64 before;
        qint64 after;
    };
    for (const Case& c : {Case{0, 90}, Case{270, 0}}) {
        SCOPED_TRACE(c.before);
        const QRectF frame(40000, 40000, 40000, 30000);
        // Box and photo are both 4:3. After a quarter turn the photo is 3:4 and must be enlarged
        // by 4/3 to cover the box again, which the zoom check below looks at.
        const auto box = photoBox(frame, QSize(400, 300), true);
        box->setOffsetRotateDegree(c.before);
        place(box);

        page->rotateObjectConsideringReverse(PlacedList{box}, 90);
        EXPECT_EQ(box->offsetRotateDegree(), c.after);
        EXPECT_EQ(box->getRect(), frame);
        EXPECT_DOUBLE_EQ(box->rotateDegree(), 0);
        EXPECT_TRUE(box->isFixed());
        // The turned photo still covers the box.
        EXPECT_GE(box->imageZoomingInBoxByDiagonalRatio(), box->getMinImageZooming() - 1e-9);
        undo().undo();
        EXPECT_EQ(box->offsetRotateDegree(), c.before);
    }
}

TEST_F(Rotation, AbsoluteAnglesTurnGroupsWithTheirMembers)
{
    const auto left = shape(QRectF(40000, 40000, 20000, 20000));
    const auto right = shape(QRectF(80000, 40000, 20000, 20000));
    place(left, right);
    const auto group = TKRGroupObject::initWithObjectArray({left, right});
    ASSERT_TRUE(group);

    // Angles are absolute and matched to the objects by index. The members' centres start 20000 to
    // either side of the group's centre, so a quarter turn brings both to x = 70000.
    page->rotateObjectDirect(PlacedList{group}, {90});
    EXPECT_DOUBLE_EQ(group->rotateDegree(), 90);
    // The members now stand one above the other about the group's centre (70, 50 mm).
    EXPECT_NEAR(left->getRect().center().x(), 70000, 1e-6);
    EXPECT_NEAR(right->getRect().center().x(), 70000, 1e-6);
    undo().undo();
    EXPECT_DOUBLE_EQ(group->rotateDegree(), 0);
    boxtest::expectRectNear(left->getRect(), QRectF(40000, 40000, 20000, 20000), 1e-6);
}

TEST_F(Rotation, MirroringReflectsTheAngle)
{
    struct Case {
        const char* name;
        bool horizontally;
        double angle;
    };
    // From 30 degrees, left to right gives 360 - 30 = 330 and top to bottom gives 180 - 30 = 150.
    for (const Case& c : {Case{"left to right", true, 330}, Case{"top to bottom", false, 150}}) {
        SCOPED_TRACE(c.name);
        const auto rect = shape();
        rect->setRotateDegree(30);
        const auto label = text();
        place(rect, label);
        const PlacedList selection{rect, label};
        if (c.horizontally)
            page->horzReverceObject(selection);
        else
            page->vertReverceObject(selection);
        EXPECT_DOUBLE_EQ(rect->rotateDegree(), c.angle);
        // Texts are not mirrored: reflecting an angle of 0 from top to bottom would have given
        // 180.
        EXPECT_DOUBLE_EQ(label->rotateDegree(), 0);
        undo().undo();
        EXPECT_DOUBLE_EQ(rect->rotateDegree(), 30);
    }
}
