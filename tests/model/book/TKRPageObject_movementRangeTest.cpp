#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRLineObject.h"

#include <cmath>

using namespace pagefixtures;

namespace {

class MovementRange : public PageTest {};

} // namespace

TEST_F(MovementRange, AtLeastTheMarginStaysOnThePage)
{
    struct Case {
        const char* name;
        QRectF rect;
        double angle;
        QPointF origin;
    };
    const Case cases[] = {
        {"20 mm square past the left edge", {-18000, 10000, 20000, 20000}, 0, {-15000, 10000}},
        {"3 mm object keeps all of itself", {-1000, 10000, 3000, 3000}, 0, {0, 10000}},
        {"3 mm object far out", {-9000, 10000, 3000, 3000}, 0, {0, 10000}},
        {"past the right edge", {250000, 10000, 20000, 20000}, 0, {249000, 10000}},
        {"past the top edge", {10000, -18000, 20000, 20000}, 0, {10000, -15000}},
        {"past the bottom edge", {10000, 175000, 20000, 20000}, 0, {10000, 172800}},
        {"inside", {10000, 10000, 20000, 20000}, 0, {10000, 10000}},
        // Turned a quarter, the 40 x 10 mm frame stands 10 mm wide and 40 mm high.
        {"quarter turn measures the turned frame", {-30000, 50000, 40000, 10000}, 90, {-20000, 50000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF allowed = page->movingObjectRange(c.rect, c.angle);
        EXPECT_NEAR(allowed.x(), c.origin.x(), 1e-6);
        EXPECT_NEAR(allowed.y(), c.origin.y(), 1e-6);
        EXPECT_EQ(allowed.size(), c.rect.size());
    }
}

TEST_F(MovementRange, OnlyATurnedEdgeNearACornerPushesInward)
{
    // The square's centre lies 5 mm up and left of the page; its bounding box
    // keeps more than the margin on the page.
    const QRectF square(-15000, -15000, 20000, 20000);
    for (const double angle : {0.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(page->movingObjectRange(square, angle), square);
    }

    // At 45 degrees its inner edge passes 2.9 mm from the top-left corner: it
    // is pushed right and down until that edge is the margin away.
    const QRectF pushed = page->movingObjectRange(square, 45);
    const double shift = (5000 - 4142.1356 / std::sqrt(2.0)) / std::sqrt(2.0);
    EXPECT_NEAR(pushed.x(), -15000 + shift, 0.01);
    EXPECT_NEAR(pushed.y(), -15000 + shift, 0.01);

    // Far from every corner nothing is pushed.
    EXPECT_EQ(page->movingObjectRange(QRectF(100000, 80000, 20000, 20000), 45), QRectF(100000, 80000, 20000, 20000));
}

TEST_F(MovementRange, LinesKeepTheirDirection)
{
    struct Case {
        const char* name;
        QPointF start;
        QPointF end;
        QRectF allowed;
    };
    const Case cases[] = {
        {"past the left edge", {-10000, 50000}, {-2000, 60000}, {-3000, 50000, 8000, 10000}},
        {"inside", {10000, 50000}, {30000, 40000}, {10000, 40000, 20000, 10000}},
        // Across the top-left corner: clamped, then pushed until the line is
        // 5 mm from the corner.
        {"across the corner", {-4000, 3000}, {3000, -4000}, {35.534, 35.534, 7000, 7000}},
        {"horizontal over the corner", {-1000, 0}, {8000, 0}, {-1000, 0, 9000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF allowed = page->movingLineObjectRange(c.start, c.end);
        boxtest::expectRectNear(allowed, c.allowed, 0.01);
    }

    // Keeping a line in range moves its points and keeps which end is which.
    const auto line = std::make_shared<TKRLineObject>();
    line->setStartPoint(QPointF(-2000, 60000), QPointF(-10000, 50000));
    page->addObject(line);
    boxtest::expectPointNear(line->getStartPoint(), QPointF(5000, 60000), 1e-6);
    boxtest::expectPointNear(line->getEndPoint(), QPointF(-3000, 50000), 1e-6);
}

TEST_F(MovementRange, AGroupMovesByItsFurthestMember)
{
    const auto twoOff = shape(QRectF(-17000, 20000, 20000, 20000));
    const auto fourOff = shape(QRectF(-19000, 60000, 20000, 20000));
    const auto group = TKRGroupObject::initWithObjectArray({twoOff, fourOff});
    ASSERT_TRUE(group);
    const QRectF rect = group->getRect();
    EXPECT_EQ(page->movingObjectRange(*group), rect.translated(4000, 0));


    // Objects inserted with their group are kept on the page as one unit.
    ASSERT_TRUE(page->insertObject({twoOff, fourOff}, {}, {0, 1}, {group}));
    EXPECT_DOUBLE_EQ(twoOff->getRect().x(), -13000);
    EXPECT_DOUBLE_EQ(fourOff->getRect().x(), -15000);
}

TEST_F(MovementRange, MagnificationComparesThePrintedAndThePixelSize)
{
    // 254 dpi: a pixel is 100 micrometres, so 200 x 150 pixels fill 20 x 15 mm.
    const auto box = photoBox(QRectF(0, 0, 40000, 30000), QSize(200, 150));
    EXPECT_DOUBLE_EQ(page->magnification(*box), 200);
    TKRIllustObject illust;
    illust.setRect(QRectF(0, 0, 30000, 22500));
    illust.setImagePath(box->imagePath());
    EXPECT_EQ(page->magnificationIllust(illust), 150.0f);
    EXPECT_DOUBLE_EQ(TKRPageObject::magnificationOf(QSizeF(40000, 15000), QSizeF(20000, 15000)), 150);
    EXPECT_EQ(TKRPageObject::magnificationOf(QSizeF(40000, 15000), QSizeF(0, 15000)), 0);

    const auto missing = std::make_shared<TKRBoxObject>();
    missing->setRect(QRectF(0, 0, 40000, 30000));
    missing->setImagePath(boxtest::sandboxPath("gone.png"));
    EXPECT_EQ(page->magnification(*missing), 0);
    TKRIllustObject unreadable;
    unreadable.setImagePath(missing->imagePath());
    EXPECT_EQ(page->magnificationIllust(unreadable), 0);
}
