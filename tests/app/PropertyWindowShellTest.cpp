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
        commands.newBook = [this] { m_log << "new"; };
        commands.closeBook = [this] { m_log << "close"; };
        commands.quit = [this] { m_log << "quit"; };
        commands.album = [this] { return m_book; };
        commands.open = [this] { m_log << "open"; };
        commands.save = [this] { m_log << "save"; };
        commands.saveAs = [this] { m_log << "saveAs"; };
        commands.saveTemplate = [this] { m_log << "saveTemplate"; };
        commands.bookProperty = [this] { m_log << "property"; };
        commands.openHistory = [this](const QString& path) { m_log << "history " + path; };
        commands.history = [this] { return m_history; };
        commands.edited = [this] { return m_edited; };
        return commands;
    }

    static QAction* item(QMenu* menu, const char* name)
    {
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }

    static QStringList titles(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    std::unique_ptr<AppMenuWindow> m_window;
    QStringList m_log;
    std::shared_ptr<TKRAlbumObject> m_book;
    QStringList m_history;
    bool m_edited = false;
};

TEST_F(PropertyWindowShellTest, TheFileMenuRunsItsCommandsAndClosesOnlyAnOpenBook)
{
    app::PropertyWindowShell shell(m_window.get(), commands());
    QMenu* file = shell.fileMenu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(m_window->mainMenuBar()->actions().value(0), file->menuAction());
    EXPECT_EQ(file->title(), localized("STR_MENU_M_FILE"));
    const QStringList commandTitles = {localized("STR_MENU_M_NEW"),
                                       localized("STR_MENU_M_OPEN"),
                                       localized("STR_MENU_M_CLOSE"),
                                       "-",
                                       localized("STR_MENU_M_SAVE"),
                                       localized("STR_MENU_M_SAVE_AS"),
                                       localized("STR_MENU_M_TEMPLATE_SAVE"),
                                       "-",
                                       localized("STR_MENU_M_PROPERTY")};
    EXPECT_EQ(titles(file), commandTitles + QStringList({"-", localized("STR_MENU_M_EXIT")}));
    EXPECT_EQ(item(file, "newBook")->shortcut(), QKeySequence(QKeySequence::New));
    EXPECT_EQ(item(file, "quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    const auto enabled = [&] {
        QStringList names;
        for (const char* name : {"newBook", "open", "closeBook", "save", "saveAs", "saveTemplate", "bookProperty"})
            if (item(file, name)->isEnabled())
                names << name;
        return names;
    };
    EXPECT_EQ(enabled(), (QStringList{"newBook", "open"}));
    m_book = std::make_shared<TKRAlbumObject>();
    shell.updateMenus();
    EXPECT_EQ(enabled(), (QStringList{"newBook", "open", "closeBook", "saveAs", "saveTemplate", "bookProperty"}));
    m_edited = true;
    shell.updateMenus();
    EXPECT_TRUE(item(file, "save")->isEnabled());

    for (const char* name : {"newBook", "open", "closeBook", "save", "saveAs", "saveTemplate", "bookProperty", "quit"})
        item(file, name)->trigger();
    EXPECT_EQ(m_log, (QStringList{"new", "open", "close", "save", "saveAs", "saveTemplate", "property", "quit"}));

    // The books opened last follow the commands, rebuilt each time.
    m_log.clear();
    m_history = {"/b/A.vd2", "/b/B.vd2m"};
    shell.updateMenus();
    shell.updateMenus();
    EXPECT_EQ(titles(file),
              commandTitles + QStringList({"-", "/b/A.vd2", "/b/B.vd2m", "-", localized("STR_MENU_M_EXIT")}));
    file->actions().at(commandTitles.size() + 2)->trigger();
    EXPECT_EQ(m_log, QStringList({"history /b/B.vd2m"}));
    m_history.clear();
    shell.updateMenus();
    EXPECT_EQ(titles(file), commandTitles + QStringList({"-", localized("STR_MENU_M_EXIT")}));
}

TEST_F(PropertyWindowShellTest, ThePagesMenuListsEveryPageAndOpensTheOneChosen)
{
    app::PropertyWindowShell shell(m_window.get(), commands());
    QMenu* pages = shell.pagesMenu();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->title(), localized("STR_MENU_M_PAGE"));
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
        EXPECT_EQ(window->mainMenuBar()->actions().size(), 2);

        shell.orderOut();
        EXPECT_FALSE(window->isVisible());
    }
    // The shell's menus leave with it; the window stays for the run.
    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    EXPECT_TRUE(window->mainMenuBar()->actions().isEmpty());
    delete window;
    EXPECT_EQ(CanvasEditorsServices::instance(), nullptr);
}

} // namespace
