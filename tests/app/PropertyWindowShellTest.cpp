#include "app/PropertyWindowShell.h"

#include "../model/book/BookFixtures.h"

#include "canvas/CanvasEditorsServices.h"
#include "editors/AppMenuWindow.h"
#include "foundation/ui/WindowMetrics.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

QString localized(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

class PropertyWindowShellTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_window = std::make_unique<AppMenuWindow>();
    }

    void TearDown() override
    {
        m_window.reset();
        BookTest::TearDown();
    }

    app::PropertyWindowShell::Commands commands()
    {
        app::PropertyWindowShell::Commands commands;
        commands.album = [this] { return m_book; };
        commands.addMainMenus = [this](QMenuBar& bar) { bar.addMenu(&m_mainMenu); };
        return commands;
    }

    static QStringList titles(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    QMenu m_mainMenu{QStringLiteral("Main")};
    std::unique_ptr<AppMenuWindow> m_window;
    std::shared_ptr<TKRAlbumObject> m_book;
};

TEST_F(PropertyWindowShellTest, ThePagesMenuListsEveryPageAndOpensTheOneChosen)
{
    app::PropertyWindowShell shell(m_window.get(), commands());
    QMenu* pages = shell.pagesMenu();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->title(), localized("STR_MENU_M_PAGE"));
    EXPECT_EQ(m_window->mainMenuBar()->actions(), (QList<QAction*>{m_mainMenu.menuAction(), pages->menuAction()}))
        << "Pages follows the main menu";
    EXPECT_TRUE(pages->actions().isEmpty()) << "no book, no pages";

    m_book = bookfixtures::albumWithPages(3);
    ASSERT_TRUE(m_book);
    shell.updateMenus();
    EXPECT_EQ(titles(pages), (QStringList{"Page 0", "Page 1", "Page 2"}));

    QVariantList opened;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard observer(center, center.addObserver(book::kOpenPage, nullptr,
                                                                [&](const platform::Notification& n) {
                                                                    opened = n.userInfo
                                                                                 .value(platform::kNotificationObjectKey)
                                                                                 .toList();
                                                                }));
    pages->actions().at(2)->trigger();
    EXPECT_EQ(opened, QVariantList{qint64(2)});

    // The list follows the book: a closed book leaves it empty.
    m_book.reset();
    shell.updateMenus();
    EXPECT_TRUE(pages->actions().isEmpty());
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
        EXPECT_EQ(*shell.frame(), *hidden);
        EXPECT_EQ(window->mainMenuBar()->actions().size(), 2) << "the main menu and Pages";

        shell.orderOut();
        EXPECT_FALSE(window->isVisible());
    }
    // The shell's Pages menu leaves with it; the window stays for the run.
    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    EXPECT_EQ(window->mainMenuBar()->actions(), QList<QAction*>{m_mainMenu.menuAction()});
    delete window;
    EXPECT_EQ(CanvasEditorsServices::instance(), nullptr);
}

} // namespace
