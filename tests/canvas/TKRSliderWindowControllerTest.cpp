/*
 * Checks the pop-up slider window: where it is placed, how its positions map to zoom and thumbnail
 * rates, and whom it tells about movements. A caller sets a delegate, a position and a starting
 * value before showing the window, and movements then go to the delegate set last. The shared
 * instance outlives the delegates of a single test, so it must drop one that is destroyed.
 */
#include "canvas/TKRSliderWindowController.h"

#include "canvas/CanvasSliderDelegate.h"
#include "foundation/ui/ImageSlider.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

struct CountingDelegate : CanvasSliderDelegate {
    int moves = 0;
    int lastValue = -1;
    void movedThumbnailSlider(QSlider* slider) override
    {
        ++moves;
        lastValue = slider->value();
    }
};

QRectF mainScreen()
{
    // Read at run time, because the expected frames at the edges depend on the screen the tests
    // run on.
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return QRectF(g);
}

} // namespace

TEST(TKRSliderWindowControllerTest, PlacementIsCentredAndKeptOnTheScreen)
{
    TKRSliderWindowController slider;
    const double w = TKRSliderWindowController::kWindowWidth;
    const double h = TKRSliderWindowController::kWindowHeight;
    const QRectF screen = mainScreen();
    struct Case {
        const char* name;
        QPointF point;
        bool reverse;
        QRectF frame;
    };
    // The window is centred on the point's x, so x = 400 gives 400 - w / 2. Without reverse it
    // starts one unit past the point, at 301; with reverse it starts at 300 - h and ends at the
    // point. Near an edge the centring gives way and the frame is moved to touch the screen's
    // border, while y follows the same rule as before.
    const Case cases[] = {
        {"middle, above", {400, 300}, false, {400 - w / 2, 301, w, h}},
        {"middle, below", {400, 300}, true, {400 - w / 2, 300 - h, w, h}},
        {"near the left edge", {20, 300}, false, {screen.x(), 301, w, h}},
        {"near the right edge", {screen.right() - 10, 300}, true, {screen.x() + screen.width() - w, 300 - h, w, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.setPosition(c.point, c.reverse);
        EXPECT_EQ(slider.frame(), c.frame);
        EXPECT_EQ(slider.sliderView()->isReverse(), c.reverse);
    }
}

TEST(TKRSliderWindowControllerTest, ScalesOfTheTwoUsers)
{
    // Both scales run from 0 to 100: zoom covers 0.15 to 4 and the thumbnail rate 0.3 to 2.0. Only
    // the ends are checked, so nothing here fixes the curve between them.
    EXPECT_NEAR(canvas::zoomSliderPosition(0.15), 0, 1e-9);
    EXPECT_NEAR(canvas::zoomSliderPosition(4), 100, 1e-9);
    EXPECT_NEAR(canvas::zoomFromSliderValue(0), 0.15, 1e-6);
    EXPECT_NEAR(canvas::zoomFromSliderValue(100), 4, 1e-6);
    EXPECT_NEAR(canvas::thumbnailRateSliderPosition(0.3), 0, 1e-9);
    EXPECT_NEAR(canvas::thumbnailRateSliderPosition(2.0), 100, 1e-9);

    TKRSliderWindowController slider;
    CountingDelegate delegate;
    slider.setDelegate(&delegate);
    slider.setBackgroundColor();
    EXPECT_EQ(slider.thumbnailSlider()->cell().backgroundColor(), QColor(222, 222, 222));
    slider.setSliderPosition(canvas::zoomSliderPosition(4));
    EXPECT_EQ(slider.thumbnailSlider()->value(), 100);
    slider.setSliderPosition(50);
    EXPECT_EQ(slider.thumbnailSlider()->value(), 50);
    // Placing the knob is no move of the user's.
    EXPECT_EQ(delegate.moves, 0);
}

TEST(TKRSliderWindowControllerTest, ClickOutsideClosesAndOnlyTheLastOpenerIsTold)
{
    TKRSliderWindowController& slider = TKRSliderWindowController::sharedInstance();
    CountingDelegate first;
    CountingDelegate second;
    // The first delegate is set and the window opened for it, so that the later check can show it
    // has been replaced and is not told as well.
    slider.setDelegate(&first);
    slider.setPosition(QPointF(500, 300), true);
    slider.showWindow();
    ASSERT_TRUE(slider.window()->isVisible());
    // While the pop-up is open every press reaches it; one outside it closes it.
    QTest::mouseClick(slider.window(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    // Closing may need the event loop, so events are processed until the window is hidden, for two
    // seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slider.window()->isVisible(); }, 2000));

    slider.setDelegate(&second);
    slider.showWindow();
    // Setting the value on the inner slider counts as a movement and reaches the delegate, in
    // contrast to the controller's setSliderPosition.
    slider.thumbnailSlider()->setValue(30);
    EXPECT_EQ(first.moves, 0);
    EXPECT_EQ(second.moves, 1);
    EXPECT_EQ(second.lastValue, 30);
    slider.orderOut();

    // A delegate that goes away is forgotten.
    {
        // The delegate is destroyed at the end of this block without being taken off by hand,
        // which is the case the null check below is about.
        CountingDelegate passing;
        slider.setDelegate(&passing);
    }
    EXPECT_EQ(slider.delegate(), nullptr);
    // The move reaches nobody: the earlier delegate is not brought back, so its count stays at 1.
    slider.thumbnailSlider()->setValue(60);
    EXPECT_EQ(second.moves, 1);
}
