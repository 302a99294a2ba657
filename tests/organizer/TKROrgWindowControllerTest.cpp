/*
 * Exercises the organizer window as a whole: its stored layout, split views, panes, arrows, menus
 * and option button. Each test opens a real window over a fake layout service, optionally with a
 * stored layout in the user defaults, then moves dividers, clicks or triggers actions and reads
 * the resulting geometry, state or notifications. Alerts are answered by a script that has to be
 * prepared before the click that raises them. The defaults and the application state are shared
 * beyond one test, so whatever is changed there is put back.
 */
#include "organizer/TKROrgWindowController.h"

#include "BookFixtures.h"
#include "FakeOrgAutolayout.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/ui/MouseArrowButton.h"
#include "foundation/ui/MouseOverButton.h"
#include "organizer/TKROrgImageInfoViewController.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgSplitView.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The key the layout is stored under. The tests write and read the defaults through it directly,
// so it has to match the name the window uses.
const QString kOrgWindowInfoName = QStringLiteral("OrganizerInfo");

// Opens windows from a known starting point: each test begins with no stored layout, and the value
// found beforehand is restored at the end.
class TKROrgWindowControllerTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_stored = platform::UserDefaults::standard().value(kOrgWindowInfoName);
        platform::UserDefaults::standard().remove(kOrgWindowInfoName);
    }
    void TearDown() override
    {
        // The window goes before the stored value is restored, so nothing it might write while
        // closing can replace that value.
        m_window.reset();
        // An invalid variant means nothing was stored before the test, which is restored by
        // removing the key instead of writing an empty value.
        if (m_stored.isValid())
            platform::UserDefaults::standard().setValue(kOrgWindowInfoName, m_stored);
        else
            platform::UserDefaults::standard().remove(kOrgWindowInfoName);
        BookTest::TearDown();
    }
    // Opens a window in two-stage or three-stage display. Without a stored value the defaults are
    // left as they are, so a test can reopen with what an earlier window saved.
    TKROrgWindowController& open(bool threeStage, const QVariant& stored = {})
    {
        // The layout has to be in the defaults before the window is constructed and shown, or it
        // would come too late to be applied.
        if (stored.isValid())
            platform::UserDefaults::standard().setValue(kOrgWindowInfoName, stored);
        // The new window is built before the assignment destroys the old one. Tests that open a
        // second window reset m_window first, so the two do not overlap.
        m_window = std::make_unique<TKROrgWindowController>();
        m_window->show();
        m_window->setDisplayThreeStage(threeStage);
        return *m_window;
    }

    FakeOrgAutolayout m_autolayout;
    // Takes the address of m_autolayout, so it is declared after it and is destroyed before it.
    OrganizerAutolayoutServices::Scoped m_installed{&m_autolayout};
    std::unique_ptr<TKROrgWindowController> m_window;
    QVariant m_stored;
};

// SetUp has removed the stored layout, so this shows the window's own defaults.
TEST_F(TKROrgWindowControllerTest, NothingStoredOpensThreeStageCentredWithTheMainDividerAt450)
{
    TKROrgWindowController& window = open(true);
    EXPECT_EQ(window.verticalSplitView()->dividerPosition(), 450);
    EXPECT_TRUE(window.isDisplayAutolayout());
    EXPECT_EQ(window.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

// Opens three windows in turn: with a partly unusable layout, with a complete frame, and with a
// value that is not a dictionary.
TEST_F(TKROrgWindowControllerTest, StoredLayoutIsCheckedAndApplied)
{
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // A bad mode, a width below the minimum, a frame without "y" and a divider
    // of the layout pane in two-stage display.
    TKROrgWindowController& window =
        open(false, QVariantMap{{"view", 7}, {"width", 200.0}, {"height", 700.0}, {"x", 10.0},
                                {"horizontalDivider", 150.0}, {"autolayoutHorizontalDivider", 40.0},
                                {"verticalDivider", QStringLiteral("320")}});
    // Mode 7 is outside the available modes, so the list falls back to mode 0.
    EXPECT_EQ(window.thumbViewController()->selectedThumbnailViewMode(), 0);
    // Without "y" the window keeps its size and is only centred.
    EXPECT_EQ(window.width(), TKROrgWindowController::kMinimumWidth + 240);
    EXPECT_EQ(window.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    // A missing coordinate spoils the frame alone. The divider from the same dictionary is still
    // applied.
    EXPECT_EQ(window.horizontalSplitView()->dividerPosition(), 150);
    // The layout pane's divider belongs to three-stage display, so its stored 40 is ignored here.
    EXPECT_NE(window.autolayoutHorizontalSplitView()->dividerPosition(), 40);

    // With both coordinates the frame is placed, y counted up from the bottom,
    // and a width below the minimum is raised.
    m_window.reset();
    TKROrgWindowController& placed =
        open(false, QVariantMap{{"x", 30.0}, {"y", 40.0}, {"width", 200.0}, {"height", 700.0}});
    // Qt counts y from the top, the stored frame from the bottom. On a screen 1080 high the top
    // edge is 1080 - 40 - 700 = 340. The width of 200 is raised to the minimum.
    EXPECT_EQ(placed.geometry(), QRect(30, int(screenHeight - 40 - 700), TKROrgWindowController::kMinimumWidth, 700));
    // The same frame seen from the bottom returns the stored y of 40 unchanged.
    EXPECT_EQ(placed.yUpFrame(), QRectF(30, 40, TKROrgWindowController::kMinimumWidth, 700));

    // No dictionary at all counts as nothing stored.
    m_window.reset();
    // A string cannot be read as a dictionary, so the divider is at the default of 450 again.
    TKROrgWindowController& bad = open(true, QStringLiteral("junk"));
    EXPECT_EQ(bad.verticalSplitView()->dividerPosition(), 450);
}

// Saves a changed layout, checks each stored name and value, and reopens the window to see the
// same layout. It runs for both displays because they store different sets of values.
TEST_F(TKROrgWindowControllerTest, LayoutIsStoredUnderItsNamesAndComesBack)
{
    struct Row {
        const char* name;
        bool threeStage;
    };
    for (const Row row : {Row{"three stages", true}, Row{"two stages", false}}) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row saved, so the window starts from the defaults.
        platform::UserDefaults::standard().remove(kOrgWindowInfoName);
        TKROrgWindowController& window = open(row.threeStage);
        window.setGeometry(40, 60, 1100, 760);
        window.horizontalSplitView()->setDividerPosition(180);
        window.verticalSplitView()->setDividerPosition(row.threeStage ? 380 : 420);
        window.thumbViewController()->changeViewMode(2);
        // The dividers are read back instead of comparing with the numbers set above, because the
        // split views may limit a position to what the window allows.
        const double mainDivider = window.verticalSplitView()->dividerPosition();
        const double layoutDivider = window.autolayoutHorizontalSplitView()->dividerPosition();
        const int rate = window.thumbViewController()->thumbnailRate();
        window.saveOrganizerLayout();

        const QVariantMap stored = platform::UserDefaults::standard().value(kOrgWindowInfoName).toMap();
        const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        EXPECT_EQ(stored.value("view").toInt(), 2);
        EXPECT_EQ(stored.value("horizontalDivider").toDouble(), 180);
        EXPECT_EQ(stored.value("verticalDivider").toDouble(), mainDivider);
        EXPECT_EQ(stored.value("x").toDouble(), 40);
        // The window's top is at 60 and its height is 760, so on a screen 1080 high the stored
        // value is 1080 - 60 - 760 = 260.
        EXPECT_EQ(stored.value("y").toDouble(), screenHeight - 60 - 760) << "y counted up from the bottom";
        EXPECT_EQ(stored.value("width").toDouble(), 1100);
        EXPECT_EQ(stored.value("height").toDouble(), 760);
        EXPECT_EQ(stored.value("thumbnailRate").toInt(), rate);
        // The layout pane's divider is stored in three-stage display and left out entirely in
        // two-stage display.
        EXPECT_EQ(stored.contains("autolayoutHorizontalDivider"), row.threeStage);

        m_window.reset();
        // No stored value is passed, so this window reads what saveOrganizerLayout() has just
        // written.
        TKROrgWindowController& again = open(row.threeStage);
        EXPECT_EQ(again.geometry(), QRect(40, 60, 1100, 760));
        EXPECT_EQ(again.thumbViewController()->selectedThumbnailViewMode(), 2);
        EXPECT_EQ(again.horizontalSplitView()->dividerPosition(), 180);
        EXPECT_EQ(again.verticalSplitView()->dividerPosition(), mainDivider);
        if (row.threeStage) {
            EXPECT_EQ(again.autolayoutHorizontalSplitView()->dividerPosition(), layoutDivider);
        }
        m_window.reset();
    }
}

// Checks the gap between each pane and its parent. The margins are left, top, right and bottom.
TEST_F(TKROrgWindowControllerTest, PanesSitAtTheirOffsetsInTheirPlaces)
{
    TKROrgWindowController& window = open(true);
    struct Row {
        const char* name;
        QWidget* pane;
        QMargins insets;
    };
    const Row rows[] = {
        {"image information", window.imageInfoController(), QMargins(3, 2, 0, 3)},
        {"photo list", window.thumbViewController(), QMargins(0, 2, 3, 3)},
        {"page strip", window.pageViewController(), QMargins(28, 0, 28, 0)},
        {"layout pane", window.autolayoutPageViewController()->view(), QMargins(28, 0, 28, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.pane->parentWidget(), nullptr);
        // Subtracting margins from a rectangle moves its edges inwards, which gives the expected
        // pane in the parent's coordinates.
        EXPECT_EQ(row.pane->geometry(), row.pane->parentWidget()->rect() - row.insets);
    }
}

// Moving the divider of the lower split must share the height evenly between the page strip and
// the layout pane.
TEST_F(TKROrgWindowControllerTest, TheStripAndTheLayoutPaneStayEqualInHeight)
{
    TKROrgWindowController& window = open(true);
    TKROrgSplitView& layout = *window.autolayoutHorizontalSplitView();
    for (const double divider : {60.0, 200.0}) {
        SCOPED_TRACE(divider);
        layout.setDividerPosition(divider);
        // One pixel of difference is accepted, since an odd height cannot be halved in whole
        // pixels.
        EXPECT_NEAR(window.pageView()->height(), window.autolayoutPageView()->height(), 1);
        EXPECT_GT(window.autolayoutPageView()->height(), 0);
        // The arrows follow the panes.
        EXPECT_EQ(window.lowThumbLeftBtn()->height(), window.autolayoutPageViewController()->view()->height() - 10);
    }
    // The layout pane switched off stays collapsed.
    scriptedUi().expectAlert(0);
    // The click asks for confirmation, and the scripted answer has to be waiting by then.
    window.isAutolayoutButton()->click();
    // At its largest position the divider leaves no room to the pane below it, which is how the
    // collapsed state is recognised.
    EXPECT_EQ(layout.dividerPosition(), layout.maxPossiblePosition());
}

// Presses the option button while the photo list is working and again when it is done; only the
// second press may open the options.
TEST_F(TKROrgWindowControllerTest, TheOptionButtonDoesNothingWhileThePhotoListIsBusy)
{
    TKROrgWindowController& window = open(true);
    // Enough photos that the list's worker is still at them when the button is pressed.
    const QString folder = testsupport::sandboxDir() + QStringLiteral("/OptionPhotos");
    QDir().mkpath(folder);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QStringList photos;
    // Eighty photos of 400 by 300 are meant to keep the worker occupied beyond the press, which is
    // not certain on a fast machine.
    for (int k = 0; k < 80; ++k) {
        photos.append(folder + QStringLiteral("/p%1.jpg").arg(k));
        ASSERT_TRUE(image.save(photos.last(), "JPEG"));
    }
    window.thumbViewController()->addThumbnails(photos);
    // This press should be dropped, not postponed: the count is still 0 after the list has
    // finished.
    window.setOptionBtn();
    // The worker only ever stops on its own: busy now, it was busy at the press.
    const bool wasBusy = !window.isCanOperateThumbnail();
    // The wait comes before the skip, so on both ways out the list is idle when the window is
    // closed. It allows up to a minute.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isCanOperateThumbnail(); }, 60000));
    // If the worker was already idle, the press may have been a legitimate one and proves nothing,
    // so the test is skipped instead of failed.
    if (!wasBusy)
        GTEST_SKIP() << "the photo list was done before the press could be checked";
    EXPECT_EQ(m_autolayout.optionWindows, 0);
    window.setOptionBtn();
    EXPECT_EQ(m_autolayout.optionWindows, 1);
}

// Asks the split views where a wished position would end up, without moving a divider.
TEST_F(TKROrgWindowControllerTest, SplitLimitsFollowTheWindowWidthAndTheLayoutPane)
{
    TKROrgWindowController& window = open(false);
    window.resize(1000, 700);
    // At a window width of 1000 a wish of 500 is cut to 200, while 150 is within the limit and
    // passes unchanged.
    EXPECT_EQ(window.horizontalSplitView()->constrainedPosition(500, 0), 200);
    EXPECT_EQ(window.horizontalSplitView()->constrainedPosition(150, 0), 150);
    // With the layout pane off the main divider may not go below 300, so 100 is raised. Switching
    // the pane on lowers this limit: 20 becomes 68.5.
    EXPECT_EQ(window.verticalSplitView()->constrainedPosition(100, 0), 300);
    window.setDisplayAutolayout(true);
    EXPECT_EQ(window.verticalSplitView()->constrainedPosition(20, 0), 68.5);
    // The split inside the layout area accepts a position as small as 5 as it is.
    EXPECT_EQ(window.autolayoutHorizontalSplitView()->constrainedPosition(5, 0), 5);
}

// The values that are set move up to the front in their order, and the two separating spaces stay
// whatever is empty.
TEST_F(TKROrgWindowControllerTest, BannerListsTheProductValuesThatAreSet)
{
    struct Row {
        QVariantMap attributes;
        QString expected;
    };
    const Row rows[] = {
        {{{"BookTypeValue", "Hard"}, {"SizeValue", "A4"}, {"PageValue", "24"}}, "Hard A4 24"},
        {{{"BookTypeValue", "Hard"}, {"SizeValue", ""}, {"PageValue", "24"}}, "Hard 24 "},
        {{}, "  "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        EXPECT_EQ(TKROrgWindowController::bannerText(row.attributes), row.expected);
    }
}

// Ties the arrow buttons to the geometry of the pane they belong to and checks that a click posts
// its notification.
TEST_F(TKROrgWindowControllerTest, ArrowsSitBesideThePanes)
{
    TKROrgWindowController& window = open(true);
    const QRect mid = window.pageViewController()->geometry();
    // The panes start 28 from the left edge, so the left arrow begins at 28 - 22 = 6. The right
    // arrow begins 3 beyond the pane, inside the 28 kept free on that side.
    EXPECT_EQ(window.midThumbLeftBtn()->pos(), QPoint(mid.x() - 22, mid.y() + 5));
    EXPECT_EQ(window.midThumbRightBtn()->pos(), QPoint(mid.x() + mid.width() + 3, mid.y() + 5));
    // The arrow starts 5 below the pane's top and is 10 shorter, so 5 are left at the bottom as
    // well.
    EXPECT_EQ(window.midThumbLeftBtn()->height(), mid.height() - 10);
    const QRect low = window.autolayoutPageViewController()->view()->geometry();
    EXPECT_EQ(window.lowThumbRightBtn()->pos(), QPoint(low.x() + low.width() + 3, low.y() + 5));
    EXPECT_EQ(window.lowThumbLeftBtn()->height(), low.height() - 10);

    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(QStringLiteral("OrgAutoLeftThumbnailPage"), &window,
                                                             [&](const platform::Notification&) { ++posted; }));
    window.lowThumbLeftBtn()->click();
    // The count is checked straight after the click, so the notification has to be posted during
    // it.
    EXPECT_EQ(posted, 1);
}

// Switching the layout pane off raises an alert, switching it on does not. The second half shows
// that the options are posted according to the answer given in the option window.
TEST_F(TKROrgWindowControllerTest, SwitchingTheLayoutPaneOffWarnsFirstAndOptionsPostOnOk)
{
    TKROrgWindowController& window = open(true);
    ASSERT_TRUE(window.isAutolayoutButton()->isChecked());
    // Prepares one answer. The later click that switches the pane on has none prepared and must
    // get by without an alert.
    scriptedUi().expectAlert(0);
    window.isAutolayoutButton()->click();
    EXPECT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_FALSE(window.isDisplayAutolayout());
    // The button press is noted in the split view, which distinguishes a pane switched off by the
    // button from one that is merely small.
    EXPECT_TRUE(window.autolayoutHorizontalSplitView()->isAutolayoutButtonPush());
    window.isAutolayoutButton()->click();
    // Still one alert in total: switching back on did not ask.
    EXPECT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(window.isDisplayAutolayout());

    int updates = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(QStringLiteral("OrgAutoUpdateOptionOfAllPage"), nullptr,
                                                             [&](const platform::Notification&) { ++updates; }));
    window.setOptionBtn();
    EXPECT_EQ(m_autolayout.optionWindows, 1);
    // The fake's initial answer counts as confirmation, so the update is posted once and the pane
    // was asked to apply its options.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(m_autolayout.lastPane->applyOptions);
    // With the answer 0 the option window is opened again but nothing is posted, so the count
    // stays at 1.
    m_autolayout.optionAnswer = 0;
    window.setOptionBtn();
    EXPECT_EQ(updates, 1);
}

// The actions stand in the order of the modes, so the index of an action is also the mode it
// selects.
TEST_F(TKROrgWindowControllerTest, WindowMenuSwitchesTheViewModeAndChecksIt)
{
    TKROrgWindowController& window = open(false);
    ASSERT_EQ(window.viewModeActions().size(), 4);
    EXPECT_TRUE(window.viewModeActions().at(0)->isChecked());
    window.viewModeActions().at(2)->trigger();
    EXPECT_EQ(window.thumbViewController()->selectedThumbnailViewMode(), 2);
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        // Exactly the chosen action is checked; the first one, checked at the start, has to lose
        // its mark.
        EXPECT_EQ(window.viewModeActions().at(mode)->isChecked(), mode == 2);
    }
}

// Checks the titles of the menu row, then the conditions for the product change: three-stage
// display, a book present, and not opened from a template.
TEST_F(TKROrgWindowControllerTest, TheMenuRowOffersTheProductChangeOnlyInThreeStagesOfABookNotFromATemplate)
{
    TKROrgWindowController& window = open(false);
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles.append(menu->text());
    // The first title is left out of the comparison; the remaining five have to appear in this
    // order in the current language.
    EXPECT_EQ(titles.mid(1), (QStringList{platform::localized("STR_ORG_MENU_FILE"), platform::localized("STR_ORG_MENU_EDIT"),
                                          platform::localized("STR_MENU_M_TOOL"), platform::localized("STR_ORG_MENU_WIND"),
                                          platform::localized("STR_ORG_MENU_M_HELP")}));
    ASSERT_NE(window.orgMenuItem(0, 7), nullptr);
    // orgMenuItem() gives null for an entry the menu does not have, which is how an absent command
    // is told from a disabled one.
    EXPECT_EQ(window.orgMenuItem(0, 5), nullptr) << "no Hide Others";
    EXPECT_FALSE(window.orgMenuItem(1, 2)->isEnabled()) << "the application's commands wait for the shell";

    // The state is one shared instance, so both flags are remembered here and written back after
    // the cases.
    AppDelegateState& state = AppDelegateState::sharedInstance();
    const bool threeStage = state.isFirstDisplayThreeType();
    const bool fromTemplate = state.isMoveOrganizerFromTemplate();
    int runs = 0;
    // The handler stands in for the conversion. The flag has to be set while it runs and is
    // checked to be clear again afterwards.
    window.setConvertBookTypeHandler([&] {
        EXPECT_TRUE(window.isConvertTypeFlag());
        ++runs;
    });
    const auto book = bookfixtures::albumWithPages(1);
    struct Case {
        bool threeStage, fromTemplate, book, offered;
    };
    // The first case meets all conditions. Each further case breaks exactly one of them, so a
    // refusal can be traced to that condition.
    for (const Case& c : {Case{true, false, true, true}, Case{false, false, true, false},
                          Case{true, true, true, false}, Case{true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.threeStage << c.fromTemplate << c.book);
        state.setIsFirstDisplayThreeType(c.threeStage);
        state.setIsMoveOrganizerFromTemplate(c.fromTemplate);
        window.setAlbumObject(c.book ? book : nullptr);
        // The entry's state is brought up to date when the menu is about to show. Emitting the
        // signal does this without opening a menu.
        emit window.orgMenu(4)->aboutToShow();
        EXPECT_EQ(window.orgMenuItem(4, 2)->isEnabled(), c.offered);
        // Starts each case at zero, so the expected counts are 1 after the direct call and 2 after
        // the button, or 0 for both when the change is not offered.
        runs = 0;
        // Chosen by its key, it is checked again; the banner's button runs the same.
        window.convertBookType();
        EXPECT_EQ(runs, c.offered ? 1 : 0);
        EXPECT_FALSE(window.isConvertTypeFlag());
        window.bookchangeButton()->click();
        EXPECT_EQ(runs, c.offered ? 2 : 0);
    }
    state.setIsFirstDisplayThreeType(threeStage);
    state.setIsMoveOrganizerFromTemplate(fromTemplate);

    // No photo grid has the focus: no edit command has anything to act on.
    emit window.orgMenu(2)->aboutToShow();
    for (QAction* item : window.orgMenu(2)->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        // Separators are passed over, because they are actions too and can be enabled without
        // being a command.
        EXPECT_FALSE(!item->isSeparator() && item->isEnabled());
    }
}

// The flags for pressed divider buttons belong to one window: a press noted in the first window
// must not show up in the second.
TEST_F(TKROrgWindowControllerTest, EachWindowStartsWithItsDividerButtonsClear)
{
    TKROrgWindowController& first = open(true);
    // Sets the flag through the object the split view hands out, without a click.
    first.verticalSplitView()->buttonFlags()->isPageButtonPush = true;
    m_window.reset();
    TKROrgWindowController& second = open(true);
    EXPECT_FALSE(second.verticalSplitView()->isPageButtonPush());
    EXPECT_FALSE(second.autolayoutHorizontalSplitView()->isAutolayoutButtonPush());
    // Both split views of a window hold the same flags object, so a press noted through one is
    // seen by the other.
    EXPECT_EQ(second.autolayoutHorizontalSplitView()->buttonFlags(), second.verticalSplitView()->buttonFlags());
}

} // namespace
