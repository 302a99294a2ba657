/*
 * Tests the pane around a palette grid: size factors, window minimum, horizontal scrolling,
 * category list, status line and listing. Some tests need a real palette window with tab records,
 * others use one pane on its own. Listing runs on worker threads, so the tests either stop those
 * threads to get a steady state or process events until the listing ends. Whether a listing was
 * started is the usual sign that the pane reacted to a change of folder or a notification.
 */
#include "palettes/DockingView.h"

#include "PaletteGridFixtures.h"
#include "PalettesFixtures.h"
#include "TestSupport.h"

#include "canvas/TKRSliderWindowController.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/WindowMetrics.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace palettegridfixtures;

namespace {

// Palette windows whose panes are test panes with grids.
class PalettePane : public palettefixtures::PaletteTest {
protected:
    // Returns a pane whose grid is at rest, with its worker threads stopped so that they cannot
    // change it during the test. The static_cast holds only because the hook below makes every
    // pane a TestPane.
    TestPane* paneOf(DockingWindowController* window, qsizetype index = 0)
    {
        // The window's first layout and its panes' listings are done.
        QCoreApplication::processEvents();
        static_cast<TestPane*>(window->paneAt(index))->grid->stopThumbnailThreads();
        return static_cast<TestPane*>(window->paneAt(index));
    }
    // As a member it is in place before a test body opens a window, and it is released together
    // with the fixture.
    palettes::DockingViewMakerHook::Scoped gridPanes{[](int) { return new TestPane; }};
};

// One pane shown alone.
class LonePane : public testing::Test {
protected:
    // At 200 points high the pane shows its grid as one row, which the scrolling tests assert
    // before they rely on it.
    void SetUp() override
    {
        pane = std::make_unique<TestPane>();
        pane->setViewType(12);
        pane->resize(500, 200);
        pane->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { pane.reset(); }
    std::unique_ptr<TestPane> pane;
};

} // namespace

TEST(DockingViewSize, SliderValuesAndSizeIndexesGiveTheirFactors)
{
    // The factor runs from 0.3 at the left end to 2.0 at the right. The constants are floats
    // widened to double, so the exact checks have to use 0.3f and 1.7f as well, and a comparison
    // with a plain 2.0 needs a tolerance.
    EXPECT_EQ(DockingView::thumbnailRateOfSliderValue(0), double(0.3f));
    EXPECT_EQ(DockingView::thumbnailRateOfSliderValue(100), double(1.7f) + double(0.3f));
    EXPECT_NEAR(DockingView::thumbnailRateOfSliderValue(100), 2.0, 1e-6);
    // Going from position to factor and back has to return the same position, or the slider would
    // jump when it is opened again.
    for (const double value : {0.0, 37.0, 100.0}) {
        SCOPED_TRACE(value);
        EXPECT_NEAR(canvas::thumbnailRateSliderPosition(DockingView::thumbnailRateOfSliderValue(value)), value, 1e-4);
    }

    TestPane pane;
    pane.setThumbSize(2);
    EXPECT_DOUBLE_EQ(pane.thumbRate(), 1.2);
    EXPECT_EQ(pane.getThumbnaiSize(), QSizeF(129, 170));
    // The smallest cell, 86 by 113, is also what the minimum window size is built from.
    EXPECT_EQ(DockingView::widthOfMinSizeMax(), 86);
    EXPECT_EQ(DockingView::heightOfMinSizeMax(), 113);
    pane.setThumbSize(5);
    EXPECT_DOUBLE_EQ(pane.thumbRate(), 1.0) << "another index applies 1.0";
    EXPECT_DOUBLE_EQ(pane.getThumbnailSizeRate(), 0.8) << "and is read back as 0.8";
}

TEST_F(PalettePane, SliderRateReplacesTheTabRecord)
{
    DockingWindowController* palette = window({12, 1});
    TestPane* pane = paneOf(palette, 1);
    // The rate goes into the record of the selected tab, so tab 1 is selected first; tab 0 has to
    // keep its 1.0.
    palette->tabArrayController()->setSelectionIndex(1);
    pane->selectThumbnailRate(100);
    EXPECT_NEAR(palette->tabArrayController()->entryAt(1).tabThumbSizeRate, 2.0, 1e-6);
    // The whole record is replaced, so its other values have to be carried over.
    EXPECT_EQ(palette->tabArrayController()->entryAt(1).tabType, 1);
    EXPECT_NEAR(pane->thumbRate(), 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(palette->tabArrayController()->entryAt(0).tabThumbSizeRate, 1.0);

    pane->selectThumbnailSize();
    EXPECT_DOUBLE_EQ(palette->tabArrayController()->entryAt(1).tabThumbSizeRate, 1.0) << "the older size action";
    EXPECT_DOUBLE_EQ(pane->thumbRate(), 1.0);
}

TEST_F(PalettePane, MinimumWindowFollowsTheToolbarLines)
{
    DockingWindowController* palette = window({12}, {100, 100, 400, 300});
    TestPane* pane = paneOf(palette);
    pane->updateWindowSize();
    // 94 points go to the bars and margins with one toolbar line, and 113 to the smallest cell,
    // 207 in all.
    EXPECT_EQ(palette->minimumHeight(), 94 + 113);
    EXPECT_EQ(palette->minimumWidth(), 86 + foundation::WindowMetrics::scrollerWidth() + 5);
    // A second toolbar line adds 30 points: 207 becomes 237, and the margin 94 becomes 124.
    pane->setLineCount(2);
    pane->setToolBarFrame();
    EXPECT_EQ(palette->minimumHeight(), 237);
    EXPECT_EQ(pane->getMarginSize().height(), 30 + 94);
}

TEST_F(PalettePane, LowWindowGrowsDownwardsKeepingItsTop)
{
    DockingWindowController* palette = window({12}, {100, 400, 400, 300});
    // The minimum is lifted first, as Qt would otherwise not let the window shrink to 150.
    palette->setMinimumSize(0, 0);
    palette->setFrame({100, 400, 400, 150});
    // With y pointing up, QRectF's bottom is the upper edge, 400 + 150 = 550. After growing to 207
    // the origin therefore has to drop to 343.
    const double top = palette->frame().bottom(); // y up: origin y + height
    paneOf(palette)->updateWindowSize();
    EXPECT_EQ(palette->frame().height(), 207);
    EXPECT_EQ(palette->frame().bottom(), top);
}

TEST_F(LonePane, ScrollerFollowsTheOneRowGrid)
{
    fillGrid(pane->grid, 4);
    pane->horizonScrollUpdate();
    EXPECT_TRUE(pane->isHorizontalScrollerHidden()) << "the grid fits";

    fillGrid(pane->grid, 40);
    pane->horizonScrollUpdate();
    ASSERT_TRUE(pane->grid->isWide());
    ASSERT_FALSE(pane->isHorizontalScrollerHidden());
    // There are two bars: the pane's own scroller, which the test operates, and the one of the
    // scroll view, which shows where the content really is.
    QScrollBar* scroller = pane->scrollerHorizon();
    QScrollBar* clip = pane->scrollView()->horizontalScrollBar();
    const int maxX = scroller->maximum();
    // The two page steps of 200 below must fit, or the second would be cut short and prove
    // nothing.
    ASSERT_GT(maxX, 400);

    scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(clip->value(), 200);
    scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(clip->value(), 400);
    // Three steps back from 400 would reach -200, so the last one has to stop at 0.
    scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
    scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
    scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(clip->value(), 0) << "never past the left end";
    // Only 50 points are left to the right end, less than one step of 200.
    pane->scrollHorizontallyTo(maxX - 50);
    scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(clip->value(), maxX) << "never past the right end";

    pane->scrollHorizontallyTo(0);
    pane->grid->setFocus();
    EXPECT_TRUE(pressKey(pane->grid, Qt::Key_End));
    // The pane reports its scroller as a fraction from 0 to 1, while the scroll view counts in
    // points.
    EXPECT_DOUBLE_EQ(pane->horizontalScrollerValue(), 1);
    EXPECT_EQ(clip->value(), maxX);
    EXPECT_TRUE(pressKey(pane->grid, Qt::Key_End));
    EXPECT_EQ(clip->value(), maxX);
    pressKey(pane->grid, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(pane->horizontalScrollerValue(), 0);

    // Right moves from 30 to 31, which lies outside the view while the pane stands at its left
    // end.
    pane->grid->setSelIndexArrayPtr({30});
    pressKey(pane->grid, Qt::Key_Right);
    EXPECT_GT(pane->horizontalScrollerValue(), 0) << "the current item is scrolled into view";
}

TEST_F(LonePane, StatusLineShowsTheCountOrTheListingNotice)
{
    fillGrid(pane->grid, 3);
    // waitTumbnail and updateTumbnail enclose a listing: the first sets the flag and the notice,
    // the second clears the flag and puts the count back.
    pane->waitTumbnail();
    EXPECT_TRUE(pane->isUpdateNow());
    EXPECT_EQ(pane->statusLabel()->text(), platform::localized("STR_PAIN_COMMON_STATUS_BAR_UPDATING"));
    pane->updateTumbnail();
    EXPECT_FALSE(pane->isUpdateNow());
    EXPECT_TRUE(pane->statusLabel()->text().startsWith("3")) << pane->statusLabel()->text().toStdString();
}

TEST_F(LonePane, CategoriesAreTheRootAndItsFolders)
{
    const QString root = TKRUtils::illustRootFolderPath();
    // The hidden folder and the plain file below must not become categories. The rest is sorted
    // without regard to case, so Animals comes before flowers.
    for (const char* name : {"flowers", "Animals", ".hidden", "zoo"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + name));
    QFile file(root + "/note.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    pane->setFolderPath(root + "/flowers");
    pane->grid->stopThumbnailThreads();
    pane->makeCategory();
    EXPECT_EQ(pane->categoryList(), (QStringList{root, root + "/Animals", root + "/flowers", root + "/zoo"}));
    // The root takes entry 0, so flowers, second among the folders, is entry 2.
    EXPECT_EQ(pane->categoryListPopUp()->currentIndex(), 2);
    EXPECT_EQ(pane->categoryListPopUp()->itemText(0), platform::localized("STR_PAIN_ILLUST_ALL"));

    pane->selectCategory(2);
    EXPECT_FALSE(pane->grid->isListing()) << "the shown category is not listed again";
    pane->selectCategory(3);
    EXPECT_EQ(pane->folderPath(), root + "/zoo");
    EXPECT_TRUE(pane->grid->isListing());
    pane->grid->stopThumbnailThreads();

    // A folder outside the root matches no entry. The list then shows the root, but the pane keeps
    // its folder.
    pane->setFolderPath("/elsewhere");
    pane->grid->stopThumbnailThreads();
    pane->makeCategory();
    EXPECT_EQ(pane->categoryListPopUp()->currentIndex(), 0);
    EXPECT_EQ(pane->folderPath(), "/elsewhere");

    QDir(root).removeRecursively();
    pane->makeCategory();
    EXPECT_EQ(pane->categoryList(), QStringList{root}) << "an unreadable root gives the root entry only";
}

TEST_F(LonePane, FollowsOnlyItsOwnGridsWatcher)
{
    pane->setFolderPath(testsupport::sandboxDir());
    pane->grid->stopThumbnailThreads();
    // The pane follows its grid only between addedTabView and removedTabView, and in that time a
    // post from another grid must not start a listing.
    pane->addedTabView();
    TestPaletteGrid other;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(foundation::kUpdateThumbnailFolderNotification, static_cast<BaseThumbnailView*>(&other));
    EXPECT_FALSE(pane->grid->isListing());
    center.post(foundation::kUpdateThumbnailFolderNotification, static_cast<BaseThumbnailView*>(pane->grid));
    EXPECT_TRUE(pane->grid->isListing());
    // Without this stop the earlier listing could still be running at the last check and hide its
    // result.
    pane->grid->stopThumbnailThreads();

    pane->removedTabView();
    center.post(foundation::kUpdateThumbnailFolderNotification, static_cast<BaseThumbnailView*>(pane->grid));
    EXPECT_FALSE(pane->grid->isListing()) << "outside a tab the pane does not follow it";
}

TEST_F(LonePane, ListingKeepsTheStatusLineAndToolTipsCurrent)
{
    const QString folder = testsupport::sandboxDir() + "/listed";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"one.png", "two.png"}) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder + "/" + name));
    }
    pane->setFolderPath(folder);
    EXPECT_TRUE(pane->grid->isListing());
    pane->grid->stopThumbnailThreads(); // serves the worker's hand-offs until it ends
    pane->setFolderPath(folder + "/");
    QElapsedTimer clock;
    clock.start();
    // The worker hands its results to this thread, so events have to be processed for the listing
    // to finish. The time limit keeps a stuck worker from hanging the test.
    while (pane->grid->isListing() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_FALSE(pane->grid->isListing());
    // One more round serves what was queued at the very end, so that the status line is up to
    // date.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isUpdateNow());
    EXPECT_TRUE(pane->statusLabel()->text().startsWith("2")) << pane->statusLabel()->text().toStdString();

    pane->grid->makeToolTip();
    // The tips are file names without their extension, in grid order, and are looked up by a point
    // inside the cell.
    EXPECT_EQ(pane->grid->toolTipStrings(), (QStringList{"one", "two"}));
    const QRectF first = pane->grid->viewArray()[0]->thumbnailDisps().backRect;
    EXPECT_EQ(pane->grid->toolTipAt(first.center()), "one");
}

TEST_F(LonePane, SliderOpensAtTheCurrentFactor)
{
    pane->setThumbRate(1.2);
    pane->openThumbnailSliderWnd();
    auto& slider = TKRSliderWindowController::sharedInstance();
    EXPECT_EQ(slider.delegate(), pane.get());
    EXPECT_NEAR(slider.thumbnailSlider()->value(), canvas::thumbnailRateSliderPosition(1.2), 1.0);
    slider.thumbnailSlider()->setValue(0);
    // The test calls the slider's delegate method itself, with the slider at its left end, which
    // has to give the lowest factor.
    pane->movedThumbnailSlider(slider.thumbnailSlider());
    EXPECT_DOUBLE_EQ(pane->thumbRate(), double(0.3f));
    // The slider window is shared by the whole process, so it is hidden again for the tests that
    // follow.
    slider.orderOut();
}

TEST_F(LonePane, SidewaysWheelScrollsTheOneRow)
{
    fillGrid(pane->grid, 40);
    ASSERT_TRUE(pane->grid->isWide());
    const QPointF at(20, 20);
    // Qt counts 120 per wheel notch, so -360 is three notches and moves the row 30 points, 10 for
    // each. A negative x goes to the right.
    QWheelEvent left(at, pane->grid->mapToGlobal(at), QPoint(), QPoint(-360, 0), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane->grid, &left);
    EXPECT_EQ(pane->scrollView()->horizontalScrollBar()->value(), 30);
    EXPECT_GT(pane->horizontalScrollerValue(), 0);
    // Ten notches back would be 100 points, but only 30 are left, so the row stops at 0.
    QWheelEvent back(at, pane->grid->mapToGlobal(at), QPoint(), QPoint(1200, 0), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane->grid, &back);
    EXPECT_EQ(pane->scrollView()->horizontalScrollBar()->value(), 0) << "never past the left end";
}

TEST_F(LonePane, EveryPanesSizeAndMenuButtonsShowTheirPictures)
{
    for (QToolButton* button : {pane->thumbnailSliderButton(), pane->menuButton()}) {
        SCOPED_TRACE(button == pane->menuButton() ? "menu" : "size");
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << "the picture, not the stand-in text";
        // A QIcon made from a missing file is not null in itself, so the pixmap has to be asked
        // for to know that there is a picture.
        EXPECT_FALSE(button->icon().pixmap(QSize(22, 22), QIcon::Active).isNull()) << "its mouse-over picture";
    }
    EXPECT_FALSE(pane->thumbnailSliderButton()->icon().pixmap(QSize(22, 22), QIcon::Disabled).isNull());
}
