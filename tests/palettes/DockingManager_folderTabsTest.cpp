/*
 * Covers folder tabs: their limit of ten, the history of closed folders, replacing them with a
 * project's folders, hiding them, and reading their paths from a second thread. Tests open windows
 * with chosen folder paths, change tabs through the manager and compare its path and history
 * lists. The history is also written to the user defaults, which outlive a test, so the fixture
 * saves and restores it. After closing tabs, flush() must run before the next step relies on the
 * result.
 */
#include "PalettesFixtures.h"

#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class FolderTabs : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        m_history = platform::UserDefaults::standard().value(palettes::kFolderHistory);
    }
    void TearDown() override
    {
        // Put back before the base fixture is taken down, so the folders closed in one test do not
        // reach the next one's history.
        platform::UserDefaults::standard().setValue(palettes::kFolderHistory, m_history);
        PaletteTest::TearDown();
    }
    static void setFolderDisplay(bool on)
    {
        // Replaces the whole dictionary, so the palette setting is written along with the display
        // switch. It changes the setting alone; a manager call has to follow before the windows
        // react.
        AppDelegateState::sharedInstance().setWindowsInfoDictionary(
            QVariantMap{{settings::kPaletteFix, false}, {settings::kIsDisplayFolderReference, on}});
    }
    // Deferred deletions wait for an event loop, which these tests do not run. Delivering them
    // here completes a close.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private:
    QVariant m_history;
};

} // namespace

TEST_F(FolderTabs, TenFolderTabsAreTheLimitAndClosedFoldersEnterTheHistoryOnceNewestFirst)
{
    QList<int> kinds(10, palettes::kTabFolder);
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths.append(QStringLiteral("/f%1").arg(i));
    DockingWindowController* window = this->window(kinds, {100, 100, 750, 274}, paths);
    ASSERT_EQ(manager->folderTabCount(), 10);
    // Both ways of adding a tab are tried at the limit, blank and with a path.
    manager->addBlankFolderTab(window->windowNumber(), 1);
    manager->addFolderTab(window->windowNumber(), 1, "/more");
    EXPECT_EQ(manager->folderTabCount(), 10) << "the new-tab button adds nothing at the limit";

    // The same folder closed twice stands once, at the top.
    manager->closeTab(palettes::kTabFolder, "/f3");
    flush();
    // There is room again because /f3 was closed. Closing it a second time moves its entry: the
    // history goes from {/f3} to {/f5, /f3} and then to {/f3, /f5}.
    manager->addFolderTab(window->windowNumber(), 1, "/f3");
    manager->closeTab(palettes::kTabFolder, "/f5");
    flush();
    manager->closeTab(palettes::kTabFolder, "/f3");
    flush();
    EXPECT_EQ(manager->historyList(), (QStringList{"/f3", "/f5"}));
    EXPECT_EQ(platform::UserDefaults::standard().value(palettes::kFolderHistory).toStringList(),
              manager->historyList());

    // An eleventh distinct folder drops the oldest.
    for (int i = 0; i < 10; ++i)
        manager->setHistoryList(QStringLiteral("/h%1").arg(i));
    EXPECT_EQ(manager->historyList().size(), 10);
    EXPECT_EQ(manager->historyList().first(), "/h9");
    EXPECT_FALSE(manager->historyList().contains("/f5"));
    EXPECT_FALSE(manager->historyList().contains("/f3"));
    manager->setHistoryList({});
    EXPECT_EQ(manager->historyList().first(), "/h9") << "an empty path is ignored";
}

TEST_F(FolderTabs, TheHistoryMenuKeepsThePathAsDataAndShowsAmpersandsAsThey)
{
    QMenu menu;
    manager->makeHistory(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_EQ(menu.actions()[0]->text(), platform::localized(QStringLiteral("STR_MENU_F_HISTORY_NONE")));

    manager->setHistoryList("/photos/Tom & Jerry");
    manager->setHistoryList("/photos/plain");
    // Fills the same menu a second time. Two entries afterwards mean that the placeholder was
    // removed and not kept above the folders.
    manager->makeHistory(&menu);
    flush();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->data().toString(), "/photos/plain");
    EXPECT_EQ(menu.actions()[1]->data().toString(), "/photos/Tom & Jerry");
    // In a Qt menu text a single ampersand marks a shortcut letter and is not shown, so it is
    // doubled for display. Code that opens the folder must read data(), which holds the real path.
    EXPECT_EQ(menu.actions()[1]->text(), "/photos/Tom && Jerry");
    EXPECT_TRUE(menu.actions()[1]->isEnabled());
}

TEST_F(FolderTabs, AProjectsFoldersReplaceTheFolderTabsInOrder)
{
    // Without given paths the fixture names them by tab index, so the folder tab at index 1 has
    // the path /m1.
    DockingWindowController* first = window({palettes::kTabBox, palettes::kTabFolder});
    DockingWindowController* second = window({palettes::kTabFolder, palettes::kTabPage}, {300, 300, 750, 274},
                                             {"/b", "/x"});
    ASSERT_EQ(manager->folderPathList(), (QStringList{"/m1", "/b"}));

    // No list: nothing closes, only the display switch applies.
    setFolderDisplay(true);
    manager->closeAndOpenAtFolderTab({});
    EXPECT_EQ(manager->folderPathList(), (QStringList{"/m1", "/b"}));

    // The three folders end up where second had its folder tab, ahead of the page tab, and first
    // is left with its box tab.
    manager->closeAndOpenAtFolderTab({"/p1", "/p2", "/p3"});
    flush();
    EXPECT_EQ(types(first), (QList<int>{palettes::kTabBox}));
    EXPECT_EQ(types(second), (QList<int>{palettes::kTabFolder, palettes::kTabFolder, palettes::kTabFolder,
                                         palettes::kTabPage}));
    EXPECT_EQ(manager->folderPathList(), (QStringList{"/p1", "/p2", "/p3"}));
    EXPECT_EQ(manager->historyList().value(0), "/m1") << "the closed folder tab enters the history";

    // More than ten folders open ten.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many.append(QStringLiteral("/n%1").arg(i));
    manager->closeAndOpenAtFolderTab(many);
    flush();
    // The surplus is cut from the end: /n0 to /n9 open, while /n10 and /n11 do not.
    EXPECT_EQ(manager->folderPathList(), many.mid(0, 10));

    // Without any folder tab the first folder opens in a window of its own.
    manager->closeTab(palettes::kTabFolder, "/n0");
    flush();
    // The list is asked for anew in each pass, because every close changes it.
    while (manager->folderTabCount() > 0) {
        manager->closeTab(palettes::kTabFolder, manager->folderPathList().constFirst());
        flush();
    }
    // Counted after the folder tabs are gone, since closing them may also have closed windows.
    const size_t windows = manager->dockingWindows().size();
    manager->closeAndOpenAtFolderTab({"/alone"});
    EXPECT_EQ(manager->dockingWindows().size(), windows + 1);
    EXPECT_EQ(manager->folderPathList(), QStringList{"/alone"});
    EXPECT_EQ(manager->dockingWindows().back()->frame(), shell.folderFrame);
}

TEST_F(FolderTabs, FolderDisplayOffPassesTheSelectionOnAndOrdersOutFolderOnlyWindows)
{
    DockingWindowController* middle
        = window({palettes::kTabBox, palettes::kTabFolder, palettes::kTabIllust}, {100, 100, 750, 274});
    DockingWindowController* last = window({palettes::kTabBox, palettes::kTabFolder}, {300, 100, 750, 274});
    DockingWindowController* folders
        = window({palettes::kTabFolder, palettes::kTabFolder}, {500, 100, 750, 274}, {"/a", "/b"});
    // The folder tab has to be the selected one in both windows, otherwise hiding it would leave
    // the selection where it is.
    middle->dockingTab()->selectDockingTabItemAtIndex(1);
    last->dockingTab()->selectDockingTabItemAtIndex(1);
    ASSERT_TRUE(folders->isVisible());

    // The setting comes first and the call that applies it second, here and when the display is
    // switched back on.
    setFolderDisplay(false);
    manager->setHideFolderTab(true);
    EXPECT_EQ(selected(middle), 2) << "the following tab";
    EXPECT_EQ(selected(last), 0) << "the first visible tab when the folder tab was last";
    EXPECT_TRUE(middle->tabItemAt(1)->isHidden());
    // The window is merely ordered out. Its tabs stay, and the same object is visible again below.
    EXPECT_FALSE(folders->isVisible());

    setFolderDisplay(true);
    manager->setHideFolderTab(false);
    EXPECT_TRUE(folders->isVisible());
    EXPECT_FALSE(middle->tabItemAt(1)->isHidden());
    EXPECT_EQ(middle->dockingTab()->firstTabIndex(), 0);
}

TEST_F(FolderTabs, AWorkerReadsWholeFolderListsWhileTabsOpenAndClose)
{
    DockingWindowController* window = this->window({palettes::kTabBox, palettes::kTabFolder}, {100, 100, 750, 274},
                                                   {"/m0", "/w"});
    std::atomic<bool> done{false};
    // The worker counts what it finds and the main thread does the checking, after the join, so no
    // assertion runs in the worker.
    std::atomic<int> bad{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done) {
            const QStringList paths = manager->folderPathList();
            // Every state the main thread passes through: "/w" first, then
            // "/w0" … in order.
            bool whole = !paths.isEmpty() && paths.first() == "/w";
            // Each new tab goes in right behind /w, so the newest comes first. With five paths the
            // list is /w, /w3, /w2, /w1, /w0, and index 1 expects 5 - 1 - 1 = 3. A list read
            // halfway through a change would break this pattern.
            for (qsizetype i = 1; i < paths.size(); ++i)
                whole = whole && paths[i] == QStringLiteral("/w%1").arg(paths.size() - 1 - i);
            if (!whole)
                ++bad;
            ++reads;
        }
    });
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 4; ++i)
            manager->addFolderTab(window->windowNumber(), 2, QStringLiteral("/w%1").arg(i));
        // Closing in reverse order takes away the tab behind /w, so the pattern the worker checks
        // holds after every step.
        for (int i = 3; i >= 0; --i) {
            manager->closeTab(palettes::kTabFolder, QStringLiteral("/w%1").arg(i));
            flush();
        }
    }
    done = true;
    // The worker uses the manager and the counters above, so it must have ended before the test
    // leaves this scope.
    reader.join();
    // Without this check a worker that read nothing would pass with no bad lists.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(bad.load(), 0);
}
