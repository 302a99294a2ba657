/*
 * Exercises the folder pane: its popup of neighbouring folders, its wrapping toolbar, sorting and
 * filtering, and the ways to open another folder. Most tests build the pane as the second tab of a
 * palette window, so a change of folder can also be followed in the tab's record and the manager's
 * list. A small folder tree in the sandbox supplies a visible, a hidden and a non-folder case.
 * Alerts are answered from a script and drops are sent as events, so no user is needed.
 */
#include "palettes/DockingFolderView.h"

#include "PalettesFixtures.h"
#include "TestSupport.h"
#include "ScriptedUiServices.h"

#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingFolderThumbnailView.h"
#include "palettes/PaletteTabTypes.h"
#include "platform/LocalizedStrings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Folder panes made for real in palette windows of a manager.
class FolderPane : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        root = QDir(testsupport::sandboxDir()).absoluteFilePath(QStringLiteral("tree"));
        // b is made before A, so the expected order A, b has to come from sorting. The .cache
        // folder must not be listed.
        for (const char* sub : {"trip", "trip/b", "trip/A", "trip/.cache", "other"})
            QDir().mkpath(root + "/" + sub);
        // Left empty: it only has to exist and not be a folder.
        QFile file(root + "/trip/photo.jpg");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Makes a window with a box tab at index 0 and a folder tab at index 1, with one path for
    // each. The result is null if the second pane is not a folder pane, so callers must check it.
    // ASSERT cannot be used here because the function returns a value.
    DockingFolderView* open(const QString& path)
    {
        DockingWindowController* made = window({palettes::kTabBox, palettes::kTabFolder}, {100, 100, 750, 274},
                                               {"/m0", path});
        auto* pane = dynamic_cast<DockingFolderView*>(made->paneAt(1));
        EXPECT_NE(pane, nullptr);
        return pane;
    }

    QString root;
    palettes::DockingViewMakerHook::Scoped realFolders{[](int type) -> DockingView* {
        if (type == palettes::kTabFolder)
            return new DockingFolderView;
        return new palettefixtures::RecordingPane;
    }};
};

// Sends the drag and the drop directly to the widget. sendEvent() returns after the event is
// handled, so the data may live on the stack.
void folderPaneSendDrop(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // Acceptance here says nothing about the content; whether a folder opens is decided at the
    // drop.
    EXPECT_TRUE(enter.isAccepted()) << "any drag is taken";
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

TEST_F(FolderPane, TheChildPopUpListsTheParentTheFolderAndItsVisibleSubFolders)
{
    DockingFolderView* pane = open(root + "/trip");
    ASSERT_NE(pane, nullptr);
    // Index 0 is the parent, 1 the folder itself and the sub-folders follow. The popup labels the
    // parent with a fixed text instead of its name, so positions and not texts link the two.
    EXPECT_EQ(pane->childFolderList(),
              (QStringList{root, root + "/trip", root + "/trip/A", root + "/trip/b"}));
    EXPECT_EQ(pane->childFolderPopup()->currentIndex(), 1);
    EXPECT_EQ(pane->childFolderPopup()->itemText(0), platform::localized(QStringLiteral("STR_PAIN_FOLDER_MOVE")));
    EXPECT_EQ(pane->childFolderPopup()->itemText(1), "trip");

    // The root has no parent row: its own entry is item 0, selected.
    DockingFolderView* top = open("/");
    ASSERT_NE(top, nullptr);
    // Makes sure there is an entry before first() is called on the list.
    ASSERT_FALSE(top->childFolderList().isEmpty());
    EXPECT_EQ(top->childFolderList().first(), "/");
    EXPECT_EQ(top->childFolderPopup()->currentIndex(), 0);
    for (const QString& child : top->childFolderList())
        EXPECT_FALSE(QFileInfo(child).fileName().startsWith('.')) << child.toStdString();

    // Choosing a sub-folder shows it and renames the tab's record.
    pane->moveLowerFolder(3);
    EXPECT_EQ(pane->folderPath(), root + "/trip/b");
    EXPECT_EQ(pane->tabArrayController()->entryAt(1).tabPath, root + "/trip/b");
    EXPECT_EQ(manager->folderPathList().value(0), root + "/trip/b");
    pane->moveHigherFolder();
    EXPECT_EQ(pane->folderPath(), root + "/trip");
}

TEST_F(FolderPane, TheToolbarTakesOneTwoThreeOrFiveRowsByItsWidth)
{
    // On its own: a palette window would keep the pane at its own width.
    auto pane = std::make_unique<DockingFolderView>();
    // a is the button and the folder popup together, all is every control on one line. The rows
    // below test each limit at its exact width and one pixel under it: m + a - 1 gives five rows,
    // m + a gives three. No width gives four.
    const int a = DockingFolderView::kButtonWidth + DockingFolderView::kChildPopupWidth;
    const int all = a + 3 * DockingFolderView::kButtonWidth + DockingFolderView::kSortPopupWidth;
    const int m = DockingView::kMarginR;
    const struct {
        int width;
        int rows;
    } rows[] = {{m + a - 1, 5}, {m + a, 3}, {m + a + DockingFolderView::kButtonWidth - 1, 3},
                {m + a + DockingFolderView::kButtonWidth, 2}, {m + all - 1, 2}, {m + all, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        pane->resize(row.width, 400);
        // Qt holds back the resize event of a widget that is not shown, so the layout is asked for
        // directly.
        pane->setToolBarFrame();
        EXPECT_EQ(pane->lineCount(), row.rows);
    }
}

TEST_F(FolderPane, ChoosingTheCurrentSortAgainReversesItAndTheFilterEntriesFilter)
{
    DockingFolderView* pane = open(root);
    ASSERT_NE(pane, nullptr);
    DockingFolderThumbnailView* grid = pane->folderGrid();
    pane->changeSortType(1);
    EXPECT_EQ(grid->sortedBy(), 1);
    EXPECT_TRUE(grid->isAscending());
    pane->changeSortType(1);
    EXPECT_FALSE(grid->isAscending()) << "the same entry turns the direction";
    // The two menus use index 1 differently: in the order menu it is descending, in the type menu
    // it is the sort just chosen.
    EXPECT_TRUE(pane->sortOrderMenu()->actions()[1]->isChecked());
    EXPECT_TRUE(pane->sortTypeMenu()->actions()[1]->isChecked());

    pane->changeSortType(4);
    EXPECT_EQ(grid->displayType(), DockingFolderThumbnailView::DisplayUsed);
    EXPECT_EQ(pane->sortTypePopup()->currentIndex(), 4);
    // A filter entry takes over the popup, so the sort chosen before loses its check mark.
    EXPECT_FALSE(pane->sortTypeMenu()->actions()[1]->isChecked());
    pane->changeSortType(0);
    EXPECT_EQ(grid->displayType(), DockingFolderThumbnailView::DisplayAll);

    // 0 asks for ascending whatever the direction was, while -1 reverses the current one. Setting
    // 0 first gives the reversal a known start.
    pane->changeSortOrder(0);
    EXPECT_TRUE(grid->isAscending());
    pane->changeSortOrder(-1);
    EXPECT_FALSE(grid->isAscending()) << "the button turns the direction";
    EXPECT_EQ(pane->sortOrderButton()->toolTip(),
              platform::localized(QStringLiteral("STR_MENU_F_P_SORT_DESCENDING")));
}

TEST_F(FolderPane, AHistoryEntryOrADropOpensOnlyAnExistingFolder)
{
    DockingFolderView* pane = open(root + "/trip");
    ASSERT_NE(pane, nullptr);
    QAction entry;
    // A null alert means the folder opens without a message. The last row leaves the pane on
    // root/other, where the drops below start.
    const struct {
        QString path;
        const char* alert;
        QString shown;
    } rows[] = {
        {root + "/gone", "STR_MENU_F_HISTORY_NOT_EXIST_PATH", root + "/trip"},
        {root + "/trip/photo.jpg", "STR_MENU_F_HISTORY_NOT_FOLDER", root + "/trip"},
        {root + "/other", nullptr, root + "/other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        scriptedUi().reset();
        // The answer must be scripted before history(), because the alert appears during that
        // call. The reset keeps the count of alerts to this row.
        if (row.alert)
            scriptedUi().expectAlert(0);
        entry.setData(row.path);
        pane->history(&entry);
        EXPECT_EQ(pane->folderPath(), row.shown);
        // Stops the test before alerts()[0] is read from an empty list.
        ASSERT_EQ(scriptedUi().alerts().size(), row.alert ? 1 : 0);
        if (row.alert) {
            EXPECT_EQ(scriptedUi().alerts()[0].message, platform::localized(QString::fromLatin1(row.alert)));
        }
    }

    // Drops from any process: a folder opens, a photo or a missing path does nothing.
    QWidget* grid = pane->folderGrid();
    // The photo lies in trip while the pane shows other, so opening the photo's own folder would
    // be noticed too.
    folderPaneSendDrop(grid, {QUrl::fromLocalFile(root + "/trip/photo.jpg")});
    EXPECT_EQ(pane->folderPath(), root + "/other");
    folderPaneSendDrop(grid, {QUrl::fromLocalFile(root + "/nowhere")});
    // The address ends in "trip" but is not a local file, so it must not be taken for the folder.
    folderPaneSendDrop(grid, {QUrl(QStringLiteral("https://example.com/trip"))});
    EXPECT_EQ(pane->folderPath(), root + "/other");
    folderPaneSendDrop(grid, {QUrl::fromLocalFile(root + "/trip")});
    EXPECT_EQ(pane->folderPath(), root + "/trip");
    // The popup's list is rebuilt along with the path: index 1 is again the folder shown.
    EXPECT_EQ(pane->childFolderList().value(1), root + "/trip");

    // The new-tab button opens a folder tab of the Pictures folder right after this one.
    pane->addTabButton()->click();
    DockingWindowController* window = manager->dockingWindows().back();
    // The window had two tabs with this pane at index 1, so the new one makes three and sits at
    // index 2.
    ASSERT_EQ(window->tabCount(), 3);
    EXPECT_EQ(window->tabArrayController()->entryAt(2).tabType, palettes::kTabFolder);
    EXPECT_EQ(window->tabArrayController()->entryAt(2).tabPath, palettes::blankFolderPath());
}
