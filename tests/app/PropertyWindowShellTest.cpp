/*
 * Checks how the shell treats the window that carries the menu row, both when it is given one and
 * when it makes the shared one itself. The commands handed in add a single menu, so the row's list
 * of actions shows whether anything else was put there. The second test follows one window as it
 * is made hidden, shown, ordered out and left behind by its shell.
 */
#include "app/PropertyWindowShell.h"

#include "BookFixtures.h"

#include "canvas/CanvasEditorsServices.h"
#include "editors/AppMenuWindow.h"
#include "foundation/ui/WindowMetrics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class PropertyWindowShellTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_window = std::make_unique<AppMenuWindow>();
    }

    void TearDown() override
    {
        // The window goes before the base fixture is taken down; the menu its row lists is a
        // member and still alive then.
        m_window.reset();
        BookTest::TearDown();
    }

    app::PropertyWindowShell::Commands commands()
    {
        app::PropertyWindowShell::Commands commands;
        // addMenu does not take ownership: the menu stays the fixture's, and its menuAction can be
        // compared with the row's actions.
        commands.addMainMenus = [this](QMenuBar& bar) { bar.addMenu(&m_mainMenu); };
        return commands;
    }

    QMenu m_mainMenu{QStringLiteral("Main")};
    std::unique_ptr<AppMenuWindow> m_window;
};

TEST_F(PropertyWindowShellTest, TheMenuRowOfAGivenWindowCarriesTheMainMenuAlone)
{
    const app::PropertyWindowShell shell(m_window.get(), commands());
    EXPECT_EQ(shell.window(), m_window.get());
    // Pages open from the page palette; the row has no menu of its own for them.
    EXPECT_EQ(m_window->mainMenuBar()->actions(), QList<QAction*>{m_mainMenu.menuAction()});
}

TEST_F(PropertyWindowShellTest, TheWindowIsMadeWhenFirstNeededAndGivesItsFrameYUp)
{
    {
        app::PropertyWindowShell shell(commands());
        EXPECT_EQ(shell.window(), nullptr);

        // The launch lays out the other windows below it before it shows it.
        const std::optional<QRectF> hidden = shell.frame();
        ASSERT_TRUE(hidden.has_value());
        ASSERT_NE(shell.window(), nullptr);
        EXPECT_FALSE(shell.window()->isVisible());
        EXPECT_GT(hidden->height(), 0);

        shell.showWindow();
        AppMenuWindow* window = shell.window();
        ASSERT_EQ(window, AppMenuWindow::sharedInstance());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(CanvasEditorsServices::instance(), window);
        ASSERT_TRUE(shell.frame().has_value());
        EXPECT_EQ(*shell.frame(), foundation::WindowMetrics::flippedScreenRect(QRectF(window->frameGeometry())));
        // The frame given before showing must equal the one afterwards, or windows placed by it
        // during the launch would not fit.
        EXPECT_EQ(*shell.frame(), *hidden);
        EXPECT_EQ(window->mainMenuBar()->actions(), QList<QAction*>{m_mainMenu.menuAction()});

        shell.orderOut();
        EXPECT_FALSE(window->isVisible());
    }
    // The window stays for the run, its menu row as it was.
    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    EXPECT_EQ(window->mainMenuBar()->actions(), QList<QAction*>{m_mainMenu.menuAction()});
    // The shell left the window alive, so the test deletes it; its row still refers to this
    // fixture's menu, which is about to go.
    delete window;
    EXPECT_EQ(CanvasEditorsServices::instance(), nullptr);
}

} // namespace
