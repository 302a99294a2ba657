/*
 * Exercises the panel for choosing a layout as a user meets it, opened from the page thumbnails by
 * the change-layout button. The fixture installs the controller factory, and openOn selects a
 * page, clicks the button and waits for the strip to fill. The tests then go from the view to the
 * controller, its window, the frame and the strip. They check where the panel stands, what it asks
 * when it loses the activation, what a reopened panel remembers, and how switches, scroller and
 * drawing behave.
 */
#include "autolayout/TKRSelectLayoutBoxWindow.h"

#include "LayoutBoxChooserFixtures.h"

#include "ScriptedUiServices.h"
#include "autolayout/TKRSelectLayoutBoxFrameView.h"
#include "autolayout/TKRSelectLayoutBoxWindowController.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/MouseOverButton.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace chooserfixtures;
using BoxKey = TKRConfigurationData::BoxKey;

namespace {

// frame() and strip() dereference the panel, so they may be used only after openOn has succeeded.
class LayoutBoxChooserPanel : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The settings are read, extended and written back, so entries other than "BOX" keep their
        // values.
        QVariantMap settings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        // The maximum of 34 gives the number popup 35 entries, since its entry 0 stands for no
        // filter.
        settings.insert("BOX", QVariantMap{{"MAX_COUNT", "34"}, {"AUTORELOCATION", "1"}});
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(settings);
        AppDelegateState::sharedInstance().setIsMoveAutolayoutFromTemplate(false);
        // Has to be in place before the change-layout button is clicked, as the view gets its
        // chooser through this hook.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install(TKRSelectLayoutBoxWindowController::factory());
    }

    void TearDown() override
    {
        area.reset();
        // The hook outlives the test, so it is emptied to keep the factory from reaching later
        // tests.
        TKRAutolayoutLayoutBoxChooser::FactoryHook::install({});
        PageTest::TearDown();
    }

    // A page area over a book of four pages with the box areas A and B (the
    // last page without photos), showing its chooser over the page.
    void openOn(int pageIndex)
    {
        // Book and page area are made once and reused by later calls, which lets a test close and
        // reopen the chooser on the same view. A test that wants a fresh start resets both
        // pointers first.
        if (!book) {
            book = std::make_unique<alpages::LayoutsAlbum>(
                4, QVariantMap{{book::kBoxArea, QVariantList{alpages::boxAreaOf("A", "L", alpages::kAutolayoutMountL),
                                                             alpages::boxAreaOf("B", "R", alpages::kAutolayoutMountR)}}});
            area = alpages::showPageArea(*book, 1200);
        }
        // The page is set before the click because the chooser opens for the current page.
        view().setCurrentPageNumber(pageIndex);
        view().clickChangeLayoutBtn();
        ASSERT_TRUE(panel());
        ASSERT_TRUE(waitForStrip(strip()));
    }

    TKRAutolayoutPageThumbnailView& view() const { return *area->thumbView(); }
    // The cast gives null both when there is no chooser and when it is of another type, so callers
    // get one result to check.
    TKRSelectLayoutBoxWindow* panel() const
    {
        auto* chooser = dynamic_cast<TKRSelectLayoutBoxWindowController*>(view().layoutBoxChooser());
        return chooser ? chooser->window() : nullptr;
    }
    TKRSelectLayoutBoxFrameView& frame() const { return *panel()->arrowView(); }
    TKRSelectLayoutBoxThumbnailView& strip() const { return *frame().thumbnailView(); }

    // The panel loses the activation and closes a moment later (or asks first).
    void deactivate()
    {
        // The event is sent directly, so the test doesn't depend on the window system moving the
        // activation. The wait lasts until the pending close has run; a question is asked within
        // it, so its answer must be scripted before this call.
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(panel(), &event);
        ASSERT_TRUE(testsupport::waitUntil([this] { return !panel()->isRunMsg(); }));
    }

    std::unique_ptr<alpages::LayoutsAlbum> book;
    std::unique_ptr<TKRAutolayoutPageViewController> area;
};

} // namespace

TEST_F(LayoutBoxChooserPanel, StandsOnThePageWithItsArrowPushedByTheScreenEdges)
{
    openOn(0);
    const QRectF screen = QGuiApplication::primaryScreen()->geometry();
    const double width = panel()->width();
    // Computed anew at each call, because the page area is moved between the checks.
    const auto pageOnScreen = [this](int index) {
        const QRectF page = view().pageAreaArray()->objectAtIndex(index)->pageArea();
        return QRectF(view().mapToGlobal(page.topLeft()), page.size());
    };
    EXPECT_TRUE(panel()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge
    // itself.
    EXPECT_EQ(panel()->geometry().bottom() + 1, int(pageOnScreen(0).top())) << "its bottom edge on the page's top";
    EXPECT_EQ(panel()->arrowPoint(), frame().arrowPoint());

    // The first page half off the screen's left edge.
    area->move(int(screen.left()) - 100, 400);
    QCoreApplication::processEvents();
    // The panel is closed and opened again so that its place is worked out for the new position of
    // the page.
    frame().endButton();
    openOn(0);
    const QRectF left = pageOnScreen(0);
    ASSERT_LT(left.left(), screen.left());
    EXPECT_EQ(panel()->x(), int(screen.left()));
    // The arrow is measured from the panel's left edge, which is the screen's edge here. If a page
    // reached from -100 to 200 on a screen starting at 0, the visible part would be 200 wide and
    // the arrow would stand at 100.
    EXPECT_DOUBLE_EQ(panel()->arrowPoint(), (left.right() - screen.left()) / 2) << "the middle of what shows";

    // The third page at the right edge: the panel ends there, its arrow over the page's middle.
    const QRectF third = view().pageAreaArray()->objectAtIndex(2)->pageArea();
    // Solved for the area's x so that the page's right edge meets the screen's: x plus the page's
    // offset in the area plus its width equals the screen's right edge.
    area->move(int(screen.right() - view().mapTo(area.get(), third.topLeft()).x() - third.width()), 400);
    QCoreApplication::processEvents();
    frame().endButton();
    openOn(2);
    const QRectF right = pageOnScreen(2);
    // Makes sure the screen edge really comes into play; otherwise the checks below would pass for
    // a panel that is simply centred.
    ASSERT_GT(right.center().x() + width / 2, screen.right()) << "centred, the panel would pass the edge";
    EXPECT_EQ(panel()->x() + int(width), int(screen.right()));
    // What the panel is pushed left, the arrow makes up for. With the screen ending at 1000, a
    // panel 600 wide and the page centred at 900, the panel starts at 400 and the arrow stands at
    // 500.
    EXPECT_DOUBLE_EQ(panel()->x() + panel()->arrowPoint(), right.center().x());
}

TEST_F(LayoutBoxChooserPanel, AskingOnLeavingAnEmptiedPage)
{
    // The answer is the index into the buttons Yes, Cancel, No, in the order checked below. Cancel
    // therefore brings the boxes back, while No keeps the panel open with the page still empty.
    const struct {
        const char* name;
        int answer;
        bool panelStays;
        int boxesAfter;
    } rows[] = {
        {"first button: the page stays empty", 0, false, 0},
        {"second button: the boxes come back", 1, false, 3},
        {"third button: the panel stays", 2, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a page with its three boxes and a newly opened panel, which the row
        // before has used up.
        book.reset();
        area.reset();
        scriptedUi().reset();
        openOn(0);
        // The number of boxes at opening matters: the question comes when there were some then and
        // there are none now.
        ASSERT_EQ(panel()->startingObjectCnt(), 3);
        frame().cancelBoxButton()->click();
        ASSERT_EQ(book->page(0).boxObjectArray().size(), 0);
        ASSERT_EQ(panel()->objectCnt(), 0);
        scriptedUi().expectAlert(row.answer);
        deactivate();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().first().message,
                  platform::localized("STR_AUTO_BOX_SELECT_MSG_NOTHING_LAYOUT"));
        EXPECT_EQ(scriptedUi().alerts().first().buttons,
                  (QStringList{platform::localized("STR_COMMON_YES_BTN"), platform::localized("STR_COMMON_CANCEL_BTN"),
                               platform::localized("STR_COMMON_NO_BTN")}));
        EXPECT_EQ(panel()->isVisible(), row.panelStays);
        EXPECT_EQ(panel()->isShowDlgFlag(), row.panelStays);
        EXPECT_EQ(book->page(0).boxObjectArray().size(), qsizetype(row.boxesAfter));
    }

    // A page without photo boxes when the panel opened closes without asking.
    scriptedUi().expectAlert(0);
    // The last row left the panel open over an emptied page, so an answer is kept ready in case
    // closing asks. The reset afterwards clears the record, so that the check for no alerts covers
    // only the page opened next.
    frame().endButton();
    scriptedUi().reset();
    openOn(3);
    ASSERT_EQ(panel()->startingObjectCnt(), 0);
    deactivate();
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
    EXPECT_FALSE(panel()->isVisible());

    // Busy with a page operation the panel does not close.
    openOn(3);
    // The event is sent by hand here because the state right after it counts: isRunMsg must not
    // even have been set, so no close is pending.
    panel()->setApplyBoxFrag(true);
    QEvent event(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(panel(), &event);
    EXPECT_FALSE(panel()->isRunMsg());
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(LayoutBoxChooserPanel, ReopeningKeepsTheCategoryAndFiltersAndResetsMirrorsAreaAndCount)
{
    const QString root = TKRUtils::boxRootFolderPath();
    // The three sets differ in folder and number, so the later counts show which category was
    // listed.
    writeTemplates(TKRUtils::boxALRootFolderPath(), "al", 3);
    writeTemplates(root + "/Trips", "trip", 2);
    templateIn(root + "/Trips", "trip-b.txt", alpages::layoutsTemplate("B", "R", 2));
    openOn(0);
    const QStringList categories = frame().narrowBoxList();
    // The autolayout folder comes last, at index 3, and Trips is at index 2; the selections below
    // use these positions.
    ASSERT_EQ(categories, (QStringList{root, TKRUtils::boxFavoriteFolderPath(), root + "/Trips",
                                       TKRUtils::boxALRootFolderPath()}));
    EXPECT_EQ(frame().narrowBoxSelectIndex(), 3) << "the autolayout templates at the first opening";
    EXPECT_EQ(strip().thumbnailParentPath(), TKRUtils::boxALRootFolderPath());
    EXPECT_EQ(frame().boxNumberListPopUp()->count(), 35);
    EXPECT_EQ(frame().layoutBoxListPopUp()->count(), 2);

    frame().selectNarrowBoxList(2);
    ASSERT_TRUE(waitForStrip(strip()));
    // Area index 1 is B and number index 2 means two boxes, which leaves trip-b as the only match
    // in Trips.
    frame().selectLayoutBoxList(1);
    frame().selectBoxNumber(2);
    frame().hantenLeftRight();
    frame().interlock(); // kept, though without "SelectBoxType" it has no effect
    ASSERT_TRUE(waitForStrip(strip()));
    EXPECT_EQ(names(strip().viewArray()), QStringList{"trip-b"}) << "area B, two boxes";
    // The list holds shared pointers, so comparing it later checks for the very same items. A
    // second listing of the folder would fail the comparison even with equal names.
    const BaseThumbnailView::ItemList listed = strip().thumbnailArray();

    frame().endButton();
    EXPECT_FALSE(panel()->isVisible());
    // Written while the panel is closed, to show that reopening keeps the old listing.
    templateIn(root + "/Trips", "trip-new.txt", alpages::layoutsTemplate("A", "L", 2));
    openOn(0);
    EXPECT_EQ(frame().narrowBoxSelectIndex(), 2);
    EXPECT_EQ(strip().thumbnailArray(), listed) << "the same category is not listed again";
    EXPECT_TRUE(frame().isInterLock());
    EXPECT_FALSE(frame().isHantenLeftRight());
    for (const auto& item : strip().thumbnailArray())
        EXPECT_FALSE(std::dynamic_pointer_cast<DockingBoxThumbnailItem>(item)->horizontalReverse());
    EXPECT_EQ(frame().layoutBoxListPopUp()->currentIndex(), 0);
    EXPECT_EQ(strip().boxAreaIndex(), 0);
    EXPECT_EQ(frame().nBoxIndex(), 0);
    EXPECT_EQ(frame().boxNumberListPopUp()->currentIndex(), 0);

    frame().selectNarrowBoxList(2);
    EXPECT_EQ(strip().thumbnailArray(), listed) << "choosing the listed category lists nothing";
    // Going to another category and back is what makes the strip read the folder again. It then
    // holds the two trip templates, trip-b and trip-new, four in all.
    frame().selectNarrowBoxList(3);
    ASSERT_TRUE(waitForStrip(strip()));
    frame().selectNarrowBoxList(2);
    ASSERT_TRUE(waitForStrip(strip()));
    EXPECT_EQ(strip().thumbnailArray().size(), 4) << "a file added meanwhile shows after choosing the category again";
}

TEST_F(LayoutBoxChooserPanel, TheSwitchesOfSelectBoxTypeAndHowTheyDependOnEachOther)
{
    // The frames are built on either side of the setting change, and each keeps the look that
    // applied when it was constructed.
    TKRSelectLayoutBoxFrameView plain;
    setBoxSetting(BoxKey::SelectBoxType, true);
    TKRSelectLayoutBoxFrameView filters;
    EXPECT_FALSE(plain.boxNumberListPopUp()->isHidden());
    EXPECT_TRUE(plain.interlockButton()->isHidden());
    EXPECT_TRUE(filters.boxNumberListPopUp()->isHidden());
    EXPECT_FALSE(filters.interlockButton()->isHidden());
    // With the number popup hidden, the buttons after it move left by its width: if it were 80
    // wide, a button at 200 would stand at 120.
    const int shift = plain.boxNumberListPopUp()->width();
    for (auto part : {&TKRSelectLayoutBoxFrameView::cancelBoxButton, &TKRSelectLayoutBoxFrameView::hantenLeftRightButton,
                      &TKRSelectLayoutBoxFrameView::hantenTopBottomButton, &TKRSelectLayoutBoxFrameView::interlockButton,
                      &TKRSelectLayoutBoxFrameView::aspectRatioButton, &TKRSelectLayoutBoxFrameView::putInSquareButton}) {
        EXPECT_EQ((filters.*part)()->x(), (plain.*part)()->x() - shift);
        EXPECT_EQ((filters.*part)()->y(), (plain.*part)()->y());
    }

    // In order: aspect ratio enabled, aspect ratio on, put in square enabled, put in square on.
    const auto states = [&filters] {
        return QList<bool>{filters.aspectRatioButton()->isEnabled(), filters.isAspectRatio(),
                           filters.putInSquareButton()->isEnabled(), filters.isPutInSquare()};
    };
    EXPECT_EQ(states(), (QList<bool>{false, false, false, false})) << "both start disabled";
    filters.interlock();
    EXPECT_EQ(states(), (QList<bool>{true, false, true, false}));
    filters.putInSquare();
    EXPECT_EQ(states(), (QList<bool>{true, false, true, true}));
    filters.aspectRatio();
    EXPECT_EQ(states(), (QList<bool>{true, true, false, false})) << "the aspect ratio turns put in square off";
    // Switching the interlock off disables the aspect ratio but keeps its value, so it is back in
    // force when the interlock returns. Put in square was cleared by the aspect ratio and does not
    // come back.
    filters.interlock();
    EXPECT_EQ(states(), (QList<bool>{false, true, false, false}));
    EXPECT_FALSE(filters.aspectRatioButton()->isChecked()) << "drawn plain while it has no effect";
    filters.interlock();
    EXPECT_EQ(states(), (QList<bool>{true, true, false, false}));
    EXPECT_TRUE(filters.aspectRatioButton()->isChecked());
}

TEST_F(LayoutBoxChooserPanel, TheStatusLineTheScrollerAndTheFrame)
{
    writeTemplates(TKRUtils::boxALRootFolderPath(), "t", 20);
    // Belongs to area B, so it is listed but not shown. The status line therefore has two
    // different numbers, 21 listed and 20 shown, and mixing them up would be noticed.
    templateIn(TKRUtils::boxALRootFolderPath(), "other-area.txt", alpages::layoutsTemplate("B", "R", 2));
    openOn(0);
    EXPECT_EQ(frame().statusLabel()->text(),
              foundation::TextFormat::format(platform::localized("STR_PAIN_BOX_STATUSBAR"),
                                             {foundation::TextFormat::Argument::ofInteger(21),
                                              foundation::TextFormat::Argument::ofInteger(20)})
                  .value());
    QScrollBar* scroller = frame().scrollerHorizon();
    ASSERT_FALSE(scroller->isHidden()) << "twenty templates are wider than the strip's view";
    // The range is the part of the strip that doesn't fit in the viewport, so the maximum brings
    // its right end into view.
    EXPECT_EQ(scroller->maximum(), strip().width() - frame().scrollView()->viewport()->width());

    // Keys and the scroller move the strip together.
    strip().setFocus();
    QTest::keyClick(&strip(), Qt::Key_End);
    EXPECT_EQ(scroller->value(), scroller->maximum());
    EXPECT_EQ(frame().scrollView()->horizontalScrollBar()->value(), scroller->maximum());
    // A page step to the left moves by 200, and the scroll area's own bar has to follow the
    // frame's scroller.
    frame().horizontalScroll(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(frame().scrollView()->horizontalScrollBar()->value(), scroller->maximum() - 200);
    QTest::keyClick(&strip(), Qt::Key_Home);
    EXPECT_EQ(scroller->value(), 0);
    // Starting from index 0, nineteen steps to the right reach index 19, the last of the twenty
    // templates.
    strip().setSelIndexArrayPtr({0});
    for (int k = 0; k < 19; ++k)
        QTest::keyClick(&strip(), Qt::Key_Right);
    EXPECT_EQ(strip().currentIndex(), 19);
    EXPECT_EQ(scroller->value(), scroller->maximum()) << "the current template scrolled into view";

    // The frame: a border round the window colour, nothing below but the arrow.
    frame().setArrowPoint(100);
    const QImage drawn = frame().grab().toImage();
    const int h = drawn.height();
    // Alpha 0 means that nothing was painted there. The column at 20 is well away from the arrow
    // at 100.
    EXPECT_EQ(qAlpha(drawn.pixel(20, h - 2)), 0) << "below the frame beside the arrow";
    EXPECT_GT(qAlpha(drawn.pixel(100, h - 3)), 0) << "the arrow";
    EXPECT_EQ(QColor(drawn.pixel(1, 5)), frame().palette().color(QPalette::Button));
    // A negative position stands for no arrow. The pixel that was painted before is checked again
    // and must now be transparent.
    frame().setArrowPoint(-1);
    EXPECT_EQ(qAlpha(frame().grab().toImage().pixel(100, h - 3)), 0) << "no arrow";
}
