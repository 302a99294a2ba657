#include "app/OrganizerShell.h"

#include "../model/book/BookFixtures.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The settings store reads the shipped language and office lists when it is
// first made, whichever test makes it.
class OrganizerShellTest : public bookfixtures::BookTest {};

} // namespace

TEST_F(OrganizerShellTest, MakesAnOrganizerWindowWhoseFrameComesBackYUp)
{
    app::OrganizerShell shell;
    const auto window = shell.makeOrgWindowController();
    ASSERT_NE(window, nullptr);
    window->setDisplayThreeStage(false);
    window->showWindow();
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
