/*
 * Checks that the organizer window made by the installed services can be shown, placed and given
 * its window settings. The services must be started first, since the shared instance is read from
 * them.
 */
#include "app/OrganizerShell.h"

#include "RunFixture.h"

#include "app/ApplicationServices.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The organizer windows the installed services make.
class OrganizerShellTest : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        startServices();
    }
};

} // namespace

TEST_F(OrganizerShellTest, MakesAnOrganizerWindowWhoseFrameComesBackYUp)
{
    ASSERT_NE(AppOrganizerServices::instance(), nullptr);
    const auto window = AppOrganizerServices::instance()->makeOrgWindowController();
    ASSERT_NE(window, nullptr);
    window->setDisplayThreeStage(false);
    window->showWindow();
    // The frame counts y upwards from the bottom of the screen, so its top edge is screen height -
    // y - height. On a screen 1000 high, y = 250 and height 600 give a top edge at 150.
    const QRectF frame = window->frame();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the screen whichever way y runs.
    EXPECT_NEAR(frame.center().x(), QGuiApplication::primaryScreen()->availableGeometry().center().x(), 1);
    EXPECT_NEAR(screen.height() - frame.y() - frame.height(),
                QGuiApplication::primaryScreen()->availableGeometry().center().y() - frame.height() / 2, 1);
    EXPECT_FALSE(window->isEdited());
    window->setWindowInfoDic({{"dockingWindow", 1}});
    EXPECT_EQ(window->windowInfoDic().value("dockingWindow"), 1);
    window->close();
}
