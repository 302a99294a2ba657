/*
 * Checks which object, group or handle a page reports under a view point, and how it counts its
 * objects. Tests add frames in layer coordinates, draw the canvas and convert to view points,
 * because handle positions come from the last drawing. An object's index is also its stacking
 * order, with later objects on top. The queries divide the work: some answer for bodies and some
 * for handles, and grouped objects are reached through queries of their own that need the group to
 * be selected.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"

#include <QPainter>

using namespace pagefixtures;

namespace {

constexpr qint64 kNotFound = TKRPageObject::kNotFound;

class PageHits : public CanvasPageTest {
protected:
    std::shared_ptr<TKRShapeObject> add(const QRectF& frame)
    {
        auto s = shape(frame);
        page->addObjectNotUpdate(s);
        return s;
    }

    // Hit tests take view points, so the layer frame is converted before its centre is taken.
    QPointF centre(const objects::PlacedObject& object) const
    {
        return page->getViewRectFromLayerRect(object.getRect()).center();
    }
    // The top-left corner as last drawn: a resize handle of a free object.
    static QPointF corner(const objects::PlacedObject& object) { return object.getTrackerPointArray().at(0); }

    // Adding the group also selects it, which the tests rely on when they query selected groups
    // without a click.
    std::shared_ptr<TKRGroupObject> group(const TKRGroupObject::MemberList& members)
    {
        auto g = TKRGroupObject::initWithObjectArray(members);
        page->addGroupWithGroupObject(g);
        return g;
    }
};

} // namespace

TEST_F(PageHits, AnEmptyPageHasNothingUnderAnyPoint)
{
    const QPointF point(100, 100);
    EXPECT_FALSE(page->objectHitTest(point));
    EXPECT_TRUE(page->pointOnObjects(point).isEmpty());
    // The shape passed to getObjectIndex is a temporary that is not on the page. It lives until
    // the whole list is initialised, so its pointer is valid during the call.
    const std::pair<const char*, qint64> answers[] = {
        {"pointOnObject", page->pointOnObject(point)},
        {"pointOnBlankObject", page->pointOnBlankObject(point)},
        {"pointOnNotGroupObjectTopSelected", page->pointOnNotGroupObjectTopSelected(point)},
        {"pointOnContainGroupObjectTopSelected", page->pointOnContainGroupObjectTopSelected(point)},
        {"pointOnGroupObjectTopSelected", page->pointOnGroupObjectTopSelected(point)},
        {"pointOnDragPointIncludeSelected", page->pointOnDragPointIncludeSelected(point)},
        {"pointOnGroupDragPointIncludeSelected", page->pointOnGroupDragPointIncludeSelected(point)},
        {"getObjectIndex", page->getObjectIndex(shape().get())},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(answer, kNotFound);
    }
    EXPECT_EQ(page->objectCount(), 0);
}

TEST_F(PageHits, TheUpperOfOverlappingObjectsComesFirst)
{
    const auto lower = add(QRectF(20000, 20000, 60000, 40000));
    const auto upper = add(QRectF(50000, 30000, 60000, 40000));
    drawCanvas();
    // The lower frame spans x 20000 to 80000 and y 20000 to 60000, the upper one x 50000 to 110000
    // and y 30000 to 70000, so this point lies in both.
    const QPointF overlap = page->getViewPointFromLayerPoint(QPointF(65000, 45000));
    EXPECT_EQ(page->objectHitTest(overlap), upper);
    EXPECT_EQ(page->pointOnObject(overlap), 1);
    EXPECT_EQ(page->pointOnObjects(overlap), (QList<qint64>{1, 0}));
    // The lower frame's centre is at x 50000, exactly on the upper one's left edge. Going 20 view
    // points to the left leaves only the lower one.
    EXPECT_EQ(page->pointOnObject(centre(*lower) - QPointF(20, 0)), 0);
    EXPECT_EQ(page->pointOnObject(QPointF(790, 550)), kNotFound);
    EXPECT_EQ(page->getObjectIndex(upper.get()), 1);
}

TEST_F(PageHits, HandlesOfSelectedObjectsAreNotTheirBodies)
{
    const auto below = add(QRectF(20000, 20000, 60000, 40000));
    const auto top = add(QRectF(100000, 20000, 60000, 40000));
    page->selectObject(0, false);
    page->selectObject(1, true);
    // Drawn after selecting, so that the handles read below belong to the current state.
    drawCanvas();

    const QPointF handle = corner(*top);
    // A positive answer is a handle, as opposed to the body, and the body query therefore skips
    // the object at this point.
    EXPECT_GT(top->hitTest(handle), 0);
    EXPECT_EQ(page->pointOnObject(handle), kNotFound);
    EXPECT_EQ(page->pointOnDragPointIncludeSelected(handle), 1);
    EXPECT_EQ(page->pointOnDragPointIncludeSelected(corner(*below)), 0);
    EXPECT_EQ(page->pointOnDragPointIncludeSelected(centre(*top)), kNotFound);
    // A selected object in no group answers for body and handles alike.
    EXPECT_EQ(page->pointOnNotGroupObjectTopSelected(handle), 1);
    EXPECT_EQ(page->pointOnNotGroupObjectTopSelected(centre(*below)), 0);
    page->resetSelectedObjects();
    EXPECT_EQ(page->pointOnNotGroupObjectTopSelected(centre(*below)), kNotFound);
}

TEST_F(PageHits, GroupedObjectsAnswerThroughTheirGroup)
{
    const auto loose = add(QRectF(20000, 100000, 30000, 30000));
    const auto a = add(QRectF(20000, 20000, 40000, 30000));
    const auto b = add(QRectF(80000, 20000, 40000, 30000));
    const auto g = group({a, b});
    drawCanvas();

    // A member never reports a handle; its group does.
    EXPECT_EQ(a->hitTest(corner(*a)), TKRBaseObject::kHitBody);
    EXPECT_EQ(page->pointOnDragPointIncludeSelected(corner(*a)), kNotFound);
    const QPointF groupHandle = g->getTrackerPointArray().at(0);
    EXPECT_GT(g->hitTest(groupHandle), 0);
    // The group handle query answers with a position in the selection list, that of the group's
    // last selected member, and not with a page index.
    const qint64 lastSelected = page->getSelectedObjectArray().indexOf(g->lastSelectObject());
    EXPECT_EQ(page->pointOnGroupDragPointIncludeSelected(groupHandle), lastSelected);
    EXPECT_EQ(page->pointOnGroupDragPointIncludeSelected(centre(*a)), kNotFound);

    // Bodies: the member hit, the group's index, never the loose-object query.
    EXPECT_EQ(page->pointOnContainGroupObjectTopSelected(centre(*a)), 1);
    EXPECT_EQ(page->pointOnContainGroupObjectTopSelected(centre(*b)), 2);
    EXPECT_EQ(page->pointOnContainGroupObjectTopSelected(centre(*loose)), kNotFound);
    EXPECT_EQ(page->pointOnGroupObjectTopSelected(centre(*b)), 0);
    EXPECT_EQ(page->pointOnNotGroupObjectTopSelected(centre(*a)), kNotFound);

    // An unselected group is not found by the group query.
    page->resetSelectedObjects();
    EXPECT_EQ(page->pointOnGroupObjectTopSelected(centre(*b)), kNotFound);
}

// Frames include their minimum edges and exclude their maximum ones, so of two that share an edge
// only one answers. The list is searched from its end, and the points are compared with the frames
// directly, without a page or view conversion.
TEST_F(PageHits, PlaceholdersHoldTheirMinimumEdgesOnly)
{
    auto placeholder = [](const QRectF& frame) {
        auto box = std::make_shared<TKRBoxObject>(true);
        box->setRect(frame);
        return box;
    };
    // The frames overlap from (3000, 2000) to (5000, 4000). The two maximum-edge points lie
    // outside the second frame, so it cannot answer in place of the first.
    const TKRPageObject::ObjectList placeholders{placeholder(QRectF(1000, 1000, 4000, 3000)),
                                                 placeholder(QRectF(3000, 2000, 4000, 3000))};
    const struct {
        const char* name;
        QPointF point;
        qint64 index;
    } cases[] = {
        {"minimum corner", QPointF(1000, 1000), 0},
        {"maximum x edge", QPointF(5000, 1500), kNotFound},
        {"maximum y edge", QPointF(2000, 4000), kNotFound},
        {"overlap: the last first", QPointF(4000, 3000), 1},
        {"just inside the maximum corner", QPointF(6999.9, 4999.9), 1},
        {"outside", QPointF(500, 500), kNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TKRPageObject::indexOfFrameAt(placeholders, c.point), c.index);
    }
}

TEST_F(PageHits, ObjectsAreCountedByType)
{
    add(QRectF(10000, 10000, 10000, 10000));
    auto ellipse = std::make_shared<TKRShapeObject>();
    // A shape is made the way it is drawn: created at one corner and then dragged to the opposite
    // one.
    ellipse->createShape(TKRBaseObject::EllipseType, QPointF(30000, 30000));
    ellipse->draggShapePoint(QPointF(40000, 40000), 0);
    page->addObjectNotUpdate(ellipse);
    add(QRectF(50000, 10000, 10000, 10000));
    page->addObjectNotUpdate(photoBox());
    // Grouping must not change the counts: the group is no object of its own and its members are
    // still counted.
    group({page->getObjectArray().at(0), page->getObjectArray().at(1)});

    const struct {
        int type;
        qsizetype count;
    } cases[] = {{3, 2}, {4, 1}, {1, 1}, {5, 0}, {6, 0}, {7, 0}, {42, 0}};
    // Types without an object, 42 among them, count as zero and are no error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(page->objectCount(c.type), c.count);
    }
    EXPECT_EQ(page->objectCount(), 4);
}

TEST_F(PageHits, OverlappingSelectedGroupsAnswerForTheEarliestSelected)
{
    const auto a = add(QRectF(20000, 20000, 40000, 30000));
    const auto b = add(QRectF(20000, 80000, 40000, 30000));
    const auto c = add(QRectF(40000, 30000, 40000, 30000));
    const auto d = add(QRectF(90000, 30000, 40000, 30000));
    group({a, b});
    group({c, d});
    drawCanvas();
    // Both groups have a member under the point; the upper object is c, but
    // a's group was selected first.
    const QPointF both = page->getViewPointFromLayerPoint(QPointF(50000, 40000));
    EXPECT_EQ(page->pointOnObject(both), 2);
    // The member query follows the selection order and gives a, while the group query gives 1, the
    // group of c and d that was added second.
    EXPECT_EQ(page->pointOnContainGroupObjectTopSelected(both), 0);
    EXPECT_EQ(page->pointOnGroupObjectTopSelected(both), 1);
}
