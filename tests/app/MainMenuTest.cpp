/*
 * Runs the main menu against a whole started application, with fakes put in the slots of services
 * that would print, preview, contact a server or open a panel. The MainMenuRun fixture starts the
 * services, finds menu items by their path of tags and triggers them as a user would. A menu is
 * usually validated before its items are used, because validation is what enables, ticks and
 * rebuilds them. The tests then read the outcome from the stored window settings, the posted
 * notifications, the open windows or what the fakes recorded. Settings, notifications and delegate
 * state are shared by the whole process, so changes are stored before the step that reads them,
 * and the fixture resets what would leak into the next test.
 */
#include "app/windows/AppKeys.h"
#include "app/services/AppOutputGuidanceServices.h"
#include "app/services/AppPreviewServices.h"
#include "app/ApplicationServices.h"
#include "app/services/AppPdfOutputServices.h"
#include "app/services/AppUpdateServices.h"
#include "app/windows/MainMenu.h"
#include "app/windows/MainMenuTable.h"
#include "foundation/ui/MenuTextField.h"
#include "app/windows/OpenSavePanels.h"

#include "PickerFixtures.h"
#include "PageFixtures.h"
#include "ScriptedUiServices.h"
#include "AppFakes.h"
#include "LinkRecorder.h"
#include "ModalAnswers.h"
#include "RunFixture.h"

#include "app/windows/TKRAppllicationDelegate.h"
#include "app/windows/TKRDocument.h"
#include "app/windows/TKRWindow.h"
#include "app/windows/TKRWindowController.h"
#include "canvas/CanvasKeys.h"
#include "canvas/TKRDocumentView.h"
#include "canvas/ToolButtonsPanel.h"
#include "editors/AppMenuWindow.h"
#include "editors/EditorsKeys.h"
#include "editors/ShapeMenuView.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "foundation/ui/GeneralEnterWindow.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString menuText(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

// Counts the posts of one notification and keeps their "object" entries.
struct PostRecorder {
    // The observer captures this, so a recorder has to stay where it was built: a copy or a move
    // would leave the lambda writing to the old address.
    explicit PostRecorder(const QString& name)
        : guard(platform::NotificationCenter::defaultCenter(),
                platform::NotificationCenter::defaultCenter().addObserver(
                    name, nullptr, [this](const platform::Notification& n) {
                        // A post without an "object" entry still appends an invalid QVariant, so
                        // the size of the list is the number of posts.
                        objects << n.userInfo.value(platform::kNotificationObjectKey);
                    }))
    {
    }
    QVariantList objects;
    // Declared after objects on purpose: members are built in order and destroyed in reverse, so
    // the list exists before the first post can arrive and outlives the guard.
    platform::ObserverGuard guard;
};

// Stands in for the PDF output. It samples the global test mode at the moment of the call, which
// is the one time the menu's temporary change can be seen, and keeps the path that the file panel
// gave.
struct FakePdfOutput : AppPdfOutputServices {
    Outcome runConfirmationPdf(const std::shared_ptr<TKRAlbumObject>&, const QString& path) override
    {
        testModeDuringRun << AppDelegateState::sharedInstance().isTestMode();
        paths << path;
        return outcome;
    }
    Outcome outcome{false, true, {}};
    QList<bool> testModeDuringRun;
    QStringList paths;
};

// Both checks share one counter and answer 0, so a menu command that runs each of them once leaves
// calls at 2.
struct FakeUpdates : AppUpdateServices {
    int checkAppUpdate() override { return ++calls, 0; }
    int checkDefineFileUpdate() override { return ++calls, 0; }
    int calls = 0;
};

// A whole run's services with the property window shown, pages as tabs.
class MainMenuRun : public runfixture::RunTest {
protected:
    // The tab setting is stored before the services start, so whatever reads it during the start
    // already finds pages set to open as tabs.
    void SetUp() override
    {
        RunTest::SetUp();
        storeWindowSetting(settings::kDocumentWindowTab, true);
        startServices();
        services().propertyWindow().showWindow();
    }

    // The panel hook may hold a lambda with references to locals of a test that has already
    // returned, so it is replaced by an empty one before the base class tears the run down. Test
    // mode lives in a shared instance and would otherwise stay on for the next test.
    void TearDown() override
    {
        app::OpenSavePanels::RunnerHook::install({});
        AppDelegateState::sharedInstance().setIsTestMode(false);
        RunTest::TearDown();
    }

    // Reads the whole dictionary, changes one key and writes it back, because the window settings
    // share one defaults entry and a plain write would drop the others.
    static void storeWindowSetting(const QString& key, const QVariant& value)
    {
        QVariantMap setting = platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting);
        setting.insert(key, value);
        platform::UserDefaults::standard().setValue(foundation::kDocumentWindowSetting, setting);
    }
    static QVariant windowSetting(const QString& key)
    {
        return platform::UserDefaults::standard().dictionary(foundation::kDocumentWindowSetting).value(key);
    }

    app::MainMenu& mainMenu() { return services().mainMenu(); }
    // The tags lead from the top-level menu down: {3, 5, 2, 0} is entry 0 of submenu 2 of submenu
    // 5 of menu 3. A path that leads nowhere is recorded as a failure and null is returned.
    QAction* item(std::initializer_list<int> tags)
    {
        QAction* found = mainMenu().item(tags);
        EXPECT_NE(found, nullptr);
        return found;
    }
    // The actions of the enabled items of the whole tree, each menu validated as it opens.
    QStringList enabledEverywhere()
    {
        QStringList enabled;
        // Depth first, with a submenu's own item listed before its entries. That fixes the order
        // of the result, so a test can compare it with a literal list.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            // Validation may rebuild the menu's dynamic entries, so it has to come before
            // actions() is read.
            mainMenu().validateMenu(menu);
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                if (action->isEnabled() && action->isVisible())
                    enabled << app::MainMenu::actionOf(action);
                // Submenus are entered even when their own item is disabled, so an enabled entry
                // under a disabled parent would still show up in the list.
                if (action->menu())
                    walk(action->menu());
            }
        };
        for (int tag = 0; tag < 7; ++tag)
            walk(mainMenu().menu(tag));
        return enabled;
    }

    // Triggers the New item inside runNewBookWindow and fills in the pane it opens. Tests assert
    // the result, since the accessors below need a book.
    bool newBook()
    {
        return runNewBookWindow([&] { item({1, 0})->trigger(); },
                                [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); });
    }

    // This and the next three accessors build on each other, from document to first window to the
    // view of its active page to that page's object. They dereference without a check, so a book
    // with an open page window must exist first.
    TKRDocument& document() { return *TKRDocument::existingDocument(); }
    TKRWindowController& pageWindow() { return *document().windowControllers().at(0); }
    TKRDocumentView& canvas() { return *pageWindow().documentView(pageWindow().activePage()); }
    TKRPageObject& page() { return *canvas().getPageObject(); }

    // Activation is granted by the window system some time after the request, so events are
    // processed in 10 ms steps until it arrives. After one second the wait ends without a failure
    // and the test carries on.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        const QDeadlineTimer deadline(1000);
        while (!window->isActiveWindow() && !deadline.hasExpired())
            QTest::qWait(10);
    }

    // Document > Zoom > Enter Zoom…, the dialog answered with the text or cancelled.
    void zoomInput(const std::optional<QString>& text)
    {
        // The answer is registered before the item is triggered, because the modal dialog keeps
        // trigger() from returning until somebody closes it.
        testsupport::whenModal<GeneralEnterWindow>([text](GeneralEnterWindow& dialog) {
            if (text) {
                dialog.valueText()->setText(*text);
                dialog.okButton()->click();
            } else {
                dialog.cancelButton()->click();
            }
        });
        QMenu* zoom = item({3, 4})->menu();
        mainMenu().validateMenu(zoom);
        // Looks for the entry by its action and not by its tag, since the number of levels before
        // it depends on the ZOOMLEVEL setting.
        for (QAction* level : zoom->actions())
            if (app::MainMenu::actionOf(level) == QLatin1String("magInput:"))
                level->trigger();
    }
};

} // namespace

TEST_F(MainMenuRun, ThePropertyWindowRowCarriesTheMainMenuAndGuideSwitchesTheOpenPage)
{
    QMenuBar* bar = services().propertyWindow().window()->mainMenuBar();
    QStringList titles;
    for (QAction* menu : bar->actions())
        titles << menu->text();
    // mid(1) leaves out the first menu, the application menu, which is checked by identity below.
    EXPECT_EQ(titles.mid(1), (QStringList{menuText("STR_MENU_M_FILE"), menuText("STR_MENU_M_EDIT"),
                                          menuText("STR_MENU_M_DOC"), menuText("STR_MENU_M_TOOL"),
                                          menuText("STR_MENU_M_WIND"), menuText("STR_MENU_M_HELP")}))
        << "no Pages menu: pages open from the page palette";
    EXPECT_EQ(bar->actions().at(0)->menu(), mainMenu().menu(0)) << "the application menu leads";

    // Stored before the book is made, so that its page window opens with the guide lines showing
    // and the first trigger has something to switch off.
    storeWindowSetting(QStringLiteral("DocumentWindowVisibleGuide"), true);
    ASSERT_TRUE(newBook());
    ASSERT_TRUE(canvas().isShowingGuideLine());
    mainMenu().validateMenu(mainMenu().menu(3));
    item({3, 1})->trigger();
    EXPECT_FALSE(canvas().isShowingGuideLine());
    EXPECT_EQ(windowSetting("DocumentWindowVisibleGuide"), false) << "stored before it is announced";
    item({3, 1})->trigger();
    EXPECT_TRUE(canvas().isShowingGuideLine());
}

TEST_F(MainMenuRun, TheItemsFollowTheBookAndTheWindowsOfTheRun)
{
    appfakes::Calls calls;
    appfakes::FakeOrganizer organizer(calls);
    appfakes::FakeAutolayout autolayout(calls);
    appfakes::FakePalettes palettes(calls);
    FakeUpdates updates;
    // Each slot is declared after its fake and is therefore destroyed before it, so a slot does
    // not outlive the object it points to.
    AppOrganizerServices::Scoped organizerSlot(&organizer);
    AppAutolayoutServices::Scoped autolayoutSlot(&autolayout);
    AppPaletteServices::Scoped paletteSlot(&palettes);
    AppUpdateServices::Scoped updateSlot(&updates);
    AppDelegateState::sharedInstance().setWindowsInfoDictionary(
        QVariantMap{{settings::kIsDisplayFolderReference, false}, {settings::kPaletteFix, false}});
    // Snapping can only be enabled while guide lines are visible, so stickFastGuideLine: appears
    // in the list below because of this value.
    storeWindowSetting(QStringLiteral("DocumentWindowVisibleGuide"), true);

    // No book: the application menu, new and open, the switches, the palettes,
    // the two dialogs of the Tool menu and Help.
    const QStringList bookless = {
        "showAbout:", "openPreferneces:", "checkUpdate:", "hide:", "terminate:",
        "createNewProject:", "createNewProjectByOrganizer:", "createNewProjectByAutolayout:", "openProject:",
        "showRuler:", "showGuideLine:", "stickFastGuideLine:", "showSmartGuide:", "unitOfRuler:", "unitByInch:",
        "unitByMM:", "unitByPixel:", "unitByPercent:", "autoFittingOfImageSize:",
        "showUserInfo:", "showOption:",
        "unitDocumentWindow:", "showTab:", "toolButton:", "align:", "page:", "box:", "illust:", "sloppyBorder:",
        "customShape:", "board:", "organizer:", "guideLine:", "pageTemplate:", "displayFolderReference:",
        "paletteFix:", "paletteSave:", "paletteInit:",
        "showOnlineHelp:", "showVuzavuzodGlobalSite:",
    };
    // Compares the whole list in walk order: an item that is wrongly enabled, missing or moved
    // fails here, and a new item that works without a book has to be added at its place in the
    // menu.
    EXPECT_EQ(enabledEverywhere(), bookless);

    // Hidden guide lines disable and untick snapping; the stored value stays.
    storeWindowSetting(QStringLiteral("DocumentWindowVisibleGuide"), false);
    // Snapping is stored as on while the guide lines are off, so the cleared tick must come from
    // validation and not from the stored value.
    storeWindowSetting(QStringLiteral("DocumentWindowAbsorbGuide"), true);
    mainMenu().validateMenu(mainMenu().menu(3));
    EXPECT_FALSE(item({3, 2})->isEnabled());
    EXPECT_FALSE(item({3, 2})->isChecked());
    EXPECT_EQ(windowSetting("DocumentWindowAbsorbGuide"), true);

    // A page-split book with only some pages read.
    ASSERT_TRUE(newBook());
    const std::shared_ptr<TKRAlbumObject> book = delegate().getAlbumObject();
    // Two levels of "not read yet" are set: the book as a whole and page 1 on its own. Commands
    // that need every page must then go, while those that work on the open page or on windows
    // stay.
    book->setIsReadAllPage(false);
    book->getPageObjectAtPage(1)->setIsReadPageData(false);
    activate(pageWindow().window());
    const QStringList partly = enabledEverywhere();
    // Only membership is checked here, unlike the bookless list, so other items may change without
    // breaking this part. The trace names the action that failed.
    for (const char* action : {"saveProjectAsOtherName:", "saveTemplateProject:", "rasterizeAllPages:",
                               "exportAllPageJpegText:", "replaceAllPageByJPEG:", "convertBookType:",
                               "organizerEdit:", "autolayoutEdit:"}) {
        SCOPED_TRACE(action);
        EXPECT_FALSE(partly.contains(action));
    }
    for (const char* action : {"closeProject:", "exportAsData:", "replaceByData:", "magRatio:", "allClose:"}) {
        SCOPED_TRACE(action);
        EXPECT_TRUE(partly.contains(action));
    }

    // The autolayout's photo list at work disables everything.
    book->setIsReadAllPage(true);
    delegate().runAutolayoutMode();
    // Asserted, because last is dereferenced on the next line and stays null if the autolayout was
    // never started through the fake.
    ASSERT_NE(autolayout.last, nullptr);
    autolayout.last->canOperateThumbnail = false;
    // Even About and Quit are gone, although both work without a book: this one flag overrides the
    // rules of the single items.
    EXPECT_EQ(enabledEverywhere(), QStringList());
    // A shortcut then does nothing either.
    EXPECT_FALSE(runNewBookWindow([&] { item({1, 0})->trigger(); }, [](NewDocumentView&) {}));
    // Nothing has to be rebuilt to recover, as the next validation works the state out again from
    // the flag.
    autolayout.last->canOperateThumbnail = true;
    EXPECT_TRUE(enabledEverywhere().contains("showAbout:"));
}

TEST_F(MainMenuRun, TheDynamicListsAreRebuiltAsTheirMenusOpen)
{
    QMenu* file = mainMenu().menu(1);
    mainMenu().validateMenu(file);
    EXPECT_EQ(file->actions().last(), item({1, 5})) << "no history, no separator";
    for (int i = 0; i < 10; ++i)
        delegate().setOpenedBookHistory(QStringLiteral("/books/%1.vd2").arg(i));
    // Validated twice in a row: the second pass has to replace the history entries of the first,
    // not add another ten below them.
    mainMenu().validateMenu(file);
    mainMenu().validateMenu(file);
    const QList<QAction*> actions = file->actions();
    const qsizetype anchor = actions.indexOf(item({1, 5}));
    // The anchor at index anchor closes the first anchor + 1 actions; one separator and ten books
    // follow, which makes anchor + 12.
    ASSERT_EQ(actions.size(), anchor + 12);
    EXPECT_TRUE(actions[anchor + 1]->isSeparator());
    // The newest book leads: number 9 was opened last and sits right below the separator, number 0
    // ends the list.
    EXPECT_EQ(actions[anchor + 2]->text(), "/books/9.vd2");
    EXPECT_EQ(actions.last()->text(), "/books/0.vd2");

    ASSERT_TRUE(newBook());
    // The new book already shows page 0, so this post leaves pages 0 and 2 open, with page 2
    // active.
    platform::NotificationCenter::defaultCenter().post(
        book::kOpenPage, nullptr, {{platform::kNotificationObjectKey, QVariantList{qint64(2)}}});
    QMenu* pageWindows = item({5, 0})->menu();
    mainMenu().validateMenu(pageWindows);
    QAction* closeAll = item({5, 0, 3});
    EXPECT_TRUE(closeAll->isEnabled());
    QList<QAction*> entries = pageWindows->actions();
    const qsizetype closeAt = entries.indexOf(closeAll);
    // Close All at index closeAt is followed by one more action and then the two open pages, so
    // the size is closeAt + 4.
    ASSERT_EQ(entries.size(), closeAt + 4);
    // The tag of an entry is its page number and not its position: the second entry carries 2,
    // because page 1 is not open.
    EXPECT_EQ(app::MainMenu::tagOf(entries[closeAt + 2]), 0);
    EXPECT_EQ(app::MainMenu::tagOf(entries[closeAt + 3]), 2);
    EXPECT_TRUE(entries[closeAt + 3]->isChecked()) << "the active page";

    // Closing the last page window empties the list.
    for (qint64 page : document().openedPageArray())
        document().closeWindowControllersWithPage(page);
    mainMenu().validateMenu(pageWindows);
    EXPECT_EQ(pageWindows->actions().last(), closeAll);
    EXPECT_FALSE(closeAll->isEnabled());
}

TEST_F(MainMenuRun, ZoomLevelsAndJpegItemsComeFromTheSystemSettings)
{
    // Four levels give three items: -1 becomes Fit, 50 becomes "50%", 0 becomes Enter Zoom, and
    // "abc", which is no number, gets no item.
    setSystemSetting(QStringLiteral("ZOOMLEVEL"), QVariantMap{{"LEVELCNT", "4"},
                                                              {"LEVEL0", "-1"},
                                                              {"LEVEL1", "50"},
                                                              {"LEVEL2", "abc"},
                                                              {"LEVEL3", "0"}});
    setSystemSetting(QStringLiteral("JPEG"), QVariantMap{{"EXPORT", "0"}, {"REPLACE", "1"}});
    // The menus already exist when the settings change, so both calls are needed to bring the zoom
    // entries and the JPEG items up to date.
    mainMenu().localizeSubMenu();
    mainMenu().setShowExportAndReplaceJPEG();
    QStringList zoom;
    for (QAction* level : item({3, 4})->menu()->actions())
        zoom << level->text();
    EXPECT_EQ(zoom, (QStringList{menuText("STR_MENU_M_RATE_FIT"), "50%", menuText("STR_MENU_M_RATE_INPUT")}));
    // EXPORT is 0, so the export submenu loses its JPEG entries; REPLACE is 1, so the replace
    // submenu keeps all three of its actions.
    EXPECT_EQ(item({3, 5})->menu()->actions(), QList<QAction*>{item({3, 5, 0})}) << "only the page data stays";
    EXPECT_EQ(item({3, 6})->menu()->actions().size(), 3);
}

TEST_F(MainMenuRun, UnitsAndZoomPostWhatTheyStore)
{
    // Unit 1 is the one ticked at tag 1, so triggering that item asks for no change and must not
    // post.
    storeWindowSetting(foundation::kDocumentWindowRulerUnit, 1);
    PostRecorder rulers(canvas::kToggleRuler);
    QMenu* units = item({3, 3})->menu();
    mainMenu().validateMenu(units);
    item({3, 3, 1})->trigger();
    EXPECT_TRUE(rulers.objects.isEmpty()) << "the ticked unit";
    item({3, 3, 2})->trigger();
    EXPECT_EQ(rulers.objects.size(), 1);
    // The item with tag 2 stores unit 3: the stored number is the unit's own value, not the tag of
    // its item.
    EXPECT_EQ(foundation::intValue(windowSetting(foundation::kDocumentWindowRulerUnit)), 3);

    ASSERT_TRUE(newBook());
    activate(pageWindow().window());
    // With these two levels, tag 0 of the zoom submenu is 75% and the next entry is Enter Zoom,
    // which zoomInput looks for.
    setSystemSetting(QStringLiteral("ZOOMLEVEL"), QVariantMap{{"LEVELCNT", "2"}, {"LEVEL0", "75"}, {"LEVEL1", "0"}});
    mainMenu().localizeSubMenu();
    // Created after the book is open, so a scale posted while its window was being set up is not
    // counted.
    PostRecorder scales(canvas::kChangeScaleDocumentWindow);
    for (const char* typed : {"10", "1000", "100"})
        zoomInput(QString::fromLatin1(typed));
    zoomInput(std::nullopt);
    item({3, 4, 0})->trigger();
    // Three typed values and the 75% item make four posts; the cancelled dialog adds none.
    ASSERT_EQ(scales.objects.size(), 4);
    // Typed percentages are divided by 100 and held between 0.15 and 4: 10 would be 0.1 and is
    // raised, 1000 would be 10 and is lowered, 100 passes as 1. The long number is the float 0.15
    // widened to double, so comparing with the double literal 0.15 would fail.
    EXPECT_EQ(scales.objects[0].toDouble(), 0.15000000596046448);
    EXPECT_EQ(scales.objects[1].toDouble(), 4.0);
    EXPECT_EQ(scales.objects[2].toDouble(), 1.0);
    EXPECT_EQ(scales.objects[3].toDouble(), double(0.75f));
}

TEST_F(MainMenuRun, TheConfirmationPdfRunsWithTestModeOff)
{
    FakePdfOutput output;
    AppPdfOutputServices::Scoped outputSlot(&output);
    int panels = 0;
    QString answer;
    // Captures by reference, so changing answer later changes what the next panel does: an empty
    // answer means cancelled, any other text means accepted with that one path.
    app::OpenSavePanels::RunnerHook::install([&](QFileDialog&) {
        ++panels;
        return app::OpenSavePanels::RunResult{!answer.isEmpty(), answer.isEmpty() ? QStringList() : QStringList{answer}};
    });
    ASSERT_TRUE(newBook());
    AppDelegateState& state = AppDelegateState::sharedInstance();
    // Turned on first, so that being off during a run and on again afterwards are two separate
    // things to observe.
    state.setIsTestMode(true);

    auto box = pagefixtures::photoBox();
    // The folder does not exist either, so the photo cannot turn up by chance in the temporary
    // directory.
    box->setImagePath(QDir(QDir::tempPath()).filePath("nowhere/missing-photo.png"));
    page().addObjects({box}, false);
    scriptedUi().expectAlert(0);
    mainMenu().validateMenu(item({3, 5})->menu());
    item({3, 5, 3})->trigger();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].title, menuText("STR_COMMON_WARNING_TITLE"));
    EXPECT_TRUE(scriptedUi().alerts()[0].message.endsWith(".png")) << "names the missing photo";
    EXPECT_EQ(panels, 0) << "no file name is asked for";
    // Without the box no photo is missing any more, so the next trigger gets past the warning and
    // reaches the file panel.
    page().removeObject(TKRPageObject::ObjectList{box});

    item({3, 5, 3})->trigger();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(output.paths.isEmpty()) << "cancelled";
    EXPECT_TRUE(state.isTestMode()) << "back on after the cancel";

    const QTemporaryDir target;
    answer = QDir(target.path()).filePath("confirmation.pdf");
    item({3, 5, 3})->trigger();
    // A single entry shows both that the output ran once over the three triggers and that test
    // mode was off while it did.
    EXPECT_EQ(output.testModeDuringRun, QList<bool>{false});
    EXPECT_TRUE(state.isTestMode());

    // The all-pages JPEG export runs inside its post, with test mode off as
    // well (its folder panel cancelled).
    answer.clear();
    QList<bool> testModeDuringExport;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer runs during the post, so it reads test mode while the menu still holds it off;
    // reading it after trigger() would only show the restored value.
    platform::ObserverGuard exportGuard(center, center.addObserver(book::kExportAllPageJpegData, nullptr,
                                                                   [&](const platform::Notification&) {
                                                                       testModeDuringExport << state.isTestMode();
                                                                   }));
    mainMenu().validateMenu(item({3, 5, 2})->menu());
    item({3, 5, 2, 0})->trigger();
    EXPECT_EQ(testModeDuringExport, QList<bool>{false});
    EXPECT_TRUE(state.isTestMode());
}

TEST_F(MainMenuRun, PageWindowCommandsReopenPagesAndLeaveABooklessRunAlone)
{
    // The margin switch without a book changes nothing.
    QAction* margin = item({4, 5});
    const bool ticked = margin->isChecked();
    // Qt flips the tick of a checkable action by itself when it is triggered, so the tick is
    // compared as well as the stored state.
    margin->trigger();
    EXPECT_EQ(margin->isChecked(), ticked);
    EXPECT_FALSE(AppDelegateState::sharedInstance().isDisplayMargin());

    ASSERT_TRUE(newBook());
    // The first and third pages open, the second not.
    platform::NotificationCenter::defaultCenter().post(
        book::kOpenPage, nullptr, {{platform::kNotificationObjectKey, QVariantList{qint64(2)}}});
    ASSERT_EQ(document().openedPageArray(), (QList<qint64>{0, 2}));
    // Two open pages but one controller: with tabs on, both belong to the same window. This is the
    // starting point that the switch below has to split.
    ASSERT_EQ(document().windowControllers().size(), 1);

    mainMenu().validateMenu(item({5, 0})->menu());
    item({5, 0, 0})->trigger();
    EXPECT_EQ(windowSetting(settings::kDocumentWindowTab), false);
    // Asserted because switching from tabs to windows replaces page windows, and the document must
    // survive that before document() can be used again.
    ASSERT_NE(TKRDocument::existingDocument(), nullptr);
    QList<QList<qint64>> windows;
    for (const TKRWindowController* controller : document().windowControllers())
        windows << controller->pageNumbers();
    // The order in which the windows were reopened is not part of the rule, so the lists are
    // sorted first. The result is {0} and {2}, one window per open page, and page 1 stays closed.
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, (QList<QList<qint64>>{{0}, {2}}));
}

TEST_F(MainMenuRun, HelpLinksAndTheUpdateCheck)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Kept so the entry can be put back as it was, or removed if there was none. That happens
    // before the first assertion, since a failing ASSERT leaves the test at once.
    const QVariant office = defaults.value("office");
    defaults.setValue("office", QVariantMap{{"id", "A1"}, {"type", "A"}});
    defaults.setValue("userinfo", QVariantMap{{"UserID", "a b"}});
    setSystemSetting(settings::kServerSection, QVariantMap{{settings::kServerUrlKey, "https://vz.example"}});
    LinkRecorder recorder;
    // Sends https links to the recorder's open slot instead of a browser. The handler is removed
    // right after the trigger, because the recorder is a local object.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    item({6, 0})->trigger();
    QDesktopServices::unsetUrlHandler("https");
    if (office.isValid())
        defaults.setValue("office", office);
    else
        defaults.remove("office");
    ASSERT_EQ(recorder.opened.size(), 1);
    // The encoded form is checked, since the space in the user id "a b" has to travel as %20.
    const QString link = QString::fromLatin1(recorder.opened[0].toEncoded());
    EXPECT_TRUE(link.contains("USERID=a%20b")) << link.toStdString();
    EXPECT_TRUE(link.endsWith("&PARAM=0000")) << link.toStdString();

    FakeUpdates updates;
    AppUpdateServices::Scoped updateSlot(&updates);
    scriptedUi().expectAlert(0);
    item({0, 2})->trigger();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].title, menuText("STR_UPDATE_USE_NEWVERSION"));
    EXPECT_EQ(updates.calls, 2);

    ASSERT_TRUE(newBook());
    scriptedUi().expectAlert(0);
    item({0, 2})->trigger();
    // The recorded alerts add up over the test, so the second answer is at index 1.
    ASSERT_EQ(scriptedUi().alerts().size(), 2);
    EXPECT_EQ(scriptedUi().alerts()[1].title, menuText("STR_UPDATE_TITLE"));
    EXPECT_EQ(updates.calls, 2) << "nothing contacted while a book is open";
}

TEST_F(MainMenuRun, EditUndoFromAPropertyFieldUndoesThePageWhileTheFieldKeepsItsOwnKeys)
{
    storeWindowSetting(foundation::kDocumentWindowRulerUnit, int(foundation::Millimetre));
    ASSERT_TRUE(newBook());
    pageWindow().window()->resize(1000, 800);
    page().addObjects({pagefixtures::shape()}, false);
    activate(pageWindow().window());
    // Select All goes to the widget with the focus, so the canvas needs it before the item is
    // triggered.
    canvas().setFocus();
    mainMenu().validateMenu(mainMenu().menu(2));
    item({2, 7})->trigger();
    const auto rectangle = page().getObjectArray().at(0);
    ASSERT_TRUE(rectangle->isSelected()) << "Select All reached the canvas";

    AppMenuWindow* window = AppMenuWindow::sharedInstance();
    // Selecting the shape has to bring its tab forward in the property window, since the fields
    // used below belong to that pane.
    ASSERT_EQ(window->selectedTab(), editors::kRectangleTab);
    auto* pane = qobject_cast<editors::RectangleMenuView*>(window->pane(editors::kRectangleTab));
    ASSERT_NE(pane, nullptr);
    const auto width = [&] { return rectangle->getRect().width(); };
    const double before = width();
    auto* field = pane->fieldW();
    // A leading "=+" adds to the present value instead of replacing it. The text takes effect only
    // with the Return key that follows, and this makes the one page step that is undone at the
    // end.
    field->setText(QStringLiteral("=+10"));
    QTest::keyClick(field, Qt::Key_Return);
    const double after = width();
    ASSERT_GT(after, before);

    activate(window);
    field->setFocus();
    const QString shownText = field->text();
    // Typed as key events, so the field gains an undo step of its own for Ctrl+Z to take back.
    QTest::keyClicks(field, "9");
    ASSERT_NE(field->text(), shownText);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), shownText) << "the field undid its own typing";
    EXPECT_EQ(width(), after) << "and the page kept its step";

    // Validated while the property window is still the active one: Undo must be enabled through
    // the page's step even though the page window is not in front.
    mainMenu().validateMenu(mainMenu().menu(2));
    EXPECT_TRUE(item({2, 0})->isEnabled());
    item({2, 0})->trigger();
    // Compared with a tolerance, as the width may have passed through unit conversions on its way
    // from the field.
    EXPECT_NEAR(width(), before, 1e-6) << "Edit > Undo went to the main page window";
}

namespace {

// Notes the start page and whether the menu row is visible while the preview runs. A null bar is
// recorded as false too, so a test has to set it for the entry to mean anything.
struct FakePreview : AppPreviewServices {
    void runPreview(const std::shared_ptr<TKRAlbumObject>&, qint64 initialPage) override
    {
        startPages << initialPage;
        barShown << (bar && bar->isVisible());
    }
    QMenuBar* bar = nullptr;
    QList<qint64> startPages;
    QList<bool> barShown;
};

// The guidance asks for the preview as itself.
struct FakeGuidance : AppOutputGuidanceServices {
    void runPreviewGuidance(const std::shared_ptr<TKRAlbumObject>&) override
    {
        // Calls back into the menu while outputPdfNotification is still running, with the guidance
        // as sender; the menu tells by that sender where the preview starts.
        menu->previewNotification({appkeys::kToolPreview, this, {}});
    }
    app::MainMenu* menu = nullptr;
};

} // namespace

TEST_F(MainMenuRun, ThePreviewHidesTheMenuRowAndStartsAtTheActivePageUnlessTheGuidanceAsks)
{
    FakePreview preview;
    preview.bar = services().propertyWindow().window()->mainMenuBar();
    FakeGuidance guidance;
    guidance.menu = &mainMenu();
    AppPreviewServices::Scoped previewSlot(&preview);
    AppOutputGuidanceServices::Scoped guidanceSlot(&guidance);

    mainMenu().previewNotification({appkeys::kToolPreview, nullptr, {}});
    EXPECT_TRUE(preview.startPages.isEmpty()) << "no book, no preview";

    ASSERT_TRUE(newBook());
    platform::NotificationCenter::defaultCenter().post(
        book::kOpenPage, nullptr, {{platform::kNotificationObjectKey, QVariantList{qint64(2)}}});
    mainMenu().previewNotification({appkeys::kToolPreview, item({4, 0}), {}});
    mainMenu().outputPdfNotification({appkeys::kToolPdf, nullptr, {}});
    // The request from a menu item starts at the active page, 2; the one that came through the
    // guidance starts at page 0, although page 2 is still active.
    EXPECT_EQ(preview.startPages, (QList<qint64>{2, 0}));
    EXPECT_EQ(preview.barShown, (QList<bool>{false, false}));
    EXPECT_TRUE(preview.bar->isVisible()) << "back once the preview ends";
}

TEST_F(MainMenuRun, AnotherWindowsMenuRunsTheSameActionsUnderTheSameRules)
{
    QMenu own;
    QAction* about = own.addAction(QStringLiteral("About"));
    QAction* property = own.addAction(QStringLiteral("Properties"));
    // Adopting ties a foreign action to a command name, so the rules and the handler are looked up
    // as for the main menu's own items.
    mainMenu().adoptItem(about, QStringLiteral("showAbout:"));
    mainMenu().adoptItem(property, QStringLiteral("openBookPropertyForAuto:"));
    delegate().setOpenedBookHistory(QStringLiteral("/books/last.vd2"));
    mainMenu().validateMenu(&own);
    EXPECT_TRUE(about->isEnabled());
    EXPECT_FALSE(property->isEnabled()) << "no book";
    // Two adopted items, a separator and one opened book make four.
    ASSERT_EQ(own.actions().size(), 4) << "the history follows its anchor there too";
    EXPECT_EQ(own.actions().last()->text(), QStringLiteral("/books/last.vd2"));
}


TEST_F(MainMenuRun, EveryItemOfTheBuiltMenuComesFromItsRowAndEveryRowIsBuilt)
{
    // Every dynamic list filled: the opened books, the open pages, the folder tabs.
    struct FolderPalettes : appfakes::FakePalettes {
        using FakePalettes::FakePalettes;
        QStringList folderPathList() const override { return {QStringLiteral("/photos/trip")}; }
    };
    appfakes::Calls calls;
    FolderPalettes palettes(calls);
    AppPaletteServices::Scoped paletteSlot(&palettes);
    AppDelegateState::sharedInstance().setWindowsInfoDictionary(QVariantMap{{settings::kIsDisplayFolderReference, true}});
    delegate().setOpenedBookHistory(QStringLiteral("/books/last.vd2"));
    // One level of each kind, so that magFit:, selectScaleMenuItem: and magInput: each appear at
    // least once in the walk.
    setSystemSetting(QStringLiteral("ZOOMLEVEL"), QVariantMap{{"LEVELCNT", "3"}, {"LEVEL0", "-1"}, {"LEVEL1", "50"},
                                                              {"LEVEL2", "0"}});
    mainMenu().localizeSubMenu();
    ASSERT_TRUE(newBook());
    platform::NotificationCenter::defaultCenter().post(
        book::kOpenPage, nullptr, {{platform::kNotificationObjectKey, QVariantList{qint64(1)}}});

    QSet<QString> built;
    QSet<QString> itemless; // the actions of the dynamic lists and the zoom levels
    // Carries the path of tags down to each menu, so that every item's real place can be compared
    // with the place its row declares.
    std::function<void(QMenu*, const QList<int>&)> walk = [&](QMenu* menu, const QList<int>& place) {
        mainMenu().validateMenu(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = app::MainMenu::actionOf(action);
            SCOPED_TRACE(name.toStdString() + " " + action->text().toStdString());
            const app::MainMenuRow* row = app::mainMenuRow(name);
            // A failing ASSERT returns from this lambda only, so the rest of this menu is skipped
            // while the other menus are still walked.
            ASSERT_NE(row, nullptr) << "an item without a row is dead";
            const QList<int> itemPlace = place + QList<int>{app::MainMenu::tagOf(action)};
            // A row without a place belongs to entries whose number changes at run time. They have
            // no fixed path to compare, so only the presence of a command is checked.
            if (row->place.isEmpty()) {
                itemless << name;
                EXPECT_TRUE(row->run) << "an entry of a list runs its row's command";
                continue;
            }
            built << name;
            EXPECT_EQ(row->place, itemPlace);
            EXPECT_EQ(action->menu() != nullptr, row->kind == app::MainMenuRow::Submenu);
            if (action->menu())
                walk(action->menu(), itemPlace);
        }
    };
    for (int tag = 0; tag < 7; ++tag)
        walk(mainMenu().menu(tag), {tag});

    QSet<QString> placed;
    for (const app::MainMenuRow& row : app::mainMenuRows())
        if (*row.action && !row.place.isEmpty())
            placed << QString::fromLatin1(row.action);
    // QSet has no fixed order; sorted lists compare reliably and are readable when a test fails.
    const auto sorted = [](const QSet<QString>& actions) {
        QStringList list(actions.cbegin(), actions.cend());
        list.sort();
        return list;
    };
    // Equality works in both directions: a placed row that was never built fails, and so does a
    // built item whose row is not among the placed ones.
    EXPECT_EQ(sorted(built), sorted(placed)) << "every placed row is an item where its row says";
    EXPECT_EQ(sorted(itemless), (QStringList{"folderPath:", "magFit:", "magInput:", "openPage:", "openProjectHistory:",
                                             "selectScaleMenuItem:"}));
}
