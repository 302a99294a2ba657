/*
 * Opens a collaboration folder pane in a palette window and checks that its slider, sort entries
 * and menu work with the grid inside it and the tab that holds it. open() needs the collaboration
 * to be set up first, because it waits for the grid's listing before handing the pane out. The
 * toolbar test makes a bare pane instead, since it needs a width but no photos.
 */
#include "palettes/DockingPirolexFolderView.h"

#include "PirolexPaletteFixtures.h"

#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingPirolexThumbnailView.h"
#include "palettes/DockingTabArrayController.h"
#include "platform/LocalizedStrings.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using pirolexfixtures::Photo;

namespace {

// A collaboration folder pane made for real in a palette window of a manager.
class PirolexPane : public pirolexfixtures::CollaborationTest {
protected:
    DockingPirolexFolderView* open()
    {
        DockingWindowController* made =
            window({palettes::kTabPirolexFolder}, {100, 100, 750, 400}, {photos + QStringLiteral("/s.pxv")});
        auto* pane = dynamic_cast<DockingPirolexFolderView*>(made->paneAt(0));
        // A plain expectation, since the fatal gtest form cannot be used in a function that
        // returns a value. Callers therefore assert on the pointer, which is null when the pane is
        // of another type.
        EXPECT_NE(pane, nullptr);
        if (pane)
            waitForListing(*pane->pirolexGrid());
        return pane;
    }

    // Installed as a member, so the hook stands before a test body calls open(). Tab types other
    // than the folder one get a RecordingPane.
    palettes::DockingViewMakerHook::Scoped realPanes{[](int type) -> DockingView* {
        if (type == palettes::kTabPirolexFolder)
            return new DockingPirolexFolderView;
        return new palettefixtures::RecordingPane;
    }};
};

} // namespace

TEST_F(PirolexPane, TheSliderRunsFromHalfToTwiceTheSizeAndTheTabKeepsTheFactor)
{
    collaborate({"F"}, {{"F", jpeg("p.jpg")}});
    DockingPirolexFolderView* pane = open();
    ASSERT_NE(pane, nullptr);
    const struct {
        double value;
        double rate;
    } rows[] = {{0, 0.5}, {100, 2.0}, {50, 1.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_DOUBLE_EQ(pane->sliderThumbRate(row.value), row.rate);
        EXPECT_DOUBLE_EQ(pane->sliderValueOfThumbRate(row.rate), row.value);
        pane->selectThumbnailRate(row.value);
        EXPECT_DOUBLE_EQ(pane->pirolexGrid()->thumbnailSizeRate(), row.rate);
        EXPECT_DOUBLE_EQ(pane->tabArrayController()->entryAt(0).tabThumbSizeRate, row.rate);
    }
}

TEST_F(PirolexPane, SortEntriesSortInsideTheCategoriesAndTheFilterEntriesFilter)
{
    // The picture sizes are chosen so that the order by file size (a, c, b) differs from the order
    // by name (a, b, c).
    collaborate({"F"}, {{"F", jpeg("b.jpg", QSize(200, 150))}, {"F", jpeg("a.jpg", QSize(20, 15))},
                        {"F", jpeg("c.jpg", QSize(90, 60))}});
    DockingPirolexFolderView* pane = open();
    ASSERT_NE(pane, nullptr);
    DockingPirolexThumbnailView* grid = pane->pirolexGrid();
    EXPECT_EQ(categories(*grid), QStringList{"F: a.jpg, b.jpg, c.jpg"});
    pane->changeSortType(1);
    EXPECT_EQ(categories(*grid), QStringList{"F: a.jpg, c.jpg, b.jpg"});
    pane->changeSortType(1);
    EXPECT_EQ(categories(*grid), QStringList{"F: b.jpg, c.jpg, a.jpg"}) << "the same entry turns the direction";
    // Entry 4 is a filter, not a sort key: it changes the display type, and the popup stays on it.
    pane->changeSortType(4);
    EXPECT_EQ(grid->displayType(), DockingPirolexThumbnailView::DisplayUsed);
    EXPECT_TRUE(categories(*grid).isEmpty()) << "the book uses none of them";
    EXPECT_EQ(pane->sortTypePopup()->currentIndex(), 4);
    pane->changeSortType(0);
    EXPECT_EQ(grid->displayType(), DockingPirolexThumbnailView::DisplayAll);
    pane->changeSortOrder(-1);
    EXPECT_EQ(categories(*grid), QStringList{"F: a.jpg, b.jpg, c.jpg"});
    EXPECT_EQ(pane->sortOrderButton()->toolTip(), platform::localized("STR_MENU_F_P_SORT_ASCENDING"));

    // The menu: both sort submenus, and the file items only with a selection.
    QStringList titles;
    for (const QAction* item : pane->myMenu()->actions())
        if (!item->isSeparator())
            titles.append(item->text());
    EXPECT_EQ(titles, (QStringList{platform::localized("STR_MENU_F_SORT_TYPE"),
                                   platform::localized("STR_MENU_F_SORT_CONTEXT"),
                                   platform::localized("STR_MENU_F_OPEN_OTHER_APPLICATIONS"),
                                   platform::localized("STR_MENU_F_PROPERTIES")}));
    const auto enabledFileItems = [&] {
        // The menu is shown first, so that its entries are enabled for the present selection, then
        // hidden again. Positions 2 and 3 count in the unfiltered action list, so a separator put
        // ahead of them would shift them.
        pane->showMenu();
        pane->myMenu()->hide();
        const QList<QAction*> items = pane->myMenu()->actions();
        return items[2]->isEnabled() + items[3]->isEnabled();
    };
    EXPECT_EQ(enabledFileItems(), 0);
    grid->setSelIndexArrayPtr({0});
    EXPECT_EQ(enabledFileItems(), 2);
}

TEST_F(PirolexPane, TheToolbarTakesOneLineOrTwo)
{
    auto pane = std::make_unique<DockingPirolexFolderView>();
    // The narrowest width that holds the popup and the two buttons in one line; one point less
    // wraps both buttons to a second line.
    const int all = DockingView::kMarginR + DockingPhotoView::kSortPopupWidth + 2 * DockingPhotoView::kButtonWidth;
    const struct {
        int width;
        int lines;
    } rows[] = {{all - 1, 2}, {all, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        pane->resize(row.width, 400);
        pane->setToolBarFrame();
        EXPECT_EQ(pane->lineCount(), row.lines);
    }
    // The table ends on the one-line width, so the pane is made narrow again before the two-line
    // positions are read.
    pane->resize(all - 1, 400);
    pane->setToolBarFrame();
    EXPECT_EQ(pane->sortOrderButton()->y(), pane->thumbnailSliderButton()->y());
    EXPECT_GT(pane->sortOrderButton()->y(), pane->sortTypePopup()->y());
    EXPECT_EQ(pane->sortTypePopup()->x(), pane->sortOrderButton()->x()) << "both lines start at the left";
}
