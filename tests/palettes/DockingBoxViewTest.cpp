/*
 * Exercises a box template pane built on a real widget but driven by direct calls, stored settings
 * and posted notifications. The fixture writes the system defaults first, and a holder then builds
 * the pane on a window. The grid finishes filtering later than the call that starts it, so tests
 * wait for it before reading viewArray(). The shared configuration and the notification center
 * outlive a pane, so the order in which a test stores, posts and builds matters.
 */
#include "BoxPaletteFixtures.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingBoxView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"

#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QToolButton>

#include <memory>

using namespace boxpalettefixtures;
using Key = TKRConfigurationData::BoxKey;

namespace {

// A pane in a window of its own, as a palette window holds it.
struct BoxPaneHolder {
    BoxPaneHolder()
        : window(std::make_unique<QWidget>())
        , pane(new DockingBoxView(window.get()))
    {
    }
    ~BoxPaneHolder()
    {
        // The pane goes first, while the window it was built on still exists. Qt takes a deleted
        // child out of its parent's list, so resetting the window afterwards does not delete the
        // pane a second time.
        delete pane;
        window.reset();
    }
    // Declared before pane because members are initialized in declaration order and the pane's
    // constructor is handed window.get().
    std::unique_ptr<QWidget> window;
    DockingBoxView* pane;
};

// Reads the shared configuration rather than a button, so a test can tell a stored choice from
// what the pane displays.
bool boxKey(int key)
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox, key);
}

} // namespace

class DockingBoxViewTest : public BoxPaletteTest {
protected:
    void SetUp() override
    {
        BoxPaletteTest::SetUp();
        // Written before any pane exists. The count of 34 leads to the 35 menu entries checked
        // below, and "1" is the relocation default used while no choice is stored.
        setSystemSetting("BOX", QVariantMap{{"MAX_COUNT", "34"}, {"AUTORELOCATION", "1"}});
    }
};

TEST_F(DockingBoxViewTest, TheToolbarTakesAsManyLinesAsTheWidthNeeds)
{
    struct Row {
        bool filter;
        int width;
        int lines;
    };
    // Cancel, both mirrors and the size button are 4 x 30 wide, the category 150, the margin 40.
    const Row rows[] = {{true, 150, 3}, {true, 300, 2}, {true, 320, 1}, {false, 150, 3}, {false, 300, 2}, {false, 320, 1}};
    // The widths above add up to 4 x 30 + 150 + 40 = 310, so a width of 300 wraps and 320 fits on
    // one line.
    BoxPaneHolder holder;
    DockingBoxView* pane = holder.pane;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "filter " << row.filter << ", width " << row.width);
        // One pane serves all six rows, so the step from row three to row four also checks that
        // the controls swap when the filter is turned off.
        setBoxSetting(Key::SelectBoxType, row.filter);
        pane->resize(row.width, 400);
        pane->setToolBarFrame();
        EXPECT_EQ(pane->lineCount(), row.lines);
        // isHidden() reports the widget's own show or hide flag. isVisible() would be false for
        // all of these, because the holder's window is not shown.
        EXPECT_EQ(pane->interlockOrganizerButton()->isHidden(), !row.filter);
        EXPECT_EQ(pane->putInSquareButton()->isHidden(), !row.filter);
        EXPECT_EQ(pane->boxNumberListPopUp()->isHidden(), row.filter);
        // Integer division turns the y position into a toolbar row: 0 when everything fits on one
        // line, 1 for both two and three lines.
        EXPECT_EQ(pane->cancelButton()->y() / DockingView::kToolbarH, row.lines == 1 ? 0 : 1);
        if (row.lines == 3) {
            EXPECT_EQ(holder.window->minimumHeight(), 267);
        }
        EXPECT_GE(pane->scrollView()->y(), row.lines * DockingView::kToolbarH);
    }
}

TEST_F(DockingBoxViewTest, TheAspectInterlockTurnsSquaresOffAndLocksTheirSwitch)
{
    setBoxSetting(Key::SelectBoxType, true);
    setBoxSetting(Key::IncludeSquare, true);
    BoxPaneHolder holder;
    DockingBoxView* pane = holder.pane;
    // Guards the rest of the test: the later unchecked state means something only if squares were
    // on to begin with.
    ASSERT_TRUE(pane->putInSquareButton()->isChecked());

    pane->aspectRatio();
    EXPECT_TRUE(boxKey(Key::InterlockWithAspect));
    EXPECT_FALSE(boxKey(Key::IncludeSquare));
    EXPECT_TRUE(pane->aspectRatioButton()->isChecked());
    EXPECT_FALSE(pane->putInSquareButton()->isChecked());
    EXPECT_FALSE(pane->putInSquareButton()->isEnabled());
    // The buttons have already changed within aspectRatio(); the menu actions are brought up to
    // date by this call, so it comes before each look at them.
    pane->updateMenuStates();
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_PUT_IN_SQUARE")->isEnabled());
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_PUT_IN_SQUARE")->isChecked());
    EXPECT_TRUE(pane->menuAction("STR_MENU_B_ASPECT_RATIO")->isChecked());

    // Releasing the interlock gives the switch back but does not bring back the setting it
    // cleared: IncludeSquare was true at the start, yet the button stays unchecked.
    pane->aspectRatio();
    EXPECT_FALSE(boxKey(Key::InterlockWithAspect));
    EXPECT_TRUE(pane->putInSquareButton()->isEnabled());
    EXPECT_FALSE(pane->putInSquareButton()->isChecked());
    pane->updateMenuStates();
    EXPECT_TRUE(pane->menuAction("STR_MENU_B_PUT_IN_SQUARE")->isEnabled());

    // With the filter off the three switches are not offered in the menu.
    setBoxSetting(Key::SelectBoxType, false);
    pane->updateMenuStates();
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_INTERLOCK_ORGANIZER")->isEnabled());
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_ASPECT_RATIO")->isEnabled());
}

TEST_F(DockingBoxViewTest, TheBoxCountMenuAndTheRelocationDefault)
{
    {
        BoxPaneHolder holder;
        holder.pane->makeSelectBoxNumber();
        QComboBox* counts = holder.pane->boxNumberListPopUp();
        // The 34 counts plus the entry for no choice at index 0, which puts "34" at index 34.
        ASSERT_EQ(counts->count(), 35);
        EXPECT_EQ(counts->itemText(0), platform::localized("STR_PAIN_BOX_NOTHING"));
        EXPECT_EQ(counts->itemText(34), "34");
        EXPECT_EQ(holder.pane->boxNumber(), 0);
        EXPECT_TRUE(boxKey(Key::Relocation)) << "AUTORELOCATION 1";
    }
    struct Row {
        const char* name;
        QVariant system;
        // Three states are needed: nullopt means nothing is stored and the system default applies,
        // while a stored false is a choice that beats a default of "1".
        std::optional<bool> stored;
        bool relocation;
    };
    const Row rows[] = {
        {"no setting at all", QVariant(), std::nullopt, true},
        {"system default off", QVariantMap{{"AUTORELOCATION", "0"}}, std::nullopt, false},
        {"section without the key", QVariantMap{{"MAX_COUNT", "3"}}, std::nullopt, true},
        {"the stored choice wins", QVariantMap{{"AUTORELOCATION", "1"}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setSystemSetting("BOX", row.system);
        // Removes any value left from an earlier pane or row, which would otherwise pass for a
        // stored choice and hide the system default under test. The pane is built last, once both
        // sources are in place.
        TKRConfigurationData::sharedInstance().deleteConfigurationData(TKRConfigurationData::kBox, Key::Relocation);
        if (row.stored)
            setBoxSetting(Key::Relocation, *row.stored);
        BoxPaneHolder holder;
        EXPECT_EQ(boxKey(Key::Relocation), row.relocation);
    }
}

TEST_F(DockingBoxViewTest, ThePaneFollowsTheNotificationsWhileInATab)
{
    addTemplate(cache, boxRoot() + "/t1.txt", boxesTemplate(1));
    addTemplate(cache, boxRoot() + "/t2.txt", boxesTemplate(2));
    BoxPaneHolder holder;
    DockingBoxView* pane = holder.pane;
    DockingBoxThumbnailView* grid = pane->boxThumbnailView();
    pane->makeCategory();
    pane->makeSelectBoxNumber();
    pane->addedTabView();
    pane->selectCategory(0);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The pane handles the post before it returns, so the page number can be checked at once; the
    // filtering still needs the wait.
    center.post(canvas::kActiveDocumentWindow, nullptr, {{platform::kNotificationObjectKey, 1}});
    EXPECT_EQ(grid->activePageNum(), 1);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(grid->viewArray().size(), 2);

    // Only t2 has two boxes, so one of the two templates is left.
    pane->selectBoxNumber(2);
    ASSERT_TRUE(waitForBoxGrid(grid));
    EXPECT_EQ(grid->selectBoxNum(), 2);
    EXPECT_EQ(grid->viewArray().size(), 1);

    // Preferences of other categories do nothing; a box value refilters.
    const qint64 runs = grid->filterRunCount();
    // This post carries a box value too, kBoxFixBox, and still starts no filter run. The
    // kBoxSelectType post further down adds exactly one.
    center.post(settings::kChangeValueFromOption, nullptr,
                {{settings::kCategoryDocWndSetting, QVariantMap{{settings::kDocWndSettingNumberOfOpenedWindow, true}}},
                 {settings::kCategoryBox, QVariantMap{{settings::kBoxFixBox, true}}}});
    EXPECT_EQ(grid->filterRunCount(), runs);
    setBoxSetting(Key::SelectBoxType, true);
    center.post(settings::kChangeValueFromOption, nullptr,
                {{settings::kCategoryBox, QVariantMap{{settings::kBoxSelectType, true}}}});
    EXPECT_EQ(grid->filterRunCount(), runs + 1);
    EXPECT_FALSE(pane->interlockOrganizerButton()->isHidden());
    EXPECT_TRUE(pane->boxNumberListPopUp()->isHidden());
    ASSERT_TRUE(waitForBoxGrid(grid));

    // The last page window closed.
    shell.page = -1;
    // The notification carries no page number, so the shell's page has to be -1 before it is
    // posted.
    center.post(palettes::kCloseDocumentViewNotification);
    EXPECT_EQ(grid->activePageNum(), -1);
    ASSERT_TRUE(waitForBoxGrid(grid));

    pane->removedTabView();
    // Page 0 differs from the -1 already held, so a pane that still listened would be noticed.
    center.post(canvas::kActiveDocumentWindow, nullptr, {{platform::kNotificationObjectKey, 0}});
    EXPECT_EQ(grid->activePageNum(), -1) << "out of a tab the pane does not follow";
}

TEST_F(DockingBoxViewTest, ApplyPostsOneDictionaryPerSelectedTemplate)
{
    const QString a = addTemplate(cache, boxRoot() + "/a.txt", boxesTemplate(1));
    const QString b = addTemplate(cache, boxRoot() + "/b.txt", boxesTemplate(2));
    BoxPaneHolder holder;
    DockingBoxView* pane = holder.pane;
    DockingBoxThumbnailView* grid = pane->boxThumbnailView();
    pane->makeCategory();
    pane->selectCategory(0);
    grid->setActivePageNum(0, 0);
    ASSERT_TRUE(waitForBoxGrid(grid));
    ASSERT_EQ(grid->viewArray().size(), 2);

    QVariantList posted;
    int posts = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Declared after posts and posted, so the observer is removed before the variables its
    // callback captures by reference are destroyed.
    platform::ObserverGuard observer(
        center, center.addObserver(canvas::kApplyBoxNotification, nullptr, [&](const platform::Notification& n) {
            ++posts;
            posted = n.userInfo.value(platform::kNotificationObjectKey).toList();
        }));
    pane->apply();
    EXPECT_EQ(posts, 0) << "nothing selected";

    pane->hantenLeftRight();
    // The selection is deliberately out of grid order. The posted list keeps it: index 1, which is
    // b, comes first and a second.
    grid->setSelIndexArrayPtr({1, 0});
    pane->apply();
    ASSERT_EQ(posts, 1);
    ASSERT_EQ(posted.size(), 2);
    const QVariantMap first = posted.at(0).toMap();
    // QMap returns its keys sorted, so this compares the complete set of keys, whatever order they
    // were inserted in.
    EXPECT_EQ(first.keys(), (QStringList{"boxInfo", "dispose", "filepath", "reverseLR", "reverseTB"}));
    EXPECT_EQ(first.value("filepath"), b);
    EXPECT_EQ(posted.at(1).toMap().value("filepath"), a);
    EXPECT_EQ(first.value("dispose"), true);
    EXPECT_EQ(first.value("reverseLR"), true);
    EXPECT_EQ(first.value("reverseTB"), false);
    EXPECT_EQ(first.value("boxInfo").toMap().value("num2").toMap().value("offset"), "left");

    // Favourites cannot be added to themselves.
    pane->updateMenuStates();
    EXPECT_TRUE(pane->menuAction("STR_MENU_B_FAVORITE")->isEnabled());
    // Category 1 holds the favourites. The menu needs another update afterwards, since its states
    // still describe category 0.
    pane->selectCategory(1);
    ASSERT_TRUE(waitForBoxGrid(grid));
    pane->updateMenuStates();
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_FAVORITE")->isEnabled());
    EXPECT_FALSE(pane->menuAction("STR_MENU_B_DEL")->isEnabled());
}
