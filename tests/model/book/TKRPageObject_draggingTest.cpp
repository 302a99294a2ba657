/*
 * Drives TKRPageObject's mouse drag through the calls a canvas makes and checks the resulting
 * frames, rotations, stacking order and undo steps. startDraggObject arms a drag at a view point
 * on a selected object, draggObject takes the pointer's absolute position and the key flags, and
 * endDraggObject or cancelDraggObject closes it. The point that is hit picks the kind of drag: a
 * centre moves the object, handles 1 to 8 serve resizing and 9 to 12 rotation. Pointer positions
 * are view coordinates while frames are layer coordinates, so the fixture converts between them.
 * Selection has to come before arming, or the later steps do nothing.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

#include <cmath>
#include <optional>
#include <tuple>

using namespace pagefixtures;

namespace {

constexpr quint64 kShift = objects::kShiftKeyMask;

// Compares the four values one by one, so a failure names the side that is off. The tolerance is
// in layer units, micrometres, and absorbs the rounding of the conversions between view and layer.
void expectDraggedRect(const QRectF& actual, const QRectF& expected, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// The page's drag as the canvas drives it: mouse-down, dragged events, and the
// mouse-up of a drag that ends without a photo exchange.
class PageDrag : public CanvasPageTest {
protected:
    // Groups the objects and selects the group by a click on one member.
    std::shared_ptr<TKRGroupObject> groupAndSelect(const TKRPageObject::ObjectList& members)
    {
        page->addGroupWithObjectArray(members);
        // Whatever the grouping recorded is dropped here, so that the first undo in a test takes
        // back the drag and not the set-up.
        undo().removeAllActions();
        page->resetSelectedObjects();
        page->selectObject(page->getObjectIndex(members.first().get()), false);
        drawCanvas();
        return page->groupObject(members.first().get());
    }

    // Sweeps the pointer a quarter turn from a rotation handle of the group
    // about the start centre of the last selected member, and lets go.
    void turnQuarter(const TKRGroupObject& group)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so callers still run into
        // their own checks afterwards.
        const auto from = handle(group, 9, 12);
        ASSERT_TRUE(from);
        page->startDraggObject(*from);
        ASSERT_TRUE(page->draggingObject());
        // The pivot is a member's centre, not the group's. With y pointing down, mapping (x, y) to
        // (-y, x) is a clockwise quarter turn: a pointer offset of (10, 0) becomes (0, 10),
        // straight below the pivot.
        const QPointF pivot = centre(*page->getSelectedObjectArray().last());
        const QPointF r = *from - pivot;
        page->draggObject(pivot + QPointF(-r.y(), r.x()), 0);
        mouseUp();
    }

    // Adds to the selection instead of replacing it, so a test that needs a fresh selection resets
    // it first. The order of the list is the order of selection; the corner resize test puts its
    // key object last.
    void select(const TKRPageObject::ObjectList& objects)
    {
        for (const auto& object : objects)
            page->selectObject(page->getObjectIndex(object.get()), true);
        drawCanvas();
    }

    // The view point in the middle of the frame. It also holds for a turned object, because
    // turning about the centre leaves the centre where it is.
    QPointF centre(const objects::PlacedObject& object) const
    {
        return page->getViewRectFromLayerRect(object.getRect()).center();
    }

    // Gives the view point of a handle with a code from first to last, or no value when there is
    // none, so callers assert the result before dereferencing it.
    static std::optional<QPointF> handle(const objects::PlacedObject& object, int first, int last)
    {
        return handleNearCorner(object, first, last);
    }

    // Converts a pointer movement, not a position, so no page origin enters the result. QSizeF
    // serves as a plain pair here and may hold negative parts, as for the movement (25, -15) in
    // the group test.
    QSizeF layer(const QPointF& viewDelta) const
    {
        return page->getLayerSizeFromViewSize(QSizeF(viewDelta.x(), viewDelta.y()));
    }

    void mouseUp()
    {
        // The blank box goes first in either branch. A drag that really moved is then ended, which
        // records its undo step; one that was armed but never moved puts the box back into its
        // slot and is cancelled, which records nothing.
        page->deleteBlankBox();
        if (page->draggedObject()) {
            page->endDraggObject();
        } else if (page->draggingObject()) {
            page->undoBoxFromBlankBox();
            page->cancelDraggObject();
        }
    }

    // Runs a whole drag with a single dragged event. The movement is added to the start point
    // because draggObject expects where the pointer is, not how far it went.
    void drag(const QPointF& from, const QPointF& by, quint64 flags = 0)
    {
        page->startDraggObject(from);
        ASSERT_TRUE(page->draggingObject());
        page->draggObject(from + by, flags);
        mouseUp();
    }
};

// Two shapes, a fixed photo box between them and a text on top.
class SlotDrag : public PageDrag {
protected:
    // The box is turned by 30 degrees so that the tests can see whether a placeholder takes over
    // the rotation as well as the frame. Its frame is stored last, when turning and placing are
    // done, and serves as the expected slot.
    void SetUp() override
    {
        PageDrag::SetUp();
        box = photoBox(QRectF(60000, 50000, 40000, 30000), QSize(400, 300), true);
        box->setRotateDegree(30);
        place(below, box, above, caption);
        select({box});
        start = box->getRect();
    }

    TKRPageObject::ObjectList list() const { return page->getObjectArray(); }

    // The full resting state: four objects in the original order with no placeholder among them,
    // the box fixed again, its mark of having been fixed cleared, and its frame unchanged.
    void expectInSlot()
    {
        EXPECT_EQ(order(list()), order(below, box, above, caption));
        EXPECT_TRUE(box->isFixed());
        EXPECT_FALSE(box->isBeforeFixed());
        expectDraggedRect(box->getRect(), start);
    }

    std::shared_ptr<TKRShapeObject> below = shape(QRectF(10000, 10000, 20000, 20000));
    std::shared_ptr<TKRShapeObject> above = shape(QRectF(150000, 10000, 20000, 20000));
    std::shared_ptr<TKRTextObject> caption = text();
    std::shared_ptr<TKRBoxObject> box;
    QRectF start;
};

} // namespace

TEST_F(SlotDrag, AClickWithoutMovingPutsThePhotoBackIntoItsSlot)
{
    page->startDraggObject(centre(*box));
    ASSERT_TRUE(page->draggingObject());
    // While the mouse is down the box floats above the non-texts and an empty
    // fixed box keeps its slot.
    ASSERT_EQ(page->getBlankObjectArray().size(), 1);
    // The blank box is found through its own list but also sits in the page's object list, at
    // index 1 where the photo box was, while the photo box has moved up past the upper shape.
    const auto blank = std::dynamic_pointer_cast<TKRBoxObject>(page->getBlankObjectArray().first());
    EXPECT_EQ(order(list()), order(below, blank, above, box, caption));
    EXPECT_FALSE(box->isFixed());

    // A dragged event at the very start point does not count as a drag, so draggedObject stays
    // false and mouseUp takes its cancelling branch.
    page->draggObject(centre(*box), 0);
    EXPECT_FALSE(page->draggedObject());
    mouseUp();

    expectInSlot();
    EXPECT_FALSE(page->draggingObject());
    EXPECT_TRUE(page->getBlankObjectArray().isEmpty());
    // A plain click must not leave an empty step for the user to undo.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(SlotDrag, ABodyDragLeavesAPlaceholderAndOneUndoPutsTheBoxBack)
{
    const QPointF by(30, 20);
    drag(centre(*box), by);

    // The expected frame is the start frame shifted by the pointer movement in layer units; the
    // box's rotation has no influence on the direction of the move.
    const QRectF moved = start.translated(layer(by).width(), layer(by).height());
    expectDraggedRect(box->getRect(), moved);
    // Four objects were placed and the placeholder left in the slot is the fifth. It is a fixed
    // box without a photo that keeps the old frame and the 30 degrees.
    ASSERT_EQ(list().size(), 5);
    const auto blank = std::dynamic_pointer_cast<TKRBoxObject>(list().at(1));
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->isFixed());
    EXPECT_FALSE(blank->hasImage());
    expectDraggedRect(blank->getRect(), start);
    EXPECT_DOUBLE_EQ(blank->rotateDegree(), 30);
    // On top of every non-text, below the text.
    EXPECT_EQ(order(list()), order(below, blank, above, box, caption));
    EXPECT_FALSE(box->isFixed());

    // Moving the box, unfixing it and leaving the placeholder form one undo step, so a single undo
    // restores all of the slot state.
    undo().undo();
    expectInSlot();

    undo().redo();
    expectDraggedRect(box->getRect(), moved);
    EXPECT_FALSE(box->isFixed());
    // Redo differs from the drag in stacking: the box returns directly above its placeholder,
    // below the upper shape, and not on top of the non-texts. The second undo shows that the slot
    // can still be restored from that order.
    EXPECT_EQ(order(list()), order(below, blank, box, above, caption));

    undo().undo();
    expectInSlot();
}

TEST_F(SlotDrag, AFixedBoxWithoutPhotoCannotBeDragged)
{
    // The constructor's argument makes the box fixed, and no photo is put into it. An empty slot
    // belongs to the layout, so arming fails and no blank box appears.
    auto empty = std::make_shared<TKRBoxObject>(true);
    empty->setRect(QRectF(120000, 100000, 30000, 30000));
    place(empty);
    page->resetSelectedObjects();
    select({empty});

    page->startDraggObject(centre(*empty));
    EXPECT_FALSE(page->draggingObject());
    EXPECT_TRUE(page->getBlankObjectArray().isEmpty());
    // A dragged event after a failed start must be harmless, since the canvas may keep sending
    // them while the button is down.
    page->draggObject(centre(*empty) + QPointF(40, 40), 0);
    expectDraggedRect(empty->getRect(), QRectF(120000, 100000, 30000, 30000));
}

TEST_F(PageDrag, ShiftKeepsTheMoveOnItsDominantAxis)
{
    const auto s = shape(QRectF(80000, 60000, 20000, 20000));
    place(s);
    select({s});
    // Shift drops the smaller part of the movement. For (30, 10) only the 30 on x remains, for
    // (10, 30) only the 30 on y, and a tie such as (10, 10) goes to y.
    const struct {
        const char* name;
        QPointF by;
        quint64 flags;
        bool movesX;
        bool movesY;
    } cases[] = {
        {"wider than high", {30, 10}, kShift, true, false},
        {"as wide as high", {10, 10}, kShift, false, true},
        {"higher than wide", {10, 30}, kShift, false, true},
        {"no Shift", {30, 10}, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF before = s->getRect();
        page->startDraggObject(centre(*s));
        page->draggObject(centre(*s) + c.by, c.flags);
        const QSizeF d = layer(c.by);
        expectDraggedRect(s->getRect(), before.translated(c.movesX ? d.width() : 0, c.movesY ? d.height() : 0));
        // Cancelling puts the start frame back, so each case begins at the same place and the next
        // centre is computed from an unmoved shape.
        page->cancelDraggObject();
        expectDraggedRect(s->getRect(), before);
        drawCanvas();
    }
}

TEST_F(PageDrag, TheFirstStepDecidesTheDirection)
{
    const auto s = shape(QRectF(80000, 60000, 20000, 20000));
    place(s);
    select({s});
    const QPointF from = centre(*s);
    page->startDraggObject(from);
    // The direction is 0 while a drag is armed but has not moved. The first step of (5, 20) sets
    // it to -1, and the later (60, 2) does not change that although it is far wider than high.
    EXPECT_EQ(page->draggDirection(), 0);
    page->draggObject(from + QPointF(5, 20), 0);
    EXPECT_EQ(page->draggDirection(), -1);
    page->draggObject(from + QPointF(60, 2), 0);
    EXPECT_EQ(page->draggDirection(), -1);
    page->cancelDraggObject();

    drawCanvas();
    // A new drag decides afresh. Here the tie (20, 20) gives 1, unlike the Shift rule above, where
    // a tie goes to the vertical axis.
    page->startDraggObject(from);
    page->draggObject(from + QPointF(20, 20), 0);
    EXPECT_EQ(page->draggDirection(), 1);
    page->cancelDraggObject();
}

TEST_F(PageDrag, ACornerResizeGrowsEveryObjectByTheKeyObjectsFraction)
{
    const auto a = shape(QRectF(20000, 20000, 10000, 20000));
    const auto b = shape(QRectF(60000, 20000, 30000, 15000));
    // A fixed box without a photo may be selected along with the others, but the resize has to
    // pass over it.
    auto fixedEmpty = std::make_shared<TKRBoxObject>(true);
    fixedEmpty->setRect(QRectF(20000, 90000, 20000, 20000));
    const auto key = shape(QRectF(120000, 60000, 40000, 20000));
    place(a, b, fixedEmpty, key);
    select({a, fixedEmpty, b, key});
    const QRectF startA = a->getRect(), startB = b->getRect(), startKey = key->getRect();

    // The handle belongs to the key object, so the pointer sets that object's new size and the
    // others follow by fraction, not by the same distance.
    const auto from = handle(*key, 1, 8);
    ASSERT_TRUE(from);
    page->startDraggObject(*from);
    ASSERT_TRUE(page->draggingObject());
    page->draggObject(*from + QPointF(40, 15), 0);
    mouseUp();

    // The factors are measured on the key object instead of being worked out from the pointer. If
    // its 40000 grew to 48000, fx would be 1.2 and the width of a would have to go from 10000 to
    // 12000. Width and height have separate factors.
    const double fx = key->getRect().width() / startKey.width();
    const double fy = key->getRect().height() / startKey.height();
    // Without this lower bound the comparisons below would also pass when nothing was resized, as
    // both factors would be 1.
    EXPECT_GT(fx, 1.1);
    EXPECT_GT(fy, 1.1);
    for (const auto& [name, object, startRect] :
         {std::tuple("a", a.get(), startA), std::tuple("b", b.get(), startB)}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(object->getRect().width(), startRect.width() * fx, 1);
        EXPECT_NEAR(object->getRect().height(), startRect.height() * fy, 1);
    }
    expectDraggedRect(fixedEmpty->getRect(), QRectF(20000, 90000, 20000, 20000));

    // One undo restores all resized objects, the key object included.
    undo().undo();
    for (const auto& [name, object, startRect] : {std::tuple("a", a.get(), startA), std::tuple("b", b.get(), startB),
                                                  std::tuple("key", key.get(), startKey)}) {
        SCOPED_TRACE(name);
        expectDraggedRect(object->getRect(), startRect);
    }
}

TEST_F(PageDrag, ARotationTurnsByTheAngleSweptAboutTheStartCentre)
{
    const auto s = shape(QRectF(80000, 60000, 30000, 20000));
    place(s);
    select({s});
    const auto from = handle(*s, 9, 12);
    ASSERT_TRUE(from);
    const QPointF c = centre(*s);
    // A quarter turn of the pointer about the centre, y down.
    const QPointF r = *from - c;
    // Computed once before the loop, which works because each case is cancelled and the shape's
    // centre does not move when it turns.
    const QPointF quarter = c + QPointF(-r.y(), r.x());
    const struct {
        const char* name;
        QPointF to;
        quint64 flags;
        double degree;
    } cases[] = {
        {"a quarter", quarter, 0, 90},
        {"Shift snaps to 15 degrees", c + QTransform().rotate(37).map(r), kShift, 30},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        drawCanvas();
        page->startDraggObject(*from);
        // Codes from 9 on are rotation handles, so this makes sure the press armed a turn and not
        // a move or resize.
        ASSERT_EQ(page->draggingHitCode() >= 9, true);
        page->draggObject(t.to, t.flags);
        // The angle is the one swept from the press point, not the pointer's own bearing. With
        // Shift a sweep of 37 degrees, between the steps 30 and 45, ends at 30.
        EXPECT_NEAR(s->rotateDegree(), t.degree, 1e-6);
        page->cancelDraggObject();
        EXPECT_DOUBLE_EQ(s->rotateDegree(), 0);
    }
}

TEST_F(PageDrag, DraggingOneMemberMovesAndTurnsTheWholeGroup)
{
    const auto m1 = shape(QRectF(40000, 40000, 20000, 20000));
    const auto m2 = shape(QRectF(80000, 60000, 20000, 20000));
    place(m1, m2);
    const auto group = groupAndSelect({m1, m2});
    ASSERT_TRUE(group);
    ASSERT_EQ(page->getSelectedObjectArray().size(), 2);
    const QRectF start1 = m1->getRect(), start2 = m2->getRect();

    const QPointF by(25, -15);
    // The press is on m1 only; m2 has to follow because the click on one member selected both.
    drag(centre(*m1), by);
    const QSizeF d = layer(by);
    expectDraggedRect(m1->getRect(), start1.translated(d.width(), d.height()));
    expectDraggedRect(m2->getRect(), start2.translated(d.width(), d.height()));

    // The group's rotation handle turns both members with it.
    drawCanvas();
    turnQuarter(*group);
    // The group keeps a rotation of its own besides those of its members, so all three are
    // checked, and all three must return on undo.
    const double turned = group->rotateDegree();
    EXPECT_NEAR(turned, 90, 1e-6);
    EXPECT_NEAR(m1->rotateDegree(), 90, 1e-6);
    EXPECT_NEAR(m2->rotateDegree(), 90, 1e-6);
    const QRectF end1 = m1->getRect(), end2 = m2->getRect();

    // Undo, redo, undo give the same frames and rotations each time.
    for (int round = 0; round < 2; ++round) {
        // Round 0 undoes and redoes the turn, round 1 undoes it again. The move before it is a
        // step of its own, so undo leads to the moved frames and not to start1 and start2.
        SCOPED_TRACE(round);
        undo().undo();
        EXPECT_NEAR(group->rotateDegree(), 0, 1e-9);
        expectDraggedRect(m1->getRect(), start1.translated(d.width(), d.height()));
        expectDraggedRect(m2->getRect(), start2.translated(d.width(), d.height()));
        EXPECT_NEAR(m1->rotateDegree(), 0, 1e-9);
        if (round == 0) {
            undo().redo();
            EXPECT_NEAR(group->rotateDegree(), turned, 1e-9);
            expectDraggedRect(m1->getRect(), end1);
            expectDraggedRect(m2->getRect(), end2);
        }
    }
}

TEST_F(PageDrag, AGroupCornerResizesEveryMember)
{
    const auto m1 = shape(QRectF(40000, 40000, 20000, 20000));
    const auto m2 = shape(QRectF(80000, 60000, 20000, 20000));
    place(m1, m2);
    const auto group = groupAndSelect({m1, m2});
    const QRectF groupStart = group->getRect();

    const auto from = handle(*group, 1, 8);
    ASSERT_TRUE(from);
    page->startDraggObject(*from);
    ASSERT_TRUE(page->draggingObject());
    page->draggObject(*from + QPointF(30, 30), 0);
    mouseUp();
    // The members span 60000 by 40000, so an equal pull of 30 on both axes would stretch them
    // unequally if the sides were free. Testing the height of m2 against the factor taken from the
    // width shows that the group keeps its proportions.
    const double f = group->getRect().width() / groupStart.width();
    EXPECT_GT(f, 1.1);
    EXPECT_NEAR(m1->getRect().width(), 20000 * f, 1);
    EXPECT_NEAR(m2->getRect().height(), 20000 * f, 1);
}

TEST_F(PageDrag, APhotoExchangeLeavesOnlyItsOwnUndoStep)
{
    const auto a = photoBox(QRectF(20000, 20000, 40000, 30000), QSize(400, 300));
    const auto b = photoBox(QRectF(120000, 60000, 40000, 30000), QSize(300, 400));
    place(a, b);
    select({a});
    const QString pathA = a->imagePath(), pathB = b->imagePath();
    // Each box keeps its own inside information and only the two paths are swapped in below, which
    // is the form the exchange call takes.
    QVariantMap infoA = a->getInsideInformation();
    QVariantMap infoB = b->getInsideInformation();

    page->startDraggObject(centre(*a));
    page->draggObject(centre(*b), 0);
    // As in mouseUp, the blank box is removed before the drag is finished, but the exchange then
    // comes in place of the plain ending.
    page->deleteBlankBox();
    ASSERT_TRUE(page->draggedObject());
    infoA.insert(objects::kInsidePath, pathB);
    infoA.insert(objects::kInsideOriginalPath, pathB);
    infoB.insert(objects::kInsidePath, pathA);
    infoB.insert(objects::kInsideOriginalPath, pathA);
    page->changeObjectInsideInfoReplace(a, b, infoA, infoB);
    // The exchange clears draggedObject, so the endDraggObject that follows only closes the drag
    // and adds no move to the undo list. One undo then brings the photos back and leaves the list
    // empty.
    EXPECT_FALSE(page->draggedObject());
    page->endDraggObject();

    EXPECT_EQ(a->imagePath(), pathB);
    undo().undo();
    EXPECT_EQ(a->imagePath(), pathA);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(PageDrag, StepsWithoutAnArmedDragOrASelectionChangeNothing)
{
    const auto s = shape(QRectF(80000, 60000, 20000, 20000));
    place(s);
    const QRectF start = s->getRect();
    drawCanvas();

    // Not selected: nothing is armed.
    page->startDraggObject(centre(*s));
    // Pressing on an object does not select it, so the drag stays unarmed and the next dragged
    // event changes nothing.
    EXPECT_FALSE(page->draggingObject());
    page->draggObject(centre(*s) + QPointF(30, 30), 0);
    expectDraggedRect(s->getRect(), start);

    // Armed, then the selection emptied.
    select({s});
    page->startDraggObject(centre(*s));
    ASSERT_TRUE(page->draggingObject());
    // The selection can vanish while the button is down. The step then has nothing to move, and
    // ending the drag still disarms it without recording an undo step.
    page->resetSelectedObjects();
    page->draggObject(centre(*s) + QPointF(30, 30), 0);
    expectDraggedRect(s->getRect(), start);
    page->endDraggObject();
    EXPECT_FALSE(page->draggingObject());
    EXPECT_FALSE(undo().canUndo());

    // A locked object is not dragged.
    s->setLocked(true);
    select({s});
    page->startDraggObject(centre(*s));
    EXPECT_FALSE(page->draggingObject());
}

// Ending a fixed box's drag normally adds a placeholder. When the page has filled up in the
// meantime the move itself still stands, but the placeholder is left out.
TEST_F(PageDrag, APlaceholderIsNotPutBackBeyondThePageLimits)
{
    const struct {
        const char* name;
        bool fillWithBoxes;
        qsizetype fill;
    } cases[] = {
        {"255 objects", false, TKRPageObject::kMaxObjectCount - 1},
        {"100 photo boxes", true, TKRPageObject::kMaxBoxObjectCount - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own page, because the fill count is measured from an empty one. The
        // scale is set again before view points are used.
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        page->calcScaleRatio(QRectF(0, 0, 800, 560), false);
        const auto box = photoBox(QRectF(60000, 50000, 40000, 30000), QSize(400, 300), true);
        for (qsizetype i = 0; i < c.fill; ++i) {
            if (c.fillWithBoxes)
                page->addObjectNotUpdate(std::make_shared<TKRBoxObject>());
            else
                page->addObjectNotUpdate(shape(QRectF(1000, 1000, 1000, 1000)));
        }
        page->addObjectNotUpdate(box);
        page->selectObject(page->getObjectIndex(box.get()), false);
        drawCanvas();

        page->startDraggObject(centre(*box));
        ASSERT_TRUE(page->draggingObject());
        page->draggObject(centre(*box) + QPointF(40, 0), 0);
        // Removing the blank box gives up the place it held in the page, so the object added next
        // competes for it.
        page->deleteBlankBox();
        // Something else took the room meanwhile.
        if (c.fillWithBoxes)
            page->addObjectNotUpdate(std::make_shared<TKRBoxObject>());
        else
            page->addObjectNotUpdate(shape(QRectF(1000, 1000, 1000, 1000)));
        // Counted after the extra object went in and before the drag ends, so an equal count
        // afterwards proves that no placeholder was added. Undo must cope with that too: it moves
        // the box back without removing anything.
        const qsizetype count = page->objectCount();
        page->endDraggObject();

        EXPECT_EQ(page->objectCount(), count);
        EXPECT_FALSE(box->isFixed());
        undo().undo();
        EXPECT_EQ(page->objectCount(), count);
        expectDraggedRect(box->getRect(), QRectF(60000, 50000, 40000, 30000));
    }
}

TEST_F(PageDrag, UndoOfATurnedGroupPutsALineBackOnItsOwnDiagonal)
{
    // A frame cannot tell which diagonal a line follows: a quarter turn makes
    // a falling line rise, and only its end points bring it back.
    auto line = std::make_shared<TKRLineObject>();
    // The line falls from left to right with y pointing down. Its direction (30000, 20000) becomes
    // (-20000, 30000) after a quarter turn, so the end now lies below and to the left of the
    // start: the line rises.
    line->setStartPoint(QPointF(40000, 40000), QPointF(70000, 60000));
    const auto s = shape(QRectF(90000, 50000, 20000, 20000));
    place(line, s);
    turnQuarter(*groupAndSelect({s, line}));
    const QPointF turnedStart = line->getStartPoint(), turnedEnd = line->getEndPoint();

    // Compares start and end separately, so a line on the right diagonal but with its ends swapped
    // also fails.
    const auto expectEnds = [&](const QPointF& start, const QPointF& end) {
        EXPECT_NEAR(line->getStartPoint().x(), start.x(), 0.01);
        EXPECT_NEAR(line->getStartPoint().y(), start.y(), 0.01);
        EXPECT_NEAR(line->getEndPoint().x(), end.x(), 0.01);
        EXPECT_NEAR(line->getEndPoint().y(), end.y(), 0.01);
    };
    undo().undo();
    expectEnds(QPointF(40000, 40000), QPointF(70000, 60000));
    undo().redo();
    expectEnds(turnedStart, turnedEnd);
    undo().undo();
    expectEnds(QPointF(40000, 40000), QPointF(70000, 60000));
}

TEST_F(PageDrag, AMoveSnapsToGuideLinesFirstAndToSmartGuidesOnTheAxesTheyLeave)
{
    // The layer length of one view point. Offsets given in it stay equally near on screen whatever
    // scale the page has, which matters when testing snapping.
    const double point = page->getLayerSizeFromViewSize(QSizeF(1, 1)).width();
    const auto other = shape(QRectF(120000 + 2 * point, 100000, 20000, 20000));
    const auto s = shape(QRectF(80000, 60000, 20000, 20000));
    place(other, s);
    select({s});
    page->setAdsorbToGuideLine(true);
    page->setShowSmartGuide(true);
    // The guide line is two view points left of the other shape's left edge, so the two kinds of
    // snapping want different x positions.
    page->setGuideLineV({120000});
    // Left edge 2 points right of the guide line (and on the other's left
    // edge), top 3 points below the other's top.
    const QSizeF by = page->getViewSizeFromLayerSize(QSizeF(40000 + 2 * point, 40000 + 3 * point));
    // Unsnapped, the shape lands at 120000 plus 2 points and 100000 plus 3 points. The guide line
    // pulls x to 120000 although the smart guide already fits exactly; no guide line acts on y, so
    // the smart guide sets the top to 100000. With Option both offsets remain.
    const struct {
        const char* name;
        quint64 flags;
        QPointF expected;
    } cases[] = {
        {"guide line on x, smart guide on y", 0, {120000, 100000}},
        {"Option: neither", objects::kOptionKeyMask, {120000 + 2 * point, 100000 + 3 * point}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->startDraggObject(centre(*s));
        page->draggObject(centre(*s) + QPointF(by.width(), by.height()), c.flags);
        expectDraggedRect(s->getRect(), QRectF(c.expected, QSizeF(20000, 20000)));
        page->cancelDraggObject();
        drawCanvas();
    }
}

TEST_F(PageDrag, OptionStillLetsTheMoveSnapToThePageEdge)
{
    const auto s = shape(QRectF(80000, 60000, 20000, 20000));
    place(s);
    select({s});
    page->setAdsorbToGuideLine(true);
    page->setGuideLineV({30});
    // The left edge ends 20 micrometres right of the page edge, within half a
    // book pixel; the guide line 10 micrometres further would win without Option.
    const QSizeF by = page->getViewSizeFromLayerSize(QSizeF(-80000 + 20, 0));
    // The start point is stored because the shape moves with the first event and its centre would
    // then no longer be the press point.
    const QPointF from = centre(*s);
    const QPointF to = from + QPointF(by.width(), by.height());
    page->startDraggObject(from);
    page->draggObject(to, objects::kOptionKeyMask);
    // The key state is taken from each event, so it can change in the middle of a drag.
    EXPECT_TRUE(page->isPushAltKey());
    EXPECT_NEAR(s->getRect().x(), 0, 1e-6);
    // The same pointer position without Option moves the shape from 0 to 30. Snapping thus starts
    // from the unsnapped position 20, where the guide line is 10 away and the page edge 20.
    page->draggObject(to, 0);
    EXPECT_NEAR(s->getRect().x(), 30, 1e-3);
    page->cancelDraggObject();
}
