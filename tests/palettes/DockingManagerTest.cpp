/*
 * Drives the palette manager through whole window scenarios: moving, dropping, closing, reopening
 * and tearing off tabs, placing windows, and following the open book. Tests build windows from
 * lists of tab types, act through posted records, tab items or the manager, then compare the types
 * and selection left in the windows. Positions inside a window are tab indexes, which the manager
 * renumbers after a move. Closed tabs and windows go away by deferred deletion, so tests deliver
 * those events before looking at what remains. Pointers to closed windows must not be used
 * afterwards.
 */
#include "PalettesFixtures.h"

#include "foundation/ui/WindowMetrics.h"
#include "model/book/BookKeys.h"
#include "palettes/PaletteTabTypes.h"
#include "platform/KeyedArchive.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QMimeData>

#include <gtest/gtest.h>

using palettefixtures::PaletteTest;
using palettefixtures::RecordingPane;

namespace {

using Manager = PaletteTest;

TEST_F(Manager, MovesTabsBetweenAndInsideWindowsByTheRecord)
{
    DockingWindowController* a = window({0, 1, 3});
    DockingWindowController* b = window({11}, {900, 100, 400, 274});
    ASSERT_TRUE(a && b);
    DockingView* boardPane = b->paneAt(0);

    // A record naming a window that is gone moves nothing, but the indexes are renumbered.
    a->tabItemAt(2)->setTabIndex(7);
    post(palettes::kMoveTabForExistWindow, move(a->windowNumber() + 1000, 0, b->windowNumber(), 0));
    EXPECT_EQ(types(a), (QList<int>{0, 1, 3}));
    EXPECT_EQ(types(b), QList<int>{11});
    EXPECT_EQ(a->tabItemAt(2)->tabIndex(), 2);

    // Inside one window the tab goes to the index counted before it was taken out.
    post(palettes::kMoveTabForExistWindow, move(a->windowNumber(), 0, a->windowNumber(), 2));
    EXPECT_EQ(types(a), (QList<int>{1, 3, 0}));
    EXPECT_EQ(selected(a), 2);

    // The only tab of a window moves with its pane and its window closes.
    post(palettes::kMoveTabForExistWindow, move(b->windowNumber(), 0, a->windowNumber(), 1));
    ASSERT_EQ(manager->dockingWindows().size(), 1u);
    EXPECT_EQ(types(a), (QList<int>{1, 11, 3, 0}));
    EXPECT_EQ(a->paneAt(1), boardPane);
    EXPECT_EQ(selected(a), 1);
    EXPECT_EQ(a->tabView()->currentWidget(), boardPane);
    for (qsizetype i = 0; i < a->tabCount(); ++i)
        EXPECT_EQ(a->tabItemAt(i)->tabIndex(), i);
}

TEST_F(Manager, ADropTakesOnlyAnotherPaletteWindowsTab)
{
    DockingWindowController* a = window({0, 1});
    DockingWindowController* b = window({3, 9}, {900, 100, 400, 274});
    // A point just inside the left end of the bar, over the first tab, so an accepted drop inserts
    // at index 0.
    const QPointF overBar = a->dockingTab()->mapToGlobal(QPointF(1, 5));

    // A page tab's payload travels under the same type but names no palette window.
    platform::ArchiveEncoder pageTab(QStringLiteral("TKRTabItem"));
    // The fields name b's real window number and an existing tab. The unchanged lists below
    // therefore show that the payload was turned down for what it is and not for pointing nowhere.
    pageTab.encodeInt64(QStringLiteral("_winNum"), b->windowNumber());
    pageTab.encodeInt64(QStringLiteral("_tabIndex"), 0);
    QMimeData pagePayload;
    pagePayload.setData(DockingTabItem::payloadMimeType(), pageTab.encodedData());
    a->dropTabPayload(overBar, pagePayload);
    EXPECT_EQ(types(a), (QList<int>{0, 1}));
    EXPECT_EQ(types(b), (QList<int>{3, 9}));

    // A tab dropped on its own window stays.
    a->dropTabPayload(overBar, *a->tabItemAt(1)->dragPayload());
    EXPECT_EQ(types(a), (QList<int>{0, 1}));

    // Another window's tab lands at the tab under the point; outside the bar it is appended.
    a->dropTabPayload(overBar, *b->tabItemAt(1)->dragPayload());
    EXPECT_EQ(types(a), (QList<int>{9, 0, 1}));
    // b is down to tab 3, so this drop empties it as well. The point lies in the tab contents
    // below the bar, which names no index, and the tab goes to the end.
    a->dropTabPayload(a->tabView()->mapToGlobal(QPointF(5, 5)), *b->tabItemAt(0)->dragPayload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(types(a), (QList<int>{9, 0, 1, 3}));
    EXPECT_EQ(manager->dockingWindows().size(), 1u);
}

TEST_F(Manager, AClosedTabReopensWhereItStood)
{
    DockingWindowController* a = window({0, 1, 3});
    // Kept for comparison: closing the tab must leave the pane alive, since the same pointer is
    // expected after reopening.
    DockingView* maskPane = a->paneAt(1);
    a->tabItemAt(1)->closeTabItem();
    // Qt delivers deferred deletions when control returns to an event loop. The test runs none
    // here, so it sends them itself before checking the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(types(a), (QList<int>{0, 3}));
    EXPECT_FALSE(manager->isVisibleTab(1, {}));

    // No index is asked for, yet the tab returns between 0 and 3, so its old position was
    // remembered when it closed.
    manager->displayTab(1, {}, -1);
    EXPECT_EQ(types(a), (QList<int>{0, 1, 3}));
    EXPECT_EQ(a->paneAt(1), maskPane) << "the kept pane comes back";
    EXPECT_EQ(selected(a), 1);

    // The last tab of a window closes the window; the tab reopens in a new one at its frame.
    const QRectF frame(300, 400, 500, 200);
    DockingWindowController* b = window({12}, frame);
    // Read before the close, because b is gone afterwards. The reopened window is a new object
    // that takes over both the frame and this number.
    const qint64 uniqNo = b->uniqNo();
    b->tabItemAt(0)->closeTabItem();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 1u);
    manager->displayTab(12, {}, -1);
    ASSERT_EQ(manager->dockingWindows().size(), 2u);
    DockingWindowController* reopened = manager->dockingWindows().back();
    EXPECT_EQ(types(reopened), QList<int>{12});
    EXPECT_EQ(reopened->frame(), frame);
    EXPECT_EQ(reopened->uniqNo(), uniqNo);
    EXPECT_TRUE(reopened->isVisible());

    // A tab that is open is only brought forward.
    manager->displayTab(0, {}, -1);
    EXPECT_EQ(types(a), (QList<int>{0, 1, 3}));
    EXPECT_EQ(selected(a), 0);

    // The collaboration folder needs its file: without one nothing happens, not even a renumbering.
    a->tabItemAt(2)->setTabIndex(9);
    manager->displayTab(16, {}, -1);
    EXPECT_EQ(manager->dockingWindows().size(), 2u);
    EXPECT_EQ(a->tabItemAt(2)->tabIndex(), 9);

    // A tab never closed goes into the first window; a folder tab's path enters the history.
    manager->displayTab(13, {}, -1);
    EXPECT_EQ(types(a), (QList<int>{0, 1, 3, 13}));
    // Closing this window's folder tab puts its path at the top of the history, in the manager's
    // list as well as in the stored defaults.
    DockingWindowController* c = window({4}, {0, 0, 300, 200}, {QStringLiteral("/photos/trip")});
    c->tabItemAt(0)->closeTabItem();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager->historyList().value(0), "/photos/trip");
    EXPECT_EQ(platform::UserDefaults::standard().value(palettes::kFolderHistory).toStringList().value(0),
              "/photos/trip");
}

TEST_F(Manager, NewWindowsCascadeFromTheDefaultFrame)
{
    // Three windows at (100, 300), (118, 282) and (136, 264), one cascade step of 18 apart.
    for (int i = 0; i < 3; ++i)
        window({i}, {100.0 + 18 * i, 300.0 - 18 * i, 300, 200});
    // The wanted origin is taken, and so are the next two steps, which leaves 100 + 3 * 18 = 154
    // and 300 - 3 * 18 = 246. The second frame, 20 higher, meets no window and comes back
    // unchanged.
    EXPECT_EQ(manager->getArrangingRect({100, 300, 300, 200}), QRectF(154, 246, 300, 200));
    EXPECT_EQ(manager->getArrangingRect({100, 320, 300, 200}), QRectF(100, 320, 300, 200));

    const std::optional<QRectF> visible = foundation::WindowMetrics::mainScreenVisibleFrame();
    ASSERT_TRUE(visible);
    // 375 is half of the width 750, which centres the window over the visible width; its y is that
    // of the visible frame.
    EXPECT_EQ(manager->defaultWinRect(), QRectF(visible->width() / 2 - 375, visible->y(), 750, 274));

    // A folder tab with no palette window holding one opens at the first-start folder window.
    manager->displayTab(4, QStringLiteral("/photos"), -1);
    EXPECT_EQ(types(manager->dockingWindows().front()), (QList<int>{0, 4}));
    // Runs over a copy, because a closing window leaves the manager's list and would invalidate
    // the iteration.
    for (DockingWindowController* each : std::vector(manager->dockingWindows()))
        each->windowShouldClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(manager->dockingWindows().empty());
    manager->displayTab(4, QStringLiteral("/photos"), -1);
    ASSERT_EQ(manager->dockingWindows().size(), 1u);
    EXPECT_EQ(manager->dockingWindows().front()->frame(), shell.folderFrame);
}

TEST_F(Manager, CloseButtonsFollowTheFixedPalettesAndTheFolderTabs)
{
    // With fixed palettes just folder tabs may be closed. The three windows cover the cases: a
    // mixes a box tab with a folder tab, b holds one folder tab, and c holds the collaboration tab
    // beside a mask tab.
    setPalettesFixed(true);
    DockingWindowController* a = window({0, 4}, {100, 100, 750, 274}, {"/b", "/a"});
    DockingWindowController* b = window({4}, {900, 100, 400, 274}, {"/c"});
    DockingWindowController* c = window({16, 1}, {100, 500, 400, 274}, {"/x.pxv"});

    // Collects the state tab by tab, so a button left on an inactive tab shows up too.
    const auto shown = [](DockingWindowController* w) {
        QList<bool> buttons;
        for (qsizetype i = 0; i < w->tabCount(); ++i)
            buttons.append(w->tabItemAt(i)->isCloseButtonShown());
        return buttons;
    };
    a->dockingTab()->selectDockingTabItemAtIndex(0);
    manager->updateCloseButton();
    EXPECT_EQ(shown(a), (QList<bool>{false, false})) << "an active tab that is no folder tab";
    EXPECT_EQ(shown(b), QList<bool>{true});
    a->dockingTab()->selectDockingTabItemAtIndex(1);
    manager->updateCloseButton();
    EXPECT_EQ(shown(a), (QList<bool>{false, true}));
    // The button on a's folder tab does not extend to the window, because a also holds a box tab
    // that has to stay.
    EXPECT_FALSE(a->isCloseButtonEnabled());
    EXPECT_TRUE(b->isCloseButtonEnabled()) << "another window keeps a folder tab";
    c->dockingTab()->selectDockingTabItemAtIndex(0);
    manager->updateCloseButton();
    EXPECT_EQ(shown(c), (QList<bool>{false, false}));
    EXPECT_FALSE(c->isCloseButtonEnabled());

    // Free palettes: the active tab has one, except the collaboration folder's.
    setPalettesFixed(false);
    // Changing the setting alone does not touch the windows; this call applies it to the open
    // ones.
    manager->paletteFix();
    EXPECT_EQ(shown(a), (QList<bool>{false, true}));
    EXPECT_EQ(shown(c), (QList<bool>{false, false}));
    c->dockingTab()->selectDockingTabItemAtIndex(1);
    EXPECT_EQ(shown(c), (QList<bool>{false, true}));
    EXPECT_TRUE(a->isCloseButtonEnabled());

    // Fixed again: the window of folder tabs only closes; a's folder tab is the last and stays.
    setPalettesFixed(true);
    manager->updateCloseButton();
    // b can close because a still has a folder tab. No updateCloseButton() call follows, so
    // closing b must itself take the button off a's folder tab.
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager->dockingWindows().size(), 2u);
    EXPECT_EQ(manager->folderTabCount(), 1);
    EXPECT_EQ(shown(a), (QList<bool>{false, false})) << "the one folder tab left keeps no close button";
    // Asking the window to close has no effect here: with fixed palettes a keeps both its tabs.
    a->close();
    EXPECT_EQ(types(a), (QList<int>{0, 4}));
}

TEST_F(Manager, WithFixedPalettesChoosingATabShowsACloseButtonOnlyOnAFolderTabOfTwoOrMore)
{
    setPalettesFixed(true);
    DockingWindowController* a = window({0, 4}, {100, 100, 750, 274}, {"/b", "/a"});
    DockingWindowController* b = window({4}, {900, 100, 400, 274}, {"/c"});
    // The two folder tabs are in different windows, so the count that decides is taken over all
    // windows and not within one.
    const struct {
        const char* name;
        DockingWindowController* window;
        qsizetype index;
        bool shown;
    } rows[] = {
        {"a folder tab of two", a, 1, true},
        {"a box tab", a, 0, false},
        {"the other folder tab of two", b, 0, true},
    };
    // Choosing a tab asks nothing of the manager: the tab decides.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.window->dockingTab()->selectDockingTabItemAtIndex(row.index);
        EXPECT_EQ(row.window->tabItemAt(row.index)->isCloseButtonShown(), row.shown);
    }
    // With b gone a single folder tab is left, and choosing it must no longer bring up a close
    // button.
    manager->updateCloseButton();
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->folderTabCount(), 1);
    a->dockingTab()->selectDockingTabItemAtIndex(1);
    EXPECT_FALSE(a->tabItemAt(1)->isCloseButtonShown()) << "the only folder tab";
}

TEST_F(Manager, KeepsAtMostTenFolderTabsAndSkipsBadEntries)
{
    QVariantList tabs;
    // Twelve folder entries against a limit of ten. The inner list is wrapped in a QVariant,
    // because appending a bare QVariantList would add its elements one by one instead of a single
    // entry.
    for (int i = 0; i < 12; ++i)
        tabs.append(QVariant(QVariantList{4, QStringLiteral("/f%1").arg(i), 1.0}));
    // Three entries to be skipped: an unknown tab type, a list without a path, and a value that is
    // no list. The fourth lacks just the size rate and is accepted with 1.0.
    tabs.append(QVariant(QVariantList{7, QStringLiteral("/unknown"), 1.0}));
    tabs.append(QVariant(QVariantList{0}));
    tabs.append(QVariant(QStringLiteral("no entry")));
    tabs.append(QVariant(QVariantList{11, QStringLiteral("/boards")}));
    DockingWindowController* w = manager->handleMakeDockingWindow(
        {{palettes::kDescX, 0}, {palettes::kDescY, 0}, {palettes::kDescWidth, 600}, {palettes::kDescHeight, 200},
         {palettes::kDescTabList, tabs}, {palettes::kDescSelectedIndex, 2}});
    ASSERT_NE(w, nullptr);
    // Ten folder tabs plus the board tab make 11. The board tab stands at index 10, directly after
    // /f9, so skipped entries leave no gap.
    ASSERT_EQ(w->tabCount(), 11);
    EXPECT_EQ(manager->folderTabCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w->tabArrayController()->entryAt(i).tabPath, QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(w->tabItemAt(10)->tabType(), 11);
    EXPECT_EQ(w->tabArrayController()->entryAt(10).tabThumbSizeRate, 1.0);
    EXPECT_EQ(selected(w), 2);

    // A list of folder tabs only, all over the limit, makes no window.
    EXPECT_EQ(window({4}), nullptr);
    EXPECT_EQ(manager->dockingWindows().size(), 1u);
}

TEST_F(Manager, KeepsTheBookAndEmptiesThePagePanesWhenItCloses)
{
    DockingWindowController* w = window({3, 0, 13});
    auto* pagePane = static_cast<RecordingPane*>(w->paneAt(0));
    auto* boxPane = static_cast<RecordingPane*>(w->paneAt(1));
    // Held by the test throughout, so the pages outlive the closing of the book below and the raw
    // pointers posted later stay valid.
    const std::shared_ptr<TKRAlbumObject> album = bookfixtures::albumWithPages(3);
    ASSERT_NE(album, nullptr);
    shell.album = album;
    shell.page = 1;

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The panes receive the pages through this notification; filling the shell beforehand just
    // supplies what the manager asks for.
    center.post(project::kCreateNewAlbum, album.get());
    EXPECT_EQ(manager->pageNum(), 3);
    EXPECT_EQ(manager->pageArray(), album->getPageArray());
    EXPECT_EQ(manager->maxPageSize(), album->maxPageSize());
    EXPECT_FALSE(manager->maxPageSize().isEmpty());
    EXPECT_EQ(manager->docNameArray(), (QStringList{"Page 0", "Page 1", "Page 2"}));
    EXPECT_EQ(pagePane->pages, album->getPageArray());
    EXPECT_EQ(boxPane->activePages, QList<int>{100}) << "page 1, no boxes chosen";

    center.post(project::kDeleteCurrentAlbum);
    const TKRAlbumObject::PageRef oldPage = album->getPageArray().value(0);
    // Posts a page of the closed book. The page object still exists, but the manager no longer
    // lists it, so no pane is told to redraw.
    center.post(book::kUpdateThumbnailNotification, oldPage.get());
    EXPECT_TRUE(pagePane->pages.isEmpty());
    EXPECT_EQ(pagePane->pageRedraws, 0);
    EXPECT_EQ(manager->pageNum(), 0);
    EXPECT_TRUE(manager->maxPageSize().isEmpty());

    // A page of the open book is drawn again in the page pane.
    center.post(project::kCreateNewAlbum, album.get());
    center.post(book::kUpdateThumbnailNotification, oldPage.get());
    EXPECT_EQ(pagePane->pageRedraws, 1);
}

TEST_F(Manager, TearsATabOffIntoANewWindowAtTheDropPoint)
{
    DockingWindowController* a = window({0, 1, 3}, {100, 100, 750, 274});
    // The record names a's middle tab, index 1, as the source. The target window number 0 stands
    // for no existing window.
    auto info = foundation::DockingTabNotifyInfo::initWithType(3);
    info.setFromWinNumber(int(a->windowNumber()));
    info.setFromTabIndex(1);
    info.setToWinNumber(0);
    info.setToTabIndex(0);
    info.setToMousePoint({500, 900});
    post(palettes::kMoveTabForNewWindow, info);
    ASSERT_EQ(manager->dockingWindows().size(), 2u);
    DockingWindowController* torn = manager->dockingWindows().back();
    EXPECT_EQ(types(a), (QList<int>{0, 3}));
    EXPECT_EQ(types(torn), QList<int>{1});
    // The drop point is the top edge and y grows upwards, so the frame's origin is 900 - 274 =
    // 626.
    EXPECT_EQ(torn->frame(), QRectF(500, 626, 750, 274)) << "its top-left corner at the drop point";
    // The torn-off window comes to the front, which is the last place in this list.
    EXPECT_EQ(manager->dockingWindowsBackToFront().back(), torn);
}

} // namespace
