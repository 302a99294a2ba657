/*
 * Drives whole runs of the application, from launch to quit, through its real delegate, menus and
 * windows, and checks what a later run finds of an earlier one. A test launches, makes or opens a
 * book with menu commands, and reads the outcome back from the delegate's album object, the page
 * window and the page cache. File panels are answered by a runner hook and alerts by queued
 * answers; both have to be in place before the command that raises them. A ShownWindows recorder
 * has to exist before launch() to see the windows of the launch.
 */
#include "EndToEndRun.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "app/windows/TKRDocument.h"
#include "editors/AppMenuWindow.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using endtoend::EndToEnd;
using endtoend::ShownWindows;
using endtoend::openBookDefaultKeys;

} // namespace

TEST_F(EndToEnd, AFreshHomeLaunchShowsItsWindowsInOrder)
{
    // The precondition of a fresh home: with a user folder already there, this would not be a
    // first launch.
    ASSERT_FALSE(QFileInfo::exists(TKRUtils::appUserRootFolderPath()));
    ShownWindows shown;
    launch();
    SCOPED_TRACE(shown.classes.join(QLatin1String(", ")).toStdString());
    // first() gives the place of a window class in the recorded sequence, or -1 when it was not
    // shown. The list is written in the expected order, so neighbours can be compared.
    const QList<qsizetype> order{shown.first("LanguageSelectWindowController"),
                                 shown.first("UserInfoInputWindowController"),
                                 shown.first("SplashScreen"),
                                 shown.first("AppMenuWindow"),
                                 shown.first("ToolButtonsPanel"),
                                 shown.first("TKRAlignButtonsPanel"),
                                 shown.first("TKRInitialDocOpenWindowController")};
    // Other windows may come in between: places 0, 1, 2, 5 pass, while 0, 2, 1 fail at i = 2. A
    // window that was not shown fails the first check with its -1.
    for (qsizetype i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(order[i], 0);
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]);
        }
    }
    ASSERT_NE(services().propertyWindow().window(), nullptr);
    const QMenuBar* row = services().propertyWindow().window()->mainMenuBar();
    ASSERT_NE(row, nullptr);
    // The menu row is the main menu alone: pages open from the page palette, not from a Pages menu.
    QList<QMenu*> rowMenus;
    for (const QAction* item : row->actions())
        rowMenus << item->menu();
    QList<QMenu*> mainMenus;
    // Tags 0 to 6 are the seven menus of the main menu. Comparing pointers in order makes an
    // extra, absent or swapped menu in the row fail.
    for (int tag = 0; tag <= 6; ++tag)
        mainMenus << services().mainMenu().menu(tag);
    EXPECT_EQ(rowMenus, mainMenus);
}

TEST_F(EndToEnd, ABookSavedClosedAndReopenedFromTheHistoryKeepsItsRectangleAndLeavesNothingBehind)
{
    launch();
    ASSERT_TRUE(newBook());
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    drawRectangle();
    ASSERT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});

    const QString saved = saveAsOneFile(QStringLiteral("Trip"));
    ASSERT_TRUE(QFileInfo(saved).isFile());

    choose("closeProject:");
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);
    EXPECT_FALSE(TKRAlbumObject::existCashData());
    EXPECT_TRUE(QDir(TKRUtils::pageCashFolderPath()).isEmpty());
    for (const QString& key : openBookDefaultKeys())
        EXPECT_FALSE(platform::UserDefaults::standard().contains(key)) << key.toStdString();

    // A save does not enter the history; an open does.
    EXPECT_EQ(historyItem(saved), nullptr);
    // Accepts the file panel with the saved book. The hook captures the path by reference, so it
    // is replaced by an empty one as soon as the command has run.
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {saved}}; });
    choose("openProject:");
    app::OpenSavePanels::RunnerHook::install({});
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    // The history outlives the run, which ends with its quit.
    ASSERT_NO_FATAL_FAILURE(quitAndLaunchAgain());
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // The second run starts without a book, so the book found after the trigger can only come from
    // this history item.
    QAction* history = historyItem(saved);
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->isEnabled());
    history->trigger();
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), saved);
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
}

TEST_F(EndToEnd, YesToTheRecoveryQuestionRestoresTheUnsavedBookOnItsFirstPage)
{
    crashAfterAnEdit();
    ShownWindows shown;
    // The question comes up inside launch(), so its answer is queued first. Answer 0 is Yes here;
    // the next test uses 1 for No.
    scriptedUi().expectAlert(0);
    launch();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, platform::LocalizedStrings::localized("STR_WARNING_UNJUST_END"));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(delegate().getAlbumObject()->albumFilePath(), untitledPath());
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    EXPECT_EQ(pageWindow().pageNumbers(), QList<qint64>{0});
    EXPECT_EQ(pageZeroObjectTypes(), QList<int>{TKRBaseObject::RectType});
    // -1 means not shown: the recovered book takes the place of the start window.
    EXPECT_EQ(shown.first("TKRInitialDocOpenWindowController"), -1);
}

TEST_F(EndToEnd, NoOrAnIncompleteCacheDeletesItAndTheStartWindowFollows)
{
    // Round one answers No with a whole cache; round two answers Yes with a page file gone. Both
    // have to end without a book or a cache and with the start window.
    for (const bool pageMissing : {false, true}) {
        SCOPED_TRACE(pageMissing);
        crashAfterAnEdit();
        if (pageMissing) {
            // The last page's file is gone.
            const QString prefix = QFileInfo(TKRAlbumObject::pageCashName()).fileName();
            qint64 last = -1;
            for (const QString& name : QDir(TKRUtils::pageCashFolderPath()).entryList(QDir::Files)) {
                bool number = false;
                // Reads the number behind the prefix: with a prefix of four characters, "abcd12"
                // gives 12. A name counts only if it also starts with the prefix and the rest is a
                // number.
                const qint64 page = name.mid(prefix.size()).toLongLong(&number);
                if (name.startsWith(prefix) && number)
                    last = std::max(last, page);
            }
            // The cache has to hold a page after page 0, so that the file removed is not the first
            // page's.
            ASSERT_GT(last, 0);
            ASSERT_TRUE(QFile::remove(TKRAlbumObject::pageCashName(last)));
        }
        ShownWindows shown;
        // With a page missing, the first 0 says Yes to the recovery and the second closes the
        // message that the project cannot be opened.
        scriptedUi().expectAlert(pageMissing ? 0 : 1);
        if (pageMissing)
            scriptedUi().expectAlert(0);
        launch();
        const QList<platform::AlertRequest> asked = scriptedUi().alerts();
        ASSERT_EQ(asked.size(), pageMissing ? 2 : 1);
        EXPECT_EQ(asked.at(0).message, platform::LocalizedStrings::localized("STR_WARNING_UNJUST_END"));
        if (pageMissing) {
            EXPECT_EQ(asked.at(1).message, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
        }
        EXPECT_EQ(delegate().getAlbumObject(), nullptr);
        EXPECT_FALSE(TKRAlbumObject::existCashData());
        EXPECT_GE(shown.first("TKRInitialDocOpenWindowController"), 0);
        // Alerts are counted from zero again and a new run begins, after the last round too, so
        // the test ends with a run in place as it began.
        scriptedUi().reset();
        endRun();
        deleteFloatingPalettes();
        startRun();
    }
}

// File > Close right after a File menu open of the same run. The menu the
// book was opened from showed Close disabled, as there was no book: Close
// works once the menu opens again, as it does for a person, and a choice
// made without opening it (the whole-run helper's, once) is ignored.
TEST_F(EndToEnd, CloseRightAfterAnOpenFromTheHistoryClosesTheBook)
{
    launch();
    ASSERT_TRUE(newBook());
    drawRectangle();
    const QString saved = saveAsOneFile(QStringLiteral("Trip"));
    choose("closeProject:");
    app::OpenSavePanels::RunnerHook::install(
        [&](QFileDialog&) { return app::OpenSavePanels::RunResult{true, {saved}}; });
    choose("openProject:");
    app::OpenSavePanels::RunnerHook::install({});
    ASSERT_NO_FATAL_FAILURE(quitAndLaunchAgain());
    ASSERT_EQ(delegate().getAlbumObject(), nullptr);

    // As a person does it: the menu pops up, a click on its item.
    QMenu* file = services().mainMenu().menu(1);
    const auto click = [file](const std::function<bool(const QAction*)>& which) {
        // popup() emits aboutToShow, on which the items are validated, and lays the menu out. The
        // actions and their geometry are therefore read after it.
        file->popup(QPoint(10, 10));
        const QList<QAction*> items = file->actions();
        const auto item = std::find_if(items.cbegin(), items.cend(), which);
        if (item == items.cend() || !file->isVisible())
            return false;
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(*item).center());
        return true;
    };
    ASSERT_TRUE(click([&saved](const QAction* item) { return item->data().toString() == saved; }));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    // The click closed the menu, so the next click has to open it again, and with that Close
    // becomes enabled.
    ASSERT_FALSE(file->isVisible());
    ASSERT_TRUE(click([](const QAction* item) { return app::MainMenu::actionOf(item) == QLatin1String("closeProject:"); }));
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);

    // The same through the helper, which opens the menu first.
    ASSERT_NE(historyItem(saved), nullptr);
    historyItem(saved)->trigger();
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    choose("closeProject:");
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
}
