/*
 * Checks the commands that arrange the selected objects of a page: pulling to a common edge,
 * fitting sizes, setting distances and spreading evenly. The tests place and select objects, clear
 * the undo history and then run a command, so the undo steps seen afterwards come from commands
 * alone. Fit and align go by the last selected object, pull by the rectangle round all of them,
 * and equalize keeps the outermost two in place. The last test checks the sort comparisons on
 * their own. Lengths are micrometres.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

using namespace pagefixtures;

namespace {

class Align : public PageTest {
protected:
    // Puts the objects on the page and selects them in order: the last is
    // the reference.
    template <class... Objects>
    void placeAndSelect(const Objects&... objects)
    {
        // Objects must be on the page before they have an index to select by. The fold over the
        // comma runs left to right, which makes the last argument the last selected.
        place(objects...);
        (page->selectObject(page->indexOfObject(objects.get()), true), ...);
        // Drops the steps left by placing, so canUndo and undo speak of the command under test.
        undo().removeAllActions();
    }
};

std::shared_ptr<TKRLineObject> line(const QPointF& start, const QPointF& end)
{
    auto l = std::make_shared<TKRLineObject>();
    l->setStartPoint(start, end);
    return l;
}

} // namespace

TEST_F(Align, PullMeetsTheCommonRectangle)
{
    // The rectangle round both: x 10 to 100 mm, y 20 to 60 mm.
    struct Case {
        int code;
        QPointF box;
        double lineY;
    };
    // Codes 1 to 3 set the left edge, centre or right edge, 4 and 6 the top or bottom. The centre
    // is (10 + 100) / 2 = 55 mm, so the 20 mm box starts at 45. The rule spans the whole width and
    // so moves only with 4 and 6.
    const Case cases[] = {
        {1, {10000, 20000}, 60000}, {2, {45000, 20000}, 60000}, {3, {80000, 20000}, 60000},
        {4, {50000, 20000}, 20000}, {6, {50000, 50000}, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        const auto box = shape(QRectF(50000, 20000, 20000, 10000));
        const auto rule = line(QPointF(10000, 60000), QPointF(100000, 60000));
        placeAndSelect(box, rule);

        page->pullObjects(c.code);
        EXPECT_EQ(box->getRect().topLeft(), c.box);
        EXPECT_EQ(rule->getStartPoint(), QPointF(10000, c.lineY));
        EXPECT_EQ(rule->getEndPoint(), QPointF(100000, c.lineY));
        undo().undo();
        EXPECT_EQ(box->getRect().topLeft(), QPointF(50000, 20000));
        EXPECT_EQ(rule->getStartPoint(), QPointF(10000, 60000));
    }
}

TEST_F(Align, PullCountsALockedObjectButLeavesItInPlace)
{
    // The locked object lies leftmost and so sets the common edge at 5 mm, which the box moves to.
    const auto locked = shape(QRectF(5000, 20000, 20000, 10000));
    locked->setLocked(true);
    const auto box = shape(QRectF(50000, 40000, 20000, 10000));
    placeAndSelect(locked, box);

    page->pullObjects(1);
    EXPECT_DOUBLE_EQ(box->getRect().x(), 5000);
    EXPECT_DOUBLE_EQ(locked->getRect().x(), 5000);

    // Already in line: nothing moves, no step.
    undo().removeAllActions();
    page->pullObjects(1);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Align, FitTakesTheReferenceSize)
{
    struct Case {
        int code;
        QSizeF rect;
        QSizeF group;
    };
    // At 300 dpi ten pixels are 846.6666870117188 micrometres: the height of a straight line.
    constexpr double tenPixels = 846.6666870117188;
    // Code 1 takes the width, 2 the height, 3 both. The group keeps its proportions of 2 to 1: 40
    // mm wide makes it 20 high, and with code 3 it takes the smaller scale, 846.67 / 10000 rather
    // than 40 / 20, so it fits inside the reference.
    const Case cases[] = {
        {1, {40000, 10000}, {40000, 20000}},
        {2, {20000, tenPixels}, {20000 * tenPixels / 10000, tenPixels}},
        {3, {40000, tenPixels}, {20000 * tenPixels / 10000, tenPixels}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QVariantMap info = pageInfo();
        info.insert(book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}});
        page = std::make_unique<TKRPageObject>(0, info, nullptr);
        const auto rect = shape(QRectF(10000, 10000, 20000, 10000));
        const auto label = text();
        const QRectF labelFrame = label->getRect();
        const auto left = shape(QRectF(10000, 100000, 10000, 10000));
        const auto right = shape(QRectF(20000, 100000, 10000, 10000));
        const auto reference = line(QPointF(100000, 50000), QPointF(140000, 50000));
        place(rect, label, left, right, reference);
        const auto group = TKRGroupObject::initWithObjectArray({left, right});
        // Adding the group leaves it selected, which is why the loop below doesn't name it. The
        // indexes are asked for afterwards because grouping changes the object list.
        page->addGroupWithGroupObject(group);
        for (const auto& object :
             {TKRPageObject::ObjectRef(rect), TKRPageObject::ObjectRef(label), TKRPageObject::ObjectRef(reference)})
            page->selectObject(page->indexOfObject(object.get()), true);
        undo().removeAllActions();

        page->fitSelectedObjects(c.code);
        EXPECT_NEAR(rect->getRect().width(), c.rect.width(), 1e-6);
        EXPECT_NEAR(rect->getRect().height(), c.rect.height(), 1e-6);
        EXPECT_NEAR(group->getRect().width(), c.group.width(), 1e-6);
        EXPECT_NEAR(group->getRect().height(), c.group.height(), 1e-6);
        EXPECT_EQ(label->getRect(), labelFrame);
        undo().undo();
        EXPECT_EQ(rect->getRect(), QRectF(10000, 10000, 20000, 10000));
        boxtest::expectRectNear(group->getRect(), QRectF(10000, 100000, 20000, 10000), 1e-6);
        undo().redo();
        EXPECT_NEAR(group->getRect().width(), c.group.width(), 1e-6);
        EXPECT_NEAR(group->getRect().height(), c.group.height(), 1e-6);
    }
}

TEST_F(Align, AlignLaysObjectsInARowAroundTheReference)
{
    const auto a = shape(QRectF(10000, 20000, 20000, 10000));
    const auto b = shape(QRectF(50000, 30000, 20000, 10000));
    const auto reference = shape(QRectF(100000, 40000, 20000, 10000));
    // Selected out of order: the row follows the positions, so b ends at the reference's 100 mm
    // and starts at 80, and a ends there and starts at 60.
    placeAndSelect(b, a, reference);

    page->alignSelectedObjects(1, 0);
    EXPECT_EQ(a->getRect().topLeft(), QPointF(60000, 20000));
    EXPECT_EQ(b->getRect().topLeft(), QPointF(80000, 30000));
    EXPECT_EQ(reference->getRect().topLeft(), QPointF(100000, 40000));

    // Already at the distance: no step.
    undo().removeAllActions();
    page->alignSelectedObjects(1, 0);
    EXPECT_FALSE(undo().canUndo());

    // Downwards the reference stays at 40 mm; b, 10 high and 5 away, gets its top at 25 and a its
    // top at 10.
    page->alignSelectedObjects(2, 5000);
    EXPECT_DOUBLE_EQ(b->getRect().top(), a->getRect().bottom() + 5000);
    EXPECT_DOUBLE_EQ(reference->getRect().top(), 40000);
    undo().undo();
    EXPECT_EQ(a->getRect().topLeft(), QPointF(60000, 20000));
}

TEST_F(Align, AlignAgainAfterUndoOnTheSamePage)
{
    // Two 15 mm squares 75 mm apart; the right one is the reference.
    struct Case {
        const char* name;
        int alignType;
        QRectF second;
    } cases[] = {
        {"across", 1, QRectF(100000, 10000, 15000, 15000)},
        {"down", 2, QRectF(10000, 100000, 15000, 15000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        const QRectF firstFrame(10000, 10000, 15000, 15000);
        const auto first = shape(firstFrame);
        const auto reference = shape(c.second);
        placeAndSelect(first, reference);
        const auto gap = [&] {
            return c.alignType == 1 ? reference->getRect().left() - first->getRect().right()
                                    : reference->getRect().top() - first->getRect().bottom();
        };

        page->alignSelectedObjects(c.alignType, 0);
        EXPECT_DOUBLE_EQ(gap(), 0);
        undo().undo();
        EXPECT_EQ(first->getRect(), firstFrame);
        undo().redo();
        EXPECT_DOUBLE_EQ(gap(), 0);
        EXPECT_EQ(reference->getRect(), c.second);
        undo().undo();
        EXPECT_EQ(first->getRect(), firstFrame);

        // Running the command again after an undo must measure from the restored frame: the first
        // square goes to 100 - 20 - 15 = 65 mm.
        page->alignSelectedObjects(c.alignType, 20000);
        EXPECT_DOUBLE_EQ(gap(), 20000);
        EXPECT_EQ(reference->getRect(), c.second);
        undo().undo();
        EXPECT_EQ(first->getRect(), firstFrame);
        undo().redo();
        EXPECT_DOUBLE_EQ(gap(), 20000);
    }
}

TEST_F(Align, EqualizeSpacesTheMiddleObjectsEvenly)
{
    const auto first = shape(QRectF(10000, 20000, 20000, 10000));
    const auto middle = shape(QRectF(40000, 60000, 20000, 10000));
    const auto last = shape(QRectF(100000, 40000, 20000, 10000));
    // Selection order doesn't matter: the outer two are found by position. Between 30 and 100 mm
    // the 20 mm object leaves 50, two gaps of 25, so it starts at 55.
    placeAndSelect(last, middle, first);

    page->equalizeSelectedObjects(1);
    EXPECT_EQ(first->getRect().topLeft(), QPointF(10000, 20000));
    EXPECT_EQ(middle->getRect().topLeft(), QPointF(55000, 60000));
    EXPECT_EQ(last->getRect().topLeft(), QPointF(100000, 40000));

    // Evenly placed already: still a step.
    undo().removeAllActions();
    page->equalizeSelectedObjects(1);
    EXPECT_TRUE(undo().canUndo());
    undo().undo();
    EXPECT_EQ(middle->getRect().topLeft(), QPointF(55000, 60000));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Align, EqualizeTakesLinesByTheirEndsAndTurnedObjectsByWhatTheyCover)
{
    // Between y 20 and 100 mm: a 40 x 10 mm box turned upright (it covers
    // y 25 to 65 mm) and a line rising from (50, 80) to (70, 60) mm.
    const auto top = shape(QRectF(10000, 10000, 20000, 10000));
    const auto rising = line(QPointF(50000, 80000), QPointF(70000, 60000));
    const auto turned = shape(QRectF(80000, 40000, 40000, 10000));
    turned->setRotateDegree(90);
    const auto bottom = shape(QRectF(10000, 100000, 20000, 10000));
    placeAndSelect(top, rising, turned, bottom);

    // Free space 80 mm - 40 mm box - 20 mm line = 20 mm, three gaps.
    const double gap = 20000.0 / 3;
    // From the top the turned box comes first, starting at 26.67 and ending at 66.67 mm; the line
    // follows from 73.33 to 93.33. Its end point is the upper one, and both points move by the
    // same amount, so the slope stays.
    page->equalizeSelectedObjects(2);
    const QRectF covered = TKRUtils::circumscribedRect(turned->getRect(), 90);
    EXPECT_NEAR(covered.top(), 20000 + gap, 1e-6);
    EXPECT_NEAR(rising->getEndPoint().y(), covered.bottom() + gap, 1e-6);
    EXPECT_NEAR(rising->getStartPoint().y(), covered.bottom() + gap + 20000, 1e-6);
    EXPECT_DOUBLE_EQ(rising->getStartPoint().x(), 50000);
    EXPECT_DOUBLE_EQ(rising->getEndPoint().x(), 70000);
}

TEST_F(Align, SortFunctionsCompareCentresOrOrigins)
{
    const auto left = shape(QRectF(0, 0, 40000, 10000));
    const auto right = shape(QRectF(10000, -5000, 20000, 10000));
    // Turned upright, the left one's frame covers x 15 to 25 mm.
    const auto upright = shape(QRectF(0, 0, 40000, 10000));
    upright->setRotateDegree(90);
    // Codes 1 and 2 compare centres across and down: both lie at x 20 mm, but y 5 and 0 mm put
    // left after right. Code 7 counts the two as equal.
    EXPECT_EQ(TKRPageObject::compareObjectRect(*left, *right, 1), 0);
    EXPECT_EQ(TKRPageObject::compareObjectRect(*left, *right, 2), 1);
    EXPECT_EQ(TKRPageObject::compareObjectRect(*left, *right, 7), 0);
    // Here edges count: 0 lies before 10 mm although the centres are the same. For the turned
    // object code 3 takes the covered frame, 15 after 10 mm, where its own rectangle would start
    // at 0 and come first.
    EXPECT_EQ(TKRPageObject::compareequalizeObjectRect(*left, *right, 1), -1);
    EXPECT_EQ(TKRPageObject::compareequalizeObjectRect(*upright, *right, 3), 1);
    EXPECT_EQ(TKRPageObject::compareequalizeObjectRect(*right, *left, 4), -1);
    EXPECT_EQ(TKRPageObject::compareequalizeObjectRect(*left, *left, 3), 0);
}
