/*
 * Drives the palette windows through the application's own launch and quit. The first two tests
 * follow one launch each: tabs clicked, closed, torn off and moved back, and the layout-box
 * palette kept in step with the template list and its file. The others span several runs over one
 * home folder and check that a layout arranged by hand returns at the next launch, from the
 * registered record, or from the first-start settings. Layouts are compared as the maps that
 * getDockingWindowInfo returns, which are also what quitting stores. Closed tabs and windows are
 * deleted later by Qt, so those deletions are flushed before windows or tabs are counted.
 */
#include "app/services/AppPaletteServices.h"
#include "EndToEndRun.h"
#include "FreshHomeLaunch.h"
#include "RunFixture.h"

#include "app/ApplicationServices.h"
#include "app/windows/DockingPalettes.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookPaletteServices.h"
#include "model/book/BoxTemplateList.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "palettes/DockingBoxView.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingTabView.h"
#include "palettes/DockingView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "platform/UserDefaults.h"
#include "settings/TKRSystemSettings.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class PalettesLaunch : public freshhome::FreshHomeLaunch {
protected:
    DockingManager& manager() { return services().dockingPalettes().dockingManager(); }

    // Lists the tab types in bar order, so one comparison checks both which tabs a window has and
    // where they stand.
    static QList<int> tabTypes(const DockingWindowController* window)
    {
        QList<int> types;
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            types.append(window->tabItemAt(i)->tabType());
        return types;
    }

    // A press on the tab, a move to the global point and a release there.
    static void dragTab(DockingTabItem* tab, const QPoint& global)
    {
        // Positions are local to the tab, so the global target is converted once at the start. The
        // events go straight to the pressed tab even when the point lies far outside it, as Qt
        // does while a button is held.
        const QPointF down(5, 5);
        const QPointF to = tab->mapFromGlobal(QPointF(global));
        const auto send = [tab](QEvent::Type type, const QPointF& at) {
            // Follows Qt's convention for mouse events: a move names no changed button but has the
            // left one held, and a release names the left button with none held any more.
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, tab->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              buttons, {});
            QApplication::sendEvent(tab, &event);
        };
        send(QEvent::MouseButtonPress, down);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        // A window emptied by the drag may be waiting for deferred deletion. Flushing that here
        // lets callers count windows straight after the drag.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finds the command by its object name, not by its translated text. The result is null when
    // the menu lacks it, so callers assert before they trigger it.
    QAction* newBookCommand()
    {
        for (QAction* action : services().mainMenu().menu(1)->actions())
            if (action->objectName() == QLatin1String("createNewProject:"))
                return action;
        return nullptr;
    }
};

TEST_F(PalettesLaunch, TheFirstStartPaletteWindowsTabsSwitchCloseTearOffAndMove)
{
    // The two launch steps run in this order, and either may end the application, hence the check
    // after each.
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());

    // A first start shows the first-start layout of the system settings: by
    // default every palette in one window, in the order of their priorities.
    const QVariantMap initial = delegate()
                                    .makeInitialWindowInfo(TKRSystemSettings::sharedInstance().systemSettingTKRDic())
                                    .value(QStringLiteral("dockingWindow"))
                                    .toMap()
                                    .value(QStringLiteral("win1"))
                                    .toMap();
    ASSERT_EQ(manager().dockingWindows().size(), 1u);
    DockingWindowController* first = manager().dockingWindows().front();
    EXPECT_TRUE(first->isVisible());
    // The expected frame is computed from the system settings through the delegate, so changing
    // the default layout's position does not break the test.
    EXPECT_EQ(first->frame(), QRectF(initial.value("x").toDouble(), initial.value("y").toDouble(),
                                     initial.value("width").toDouble(), initial.value("height").toDouble()));
    EXPECT_EQ(tabTypes(first), (QList<int>{0, 12, 1, 11, 2, 3, 4, 9, 13, 14}));
    EXPECT_EQ(first->tabArrayController()->selectionIndex(), 0);
    EXPECT_EQ(manager().getWndPosArray(), QList<QRectF>{first->frame()});

    // A click switches the pane.
    QTest::mouseClick(first->tabItemAt(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(first->tabArrayController()->selectionIndex(), 0);
    EXPECT_EQ(qobject_cast<DockingView*>(first->tabView()->currentWidget())->viewType(), 0);
    // The close button belongs to the selected tab alone, which is why the tab is clicked before
    // it is closed.
    ASSERT_TRUE(first->tabItemAt(0)->isCloseButtonShown());
    EXPECT_FALSE(first->tabItemAt(1)->isCloseButtonShown());

    // Its close button closes it.
    QTest::mouseClick(first->tabItemAt(0)->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabTypes(first), (QList<int>{12, 1, 11, 2, 3, 4, 9, 13, 14}));

    // Dragged away from every palette window, a tab opens its own window there.
    const QPoint away = first->mapToGlobal(QPoint(0, -2000));
    // The first tab is now the one of type 12, as type 0 has just been closed. Nine tabs less this
    // one leave the eight checked below.
    dragTab(first->tabItemAt(0), away);
    ASSERT_EQ(manager().dockingWindows().size(), 2u);
    DockingWindowController* torn = manager().dockingWindows().back();
    EXPECT_EQ(tabTypes(torn), QList<int>{12});
    EXPECT_TRUE(torn->isVisible());
    EXPECT_EQ(tabTypes(first).size(), 8);

    // Dragged onto the first window's bar, it moves back; its empty window closes.
    dragTab(torn->tabItemAt(0), first->dockingTab()->mapToGlobal(QPoint(2, 5)));
    ASSERT_EQ(manager().dockingWindows().size(), 1u);
    EXPECT_EQ(tabTypes(first), (QList<int>{12, 1, 11, 2, 3, 4, 9, 13, 14}));
    EXPECT_EQ(first->tabArrayController()->selectionIndex(), 0);

    // The closed tab comes back from the palettes' command where it stood;
    // the Window menu's calls see and close it.
    AppPaletteServices* palettes = AppPaletteServices::instance();
    ASSERT_NE(palettes, nullptr);
    EXPECT_FALSE(palettes->isVisibleTab(0, {}));
    // No position is given for the tab, yet it returns to the front of the bar, where it stood
    // before it was closed.
    delegate().dockingManager()->displayTab(0, {}, -1);
    EXPECT_EQ(tabTypes(first), (QList<int>{0, 12, 1, 11, 2, 3, 4, 9, 13, 14}));
    EXPECT_TRUE(palettes->isVisibleTab(0, {}));
    palettes->closeTab(0, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(palettes->isVisibleTab(0, {}));
    // Shown again, so that the quit further down stores a layout with this tab open.
    delegate().dockingManager()->displayTab(0, {}, -1);

    // The layout boxes scale to the open book's largest page.
    ASSERT_NE(newBookCommand(), nullptr);
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow([&] { newBookCommand()->trigger(); },
                                                      [](NewDocumentView& pane) {
                                                          pickerfixtures::answerNewBookPane(pane, true);
                                                      }));
    const std::shared_ptr<TKRAlbumObject> book = delegate().getAlbumObject();
    ASSERT_NE(book, nullptr);
    ASSERT_NE(BookPaletteServices::instance(), nullptr);
    EXPECT_EQ(BookPaletteServices::instance()->maxPageSize(), book->maxPageSize());
    EXPECT_FALSE(book->maxPageSize().isEmpty());
    // The manager's page count has followed the new book too.
    EXPECT_EQ(manager().pageNum(), book->getPageArray().size());

    // Quit stores the layout record.
    platform::UserDefaults::standard().remove(QStringLiteral("windowsInfo"));
    delegate().applicationWillTerminate();
    platform::UserDefaults::standard().reload();
    const QVariantMap stored = platform::UserDefaults::standard().dictionary(QStringLiteral("windowsInfo"));
    EXPECT_EQ(stored.value(QStringLiteral("version")).toInt(), 6);
    EXPECT_TRUE(stored.contains(QStringLiteral("dockingWindow")));
}

TEST_F(PalettesLaunch, TheLayoutBoxPaletteListsTheRunsTemplatesAndKeepsTheListCurrent)
{
    delegate().applicationWillFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    delegate().applicationDidFinishLaunching();
    ASSERT_FALSE(delegate().isTerminating());
    const QString root = TKRUtils::boxRootFolderPath();
    ASSERT_TRUE(QFileInfo::exists(root + "/Basic/One photo.txt")) << "the shipped templates reach the user";

    // A new book of a sample product.
    ASSERT_NE(newBookCommand(), nullptr);
    ASSERT_TRUE(runfixture::RunTest::runNewBookWindow([&] { newBookCommand()->trigger(); },
                                                      [](NewDocumentView& pane) {
                                                          pickerfixtures::answerNewBookPane(pane, true);
                                                      }));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);

    DockingWindowController* first = manager().dockingWindows().front();
    QTest::mouseClick(first->tabItemAt(0), Qt::LeftButton, {}, QPoint(5, 5));
    // The tab of type 0 holds the layout-box pane. A cast that gives null here means that the
    // order of the tabs has changed.
    auto* pane = qobject_cast<DockingBoxView*>(first->tabView()->currentWidget());
    ASSERT_NE(pane, nullptr);
    DockingBoxThumbnailView* grid = pane->boxThumbnailView();
    // Listing files and drawing their images both go on after the pane shows. Indices and counts
    // are taken only when both are done, since the grid may still change until then.
    const auto settled = [grid] { return !grid->isListing() && !grid->isMakingBoxImage(); };
    ASSERT_TRUE(testsupport::waitUntil(settled, 20000));

    // The grid lists the run's template list, which holds the shipped templates.
    const auto names = [](const book::BoxTemplateEntries& entries) {
        QStringList list;
        for (const book::BoxTemplateEntry& entry : entries)
            list.append(entry.filePath);
        list.sort();
        return list;
    };
    QStringList listed;
    for (const auto& item : grid->thumbnailArray())
        listed.append(item->filePath());
    listed.sort();
    const QStringList cached = names(delegate().boxTemplateCache().readBoxTemplateArray());
    EXPECT_EQ(listed, cached);
    EXPECT_TRUE(listed.contains(root + "/Basic/One photo.txt"));
    EXPECT_TRUE(listed.contains(root + "/Grid/Four.txt"));
    EXPECT_EQ(grid->activePageNum(), 0);
    EXPECT_EQ(grid->activePageThumbnailArray().size(), listed.size()) << "every shipped template fits the page";

    // Favourites: the file is copied and enters the list.
    grid->showAllCandidates();
    // The selection works by position in the shown array, so the template's index is looked up by
    // its path. It stays -1 if the template is absent, and the assertion then stops the test
    // before a bad index is selected.
    qsizetype four = -1;
    const auto shown = grid->viewArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i)->filePath() == root + "/Grid/Four.txt")
            four = i;
    ASSERT_GE(four, 0);
    grid->setSelIndexArrayPtr({four});
    grid->addSelectedFileToFavorites();
    const QString favorite = TKRUtils::boxFavoriteFolderPath() + "/Four.txt";
    EXPECT_TRUE(QFileInfo::exists(favorite));
    EXPECT_TRUE(names(delegate().boxTemplateCache().readBoxTemplateArray()).contains(favorite));

    // Deleting trashes the file and drops its entry.
    const QString removed = root + "/Basic/Two stacked.txt";
    // Adding the favourite may have set the grid working again, so the test waits and takes a
    // fresh view array; the earlier indices may no longer fit.
    ASSERT_TRUE(testsupport::waitUntil(settled, 20000));
    grid->showAllCandidates();
    qsizetype stacked = -1;
    const auto again = grid->viewArray();
    for (qsizetype i = 0; i < again.size(); ++i)
        if (again.at(i)->filePath() == removed)
            stacked = i;
    ASSERT_GE(stacked, 0);
    grid->setSelIndexArrayPtr({stacked});
    // The answer to the alert has to be scripted beforehand, as the deletion asks and finishes
    // within the single call below.
    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    EXPECT_FALSE(QFileInfo::exists(removed));
    const QStringList rest = names(delegate().boxTemplateCache().readBoxTemplateArray());
    EXPECT_FALSE(rest.contains(removed));
    ASSERT_TRUE(testsupport::waitUntil(settled, 20000));

    // Quit writes exactly the rest.
    delegate().applicationWillTerminate();
    // Parses the written file directly instead of launching again, so the comparison tests what
    // the quit wrote and not what a later launch makes of it.
    const auto written = book::BoxTemplateList::parseBoxTemplateDataXML(
        testsupport::readFile(TKRUtils::appUserRootFolderPath() + "/boxData.xml"));
    ASSERT_TRUE(written);
    EXPECT_EQ(names(*written), rest);
}

// Whole runs over one home: palettes arranged by hand, then quit, launch,
// register and return through the Window menu.
class PaletteLayoutRuns : public endtoend::EndToEnd {
protected:
    DockingManager& manager() { return services().dockingPalettes().dockingManager(); }

    // The layout without the window numbers, which every build hands out afresh.
    static QVariantMap withoutNumbers(QVariantMap layout)
    {
        for (auto it = layout.begin(); it != layout.end(); ++it) {
            QVariantMap window = it->toMap();
            window.remove(QStringLiteral("uniqNo"));
            *it = window;
        }
        return layout;
    }

    // Chooses the Window menu's item as a user would: enabled when the menu opens.
    bool chooseWindowItem(const char* action)
    {
        // Looks through the menus by tag and skips tags without one. The first item with the
        // action decides: the result is false if it is disabled or if no menu has it.
        for (int tag = 0; tag < 7; ++tag) {
            QMenu* menu = services().mainMenu().menu(tag);
            if (!menu)
                continue;
            // Validation sets the enabled states as opening the menu would; without it the check
            // below could see an old state.
            services().mainMenu().validateMenu(menu);
            for (QAction* item : menu->actions())
                if (app::MainMenu::actionOf(item) == QLatin1String(action)) {
                    if (!item->isEnabled())
                        return false;
                    item->trigger();
                    // A command can close palette windows, and their deferred deletion has to be
                    // done before the caller looks at the layout.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return true;
                }
        }
        return false;
    }

    // Rearranges by hand: the first window's third tab torn off, the first
    // window moved, its second tab chosen at the largest size, and brought forward.
    void arrangeByHand()
    {
        DockingWindowController* first = manager().dockingWindows().front();
        ASSERT_GE(first->tabCount(), 3);
        // Posts the tear-off as the notification the palettes listen for, without mouse events.
        // The indices count from 0, so 2 is the third tab, and the new window opens at the given
        // point.
        auto info = foundation::DockingTabNotifyInfo::initWithType(3);
        info.setFromWinNumber(int(first->windowNumber()));
        info.setFromTabIndex(2);
        info.setToTabIndex(0);
        info.setToMousePoint({420, 700});
        platform::NotificationCenter::defaultCenter().post(palettes::kMoveTabForNewWindow, nullptr, info.userInfo());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Changed after the tear-off so that the window's final frame, tab and size are known
        // values, which the tests compare later.
        first->setFrame({60, 80, 780, 300});
        QTest::mouseClick(first->tabItemAt(1), Qt::LeftButton, {}, QPoint(5, 5));
        first->paneAt(1)->selectThumbnailRate(100);
        // The activation is sent by hand, since a test run can't count on the window system to
        // activate a window. It moves this window to the front of the stacking order.
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(first, &activated);
    }
};

TEST_F(PaletteLayoutRuns, PalettesArrangedByHandComeBackAtTheNextLaunch)
{
    launch();
    ASSERT_FALSE(manager().dockingWindows().empty());
    const size_t initialWindows = manager().dockingWindows().size();
    arrangeByHand();
    const QVariantMap arranged = manager().getDockingWindowInfo();
    ASSERT_EQ(arranged.size(), qsizetype(initialWindows + 1));
    // Windows are keyed from win1 at the back to the highest number in front. With one window at
    // launch, the tear-off makes two and the front one is win2.
    const QVariantMap front = arranged.value(QStringLiteral("win%1").arg(arranged.size())).toMap();
    EXPECT_EQ(front.value("x").toLongLong(), 60) << "the window brought forward is the last";
    // SelectedIndex counts from 0 while the tab keys count from 1, so index 1 and the key tab2
    // below mean the same tab.
    EXPECT_EQ(front.value("SelectedIndex").toLongLong(), 1);
    EXPECT_EQ(front.value("tab2").toMap().value("tabThumbSizeRate").toDouble(),
              DockingView::thumbnailRateOfSliderValue(100));

    delegate().applicationWillTerminate();
    EXPECT_EQ(withoutNumbers(platform::UserDefaults::standard()
                                 .dictionary(QStringLiteral("windowsInfo"))
                                 .value(QStringLiteral("dockingWindow"))
                                 .toMap()),
              withoutNumbers(arranged));
    endRun();
    // The palettes of the ended run are removed before the next one starts, so the windows found
    // afterwards are those the new launch has built.
    deleteFloatingPalettes();

    startRun();
    launch();
    EXPECT_EQ(withoutNumbers(manager().getDockingWindowInfo()), withoutNumbers(arranged));
    // The list runs from back to front, so its last entry is the window that was brought forward
    // before the quit.
    const DockingWindowController* moved = manager().dockingWindowsBackToFront().back();
    EXPECT_EQ(moved->frame(), QRectF(60, 80, 780, 300));
    EXPECT_EQ(moved->paneAt(1)->thumbRate(), DockingView::thumbnailRateOfSliderValue(100));
}

TEST_F(PaletteLayoutRuns, TheRegisteredLayoutComesBackAfterChangesByHand)
{
    launch();
    ASSERT_FALSE(manager().dockingWindows().empty());
    ASSERT_TRUE(chooseWindowItem("paletteSave:"));
    const QVariantMap registered = manager().getDockingWindowInfo();
    const std::optional<QVariantMap> record = AppDelegateState::sharedInstance().paletteInfoDictionary();
    ASSERT_TRUE(record);
    // Compared with the window numbers included, as the record was taken from these very windows.
    // After the return below they are left out, because the windows have been rebuilt.
    EXPECT_EQ(record->value(QStringLiteral("dockingWindow")).toMap(), registered);

    arrangeByHand();
    DockingWindowController* first = manager().dockingWindows().front();
    // One more kind of change, a closed tab, so that the return has to bring back a tab as well as
    // positions.
    first->tabItemAt(0)->closeTabItem();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Makes sure the layout really differs first; otherwise the comparison after the return would
    // pass without proving anything.
    ASSERT_NE(withoutNumbers(manager().getDockingWindowInfo()), withoutNumbers(registered));

    ASSERT_TRUE(chooseWindowItem("paletteReturn:"));
    EXPECT_EQ(withoutNumbers(manager().getDockingWindowInfo()), withoutNumbers(registered));
    EXPECT_EQ(AppDelegateState::sharedInstance().paletteInfoDictionary(), record) << "the registered layout stays";
    for (const DockingWindowController* window : manager().dockingWindows())
        EXPECT_TRUE(window->isVisible());
}

TEST_F(PaletteLayoutRuns, AStoredLayoutThatMakesNoPaletteGivesTheFirstStartWindow)
{
    launch();
    // The quit writes a layout of its own, so the prepared one must be stored after it or it would
    // be overwritten.
    delegate().applicationWillTerminate();
    endRun();
    deleteFloatingPalettes();

    // The stored layout's one folder tab names no folder: the launch adds no
    // folder window to it, and loading makes no window of it.
    const QVariantMap window{{"x", 10}, {"y", 20}, {"width", 300}, {"height", 200}, {"SelectedIndex", 0},
                             {"tab1", QVariantMap{{"tabType", 4}, {"tabPath", 7}}}};
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(QStringLiteral("windowsInfo"),
                      QVariantMap{{"version", 6}, {"dockingWindow", QVariantMap{{"win1", window}}}});
    // Writes the prepared record out before the next run starts and reads it.
    defaults.synchronize();
    startRun();
    launch();
    ASSERT_EQ(manager().dockingWindows().size(), 1u);
    const DockingWindowController* first = manager().dockingWindows().front();
    // The default rectangle, not the stored 10, 20, 300 x 200, shows that nothing of the stored
    // window was used.
    EXPECT_EQ(first->frame(), manager().defaultWinRect());
    QList<int> types;
    for (qsizetype i = 0; i < first->tabCount(); ++i)
        types.append(first->tabItemAt(i)->tabType());
    // The same ten types as in the first-start layout of the settings, but in another order, which
    // tells this fallback window apart from that layout.
    EXPECT_EQ(types, (QList<int>{0, 12, 3, 1, 11, 9, 2, 13, 14, 4}));
}

TEST_F(PaletteLayoutRuns, TheFirstStartLayoutComesBackFromTheWindowMenuWithTheFolderDisplayKept)
{
    launch();
    ASSERT_FALSE(manager().dockingWindows().empty());
    // A first start shows the first-start layout.
    const QVariantMap initial = manager().getDockingWindowInfo();
    arrangeByHand();
    // The menu item toggles the folder display; the next line makes sure that it is now off.
    ASSERT_TRUE(chooseWindowItem("displayFolderReference:"));
    ASSERT_FALSE(AppDelegateState::sharedInstance().isFolderReference());
    ASSERT_NE(withoutNumbers(manager().getDockingWindowInfo()), withoutNumbers(initial));

    ASSERT_TRUE(chooseWindowItem("paletteInit:"));
    // Equal although the folder tab is now hidden: the layout keeps a hidden tab in its place and
    // does not record that it is hidden.
    EXPECT_EQ(withoutNumbers(manager().getDockingWindowInfo()), withoutNumbers(initial));
    // Type 4 is the folder tab. Counting it shows that it is still there, exactly once, and merely
    // hidden; without the count the loop would also pass if the tab were gone.
    int folders = 0;
    for (const DockingWindowController* window : manager().dockingWindows())
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            if (window->tabItemAt(i)->tabType() == 4) {
                ++folders;
                EXPECT_TRUE(window->tabItemAt(i)->isHidden()) << "the folder display stays off";
            }
    EXPECT_EQ(folders, 1);
}

} // namespace
