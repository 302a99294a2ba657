/*
 * Checks the material pane of the palettes through a PaneHolder, which builds a pane for a
 * material kind, a starting folder and, in the toolbar test, a width. The tests cover how the
 * toolbar wraps, which menu entries a kind has and when they are enabled, and how folders and
 * files made on disk reach the submenu and the grid. Listing goes on in the background, so a test
 * waits for the grid before it selects or compares files. Changes on disk are made between
 * addedTabView() and removedTabView().
 */
#include "MaterialPaletteFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/MouseOverButton.h"
#include "palettes/PalettesKeys.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace materialfixtures;

TEST(DockingMaterialView, NarrowPanesWrapTheirToolbarAndTellTheBase)
{
    // Widths come in pairs one pixel apart, the last that wraps and the first that fits. A stencil
    // pane needs 150 + 2 x 30 + 40 = 250; an illustration pane has one button fewer, so 220. The
    // sloppy border adds 40 + 15 for its well: 305 for one line, and 55 + 150 + 40 = 245 to keep
    // the pop-up beside the well.
    struct Row {
        int type;
        int width;
        int lines;
    };
    // The category pop-up is 150 wide, the buttons 30, the colour well 40 standing 15 in from the
    // edge with its gap, the menu's margin 40.
    const Row rows[] = {{palettes::kTabStencil, 249, 2},      {palettes::kTabStencil, 250, 1},
                        {palettes::kTabBoard, 249, 2},        {palettes::kTabBoard, 250, 1},
                        {palettes::kTabIllust, 219, 2},       {palettes::kTabIllust, 220, 1},
                        {palettes::kTabSloppyBorder, 244, 3}, {palettes::kTabSloppyBorder, 245, 2},
                        {palettes::kTabSloppyBorder, 304, 2}, {palettes::kTabSloppyBorder, 305, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " at " << row.width);
        PaneHolder holder(row.type, QString(), row.width);
        DockingMaterialView& pane = *holder.pane;
        pane.setToolBarFrame();
        EXPECT_EQ(pane.lineCount(), row.lines);
        // The size button ends the last line; the grid starts below the lines.
        EXPECT_EQ(pane.thumbnailSliderButton()->y() / DockingView::kToolbarH, row.lines - 1);
        EXPECT_EQ(pane.scrollView()->y(), row.lines * DockingView::kToolbarH);
        // With three lines the colour well has the first to itself and the pop-up drops to the
        // second. In the other rows the pop-up stays on the first line.
        EXPECT_EQ(pane.categoryListPopUp()->y() / DockingView::kToolbarH, row.lines == 3 ? 1 : 0);
        // The button may be null for a kind, so its place is checked only where it exists.
        if (MouseOverButton* cancel = pane.cancelButton()) {
            EXPECT_EQ(cancel->y() / DockingView::kToolbarH, row.lines - 1);
        }
        // QRect::right() is the last pixel inside the rectangle, one less than x plus width.
        EXPECT_LE(pane.thumbnailSliderButton()->geometry().right(), row.width - DockingView::kMarginR);
    }
}

TEST(DockingMaterialView, TheMenuFollowsTheKindAndDisablesWhatCannotRun)
{
    struct Row {
        int type;
        QStringList keys;
    };
    // The order of the keys matters, since the lists are compared whole. Only the sloppy border
    // starts with a colour entry, and the illustration kind has no cancel entry.
    const Row rows[] = {
        {palettes::kTabStencil,
         {"STR_MENU_ST_CANCEL", "STR_MENU_ST_CATEGORY", "STR_MENU_ST_OPEN_REFERENCE_FOLDER_MAC",
          "STR_MENU_ST_UPDATE_LATEST", "STR_MENU_ST_DEL"}},
        {palettes::kTabSloppyBorder,
         {"STR_MENU_SB_COLOR", "STR_MENU_SB_CANCEL", "STR_MENU_SB_CATEGORY", "STR_MENU_SB_OPEN_REFERENCE_FOLDER_MAC",
          "STR_MENU_SB_UPDATE_LATEST", "STR_MENU_SB_DEL"}},
        {palettes::kTabBoard,
         {"STR_MENU_MT_CANCEL", "STR_MENU_MT_CATEGORY", "STR_MENU_MT_OPEN_REFERENCE_FOLDER",
          "STR_MENU_MT_UPDATE_LATEST", "STR_MENU_MT_DEL"}},
        {palettes::kTabIllust,
         {"STR_MENU_I_CATEGORY", "STR_MENU_I_OPEN_REFERENCE_FOLDER", "STR_MENU_I_UPDATE_LATEST", "STR_MENU_I_DEL"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const palettes::DockingMaterialKind& kind = *palettes::dockingMaterialKind(row.type);
        const QString openKey = kind.menuKey(palettes::MaterialMenuAction::OpenFolder);
        const QString deleteKey = kind.menuKey(palettes::MaterialMenuAction::Delete);
        {
            // An empty folder path gives a pane that shows nothing. The block ends that pane
            // before any material is written, so the second pane starts on a finished folder tree.
            PaneHolder holder(row.type, QString());
            DockingMaterialView& pane = *holder.pane;
            QStringList keys;
            for (const QAction* item : pane.myMenu()->actions())
                keys.append(item->data().toString());
            EXPECT_EQ(keys, row.keys);
            pane.updateMenuStates();
            EXPECT_FALSE(pane.menuAction(openKey)->isEnabled()) << "no folder shown";
            EXPECT_FALSE(pane.menuAction(deleteKey)->isEnabled()) << "no selection";
            // The first entry needs neither a folder nor a selection, which shows that the update
            // does not simply disable the whole menu.
            EXPECT_TRUE(pane.menuAction(row.keys.first())->isEnabled());
        }

        // A shown folder with a selection enables both; the categories fill the submenu.
        const QString root = materialRoot(row.type);
        // A sloppy border is written by its own helper from a folder and a bare name; the other
        // kinds get a single image file.
        const QString file = row.type == palettes::kTabSloppyBorder ? writeSloppyBorder(root + "/Flowers", "rose")
                                                                     : writeImage(root + "/Flowers/rose.png");
        QDir().mkpath(root + "/Animals");
        PaneHolder holder(row.type, root);
        DockingMaterialView& pane = *holder.pane;
        QStringList categories;
        for (const QAction* item : pane.categoryListMenu()->actions())
            categories.append(item->text());
        // "Animals" was made after "Flowers" yet comes first, so the categories are sorted by
        // name. The entry ahead of them is the pop-up's own first item.
        EXPECT_EQ(categories, QStringList({pane.categoryListPopUp()->itemText(0), "Animals", "Flowers"}));
        // The selection below needs the file to be listed already, hence a wait that ends the test
        // when it fails.
        ASSERT_TRUE(waitForGrid(pane.materialThumbnailView()));
        selectFiles(pane.materialThumbnailView(), {file});
        pane.updateMenuStates();
        EXPECT_TRUE(pane.menuAction(openKey)->isEnabled());
        EXPECT_TRUE(pane.menuAction(deleteKey)->isEnabled());
        // The pane was opened on the root, which the first entry stands for.
        EXPECT_TRUE(pane.categoryListMenu()->actions().at(0)->isChecked());

        // A category made on disk reaches the submenu by itself.
        pane.addedTabView();
        QDir().mkpath(root + "/Birds");
        // Four entries are the first item plus Animals, Birds and Flowers. Waiting for the listing
        // to end as well keeps a running one from overlapping the steps that follow.
        EXPECT_TRUE(testsupport::waitUntil(
            [&pane] {
                return pane.categoryListMenu()->actions().size() == 4 && !pane.materialThumbnailView()->isListing();
            },
            10000));
        pane.removedTabView();
        // Asserted again, because the lines below index up to entry 3.
        ASSERT_EQ(pane.categoryListMenu()->actions().size(), 4);
        EXPECT_EQ(pane.categoryListMenu()->actions().at(2)->text(), "Birds");

        // A category of the submenu shows that folder.
        pane.categoryListMenu()->actions().at(3)->trigger();
        EXPECT_EQ(pane.folderPath(), root + "/Flowers");
        ASSERT_TRUE(waitForGrid(pane.materialThumbnailView()));
    }
}

TEST(DockingMaterialView, AFileWrittenIntoTheShownFolderIsListedWithoutARefresh)
{
    const QString folder = TKRUtils::illustRootFolderPath() + "/Cat";
    writeImage(folder + "/one.png");
    PaneHolder holder(palettes::kTabIllust, folder);
    holder.pane->addedTabView();
    DockingMaterialThumbnailView* grid = holder.grid();
    ASSERT_TRUE(waitForGrid(grid));
    ASSERT_EQ(listedNames(grid), QStringList{"one.png"});
    writeImage(folder + "/two.png");
    // Both conditions are needed: the count shows that the new file arrived, the other that no
    // listing is still changing the array when the names are compared.
    EXPECT_TRUE(testsupport::waitUntil([grid] { return grid->thumbnailArray().size() == 2 && !grid->isListing(); },
                                       10000));
    EXPECT_EQ(listedNames(grid), QStringList({"one.png", "two.png"}));
    holder.pane->removedTabView();
}
