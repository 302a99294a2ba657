/*
 * Checks how the docking manager turns stored dictionaries into palette windows and back again.
 * Loading builds windows from records win1, win2 and so on, capturing writes the open windows in
 * stacking order, and applying a target rearranges what is already open while keeping open
 * folders. The tests build their input with the fixture's record helpers and read the result back
 * as types, paths, rates and active tabs. Applying a target leaves deferred deletes behind, so the
 * tests deliver these before they look at the windows. The shared application state outlives a
 * single test and is put back during teardown.
 */
#include "PalettesFixtures.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

using palettefixtures::PaletteTest;

namespace {

// Adds builders for stored layouts and readers for open windows to the palette fixture. It
// remembers the registered palette dictionary when it is constructed, so a test may replace that
// dictionary freely.
class PaletteLayout : public PaletteTest {
protected:
    void TearDown() override
    {
        // These settings live in a singleton, so a value left here would reach the next test. They
        // are reset before the base class tears down its own part.
        AppDelegateState::sharedInstance().setIsPirolexCollabo(false);
        AppDelegateState::sharedInstance().setPaletteInfoDictionary(m_registered);
        PaletteTest::TearDown();
    }

    // The rate is a QVariant so that a test can store a value of the wrong kind, such as the text
    // "big", just as a damaged record might hold it.
    static QVariantMap tab(int type, const QString& path, const QVariant& rate = 1.0)
    {
        return {{settings::kTabType, type}, {settings::kTabPath, path}, {settings::kTabThumbSizeRate, rate}};
    }
    // A window record at the frame with the selection and the tabs as tab1, tab2, ...
    static QVariantMap windowRecord(const QRectF& frame, const QVariant& selected, const QVariantList& tabs)
    {
        QVariantMap record{{settings::kFrameX, frame.x()},
                           {settings::kFrameY, frame.y()},
                           {settings::kFrameWidth, frame.width()},
                           {settings::kFrameHeight, frame.height()},
                           {settings::kSelectedIndex, selected}};
        // Keys count from 1 without gaps, because reading stops at the first missing number. List
        // entries go in unchecked: a plain string in third place becomes "tab3" and tests how a
        // non-dictionary tab is read.
        for (qsizetype i = 0; i < tabs.size(); ++i)
            record.insert(QStringLiteral("tab%1").arg(i + 1), tabs.at(i));
        return record;
    }
    static QVariantMap layout(const QVariantList& windows)
    {
        // The list position decides the key, so the first record becomes "win1". Tests that need a
        // gap in the numbers remove or insert keys afterwards.
        QVariantMap result;
        for (qsizetype i = 0; i < windows.size(); ++i)
            result.insert(QStringLiteral("win%1").arg(i + 1), windows.at(i));
        return result;
    }

    static QStringList paths(const DockingWindowController* window)
    {
        QStringList list;
        for (const DockingTabEntry& entry : window->tabArrayController()->arrangedObjects())
            list.append(entry.tabPath);
        return list;
    }
    static QList<double> rates(const DockingWindowController* window)
    {
        QList<double> list;
        for (const DockingTabEntry& entry : window->tabArrayController()->arrangedObjects())
            list.append(entry.tabThumbSizeRate);
        return list;
    }
    // Asks the tab items themselves which one is active, and answers -1 when none is. That makes
    // "no active tab" a result a test can expect.
    static qsizetype activeTab(const DockingWindowController* window)
    {
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (window->tabItemAt(i)->isActive())
                return i;
        return -1;
    }
    // The index follows dockingWindows(), not the stacking order. An index past the end gives
    // null, so check the window count before using the result.
    DockingWindowController* windowAt(size_t index) const
    {
        return index < manager->dockingWindows().size() ? manager->dockingWindows().at(index) : nullptr;
    }
    void renewManager()
    {
        // The old manager goes first and the pending deferred deletes are delivered before the new
        // one is made. A plain assignment would construct the new manager while the old one was
        // still alive.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager = std::make_unique<DockingManager>();
    }

private:
    // Read while the fixture is constructed, before a test body can change it. The optional also
    // keeps the state of having no registered dictionary.
    std::optional<QVariantMap> m_registered = AppDelegateState::sharedInstance().paletteInfoDictionary();
};

TEST_F(PaletteLayout, LoadsTheStoredWindowsReadingEveryValueLeniently)
{
    // Twelve folder tabs are two more than a manager opens, so /f10 and /f11 must be left out.
    QVariantList folders;
    for (int i = 0; i < 12; ++i)
        folders.append(tab(4, QStringLiteral("/f%1").arg(i)));
    // This record has no rate but the older size step. Step 2 is expected to load as rate 1.2,
    // while step 5 in the next record falls back to 1.0.
    QVariantMap older = tab(0, "/box");
    older.remove(settings::kTabThumbSizeRate);
    older.insert(palettes::kTabThumbSize, 2);
    QVariantMap odd = tab(3, "");
    odd.remove(settings::kTabThumbSizeRate);
    odd.insert(palettes::kTabThumbSize, 5);
    QVariantMap noType = tab(1, "/masks");
    noType.remove(settings::kTabType);
    // Of the seven entries in the first window four survive: types 0, 3, 12 and 16. The string,
    // the unknown type 7 and the record without a type are skipped without ending the reading.
    QVariantMap stored = layout({windowRecord({100, 200, 600, 250}, 2,
                                              {older, odd, QStringLiteral("no tab"), tab(12, "/ill", 0.8), tab(7, "/x"),
                                               noType, tab(16, "/sel.pxv")}),
                                 windowRecord({700, 200, 500, 250}, 99, folders),
                                 windowRecord({0, 0, 300, 200}, 0, {tab(11, "/boards")})});
    // Numbers end at the first gap: "tab9" and "win4" are never read.
    QVariantMap first = stored.value("win1").toMap();
    // The first window has tab1 to tab7, so the missing tab8 ends the reading before this one.
    first.insert("tab9", tab(2, "/late"));
    stored.insert("win1", first);
    stored.remove("win3");
    stored.insert("win4", windowRecord({0, 0, 300, 200}, 0, {tab(11, "/boards")}));

    ASSERT_TRUE(manager->loadDockingWindow(stored));
    ASSERT_EQ(manager->dockingWindows().size(), 2u);
    DockingWindowController* a = windowAt(0);
    DockingWindowController* b = windowAt(1);
    EXPECT_EQ(types(a), (QList<int>{0, 3, 12, 16})) << "a collaboration tab loads even with collaboration off";
    EXPECT_EQ(rates(a), (QList<double>{1.2, 1.0, 0.8, 1.0}));
    EXPECT_EQ(a->frame(), QRectF(100, 200, 600, 250));
    // The stored selection counts the tabs that were kept: 2 is the type 12 tab, although the
    // third stored entry was the string.
    EXPECT_EQ(selected(a), 2);
    EXPECT_EQ(activeTab(a), 2);
    EXPECT_EQ(b->tabCount(), 10) << "ten folder tabs at most";
    EXPECT_EQ(paths(b).last(), "/f9");
    EXPECT_EQ(selected(b), 9) << "a selection out of range leaves the last tab selected";
    // Windows loaded later stand in front of earlier ones, so the numbering of the records is also
    // the stacking order.
    EXPECT_EQ(manager->dockingWindowsBackToFront(), (std::vector<DockingWindowController*>{a, b}));
    EXPECT_NE(a->uniqNo(), b->uniqNo());
}

// The answer depends on win1 alone. Bad values inside a usable record must not stop its window
// from opening; they are replaced or bounded instead.
TEST_F(PaletteLayout, AnswersYesOnlyWhenWindowOneMakesAWindowAndSurvivesBadValues)
{
    const QVariantList boxes{tab(0, "/box")};
    // The expected x is compared just for rows that make a window; in the other rows the 0 is not
    // used.
    const struct {
        const char* name;
        QVariantMap layout;
        bool answer;
        double frameX;
    } rows[] = {
        {"no layout", {}, false, 0},
        {"only a second window", {{"win2", windowRecord({0, 0, 300, 200}, 0, boxes)}}, false, 0},
        {"a window that is no dictionary", {{"win1", QStringLiteral("window")}}, false, 0},
        {"only unknown types", layout({windowRecord({0, 0, 300, 200}, 0, {tab(7, "/x"), tab(-3, "/y")})}), false, 0},
        {"frame values of other types read as 0",
         layout({QVariantMap{{"x", "12"}, {"y", QVariantList{}}, {"width", true}, {"height", 200}, {"tab1", tab(0, "/box")}}}),
         true, 0},
        {"giant numbers are bounded",
         layout({windowRecord({1e300, -1e300, 9e18, -5}, 1e300, {tab(0, "/box", 1e300), tab(3, "", -4)})}), true,
         32767},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new manager for each row keeps windows of an earlier row out of the count.
        renewManager();
        EXPECT_EQ(manager->loadDockingWindow(row.layout), row.answer);
        EXPECT_EQ(manager->dockingWindows().size(), row.answer ? 1u : 0u);
        // The second condition matters when the expectation above has failed: without a window,
        // windowAt(0) would be null and the next lines would crash.
        if (!row.answer || manager->dockingWindows().empty())
            continue;
        DockingWindowController* w = windowAt(0);
        EXPECT_EQ(w->frame().x(), row.frameX);
        EXPECT_LE(w->frame().width(), 32767);
        // The giant row stores the rates 1e300 and -4. Both must end up inside what the size
        // slider can produce, so the limits are taken from its end positions 0 and 100.
        for (const double rate : rates(w)) {
            EXPECT_GE(rate, DockingView::thumbnailRateOfSliderValue(0));
            EXPECT_LE(rate, DockingView::thumbnailRateOfSliderValue(100));
        }
    }
}

// The round trip is checked in two steps: first the captured dictionary key by key, then a second
// capture taken after a new manager has loaded the first one.
TEST_F(PaletteLayout, CapturesBackToFrontAndTheCaptureRebuildsThePalettes)
{
    DockingWindowController* a = window({0, 1, 3}, {100, 100, 750, 274});
    DockingWindowController* b = window({4, 12}, {300, 400, 500, 200}, {"/photos", "/ill"});
    DockingWindowController* c = window({4}, {10, 20, 300, 200}, {"/only"});
    // Created as a, b, c, the windows now stand as b, c, a from back to front. The capture must
    // therefore give b as win1, c as win2 and a as win3, which the creation order would not.
    manager->windowCameToFront(a);
    a->dockingTab()->selectDockingTabItemAtIndex(2);
    b->dockingTab()->selectDockingTabItemAtIndex(0);
    // The entry is changed after the window was made, so the capture has to read the current path
    // and rate rather than those the window opened with.
    a->tabArrayController()->replaceEntry(1, {1, "/m1", 1.2});

    const QVariantMap captured = manager->getDockingWindowInfo();
    ASSERT_EQ(captured.size(), 3);
    const QVariantMap back = captured.value("win1").toMap();
    EXPECT_EQ(back.value("x").typeId(), QMetaType::LongLong) << "frames are whole numbers";
    EXPECT_EQ(back.value("x").toLongLong(), 300);
    EXPECT_EQ(back.value("y").toLongLong(), 400);
    EXPECT_EQ(back.value("width").toLongLong(), 500);
    EXPECT_EQ(back.value("height").toLongLong(), 200);
    EXPECT_EQ(back.value("SelectedIndex").toLongLong(), 0);
    EXPECT_EQ(back.value("uniqNo").toLongLong(), b->uniqNo());
    // Comparing the whole map also proves that a tab record holds just its type, path and rate.
    EXPECT_EQ(back.value("tab1").toMap(), tab(4, "/photos"));
    EXPECT_EQ(back.value("tab2").toMap(), tab(12, "/ill"));
    EXPECT_FALSE(back.contains("tab3"));
    EXPECT_EQ(captured.value("win2").toMap().value("uniqNo").toLongLong(), c->uniqNo());
    EXPECT_EQ(captured.value("win3").toMap().value("SelectedIndex").toLongLong(), 2);
    EXPECT_EQ(captured.value("win3").toMap().value("tab2").toMap(), tab(1, "/m1", 1.2));

    // The next run rebuilds the same windows in the same order.
    renewManager();
    ASSERT_TRUE(manager->loadDockingWindow(captured));
    // Window numbers are taken out of both sides, since the comparison is about content and order.
    // The layout is passed by value, so the captured one stays complete for the next load.
    const auto withoutNumbers = [](QVariantMap layout) {
        for (auto it = layout.begin(); it != layout.end(); ++it) {
            QVariantMap window = it->toMap();
            window.remove("uniqNo");
            *it = window;
        }
        return layout;
    };
    EXPECT_EQ(withoutNumbers(manager->getDockingWindowInfo()), withoutNumbers(captured));
    // The last window in the order is the front one, which was a with its third tab selected.
    EXPECT_EQ(activeTab(manager->dockingWindowsBackToFront().back()), 2);

    // With the folder display off, the window of folder tabs only is loaded hidden.
    AppDelegateState::sharedInstance().setWindowsInfoDictionary(
        QVariantMap{{settings::kPaletteFix, false}, {settings::kIsDisplayFolderReference, false}});
    renewManager();
    ASSERT_TRUE(manager->loadDockingWindow(captured));
    const std::vector<DockingWindowController*> order = manager->dockingWindowsBackToFront();
    ASSERT_EQ(order.size(), 3u);
    // The order is still b, c, a. The middle window holds nothing but a folder tab and is hidden,
    // while b stays visible because its type 12 tab stands beside the folder.
    EXPECT_EQ((QList<bool>{order[0]->isVisible(), order[1]->isVisible(), order[2]->isVisible()}),
              (QList<bool>{true, false, true}));
}

// Open folders outlive a target that names none. The other tabs missing from the target close, and
// those it shares with an open window move over with their pane.
TEST_F(PaletteLayout, ATargetWithoutFolderTabsKeepsEachOpenFolderInItsOwnWindowAtItsOldFrame)
{
    const QRectF frameA(100, 100, 750, 274), frameB(900, 100, 400, 274), frameT(50, 500, 700, 260);
    DockingWindowController* a = window({0, 3, 4}, frameA, {"/box", "", "/f1"});
    window({4}, frameB, {"/f2"});
    // The pane is remembered before the change, so that a later pointer comparison can tell a
    // moved pane from a newly made one.
    DockingView* boxPane = a->paneAt(0);
    // The selected tab is one the target leaves out. The window that remains for /f1 must then
    // activate its folder tab instead of keeping a selection that no longer exists.
    a->dockingTab()->selectDockingTabItemAtIndex(1);

    manager->changeDockingWindowPosFromDic(layout({windowRecord(frameT, 1, {tab(12, "/ill"), tab(0, "/box", 1.2)})}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 3u);
    DockingWindowController* target = windowAt(0);
    EXPECT_EQ(types(target), (QList<int>{12, 0}));
    EXPECT_EQ(target->frame(), frameT);
    EXPECT_EQ(target->paneAt(1), boxPane) << "the open pane is reused";
    // The reused pane takes its rate from the target: the box tab was opened without 1.2 and has
    // it now.
    EXPECT_EQ(rates(target), (QList<double>{1.0, 1.2}));
    EXPECT_EQ(activeTab(target), 1);
    EXPECT_EQ(paths(windowAt(1)), QStringList{"/f1"});
    EXPECT_EQ(activeTab(windowAt(1)), 0) << "its folder tab shows, though the page tab had been selected";
    EXPECT_EQ(windowAt(1)->frame(), frameA);
    EXPECT_EQ(paths(windowAt(2)), QStringList{"/f2"});
    EXPECT_EQ(windowAt(2)->frame(), frameB);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(windowAt(i)->uniqNo(), qint64(i + 1));
    // The target window ends up at the back, with the two folder windows in front of it.
    EXPECT_EQ(manager->dockingWindowsBackToFront().front(), target);

    // The tabs left out closed the ordinary way: the page tab reopens from its record.
    EXPECT_TRUE(manager->historyList().contains("/f1"));
    EXPECT_TRUE(manager->tabHidePosDict().contains("3"));
    EXPECT_TRUE(manager->hiddenTabs().empty());
    // The page tab has no open pane any more, so showing it again has to work from the hide record
    // that closing left under the key "3".
    manager->displayTab(3, {}, -1);
    EXPECT_TRUE(manager->isVisibleTab(3, {}));
}

TEST_F(PaletteLayout, TargetFolderTabsTakeTheOpenFoldersTheyLack)
{
    const QRectF frame(100, 100, 750, 274);
    // In the third row /o1 takes the place of /t1. Then /o2 goes in directly behind /o1, and /o3
    // goes in at that same spot, which pushes /o2 back: /o1, /o3, /o2, /box.
    const struct {
        const char* name;
        QStringList open;
        QVariantList targetTabs;
        QStringList expected;
    } rows[] = {
        {"a path differing only in letter case stays, the open one is not added",
         {"/photos/a"}, {tab(4, "/Photos/A"), tab(0, "/box")}, {"/Photos/A", "/box"}},
        {"the first free target folder tab takes the open folder, the second keeps its own",
         {"/open"}, {tab(4, "/t1"), tab(4, "/t2")}, {"/open", "/t2"}},
        {"with no free target folder tab left, the others go after the first one in reverse order",
         {"/o1", "/o2", "/o3"}, {tab(4, "/t1"), tab(0, "/box")}, {"/o1", "/o3", "/o2", "/box"}},
        {"a folder open in the target stays where the target has it",
         {"/o1", "/t2"}, {tab(0, "/box"), tab(4, "/t1"), tab(4, "/t2")}, {"/box", "/o1", "/t2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        renewManager();
        // Parentheses give a count and a value: three paths make the list 4, 4, 4, one folder type
        // for each path.
        QList<int> open(row.open.size(), 4);
        window(open, frame, row.open);
        manager->changeDockingWindowPosFromDic(layout({windowRecord(frame, 0, row.targetTabs)}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(manager->dockingWindows().size(), 1u);
        EXPECT_EQ(paths(windowAt(0)), row.expected);
    }
}

TEST_F(PaletteLayout, ATargetOpensTenFolderTabsAtMost)
{
    const QRectF frame(100, 100, 750, 274);
    // The names run on from the first number, so folders(6, 6) gives /f6 to /f11 and two windows
    // can be filled without repeating a path.
    const auto folders = [](int first, int count) {
        QVariantList tabs;
        for (int i = first; i < first + count; ++i)
            tabs.append(tab(4, QStringLiteral("/f%1").arg(i)));
        return tabs;
    };
    // The limit counts folder tabs over the whole layout. Six in the first window leave four for
    // the second, /f6 to /f9. A page tab is not counted, so ten folders and a box make eleven
    // tabs.
    const struct {
        const char* name;
        QVariantList windows;
        QList<qsizetype> tabCounts;
        QString lastPath;
    } rows[] = {
        {"eleven in one window", {windowRecord(frame, 0, folders(0, 11))}, {10}, "/f9"},
        {"six and six in two windows",
         {windowRecord(frame, 0, folders(0, 6)), windowRecord({200, 400, 500, 250}, 0, folders(6, 6))}, {6, 4}, "/f9"},
        {"ten and a page tab", {windowRecord(frame, 0, folders(0, 10) + QVariantList{tab(0, "/box")})}, {11}, "/box"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        renewManager();
        // The window open beforehand has a page tab only. An open folder would be merged into the
        // target and change the expected paths.
        window({0}, frame);
        manager->changeDockingWindowPosFromDic(layout(row.windows));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(manager->folderTabCount(), 10);
        // This has to stop the test on a mismatch, because the loop below uses the windows by
        // index without a null check.
        ASSERT_EQ(manager->dockingWindows().size(), size_t(row.tabCounts.size()));
        for (qsizetype w = 0; w < row.tabCounts.size(); ++w)
            EXPECT_EQ(windowAt(size_t(w))->tabCount(), row.tabCounts[w]);
        EXPECT_EQ(paths(windowAt(size_t(row.tabCounts.size() - 1))).last(), row.lastPath);
    }
}

TEST_F(PaletteLayout, SkipsWhatATargetCannotShow)
{
    const QRectF frame(100, 100, 750, 274);
    window({0, 1, 3}, frame);
    // The records cover three cases: a window of unknown types only, one that mixes usable and
    // unusable tabs, and one whose selection 9 is far beyond its single tab.
    const QVariantMap target = layout(
        {windowRecord(frame, 0, {tab(7, "/x"), tab(8, "/y")}),
         windowRecord({200, 300, 500, 250}, 1,
                      {tab(16, "/sel.pxv"), QStringLiteral("no tab"), tab(0, "/box"), tab(1, "/masks", "big")}),
         windowRecord({0, 0, 300, 200}, 9, {tab(2, "/sloppy")})});

    manager->changeDockingWindowPosFromDic(target);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 2u) << "unknown types make no window";
    DockingWindowController* second = windowAt(0);
    // The number follows the record's place in the target. The first record made no window, yet
    // the second one keeps number 2.
    EXPECT_EQ(second->uniqNo(), 2);
    EXPECT_EQ(types(second), (QList<int>{0, 1})) << "the collaboration tab is dropped while it is off";
    // The text "big" is no number, so that tab falls back to the rate 1.0.
    EXPECT_EQ(rates(second), (QList<double>{1.0, 1.0}));
    EXPECT_EQ(activeTab(second), 1);
    // Loading a stored layout differs here: it selects the last tab when the selection is out of
    // range.
    EXPECT_EQ(activeTab(windowAt(1)), -1) << "a selection out of range activates no tab";

    AppDelegateState::sharedInstance().setIsPirolexCollabo(true);
    // The same target is applied over the windows it made before. The count stays at two, and the
    // type 16 tab now comes first, as its record has it.
    manager->changeDockingWindowPosFromDic(target);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 2u);
    EXPECT_EQ(types(windowAt(0)), (QList<int>{16, 0, 1}));

    // A layout without windows would only close the palettes: nothing changes.
    manager->changeDockingWindowPosFromDic({{"win2", windowRecord(frame, 0, {tab(0, "/box")})}});
    EXPECT_EQ(manager->dockingWindows().size(), 2u);
}

TEST_F(PaletteLayout, ReturnsToTheRegisteredLayoutWithoutChangingItAndToTheFirstStartOne)
{
    const QRectF frame(100, 100, 750, 274);
    window({0, 4}, frame, {"/box", "/open"});
    const QVariantMap registered{
        {settings::kDockingWindow, layout({windowRecord({10, 20, 600, 240}, 0, {tab(12, "/ill"), tab(4, "/kept")})})},
        {settings::kLayoutVersion, 6}};
    // The dictionary is shared state, and the fixture's teardown puts the earlier one back.
    AppDelegateState::sharedInstance().setPaletteInfoDictionary(registered);

    manager->returnDockingWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 1u);
    // The open folder takes the place of the registered /kept, and the box tab, which the layout
    // does not have, is closed.
    EXPECT_EQ(paths(windowAt(0)), (QStringList{"/ill", "/open"}));
    EXPECT_EQ(windowAt(0)->frame(), QRectF(10, 20, 600, 240));
    // Merging the open folder must happen on a copy. Otherwise /open would replace /kept in the
    // registered layout for good.
    EXPECT_EQ(AppDelegateState::sharedInstance().paletteInfoDictionary(), registered);

    // The first-start layout of the shell: one folder window, which takes the open folder.
    manager->initDockingWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager->dockingWindows().size(), 1u);
    EXPECT_EQ(types(windowAt(0)), QList<int>{4});
    EXPECT_EQ(paths(windowAt(0)), QStringList{"/open"});
    EXPECT_EQ(windowAt(0)->frame(), shell.folderFrame);
}

// Counts the hide events of the windows it is installed on and lets them through unchanged.
class HideCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a hide event and 0 for another.
        count += event->type() == QEvent::Hide;
        // Returning true would swallow the event, and the watched window would no longer handle
        // it.
        return false;
    }
};

TEST_F(PaletteLayout, LevelChangesAndShowingAgainKeepTheWindowsAndTheirStackingOrder)
{
    DockingWindowController* a = window({0}, {0, 0, 300, 200});
    DockingWindowController* b = window({3}, {50, 50, 300, 200});
    DockingWindowController* c = window({12}, {100, 100, 300, 200});
    // This makes the stacking order differ from the creation order, so a manager that restacked
    // the windows in creation order would fail.
    manager->windowCameToFront(a);
    const std::vector<DockingWindowController*> order{b, c, a};
    ASSERT_EQ(manager->dockingWindowsBackToFront(), order);
    // Taken down and put up again, a window would lose the focus and come up
    // in front of the others.
    HideCounter hides;
    // The counter is local and goes out of scope at the end of the test. Qt drops a destroyed
    // event filter by itself.
    for (DockingWindowController* w : order)
        w->installEventFilter(&hides);
    manager->prepareAppResignActive();
    for (const DockingWindowController* w : order) {
        EXPECT_EQ(w->windowLevel(), 0);
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(w->isVisible());
    }
    manager->prepareAppBecomeActive();
    for (const DockingWindowController* w : order)
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // QWidget::setWindowFlags hides a visible widget, so changing the level that way would be
    // counted here even if the window were shown again at once.
    EXPECT_EQ(hides.count, 0);
    EXPECT_EQ(manager->dockingWindowsBackToFront(), order);

    // Hidden for the organizer and shown again, they stand as they stood.
    manager->setHideAllDockingWindow(true);
    manager->setHideAllDockingWindow(false);
    EXPECT_EQ(manager->dockingWindowsBackToFront(), order);
    // The capture follows the same order after the windows were hidden and shown: a is in front
    // and is therefore win3.
    EXPECT_EQ(manager->getDockingWindowInfo().value("win3").toMap().value("uniqNo").toLongLong(), a->uniqNo());
}

} // namespace
