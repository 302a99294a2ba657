#include "foundation/ExpandGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Expand = foundation::expand;

TEST(ExpandGeometry, FittedPictureKeepsTwentyPointsRoundAndEnlargesSmallPhotos)
{
    const struct {
        QSizeF view;
        QSizeF photo;
        int rotation;
        QRectF fitted;
    } rows[] = {
        {{1000, 800}, {400, 300}, 0, {20, 40, 960, 720}},
        // Height-bound.
        {{1000, 800}, {4000, 3000}, 90, {500 - 285, 20, 570, 760}},
        {{1000, 800}, {4000, 3000}, 180, {20, 40, 960, 720}},
        {{40, 40}, {400, 300}, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rotation);
        const QSizeF turned = Expand::turnedSize(row.photo, row.rotation);
        EXPECT_EQ(Expand::fittedRect(QRectF(QPointF(), row.view), turned), row.fitted);
    }
}

TEST(ExpandGeometry, PressBringsTheSpotToTheCentreAndTheOffsetsStayInRange)
{
    const QSizeF photo(4000, 3000);
    const QRectF view(0, 0, 800, 600);
    // Pressed at the centre: the photo's centre; the part shown is the middle.
    QPointF offset = Expand::offsetForPress(view, photo, photo, view.center());
    offset = Expand::checkedOffset(view, photo, offset);
    EXPECT_EQ(Expand::visiblePart(photo, offset, view), QRectF(1600, 1200, 800, 600));
    EXPECT_EQ(Expand::fullSizeRect(view, photo, offset), QRectF(-1600, -1200, 4000, 3000));

    // Pressed at the top-left corner of the view: the photo's top-left corner.
    offset = Expand::checkedOffset(view, photo, Expand::offsetForPress(view, photo, photo, QPointF(0, 0)));
    EXPECT_EQ(Expand::visiblePart(photo, offset, view), QRectF(0, 0, 800, 600));

    // Dragged far to the right: the photo's left edge stops at the view's.
    offset = Expand::checkedOffset(view, photo, offset + QPointF(100000, -100000));
    EXPECT_EQ(Expand::visiblePart(photo, offset, view), QRectF(0, 2400, 800, 600));
    EXPECT_EQ(Expand::fullSizeRect(view, photo, offset).topLeft(), QPointF(0, -2400));

    // A quarter turn uses the exchanged sizes throughout.
    const QSizeF turned = Expand::turnedSize(photo, 90);
    EXPECT_EQ(turned, QSizeF(3000, 4000));
    offset = Expand::checkedOffset(view, turned, Expand::offsetForPress(view, photo, turned, view.center()));
    EXPECT_EQ(Expand::visiblePart(turned, offset, view), QRectF(1100, 1700, 800, 600));
}

TEST(ExpandGeometry, APhotoSmallerThanTheViewIsCentredAndTheRectangleReachesBeyondIt)
{
    const QSizeF photo(400, 300);
    // Pressed on the fitted picture of a 1000 x 800 view, shown in the grown
    // 1000 x 860 one.
    const QPointF pressed = Expand::offsetForPress(QRectF(0, 0, 1000, 800), photo, photo, QPointF(700, 300));
    const QRectF grown(0, 0, 1000, 860);
    const QPointF offset = Expand::checkedOffset(grown, photo, pressed);
    EXPECT_EQ(offset, QPointF(0, 0));
    EXPECT_EQ(Expand::visiblePart(photo, offset, grown), QRectF(-300, -280, 1000, 860));
    EXPECT_EQ(Expand::fullSizeRect(grown, photo, offset), QRectF(300, 280, 400, 300));
}

TEST(ExpandGeometry, WheelStepsAtThreeNotchesAndNeverJumpsTwice)
{
    using Step = Expand::WheelSteps::Step;
    const struct {
        const char* name;
        std::vector<QPointF> events;
        std::vector<Step> steps;
    } rows[] = {
        {"three small down", {{0, -1}, {0, -1}, {0, -1}}, {Step::None, Step::None, Step::Next}},
        {"one large down", {{0, -5}, {0, -1}}, {Step::Next, Step::None}},
        {"huge up", {{0, 1e9}, {0, 1}}, {Step::Previous, Step::None}},
        {"sideways", {{-2, 0}, {-1, 2}}, {Step::None, Step::Next}},
        {"not a number", {{0, std::numeric_limits<double>::quiet_NaN()}, {0, -3}}, {Step::None, Step::Next}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Expand::WheelSteps wheel;
        ASSERT_EQ(row.events.size(), row.steps.size());
        for (size_t k = 0; k < row.events.size(); ++k)
            EXPECT_EQ(wheel.add(row.events[k].x(), row.events[k].y()), row.steps[k]) << k;
    }
    // Down beats up when both sums are reached at once; both sums restart.
    Expand::WheelSteps both;
    EXPECT_EQ(both.add(3, -3), Step::Next);
    EXPECT_EQ(both.sums(), QPointF(0, 0));
}
