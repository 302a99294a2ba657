/*
 * Runs the material thumbnail grid on real files in a sandbox: applying and cancelling, deleting
 * into the Trash, taking dropped files and offering the context menu. A test writes files below a
 * material root, opens a pane on that folder and waits for the grid, since listing finishes later
 * than the call that starts it. Deleting and dropping start a new listing, so the tests wait again
 * before they read names. Alerts are answered from a script, and the answer must be set before the
 * call that asks. Applying and cancelling show their results as posted notifications.
 */
#include "MaterialPaletteFixtures.h"

#include "ScriptedUiServices.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_folders.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace materialfixtures;

namespace {

// The stem comes without an extension, because sloppy borders are listed by their .slpb file and
// the other kinds by an image.
QString fileOf(const QString& folder, const QString& stem, int type)
{
    return folder + "/" + stem + (type == palettes::kTabSloppyBorder ? ".slpb" : ".png");
}

} // namespace

// The same steps run for four kinds of material, and the table holds what differs: the
// notification names, the form of the entries and what a cancel carries.
TEST(DockingMaterialThumbnailView, ApplyAndCancelPostTheKindsEntriesInSelectionOrder)
{
    struct Row {
        int type;
        QString apply;
        bool thumbItemArray;
        QString cancel; // empty: the pane has none
        // True when the cancel post has the pane as its sender but no object. When false, its
        // object is the list of files that were applied before.
        bool cancelNamesPaneOnly;
    };
    const Row rows[] = {
        {palettes::kTabStencil, canvas::kApplyKatanuki, false, canvas::kCancelKatanuki, false},
        {palettes::kTabSloppyBorder, canvas::kApplySloppyBorder, false, canvas::kCancelSloppyBorder, false},
        {palettes::kTabBoard, canvas::kApplyBoard, true, canvas::kCancelBoard, true},
        {palettes::kTabIllust, canvas::kApplyIllust, true, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const QString folder = materialRoot(row.type) + "/Cat";
        QStringList files;
        for (const char* stem : {"a", "b", "c"}) {
            files.append(fileOf(folder, stem, row.type));
            // A border is a pair of files, the .slpb and a .jpg frame of the same stem, so it
            // needs its own writer.
            if (row.type == palettes::kTabSloppyBorder)
                writeSloppyBorder(folder, stem);
            else
                writeImage(files.last());
        }
        // A file of another kind in the same folder shows that the listing filters by type.
        ASSERT_TRUE(testsupport::writeFile(folder + "/notes.txt", "not listed"));
        PaneHolder holder(row.type, folder);
        DockingMaterialThumbnailView* grid = holder.grid();
        ASSERT_TRUE(waitForGrid(grid));
        EXPECT_EQ(listedNames(grid), QStringList({QFileInfo(files[0]).fileName(), QFileInfo(files[1]).fileName(),
                                                  QFileInfo(files[2]).fileName()}));
        EXPECT_EQ(holder.pane->cancelButton() != nullptr, !row.cancel.isEmpty());

        // Illustrations have no cancel notification. The name "-" is watched in that case, and the
        // count must stay 0 when the pane's cancel is called.
        Posts posts({row.apply, row.cancel.isEmpty() ? QStringLiteral("-") : row.cancel});
        grid->apply();
        EXPECT_EQ(posts.size(), 0u) << "no selection, no apply";
        holder.pane->cancel();
        EXPECT_EQ(posts.size(), row.cancel.isEmpty() ? 0u : 1u) << "cancel posts without a selection too";
        posts.clear();

        // The order c, a, b is neither alphabetical nor the listing order, so the posted entries
        // can match just when the selection order is kept.
        selectFiles(grid, {files[2], files[0], files[1]});
        grid->apply();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts.last().name, row.apply);
        // The sender is compared as a bare address. The cast to the base class comes first,
        // because a base part of an object can have a different address than the object itself.
        EXPECT_EQ(posts.last().sender, static_cast<const void*>(static_cast<BaseThumbnailView*>(grid)));
        QVariantList expected;
        QStringList appliedFiles;
        // These are the positions of the selection above, so the expected list is built as c, a,
        // b.
        for (const int k : {2, 0, 1}) {
            // A border is selected by its .slpb file but applied by its frame: c.slpb is posted as
            // c.jpg.
            const QString applied = row.type == palettes::kTabSloppyBorder
                                        ? palettes::pathWithExtension(files[k], QStringLiteral("jpg"))
                                        : files[k];
            appliedFiles.append(applied);
            if (row.type == palettes::kTabSloppyBorder)
                expected.append(QVariantMap{{canvas::kSloppyFilePathKey, applied},
                                            {canvas::kSloppyColorKey, QVariant::fromValue(ColorRGB::blackColorRGB())}});
            else
                expected.append(applied);
        }
        const QVariantList object = posts.lastObject();
        // A wrong size must end the test here, because the loop below reads three entries by
        // index.
        ASSERT_EQ(object.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The path and the colour are compared separately, so the result does not depend on
            // how QVariant compares a custom type inside a map.
            if (row.type == palettes::kTabSloppyBorder) {
                const QVariantMap entry = object[i].toMap();
                EXPECT_EQ(entry.value(canvas::kSloppyFilePathKey), expected[i].toMap().value(canvas::kSloppyFilePathKey));
                EXPECT_EQ(entry.value(canvas::kSloppyColorKey).value<ColorRGB>(), ColorRGB::blackColorRGB());
            } else {
                EXPECT_EQ(object[i], expected[i]);
            }
        }
        EXPECT_EQ(posts.last().userInfo.contains(canvas::kThumbItemArray), row.thumbItemArray);
        // Boards and illustrations carry the list twice, once as the object and once under this
        // key, and both must be equal.
        if (row.thumbItemArray) {
            EXPECT_EQ(posts.last().userInfo.value(canvas::kThumbItemArray).toList(), object);
        }

        if (row.cancel.isEmpty())
            continue;
        holder.pane->cancel();
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts.last().name, row.cancel);
        // The pane sends the cancel, whereas the apply came from its grid.
        EXPECT_EQ(posts.last().sender, static_cast<const void*>(holder.pane));
        if (row.cancelNamesPaneOnly) {
            EXPECT_FALSE(posts.last().userInfo.contains(platform::kNotificationObjectKey));
        } else {
            // For borders these are the .jpg paths, the same ones the apply has posted.
            EXPECT_EQ(posts.last().userInfo.value(platform::kNotificationObjectKey).toStringList(), appliedFiles);
        }
    }
}

// Deleting covers a selection from two category folders, takes a border's frame along with it and
// copes with a frame that is missing.
TEST(DockingMaterialThumbnailView, DeletingTrashesTheSelectionAndItsFramesAcrossCategories)
{
    const QString root = TKRUtils::sloppyBorderRootFolderPath();
    const QString one = writeSloppyBorder(root + "/A", "one");
    const QString two = writeSloppyBorder(root + "/B", "two");
    // The last argument leaves out the .jpg frame, so deleting this border has just one file to
    // move.
    const QString lone = writeSloppyBorder(root + "/B", "lone", false);
    const QString kept = writeSloppyBorder(root + "/B", "kept");
    PaneHolder holder(palettes::kTabSloppyBorder, root);
    DockingMaterialThumbnailView* grid = holder.grid();
    ASSERT_TRUE(waitForGrid(grid));
    ASSERT_EQ(grid->viewArray().size(), 4) << "the root shows every category";

    selectFiles(grid, {one, two, lone});
    // The scripted answers are button positions: 1 is the second button and refuses, 0 is the
    // first and confirms.
    scriptedUi().expectAlert(1);
    grid->deleteSelectedFile();
    for (const QString& file : {one, two, lone})
        EXPECT_TRUE(QFile::exists(file)) << "the second button deletes nothing";

    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    // Both calls have asked, the refused one and the confirmed one.
    ASSERT_EQ(scriptedUi().alerts().size(), 2u);
    EXPECT_EQ(scriptedUi().alerts().back().message, platform::localized("STR_PAIN_SLOPY_ERR_DELETE"));
    // Two borders with their frames, and one whose frame was missing.
    for (const QString& file : {one, palettes::pathWithExtension(one, "jpg"), two,
                                palettes::pathWithExtension(two, "jpg"), lone})
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    // The Trash below the data home keeps its files in "Trash/files", which makes them easy to
    // list.
    QStringList trashed = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files")
                              .entryList(QDir::Files);
    // QDir has its own sorting rules; a plain string sort makes the order match the expected list.
    trashed.sort();
    // Two borders with frames give four files and the lone border one more, five in total. Nothing
    // of "kept" may appear.
    EXPECT_EQ(trashed, QStringList({"lone.slpb", "one.jpg", "one.slpb", "two.jpg", "two.slpb"}));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(palettes::pathWithExtension(kept, "jpg")));
    ASSERT_TRUE(waitForGrid(grid));
    EXPECT_EQ(listedNames(grid), QStringList{"kept.slpb"});

    // Without a selection nothing is asked.
    grid->setSelIndexArrayPtr({});
    grid->deleteSelectedFile();
    // The count still stands at the two earlier alerts.
    EXPECT_EQ(scriptedUi().alerts().size(), 2u);
}

// A confirmed delete that fails must lose nothing: the files stay on disk and come back in the
// next listing.
TEST(DockingMaterialThumbnailView, FilesTheTrashRefusesStayAndAreListedAgain)
{
    const QString folder = TKRUtils::katanukiRootFolderPath() + "/Cat";
    const QString heart = writeImage(folder + "/heart.png");
    const QString star = writeImage(folder + "/star.png");
    // The Trash cannot take anything while its "files" is no folder.
    ASSERT_TRUE(testsupport::writeFile(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files", "in the way"));
    PaneHolder holder(palettes::kTabStencil, folder);
    DockingMaterialThumbnailView* grid = holder.grid();
    ASSERT_TRUE(waitForGrid(grid));
    selectFiles(grid, {heart, star});
    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    EXPECT_TRUE(QFile::exists(heart));
    EXPECT_TRUE(QFile::exists(star));
    ASSERT_TRUE(waitForGrid(grid));
    EXPECT_EQ(listedNames(grid), QStringList({"heart.png", "star.png"}));
}

// Qt puts its Trash into the working folder when it cannot make one in the
// data home; whatever XDG_DATA_HOME a test leaves, a trashed file stays in
// the sandbox.
TEST(DockingMaterialThumbnailView, TrashedFilesStayInsideTheSandbox)
{
    struct Row {
        const char* name;
        std::optional<QByteArray> dataHome; // none: as the sandbox sets it
    };
    // The first row leaves the variable alone, while the second sets it to an empty value. The
    // optional keeps these two cases apart.
    const Row rows[] = {{"the sandbox's data home", std::nullopt},
                        {"no data home", QByteArray()},
                        {"a relative data home that is missing", QByteArray("nowhere")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's name makes a category folder of its own, so the listing does not mix with that
        // of another row.
        const QString folder = TKRUtils::katanukiRootFolderPath() + "/" + row.name;
        const QString heart = writeImage(folder + "/heart.png");
        {
            // Puts the variable back when the block ends, also when an ASSERT leaves the test
            // early. It is declared before the pane holder, so it is destroyed after it and the
            // pane never sees the restored value.
            struct DataHome {
                // Read while the object is constructed, before the row's value is set.
                QByteArray sandbox = qgetenv("XDG_DATA_HOME");
                ~DataHome() { qputenv("XDG_DATA_HOME", sandbox); }
            } restored;
            if (row.dataHome)
                qputenv("XDG_DATA_HOME", *row.dataHome);
            PaneHolder holder(palettes::kTabStencil, folder);
            DockingMaterialThumbnailView* grid = holder.grid();
            ASSERT_TRUE(waitForGrid(grid));
            selectFiles(grid, {heart});
            scriptedUi().expectAlert(0);
            grid->deleteSelectedFile();
            ASSERT_TRUE(waitForGrid(grid));
        }
        EXPECT_FALSE(QFile::exists(heart));
        QStringList trashed;
        // The whole sandbox is searched because the Trash may stand in a different place in each
        // row. Hidden entries are included, since it can lie below a dot folder.
        QDirIterator it(testsupport::sandboxDir(), {"heart.png"}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            trashed.append(it.next());
        // The original is gone, so the single match has to be the trashed file.
        ASSERT_EQ(trashed.size(), 1);
        EXPECT_EQ(QFileInfo(trashed.first()).dir().dirName(), "files");
        // Clears the Trash of this row. A heart.png left there would be found again in the next
        // row and make the count 2.
        QDir(QFileInfo(trashed.first()).path()).removeRecursively();
    }
}

TEST(DockingMaterialThumbnailView, IllustrationDropsCopyOnlyNewImageFilesIntoTheShownFolder)
{
    const QString outside = testsupport::sandboxDir() + "/desktop";
    const QString first = writeImage(outside + "/first.png");
    const QString second = writeImage(outside + "/second.png");
    // A folder with an image's name passes a check of the extension alone, so it tests whether the
    // drop looks for real files.
    QDir().mkpath(outside + "/folder.png");
    ASSERT_TRUE(testsupport::writeFile(outside + "/notes.txt", "plain text"));
    const QString folder = TKRUtils::illustRootFolderPath() + "/Later";
    // The pane is opened on a category that does not exist yet; the drop has to create it.
    ASSERT_FALSE(QFileInfo::exists(folder));

    PaneHolder holder(palettes::kTabIllust, folder);
    DockingMaterialThumbnailView* grid = holder.grid();
    ASSERT_TRUE(waitForGrid(grid));

    // Through Qt's events, as a file manager's drag arrives.
    QMimeData data;
    // Five links are dropped and two may be copied. The folder, the text file and the web address
    // have to be left out without stopping the copying of the images.
    data.setUrls({QUrl::fromLocalFile(outside + "/folder.png"), QUrl::fromLocalFile(outside + "/notes.txt"),
                  QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl("https://example.com/x.png")});
    // The event keeps just a pointer to the data, which therefore has to live until both events
    // are sent.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    // A mixed drag is accepted as soon as it holds something usable.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the missing category folder is made first";
    // Listing every kind of entry would also reveal a copied folder or text file, which the grid
    // itself might not show.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"first.png", "second.png"}));
    ASSERT_TRUE(waitForGrid(grid));
    EXPECT_EQ(listedNames(grid), QStringList({"first.png", "second.png"}));

    // A name already there is never overwritten, and nothing is listed again.
    const QString other = writeImage(outside + "/again/first.png", Qt::blue);
    const QByteArray before = testsupport::readFile(folder + "/first.png");
    // The answer is false when no file was copied, and in that case the grid has no reason to list
    // again.
    EXPECT_FALSE(grid->copyDroppedFiles({QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(grid->isListing());
    EXPECT_EQ(testsupport::readFile(folder + "/first.png"), before);
}

TEST(DockingMaterialThumbnailView, OnlyMouseMadeContextClicksOnASelectionOfferTheDeleteItem)
{
    const QString folder = TKRUtils::boardRootFolderPath() + "/Cat";
    const QString a = writeImage(folder + "/a.png");
    PaneHolder holder(palettes::kTabBoard, folder);
    DockingMaterialThumbnailView* grid = holder.grid();
    ASSERT_TRUE(waitForGrid(grid));
    ASSERT_EQ(grid->viewArray().size(), 1);
    // The middle of the first item is used as the click point, so the test does not depend on the
    // layout's margins.
    const QPoint onItem = grid->viewArray().at(0)->thumbnailDisps().backRect.center().toPoint();

    struct Row {
        const char* name;
        QPoint at;
        QContextMenuEvent::Reason reason;
        bool menu;
    };
    const Row rows[] = {{"right click on an item", onItem, QContextMenuEvent::Mouse, true},
                        {"the menu key", onItem, QContextMenuEvent::Keyboard, false},
                        {"right click on no item", QPoint(-50, -50), QContextMenuEvent::Mouse, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The selection is emptied before each row. The right click on an item must therefore
        // select that item itself before the menu can open.
        grid->setSelIndexArrayPtr({});
        QContextMenuEvent event(row.reason, row.at, grid->mapToGlobal(row.at));
        QApplication::sendEvent(grid, &event);
        QMenu* menu = grid->contextMenu();
        // A menu from an earlier row may still exist, so being visible decides and not the pointer
        // alone.
        EXPECT_EQ(menu && menu->isVisible(), row.menu);
        if (!menu || !menu->isVisible())
            continue;
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().at(0)->text(), platform::localized("STR_MENU_MT_DEL"));
        // The open menu is closed and the events are processed, so that the next row does not find
        // it still visible.
        menu->close();
        QCoreApplication::processEvents();
    }

    // Meta with the left button (the Control-click of the design) opens it too.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(onItem), grid->mapToGlobal(QPointF(onItem)), Qt::LeftButton,
                      Qt::LeftButton, Qt::MetaModifier);
    QApplication::sendEvent(grid, &press);
    // Stops the test on a null menu, since the following lines use it directly.
    ASSERT_NE(grid->contextMenu(), nullptr);
    EXPECT_TRUE(grid->contextMenu()->isVisible());
    // Its item trashes the clicked file.
    scriptedUi().expectAlert(0);
    // Triggering the action runs the delete before it returns, so the scripted answer must already
    // be set and the file is gone on the next line.
    grid->contextMenu()->actions().at(0)->trigger();
    EXPECT_FALSE(QFile::exists(a));
    grid->contextMenu()->close();
    QCoreApplication::processEvents();
    // The delete has started a new listing, which is allowed to finish before the pane is
    // destroyed.
    ASSERT_TRUE(waitForGrid(grid));
}
