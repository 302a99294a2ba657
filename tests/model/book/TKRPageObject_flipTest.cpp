/*
 * Mirrors page objects within a flip area and checks their position, angle, undo and selection.
 * Areas are given in page pixels and objects in micrometres, and the fixture's page makes one
 * pixel exactly 100 micrometres so that both are easy to compare. Callers look up an area by name,
 * collect the objects whose centres lie in it, and pass area and list to the flip, which registers
 * one undo step for the whole list.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRLineObject.h"

#include <cmath>

using namespace pagefixtures;

namespace {

using PlacedList = TKRPageObject::PlacedList;

// Page pixels are 100 micrometres: the left half of the page.
const QRectF kLeftHalf(0, 0, 1270, 1778);

class Flip : public PageTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the page info given here has the last word. The two areas
        // share the edge at 1270, which the membership test relies on.
        PageTest::SetUp();
        page->setPageInfo({{book::kWhiteBase, QVariantMap{{book::kSize, "{2540, 1778}"}, {book::kDPI, "254"}}},
                           {book::kFlip, QVariantList{QVariantMap{{book::kFlipName, "Left"},
                                                                  {book::kFlipArea, "{{0, 0}, {1270, 1778}}"}},
                                                      QVariantMap{{book::kFlipName, "Right"},
                                                                  {book::kFlipArea, "{{1270, 0}, {1270, 1778}}"}}}}});
    }
};

} // namespace

TEST_F(Flip, TheRotationRuleTurnsBackOnASecondFlip)
{
    struct Case {
        double before;
        double after;
    };
    // Steep and flat angles follow different rules: 30 becomes 360 - 30 = 330, but 45, 90 and 135
    // become 180 minus the angle, and 300 becomes 540 - 300 = 240.
    for (const Case& c : {Case{30, 330}, Case{90, 90}, Case{300, 240}, Case{45, 135}, Case{135, 45}, Case{0, 0},
                          Case{-30, 30}}) {
        SCOPED_TRACE(c.before);
        EXPECT_DOUBLE_EQ(TKRPageObject::flippedDegree(c.before), c.after);
        // The way back ends in the range from 0 up to 360, so -30 goes to 30 and returns as 330.
        EXPECT_DOUBLE_EQ(TKRPageObject::flippedDegree(c.after), std::fmod(c.before + 360, 360));
    }
}

TEST_F(Flip, MirroringMovesAndTurnsObjectsAsOneStep)
{
    const auto photo = shape(QRectF(10000, 20000, 30000, 20000));
    photo->setRotateDegree(300);
    const auto locked = shape(QRectF(60000, 20000, 10000, 10000));
    locked->setLocked(true);
    const auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(10000, 20000), QPointF(30000, 40000));
    place(photo, locked, line);
    const PlacedList all{photo, locked, line};

    // The axis is the middle of the area, 1270 * 100 / 2 = 63500 micrometres. The line's start
    // therefore moves from 10000 to 127000 - 10000 = 117000, while the locked shape stays although
    // it is in the list.
    page->flipObjects(TKRPageObject::FlipHorizontal, kLeftHalf, all);
    EXPECT_EQ(photo->getRect(), QRectF(87000, 20000, 30000, 20000)) << "centre 25 mm mirrored about 63.5 mm";
    EXPECT_DOUBLE_EQ(photo->rotateDegree(), 240);
    EXPECT_EQ(locked->getRect(), QRectF(60000, 20000, 10000, 10000));
    EXPECT_EQ(line->getStartPoint(), QPointF(117000, 20000));
    // A single undo must restore both moved objects, after which nothing is left to undo.
    undo().undo();
    EXPECT_EQ(photo->getRect(), QRectF(10000, 20000, 30000, 20000));
    EXPECT_DOUBLE_EQ(photo->rotateDegree(), 300);
    EXPECT_EQ(line->getStartPoint(), QPointF(10000, 20000));
    EXPECT_FALSE(undo().canUndo());

    // A vertical flip about y = 50: an area one page pixel (100 micrometres) tall.
    line->setStartPoint(QPointF(10, 20), QPointF(30, 40));
    page->flipObjects(TKRPageObject::FlipVertical, QRectF(0, 0, 2540, 1), PlacedList{line});
    // Each y becomes 100 - y, so 20 turns into 80 and 40 into 60, and x is untouched.
    EXPECT_EQ(line->getStartPoint(), QPointF(10, 80));
    EXPECT_EQ(line->getEndPoint(), QPointF(30, 60));

    // Nothing listed: nothing registered.
    undo().removeAllActions();
    page->flipObjects(TKRPageObject::FlipHorizontal, kLeftHalf, {});
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Flip, AGroupTurnsWithItsMembers)
{
    const auto a = shape(QRectF(10000, 10000, 10000, 10000));
    const auto b = shape(QRectF(30000, 10000, 10000, 10000));
    place(a, b);
    page->addGroupWithObjectArray({a, b});
    // Forgets the grouping, so the undo below can only concern what follows.
    undo().removeAllActions();
    const auto group = page->groupObjects().first();
    group->setRotateDegreeAndObjectMove(30);
    const QRectF before = group->getRect();

    page->flipObjects(TKRPageObject::FlipHorizontal, kLeftHalf, PlacedList{group});
    EXPECT_DOUBLE_EQ(group->rotateDegree(), 330);
    // Mirroring keeps the sum of old and new centre at twice the axis. One micrometre of tolerance
    // absorbs rounding in the turned frame.
    EXPECT_NEAR(group->getRect().center().x(), 2 * 63500 - before.center().x(), 1);
    undo().undo();
    EXPECT_DOUBLE_EQ(group->rotateDegree(), 30);
}

TEST_F(Flip, AreasByNameAndTheirMembers)
{
    EXPECT_EQ(page->getFlipAreaRectFromName("Right"), QRectF(1270, 0, 1270, 1778));
    // An unknown name gives a null rectangle, not an error.
    EXPECT_EQ(page->getFlipAreaRectFromName("Nowhere"), QRectF());

    // Centres at 127 mm: the right area's minimum edge and the left one's maximum.
    const auto onEdge = shape(QRectF(122000, 10000, 10000, 10000));
    const auto left = shape(QRectF(10000, 10000, 10000, 10000));
    const auto locked = shape(QRectF(20000, 50000, 10000, 10000));
    locked->setLocked(true);
    const auto note = photoBox(QRectF(150000, 50000, 40000, 30000));
    note->setIsDescription(true);
    const auto photo = photoBox(QRectF(150000, 100000, 40000, 30000));
    place(onEdge, left, locked, note, photo);

    // The centre at 127000 micrometres is pixel 1270. An area includes its minimum edge but not
    // its maximum, so an object on the shared edge belongs to one area only. Locked objects are
    // left out.
    EXPECT_EQ(page->getObjectArrayInFlipRect(kLeftHalf), PlacedList{left});
    EXPECT_EQ(page->getObjectArrayInFlipRect(page->getFlipAreaRectFromName("Right")),
              (PlacedList{onEdge, note, photo}));
    // The box list is narrower: it drops the plain shape and also the description, which the
    // general list keeps.
    EXPECT_EQ(page->getBoxObjectArrayInFlipRect(page->getFlipAreaRectFromName("Right")),
              QList<TKRPageObject::BoxRef>{photo});

    const auto none = page->getObjectArrayInFlipRect(page->getFlipAreaRectFromName("Nowhere"));
    EXPECT_TRUE(none.isEmpty());
    // A null area with its empty list passes through without registering a step, so callers need
    // not check the name first.
    page->flipObjects(TKRPageObject::FlipHorizontal, page->getFlipAreaRectFromName("Nowhere"), none);
    EXPECT_FALSE(undo().canUndo());
}
