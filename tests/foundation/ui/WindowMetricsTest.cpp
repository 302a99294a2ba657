#include "foundation/ui/WindowMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(WindowMetrics, ScreenFramesTurnBetweenQtAndYUpCoordinates)
{
    const QRectF screen = QGuiApplication::primaryScreen()->geometry();
    // A window at the top of the screen is at the top of the y-up frame as well.
    const QRectF topStrip(screen.x(), screen.y(), 300, 40);
    EXPECT_EQ(foundation::WindowMetrics::flippedScreenRect(topStrip), QRectF(screen.x(), screen.height() - 40, 300, 40));
    EXPECT_EQ(foundation::WindowMetrics::flippedScreenRect(foundation::WindowMetrics::flippedScreenRect(topStrip)), topStrip);

    const std::optional<QRectF> visible = foundation::WindowMetrics::mainScreenVisibleFrame();
    ASSERT_TRUE(visible);
    EXPECT_TRUE(QRectF(0, 0, screen.width(), screen.height()).contains(*visible));
    EXPECT_GT(foundation::WindowMetrics::scrollerWidth(), 0);
}
