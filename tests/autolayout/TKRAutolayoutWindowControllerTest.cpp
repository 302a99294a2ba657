/*
 * Drives the autolayout window through its buttons, menus, close box and notifications, and checks
 * the effect on the book, the stored layout and the close notices. The fixture joins a window, a
 * small book and scripted answers to alerts. Photos are read and poured into boxes asynchronously,
 * so the tests wait for a state before they check it. Choosers and choice windows come from
 * factory hooks, and a test installs the one it needs before the step that uses it. Hooks and
 * observers are shared by the process, so teardown removes them in a fixed order.
 */
#include "autolayout/TKRAutolayoutWindowController.h"

#include "AutolayoutFillFixtures.h"
#include "LayoutBoxChooserFixtures.h"
#include "FakeAppDelegate.h"
#include "ScriptedUiServices.h"
#include "ScriptedNames.h"

#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/TKRAutolayoutImageView.h"
#include "autolayout/TKRAutolayoutPageViewController.h"
#include "autolayout/TKRAutolayoutSplitView.h"
#include "autolayout/TKRSelectLayoutBoxFrameView.h"
#include "autolayout/TKRSelectLayoutBoxWindow.h"
#include "autolayout/TKRSelectLayoutBoxWindowController.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKROrganizerData.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Controller = TKRAutolayoutWindowController;
using Key = TKRConfigurationData::AutolayoutInfoKey;

// A chooser whose window is open while the test says so.
struct WindowChooser : TKRAutolayoutLayoutBoxChooser {
    // The flag is shared with the fixture, so a test can open or close the chooser through its own
    // pointer without reaching the object the hook handed out.
    explicit WindowChooser(std::shared_ptr<bool> open) : open(std::move(open)) {}
    QSizeF windowSize() const override { return {300, 200}; }
    void showAt(const QPointF&, double) override {}
    void orderOut() override {}
    void close() override {}
    void makeKey() override {}
    bool isShowDlgFlag() const override { return *open; }
    void setIsShowDlgFlag(bool shown) override { *open = shown; }
    void setActivePageNum(qint64) override {}
    void makeLayoutBoxList(const std::shared_ptr<TKRPageObject>&) override {}
    void makeSelectBoxNumber() override {}
    void setStartingObjectCnt(qint64) override {}
    void setObjectCnt(qint64) override {}
    QVariantMap getSelectBoxAreaDict() const override { return {}; }
    void setApplyBoxFrag(bool) override {}
    std::shared_ptr<bool> open;
};

// Choice windows that answer from the test: the options confirmed, and the
// set of that name chosen (none: cancelled).
struct ScriptedChoiceWindows : TKRAutolayoutChoiceWindows {
    explicit ScriptedChoiceWindows(QString chosenName) : chosenName(std::move(chosenName)) {}
    int runOptionWindow(QWidget*) override { return 1; }
    int runLayoutSetWindow(QWidget*, const QList<autolayout::LayoutSetRecord>& sets,
                           autolayout::LayoutSetRecord& chosen) override
    {
        // The first set with the wanted name wins. Without a match chosen stays untouched, so a
        // caller may read it only after a return of 1.
        for (const auto& set : sets)
            if (set.name == chosenName) {
                chosen = set;
                return 1;
            }
        return 0;
    }
    QString chosenName;
};

// Maps written straight to the user defaults need the text form of a key, whereas reads through
// the configuration object take the enum value itself.
QString storedKey(int key)
{
    return TKRConfigurationData::keyString(key, TKRConfigurationData::kAutolayoutInfo);
}

// Writes the category as one map, so a key left out of it counts as missing. Call it before
// constructing the controller, which takes its placement from the store while it is built.
void storeLayout(const QVariantMap& info)
{
    platform::UserDefaults::standard().setValue(
        TKRConfigurationData::categoryString(TKRConfigurationData::kAutolayoutInfo), info);
}

// Holds one window and one book at a time. Each open() replaces both, so a controller reference
// from an earlier open() is dangling after the next one.
class AutolayoutWindow : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // This flag lives in a process-wide object, so it is cleared here whatever an earlier test
        // left in it.
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install(
            [open = chooserOpen] { return std::make_unique<WindowChooser>(open); });
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer keeps a reference to one of the fixture's lists, so its guard must be
        // released before that list is destroyed. TearDown clears the guards first.
        const auto note = [&](const QString& name, QList<QVariantMap>& into) {
            guards.emplace_back(center, center.addObserver(name, nullptr, [&into](const platform::Notification& n) {
                                    into.append(n.userInfo);
                                }));
        };
        note(autolayout::kAutolayoutCloseAutolayoutWindow, closes);
        note(autolayout::kAutoSelectBoxLayoutPreset, presetChoices);
    }
    void TearDown() override
    {
        // Observers go first, so nothing the dying window posts is recorded. Deferred deletions
        // need an event loop or an explicit flush to happen, so they are flushed while the hooks
        // and the base fixture are still in place.
        guards.clear();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hooks outlive the fixture, so both are emptied, including those that a single test
        // installed itself.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install({});
        TKRAutolayoutChoiceWindows::FactoryHook::install({});
        PageTest::TearDown();
    }

    // A window over a book of one page with two boxes (file id "P").
    Controller& open(const QList<int>& boxesPerPage = {2})
    {
        // Replacing the window before the book destroys the previous window while the book it was
        // showing is still alive.
        window = std::make_unique<Controller>();
        book = std::make_unique<alfill::FillAlbum>(boxesPerPage);
        window->setAlbumObject(book->album);
        window->showWindow();
        window->updateAlbumInfo();
        settle();
        return *window;
    }
    // Polls until the thumbnail side accepts operations and its read queue is empty, since adding
    // photos only starts the work. A fatal assertion leaves just the function it stands in, so a
    // timeout here is recorded as a failure but the calling test goes on.
    void settle()
    {
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return window->isCanOperateThumbnail()
                       && window->thumbViewController()->pathQueue().readImageItemArray().isEmpty();
            },
            20000));
        // Delivers events that the finished reads have queued, before the caller looks at the
        // window or the book.
        QCoreApplication::processEvents();
    }
    void addPhotos(int count)
    {
        // Names are built from the photo count before the call and the index within it: four
        // photos added at once are 0-0 to 0-3, while a second call after one photo starts at 1-0.
        // The count runs on across open(), so files of separate calls in a test never share a
        // name.
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(alphotos::writeJpeg(QStringLiteral("w/%1-%2.jpg").arg(photoCount).arg(i), QSize(30, 20), Qt::red));
        photoCount += count;
        window->thumbViewController()->addThumbnails(paths);
        settle();
    }
    // Gives an empty text when no alert was shown, so a missing alert fails the comparison instead
    // of reading the last element of an empty list.
    QString lastAlertMessage() const { return scriptedUi().alerts().isEmpty() ? QString() : scriptedUi().alerts().last().message; }
    QString lastAlertTitle() const { return scriptedUi().alerts().isEmpty() ? QString() : scriptedUi().alerts().last().title; }

    // Declared before the scope object that holds its address, so it is destroyed after it.
    testsupport::FakeAppDelegate app;
    AppDelegateServices::Scoped installed{&app};
    std::shared_ptr<bool> chooserOpen = std::make_shared<bool>(false);
    std::unique_ptr<alfill::FillAlbum> book;
    std::unique_ptr<Controller> window;
    QList<QVariantMap> closes;
    QList<QVariantMap> presetChoices;
    std::vector<platform::ObserverGuard> guards;
    int photoCount = 0;
};

TEST_F(AutolayoutWindow, TheFinishQuestionComparesPhotosWithBoxesAndADeclinedFinishChangesNothing)
{
    Controller& controller = open();
    struct Case {
        int added;
        const char* message;
    };
    // Two boxes: one photo, then two, then three.
    for (const Case& c : {Case{1, "STR_AUTO_WARNING_IMAGE_NOT_ENOUGH"}, Case{1, "STR_AUTO_WARNING_IMAGE_JUST_GOOD"},
                          Case{1, "STR_AUTO_WARNING_IMAGE_SURPLUS"}}) {
        SCOPED_TRACE(c.message);
        addPhotos(c.added);
        // The number is the index of the button to press: 0 is OK and 1 is Cancel in the button
        // list checked below, so this declines the finish.
        scriptedUi().expectAlert(1);
        controller.finishAutolayout();
        EXPECT_EQ(lastAlertTitle(), platform::localized("STR_COMMON_CONFIRMATION"));
        EXPECT_EQ(lastAlertMessage(), platform::localized(c.message));
        EXPECT_EQ(scriptedUi().alerts().last().buttons,
                  (QStringList{platform::localized("STR_COMMON_OK_BTN"), platform::localized("STR_COMMON_CANCEL_BTN")}));
        // A declined finish leaves the return code at 0, posts no close notice and records no page
        // key, which is why the next round can go on with the same window.
        EXPECT_EQ(controller.retCode(), 0);
        EXPECT_TRUE(closes.isEmpty());
        EXPECT_FALSE(controller.convertedPageCodeKey());
    }
    // The later cancel of the edited window asks, then restores the old book.
    scriptedUi().expectAlert(0);
    controller.cancelAutolayout();
    EXPECT_EQ(lastAlertTitle(), platform::localized("STR_AUTO_CLOSE_WITH_EDITED_TITLE"));
    EXPECT_TRUE(controller.isRestoreAlbum());
    ASSERT_EQ(closes.size(), 1);
    // The notice carries the return code: 0 for a cancelled window, 1 for a finished one.
    EXPECT_EQ(closes.first().value(project::kRetCode).toLongLong(), 0);
}

TEST_F(AutolayoutWindow, AFinishRecordsTheStepOrTheOrganizersAllotmentAndReportsIt)
{
    for (const bool fromOrganizer : {false, true}) {
        SCOPED_TRACE(fromOrganizer);
        // The list belongs to the fixture and keeps growing across rounds, so it is emptied for
        // the count of one below to concern this round alone.
        closes.clear();
        Controller& controller = open();
        controller.setOrganaizerFlag(fromOrganizer);
        addPhotos(2);
        // The fill goes on after the photos have been read. The wait ends once no entry shown for
        // the page is an empty string, so the finish finds both boxes filled.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !book->shown(0).contains(QString()); }, 20000));
        scriptedUi().expectAlert(0);
        controller.finishAutolayout();
        EXPECT_EQ(controller.retCode(), 1);
        ASSERT_EQ(closes.size(), 1);
        EXPECT_EQ(closes.first().value(project::kRetCode).toLongLong(), 1);
        EXPECT_FALSE(controller.thumbViewController()->enableWatcher());
        if (fromOrganizer) {
            EXPECT_FALSE(controller.convertedPageCodeKey()) << "the organizer's book keeps its page count";
            // The flat list counts the two photos. The nested list has a single entry, matching
            // the book's one page, and that entry holds both.
            EXPECT_EQ(book->album->organizerThumbnailDatas().size(), 2);
            ASSERT_EQ(book->album->organizerDatas().size(), 1);
            EXPECT_EQ(book->album->organizerDatas().first().size(), 2);
        } else {
            // The key is empty until a finish records it, so its presence is asserted before it is
            // dereferenced.
            ASSERT_TRUE(controller.convertedPageCodeKey());
            EXPECT_EQ(*controller.convertedPageCodeKey(), controller.getSelectXmlPageSet());
        }
    }
}

TEST_F(AutolayoutWindow, CancelAndTheCloseBoxAskByWhatTheWindowHolds)
{
    struct Case {
        const char* name;
        bool edited;
        bool newBook;
        bool closeBox;
        const char* question; // none asked when null
    };
    // An edit outranks a new book: the last case sets both and expects the question about edits.
    // The close box must ask the same questions as the cancel call.
    const QList<Case> cases{
        {"the photos of an open book, untouched", false, false, false, nullptr},
        {"a new book", false, true, false, "STR_COMMON_CONFIRMATION"},
        {"an edited window", true, false, false, "STR_AUTO_CLOSE_WITH_EDITED_TITLE"},
        {"the close box of a new book", false, true, true, "STR_COMMON_CONFIRMATION"},
        {"the close box of an edited window", true, true, true, "STR_AUTO_CLOSE_WITH_EDITED_TITLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closes.clear();
        // Drops the answers and alerts of the previous case, so the alert count at the end covers
        // this case only.
        scriptedUi().reset();
        Controller& controller = open();
        controller.setNewAutolayout(c.newBook);
        if (c.edited)
            controller.setEditedWithPageViewCtrl();
        // The close box is imitated by closing the widget, which goes through its close event,
        // while the other branch calls the controller directly.
        const auto cancel = [&] {
            if (c.closeBox)
                controller.window()->close();
            else
                controller.cancelAutolayout();
        };
        if (c.question) {
            // No keeps the window; Yes lets it go.
            scriptedUi().expectAlert(1);
            cancel();
            EXPECT_EQ(lastAlertTitle(), platform::localized(c.question));
            EXPECT_TRUE(closes.isEmpty());
            EXPECT_TRUE(controller.window()->isVisible());
            EXPECT_FALSE(controller.isRestoreAlbum());
            scriptedUi().expectAlert(0);
        }
        // Runs for every case: as the second, accepted try where a question is asked, and as the
        // only, silent try where none is. That gives the two alerts or none counted next.
        cancel();
        EXPECT_EQ(scriptedUi().alerts().size(), c.question ? 2 : 0);
        EXPECT_TRUE(controller.isRestoreAlbum());
        ASSERT_EQ(closes.size(), 1);
        EXPECT_EQ(closes.first().value(project::kRetCode).toLongLong(), 0);
    }
}

TEST_F(AutolayoutWindow, TheStoredLayoutPlacesTheWindowAndAStoredViewOutsideTheModesOpensTheFirst)
{
    // The stored y counts upwards from the bottom of the screen while Qt counts down from the top.
    // On a screen 1080 high, y 40 and height 700 give a top edge of 1080 - 40 - 700 = 340. The
    // flip uses the full screen, centring the available part.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QVariantMap stored;
        QRect frame;
    };
    const QList<Case> cases{
        {"x and y, y up", {{storedKey(Key::x), 30.0}, {storedKey(Key::y), 40.0}, {storedKey(Key::width), 1000.0},
                          {storedKey(Key::height), 700.0}, {storedKey(Key::view), 4}},
         QRect(30, screen.height() - 40 - 700, 1000, 700)},
        {"without y: centred, raised to the minimum",
         {{storedKey(Key::x), 30.0}, {storedKey(Key::width), 100.0}, {storedKey(Key::view), -1}},
         QRect(0, 0, Controller::kMinimumWidth, Controller::kMinimumHeight)},
        {"numbers that are none count as missing",
         {{storedKey(Key::x), "30"}, {storedKey(Key::y), 40.0}, {storedKey(Key::width), qInf()}, {storedKey(Key::view), "1"}},
         QRect(0, 0, Controller::kMinimumWidth, Controller::kMinimumHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLayout(c.stored);
        // The window is not shown here, so its geometry and view mode must already be settled by
        // the constructor.
        Controller controller;
        // Frames without a usable position carry just their size, and their place is worked out
        // from the screen. One unusable coordinate is enough for centring: the second case stores
        // x 30, which goes unused because y is missing.
        QRect expected = c.frame;
        if (!c.stored.contains(storedKey(Key::y)) || c.stored.value(storedKey(Key::x)).typeId() == QMetaType::QString)
            expected.moveCenter(available.center());
        EXPECT_EQ(controller.window()->geometry(), expected);
        // The stored views 4, -1 and the text "1" must all end at mode 0.
        EXPECT_EQ(controller.thumbViewController()->selectedThumbnailViewMode(), 0);
    }
}

TEST_F(AutolayoutWindow, ClosingStoresTheLayoutAndEndsTheTemplateSession)
{
    storeLayout({{storedKey(Key::x), 30.0}, {storedKey(Key::y), 40.0}, {storedKey(Key::horizontalDivider), 250.0},
                 {storedKey(Key::thumbnailRate), 80.0}});
    Controller& controller = open();
    // Raised by hand after opening, since the fixture clears it, so that the check after closing
    // can see it taken down.
    AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(true);
    // Frame and dividers are read before closing, to compare the store with what the open window
    // had. The frame is taken in its y-up form, the form that is stored, so no flip is needed.
    const QRectF frame = controller.yUpFrame();
    const double horizontal = controller.horizontalSplitView()->dividerPosition();
    const double vertical = controller.verticalSplitView()->dividerPosition();
    controller.close();
    controller.close();
    EXPECT_EQ(closes.size(), 1) << "told once";
    EXPECT_FALSE(AppDelegateState::sharedInstance().isMoveAutolayoutFromTemplate());

    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    constexpr int category = TKRConfigurationData::kAutolayoutInfo;
    EXPECT_EQ(store.configurationIntData(category, Key::view), 0);
    EXPECT_EQ(store.configurationFloatData(category, Key::x), frame.x());
    EXPECT_EQ(store.configurationFloatData(category, Key::y), frame.y());
    EXPECT_EQ(store.configurationFloatData(category, Key::width), frame.width());
    EXPECT_EQ(store.configurationFloatData(category, Key::height), frame.height());
    EXPECT_EQ(store.configurationFloatData(category, Key::horizontalDivider), horizontal);
    // Without this the comparison above could pass with any divider position. It shows that the
    // stored 250 really reached the split view.
    EXPECT_EQ(horizontal, 250);
    EXPECT_EQ(store.configurationFloatData(category, Key::verticalDivider), vertical);
    EXPECT_EQ(store.configurationFloatData(category, Key::thumbnailRate), 80);
}

TEST_F(AutolayoutWindow, WhileTheChooserIsOpenInputDoesNothingAndAReleaseActivatesTheWindow)
{
    Controller& controller = open();
    QLineEdit* field = controller.thumbViewController()->filterTextField();
    // Takes the activation away from the controller's window. If that window were active all
    // along, the later check that a release activates it would prove nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == &other; }));

    *chooserOpen = true;
    QTest::keyClicks(field, "ab");
    EXPECT_TRUE(field->text().isEmpty());
    QTest::mouseClick(controller.nextButton(), Qt::LeftButton);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty()) << "no finish question";
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == controller.window(); }))
        << "the release brought it to the front";

    *chooserOpen = false;
    // The same keys arrive once the flag is down, which shows that the empty field above was due
    // to the open chooser and not to a field that takes no input.
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(AutolayoutWindow, ThePageArrowsFollowThePageArea)
{
    Controller& controller = open();
    // Two sizes are tried, because arrows placed once and never moved could match the page area at
    // one of them by chance.
    for (const QSize& size : {QSize(1000, 700), QSize(1300, 900)}) {
        SCOPED_TRACE(size.width());
        controller.window()->resize(size);
        // Layout changes from the resize are delivered as events, so they are processed before any
        // geometry is read.
        QCoreApplication::processEvents();
        const QRect area = controller.pageViewController()->geometry();
        const QRect left = controller.thumbLeftButton()->geometry();
        const QRect right = controller.thumbRightButton()->geometry();
        EXPECT_EQ(left.x(), area.x() - 22);
        // Uses x plus width because QRect::right() is one less than that sum. The gap of 3 is
        // measured from the true edge.
        EXPECT_EQ(right.x(), area.x() + area.width() + 3);
        for (const QRect& arrow : {left, right}) {
            EXPECT_EQ(arrow.y(), area.y() + 5);
            EXPECT_EQ(arrow.height(), area.height() - 10);
        }
    }
}

TEST_F(AutolayoutWindow, TheMenuRowAndItsViewItems)
{
    Controller& controller = open();
    QList<QMenu*> row;
    for (QAction* title : controller.window()->menuBar()->actions())
        row.append(title->menu());
    // Menu 3 is not part of the row, so menu numbers and positions differ from there on: menu 4
    // stands at position 3.
    EXPECT_EQ(row, (QList<QMenu*>{controller.autolayoutMenu(0), controller.autolayoutMenu(1), controller.autolayoutMenu(2),
                                  controller.autolayoutMenu(4), controller.autolayoutMenu(5), controller.autolayoutMenu(6)}));
    QStringList applicationActions;
    for (QAction* item : controller.autolayoutMenu(0)->actions())
        if (!item->isSeparator())
            applicationActions.append(Controller::autolayoutMenuItemAction(item));
    EXPECT_EQ(applicationActions, (QStringList{"showAbout:", "openPreferneces:", "checkUpdate:", "hide:", "terminate:"}));
    EXPECT_EQ(Controller::autolayoutMenuItemAction(controller.autolayoutMenuItem(1, 5)), "openBookPropertyForAuto:");
    EXPECT_FALSE(controller.autolayoutMenuItem(1, 6));
    EXPECT_FALSE(controller.autolayoutMenuItem(1, 0)->isEnabled()) << "until the shell routes it";

    // Item states are brought up to date when a menu is about to show, so the signal is emitted by
    // hand instead of opening the menu, which would wait for input.
    emit controller.autolayoutMenu(5)->aboutToShow();
    QAction* all = controller.autolayoutMenuItem(5, 0);
    QAction* expand = controller.autolayoutMenuItem(5, 1);
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(expand->isChecked());
    EXPECT_FALSE(expand->isEnabled()) << "no expand view to show";

    // The Edit items act on the focused text field.
    QLineEdit* field = controller.thumbViewController()->filterTextField();
    // A field gets keyboard focus only within the active window, and activation can take a moment,
    // so it is awaited before the focus is set.
    controller.window()->activateWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == controller.window(); }));
    field->setFocus();
    QTest::keyClicks(field, "trip");
    emit controller.autolayoutMenu(2)->aboutToShow();
    EXPECT_TRUE(controller.autolayoutMenuItem(2, 7)->isEnabled());
    EXPECT_FALSE(controller.autolayoutMenuItem(2, 3)->isEnabled()) << "nothing selected to copy";
    EXPECT_FALSE(controller.autolayoutMenuItem(2, 5)->isEnabled());
    controller.autolayoutMenuItem(2, 7)->trigger();
    EXPECT_EQ(field->selectedText(), "trip");
    // The selection has changed since the last update, so the menu is told again that it is about
    // to show before the copy item is checked.
    emit controller.autolayoutMenu(2)->aboutToShow();
    EXPECT_TRUE(controller.autolayoutMenuItem(2, 3)->isEnabled());
    // Item 7 selected the whole text, and this item removes what is selected, so the field ends up
    // empty only if the two run in this order.
    controller.autolayoutMenuItem(2, 6)->trigger();
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(AutolayoutWindow, TheStartingSetFillsThePagesAndAChosenSetReplacesIt)
{
    // The second layout is the first plus another box, so the number of boxes on a page tells
    // which set was applied: one for Plain, two for Pairs.
    const QByteArray one = "[information]\nboxid = A\n[num1]\noffset = L\nx1 = 0\nx2 = 40\ny1 = 0\ny2 = 40\n";
    const QByteArray two = one + "[num2]\noffset = L\nx1 = 50\nx2 = 90\ny1 = 0\ny2 = 40\n";
    // The item id is the file id of the book's pages, which ties a written layout to them.
    const auto writeSet = [](const QString& file, const QByteArray& name, const QByteArray& type,
                             const QByteArray& layout) {
        ASSERT_TRUE(testsupport::writeFile(TKRUtils::layoutSetRootFolderPath() + QLatin1Char('/') + file,
                                           "<layout-set booktype=\"A4\" size=\"ALL\"><name>" + name + "</name><type>"
                                               + type + "</type><item id=\"P\">" + layout + "</item></layout-set>"));
    };
    writeSet("a.xml", "Mine", "custom", two);
    writeSet("b.xml", "Plain", "preset", one);
    writeSet("c.xml", "Pairs", "preset", two);
    // Both pages start without boxes, so any box counted later must have come from a set.
    Controller& controller = open({0, 0});
    // The set files have to exist by now, as this call reads them. Mine is passed over although
    // its file name sorts first, because its type is custom and the start looks for a preset.
    controller.readLayoutSetDataXML(true);
    EXPECT_EQ(controller.layoutSetArray().size(), 3);
    EXPECT_EQ(controller.selectedPresetName(), "Plain") << "the first preset";
    EXPECT_EQ(controller.layoutsetImageView()->text(), "Plain");
    for (int page : {0, 1})
        EXPECT_EQ(book->page(page).boxObjectArray().size(), 1);

    // Without choice windows the button offers nothing.
    EXPECT_FALSE(controller.layoutSetSelectButton()->isEnabled());
    // The hook is consulted when the selection runs, not when the window is built, so installing
    // it this late still takes effect.
    TKRAutolayoutChoiceWindows::FactoryHook::install([] { return std::make_unique<ScriptedChoiceWindows>("Pairs"); });
    controller.selectLayoutSet();
    EXPECT_EQ(controller.layoutsetImageView()->text(), "Pairs");
    for (int page : {0, 1})
        EXPECT_EQ(book->page(page).boxObjectArray().size(), 2);
    ASSERT_EQ(presetChoices.size(), 1);
    EXPECT_FALSE(presetChoices.first().value(project::kRetCode).toBool());
    // Taking a ready-made set is no edit of the boxes, so this flag must stay down.
    EXPECT_FALSE(controller.isEditedBoxLayoutSet());
}

TEST_F(AutolayoutWindow, ACustomSaveAsksANameChecksItAndWritesTheShownPages)
{
    Controller& controller = open({2});
    controller.readLayoutSetDataXML(false);
    // The old content is no layout set, so reading a proper set back at the end shows that the
    // file was overwritten.
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::layoutSetCustomRootFolderPath() + "/Taken.xml", "old"));
    // An empty name and a refused one are told and typed again; an existing
    // name is refused with Cancel, then taken with OK.
    enterwindow::ScriptedNames names({QString(), QString("a/b"), QString("Taken"), QString("Taken")});
    // The answers follow the names typed: OK to the message on the empty name, OK to the one on
    // a/b, Cancel at the first overwrite question and OK at the second.
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(1);
    scriptedUi().expectAlert(0);
    controller.saveCustomLayout();
    EXPECT_TRUE(names.used());
    // Four names are used up but just one type is recorded, so the retries belong to a single
    // request for a name.
    EXPECT_EQ(names.types, QList<int>{2});
    QStringList titles;
    for (const auto& alert : scriptedUi().alerts())
        titles.append(alert.title);
    EXPECT_EQ(titles, (QStringList{platform::localized("STR_AUTO_SAVE_INPUT_ERROR_MSG"),
                                   platform::localized("STR_AUTO_SAVE_WRITE_ERROR_MSG"),
                                   platform::localized("STR_AUTO_SAVE_OVERWRITE_WARNING_MSG"),
                                   platform::localized("STR_AUTO_SAVE_OVERWRITE_WARNING_MSG")}));
    // Reads from the general set folder although the file was saved under the custom one, so the
    // reader must find custom sets from there as well.
    const QList<autolayout::LayoutSetRecord> saved =
        autolayout::readLayoutSets(TKRUtils::layoutSetRootFolderPath(), "A4", "M");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().name, "Taken");
    EXPECT_EQ(saved.first().bookType, QStringList{"A4"});
    EXPECT_EQ(saved.first().bookSize, QStringList{"M"});
    EXPECT_EQ(saved.first().type, autolayout::kLayoutSetCustom);
    ASSERT_EQ(saved.first().item.size(), 1);
    EXPECT_EQ(saved.first().item.first().id, "P");
}

TEST_F(AutolayoutWindow, PagesMovedInThePageAreaReorderTheBookAndANewBookClearsTheEdits)
{
    Controller& controller = open({1, 2});
    // Kept as a pointer, so that the page is recognised by identity once its position has changed.
    const auto first = book->album->getPageArray().at(0);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(autolayout::kAutoReplacePageNotification, controller.pageViewController(),
                {{autolayout::kPageIndexArrayKey, QVariant::fromValue(QList<qint64>{1, 0})}});
    EXPECT_EQ(book->album->getPageArray().at(1), first);
    // This order is an empty QVariantList where the one above was a QList<qint64>. The swapped
    // order from the first post has to survive it.
    center.post(autolayout::kAutoReplacePageNotification, controller.pageViewController(),
                {{autolayout::kPageIndexArrayKey, QVariantList{}}});
    EXPECT_EQ(book->album->getPageArray().at(1), first) << "an empty order changes nothing";

    // Marks the window as edited first, so that the notice of a new book has something to clear.
    controller.setEditedWithPageViewCtrl();
    center.post(project::kCreateNewAlbum, nullptr);
    EXPECT_FALSE(controller.isEdited());
    EXPECT_TRUE(controller.isOtherAlbumOpen());
}

// The file names of the photos in the page's boxes, in box order ("" for an empty box).
QStringList photosOn(const TKRPageObject& page)
{
    QList<std::shared_ptr<TKRBoxObject>> boxes = page.boxObjectArray();
    // Sorts a copy by box index, so the result does not depend on the order in which the page
    // keeps its boxes, and the page itself is left unchanged.
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a->boxIndex() < b->boxIndex(); });
    QStringList names;
    for (const auto& box : boxes)
        names.append(box->hasImage() ? QFileInfo(box->imageOriginalPath()).fileName() : QString());
    return names;
}

TEST_F(AutolayoutWindow, APagesLayoutButtonOpensTheChooserOverItAndADoubleClickedTemplateLaysItOutAnew)
{
    TKRAutolayoutLayoutBoxChooser::FactoryHook::install(TKRSelectLayoutBoxWindowController::factory());
    chooserfixtures::templateIn(TKRUtils::boxALRootFolderPath(), "three.txt", alpages::layoutsTemplate("A", "L", 3));
    Controller& controller = open({2, 2});
    addPhotos(4);
    // With two boxes on each page, page 0 takes the first two of the four photos and page 1 the
    // last two. The wait covers the page whose layout is changed next.
    ASSERT_TRUE(testsupport::waitUntil([&] { return photosOn(book->page(1)) == QStringList{"0-2.jpg", "0-3.jpg"}; }));

    TKRAutolayoutPageThumbnailView& view = *controller.pageViewController()->thumbView();
    const QRectF second = view.pageAreaArray()->objectAtIndex(1)->pageArea();
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.changeLayoutButtonArea(second).center().toPoint());
    auto* chooser = dynamic_cast<TKRSelectLayoutBoxWindowController*>(view.layoutBoxChooser());
    // Fatal, because the chooser and its panel are dereferenced from here on.
    ASSERT_NE(chooser, nullptr);
    TKRSelectLayoutBoxWindow* panel = chooser->window();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(view.currentPageNumber(), 1);
    const QRectF onScreen(view.mapToGlobal(second.topLeft()), second.size());
    // QRect::bottom() is one less than top plus height, so 1 is added to get the edge that has to
    // touch the top of the page.
    EXPECT_EQ(panel->geometry().bottom() + 1, int(onScreen.top())) << "standing on the page";
    EXPECT_NEAR(panel->x() + panel->arrowPoint(), onScreen.center().x(), 1) << "its arrow over the page";

    TKRSelectLayoutBoxThumbnailView& strip = *panel->arrowView()->thumbnailView();
    // The strip fills with cells over time, so the test waits for it before reading names or
    // taking the position of the first cell.
    ASSERT_TRUE(chooserfixtures::waitForStrip(strip));
    ASSERT_EQ(chooserfixtures::names(strip.viewArray()), QStringList{"three"});
    const QPoint cell = strip.viewArray().first()->thumbnailDisps().backRect.center().toPoint();
    QTest::mouseDClick(&strip, Qt::LeftButton, {}, cell);
    ASSERT_EQ(book->page(1).boxObjectArray().size(), 3) << "the page takes the template";
    EXPECT_EQ(book->page(0).boxObjectArray().size(), 2) << "the other page keeps its layout";
    // The new boxes are there at once, but the photos come later and are awaited. Two photos in
    // three boxes leave the last one empty, which the helper reports as an empty text.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return photosOn(book->page(1)) == QStringList{"0-2.jpg", "0-3.jpg", QString()}; }))
        << "its photos poured in again";
    EXPECT_EQ(photosOn(book->page(0)), (QStringList{"0-0.jpg", "0-1.jpg"}));
}

TEST_F(AutolayoutWindow, APageDraggedInThePageAreaMovesInTheBookAndThePhotoListFollows)
{
    Controller& controller = open({1, 2});
    addPhotos(3);
    ASSERT_TRUE(testsupport::waitUntil([&] { return photosOn(book->page(1)) == QStringList{"0-1.jpg", "0-2.jpg"}; }));
    const auto first = book->album->getPageArray().at(0);

    // The first page onto the right half of the second.
    TKRAutolayoutPageThumbnailView& view = *controller.pageViewController()->thumbView();
    // The drag payload is written for the current page, so the first page is made current before
    // it is filled in.
    view.setCurrentPageNumber(0);
    QMimeData drag;
    view.writePageDragPayload(&drag);
    const QRectF second = view.pageAreaArray()->objectAtIndex(1)->pageArea();
    // Three quarters of the width lies in the right half of the target, which puts the dragged
    // page behind it: page 0 moves to index 1.
    ASSERT_TRUE(view.performDragOperationAt(&drag, QPointF(second.x() + second.width() * 0.75, 50), true));
    EXPECT_EQ(book->album->getPageArray().at(1), first) << "the book's order follows";
    EXPECT_EQ(view.pageAreaArray()->objectAtIndex(1)->pageObj(), first);
    EXPECT_EQ(view.currentPageNumber(), 1);
    // The photo list catches up later. Its size is tested before its first record is read, so a
    // list that is empty for a moment is not accessed.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const auto records = controller.thumbViewController()->currentThumbnailInfo();
        return records.size() == 3 && QFileInfo(records.first()->originalPath()).fileName() == "0-1.jpg";
    })) << "the photo list takes the pages' order";
    QStringList listed;
    for (const auto& record : controller.thumbViewController()->currentThumbnailInfo())
        listed.append(QFileInfo(record->originalPath()).fileName());
    // Follows the new page order: the two photos of the former second page come first, then the
    // single photo of the page that was moved.
    EXPECT_EQ(listed, (QStringList{"0-1.jpg", "0-2.jpg", "0-0.jpg"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return photosOn(*first) == QStringList{"0-0.jpg"}; }))
        << "the moved page keeps its photo after the fill";
}

TEST_F(AutolayoutWindow, ATemplateSessionHidesTheLayoutSetControls)
{
    Controller& controller = open();
    controller.setHiddenControl(true);
    EXPECT_TRUE(controller.isTemplate());
    // The casts give the braced list one common element type, as the controls have different
    // widget classes.
    for (QWidget* control : {static_cast<QWidget*>(controller.setOptionButton()),
                             static_cast<QWidget*>(controller.layoutsetImageView()),
                             static_cast<QWidget*>(controller.layoutSetSelectButton()),
                             static_cast<QWidget*>(controller.customLayoutSaveButton())})
        EXPECT_FALSE(control->isVisible());
    controller.setHiddenControl(false);
    // A widget is visible only when its parents are shown too, so this check relies on open()
    // having shown the window.
    EXPECT_TRUE(controller.customLayoutSaveButton()->isVisible());
}

} // namespace
