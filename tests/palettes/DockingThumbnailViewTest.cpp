/*
 * Tests the thumbnail grid shared by the palettes: keyboard selection, previews, drag payloads,
 * drops, the info strip and the use counts of photos. Most tests fill a grid with numbered photos,
 * set a selection and an anchor, trigger one action and compare indexes, posted notifications or
 * decoded archives. The order of the selection list matters throughout, as previews, drags and
 * opened files follow it and not the order of the grid. The type set on the grid decides what it
 * puts into a drag and whether it previews at all.
 */
#include "palettes/DockingThumbnailView.h"

#include "FakeAppDelegate.h"
#include "PaletteGridFixtures.h"
#include "PalettesFixtures.h"
#include "BoxTestSupport.h"
#include "TestSupport.h"

#include "foundation/AppDelegateServices.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "foundation/FoundationKeys.h"
#include "palettes/PalettesKeys.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"

#include <QAction>
#include <QDropEvent>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <functional>

using namespace palettegridfixtures;

namespace {

using Indexes = QList<qint64>;

// Puts a grid in a visible scroll area of known size, so that the columns and the key steps can be
// predicted. The fixture owns the scroll area and never deletes the grid itself.
class PaletteGrid : public testing::Test {
protected:
    void SetUp() override
    {
        grid = new TestPaletteGrid;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        // Cells of 110 × 146 points: four columns in this area.
        grid->setThumbnailSizeRate(1.0);
        // Four cells take 440 of the 470 points and a fifth would need 550. The key tests rely on
        // this column count and assert it first.
        area->resize(470, 300);
        area->show();
    }
    // Sets a selection without mouse events. The list keeps the order given, and the anchor is the
    // item from which the next key press starts.
    void select(const Indexes& indexes, qint64 anchor)
    {
        grid->setSelIndexArrayPtr(indexes);
        grid->setSelectState();
        grid->setAnchor(anchor);
    }
    // Collects the previews this grid posts while the action runs. The guard removes the observer
    // on return, so the callback cannot outlive the local list it refers to.
    QList<QVariantMap> previews(const std::function<void()>& action)
    {
        QList<QVariantMap> posts;
        platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
                                      platform::NotificationCenter::defaultCenter().addObserver(
                                          palettes::kSimplePreview, grid,
                                          [&posts](const platform::Notification& n) { posts.append(n.userInfo); }));
        action();
        return posts;
    }

    TestPaletteGrid* grid = nullptr;
    std::unique_ptr<QScrollArea> area;
};

} // namespace

TEST_F(PaletteGrid, StartsAtThePaletteSizeAndFont)
{
    DockingThumbnailView fresh;
    // A new grid starts at 0.8, unlike the fixture's grid, which is set to 1.0 for round cell
    // sizes.
    EXPECT_DOUBLE_EQ(fresh.thumbnailSizeRate(), 0.8);
    EXPECT_DOUBLE_EQ(fresh.thumnailFontSize(), 14);
    EXPECT_EQ(fresh.thumbnailSizeIndex(), 0);
}

TEST_F(PaletteGrid, ArrowKeysFollowThePaletteRules)
{
    fillGrid(grid, 10);
    ASSERT_EQ(grid->xDisp(), 4);
    ASSERT_FALSE(grid->isWide());

    select({2}, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pressKey(grid, Qt::Key_Right, Qt::ShiftModifier));
    // The newest item stands first and the rest follow in rising order. Three steps from 2 reach
    // 5, one step back drops 5 and puts 4 in front, and the base stays at 2 all the while.
    EXPECT_EQ(grid->selIndexes(), (Indexes{5, 2, 3, 4}));
    pressKey(grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid->selIndexes(), (Indexes{4, 2, 3}));
    EXPECT_EQ(grid->baseIndex(), 2);

    // With Alt added, Shift and Left extend the selection to the very first item. Here the base
    // moves along with the current item, to 0, where Shift alone left it in place.
    select({3}, 3);
    pressKey(grid, Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(grid->selIndexes(), (Indexes{0, 1, 2, 3}));
    EXPECT_EQ(grid->currentIndex(), 0);
    EXPECT_EQ(grid->baseIndex(), 0);

    select({3}, 3);
    pressKey(grid, Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(grid->currentIndex(), 9);
    EXPECT_EQ(grid->baseIndex(), 9);
    // Items 3 to 9 make seven.
    EXPECT_EQ(grid->selectCount(), 7);
}

TEST_F(PaletteGrid, DownStopsAtTheLastItem)
{
    fillGrid(grid, 7);
    ASSERT_EQ(grid->xDisp(), 4);
    // Item 5 is in the second row of four, so one row down would be 9. With seven items the move
    // is cut to the last index, 6.
    select({5}, 5);
    pressKey(grid, Qt::Key_Down);
    EXPECT_EQ(grid->selIndexes(), (Indexes{6}));
}

TEST_F(PaletteGrid, UpAndDownInOneRowKeepTheSelection)
{
    fillGrid(grid, 12);
    // A height of 180 has room for only one row of cells, and the grid then lays itself out as a
    // single row. Events are run so that the new layout is in place before isWide is read.
    area->resize(560, 180);
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->isWide());
    select({3, 4}, 3);
    for (const int key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        // The key counts as handled although there is no other row to go to, and both selected
        // items stay selected.
        EXPECT_TRUE(pressKey(grid, key));
        EXPECT_EQ(grid->selIndexes(), (Indexes{3, 4}));
    }
    // Right moves from the anchor 3 to 4 and reduces the selection to that one item.
    pressKey(grid, Qt::Key_Right);
    EXPECT_EQ(grid->selIndexes(), (Indexes{4}));
}

TEST_F(PaletteGrid, SpacePreviewsThePhotos)
{
    fillGrid(grid, 30);
    select({7}, 7);
    // With one item selected the preview gets all 30 photos and starts at the selected one, 7.
    QList<QVariantMap> posts = previews([this] { EXPECT_TRUE(pressKey(grid, Qt::Key_Space, {}, " ")); });
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].value(palettes::kPreviewFilePaths).toStringList().size(), 30);
    EXPECT_EQ(posts[0].value(palettes::kPreviewStartIndex).toLongLong(), 7);
    EXPECT_EQ(posts[0].value(palettes::kPreviewType).toLongLong(), 4);

    // With several items selected the preview gets just these, in the order of selection, and so
    // it starts at 0.
    select({4, 9, 2}, 4);
    posts = previews([this] { grid->SimplePreView(); });
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].value(palettes::kPreviewFilePaths).toStringList(),
              (QStringList{"/photos/p4.jpg", "/photos/p9.jpg", "/photos/p2.jpg"}));
    EXPECT_EQ(posts[0].value(palettes::kPreviewStartIndex).toLongLong(), 0);

    grid->setType(12);
    EXPECT_TRUE(previews([this] { grid->SimplePreView(); }).isEmpty()) << "only photo grids preview";
}

TEST(PaletteGridBadge, NamesTheImageOfAUseCount)
{
    // Counts from 1 to 9 have a picture each, counts from 10 up share one, and 0 has neither name
    // nor picture.
    const struct {
        qint64 count;
        QString name;
    } rows[] = {{0, ""}, {1, "maisuu_num_1"}, {9, "maisuu_num_9"}, {10, "maisuu_num_more"}, {57, "maisuu_num_more"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(DockingThumbnailView::usedCountImageName(row.count), row.name);
        // Loading the picture as well makes the test fail when a name has no image behind it.
        EXPECT_EQ(DockingThumbnailView::usedCountImage(row.count).isNull(), row.name.isEmpty());
    }
}

TEST(PaletteGridPayload, EachPaletteHasItsDragType)
{
    // The names are compared letter for letter, so both endings, Dragging and Drapping, have to
    // stay as they are. Type 7 shows the fallback for a type without a drag name of its own.
    const struct {
        qint64 type;
        QString dragType;
    } rows[] = {{0, "BoxThumbnailDragging"},          {1, "StencilThumbnailDragging"},
                {2, "SloppyThumbnailDragging"},       {3, "PageThumbnailDragging"},
                {4, "FolderThumbnailDragging"},       {9, "OrganizerThumbnailDragging"},
                {11, "BoardThumbnailDragging"},       {12, "IllustThumbnailDragging"},
                {13, "GuideLineThumbnailDrapping"},   {14, "PageTemplateThumbnailDrapping"},
                {16, "PirolexFolderThumbnailDrapping"}, {7, "BaseThumbnailDragging"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(DockingThumbnailView::draggingTypeOfTab(row.type), row.dragType);
    }
}

TEST_F(PaletteGrid, DragsCarryThePayloadOfThePalette)
{
    fillGrid(grid, 5);
    // Starts a drag of items 3, 1 and 4 under the given type and returns the bytes stored for that
    // type. The earlier data is cleared first, so nothing from the previous type can satisfy a
    // later check.
    const auto dragOf = [this](qint64 type) {
        grid->setType(type);
        select({3, 1, 4}, 3);
        grid->dragged.clear();
        grid->prepareDragImage(QPointF());
        return grid->dragged.data(platform::pasteboardMimeType(grid->draggingType()));
    };

    const QByteArray illustrations = dragOf(12);
    // This type carries a plain list of paths. The types further down carry archived objects or
    // maps, so each is read back in its own way.
    auto list = platform::ArchiveDecoder::fromData(illustrations, grid->archiveClasses());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->decodeValue(foundation::kThumbnailListKey).toStringList(),
              (QStringList{"/photos/p3.jpg", "/photos/p1.jpg", "/photos/p4.jpg"}));
    EXPECT_EQ(grid->dragged.formats().size(), 1) << "no file URLs or text leave the application";

    dragOf(1);
    // The new mime object holds nothing but the stencil format, which shows that this format alone
    // is enough to read the three items.
    QMimeData masks;
    masks.setData(platform::pasteboardMimeType(foundation::kStencilThumbnailDragging),
                  grid->dragged.data(platform::pasteboardMimeType(foundation::kStencilThumbnailDragging)));
    EXPECT_EQ(grid->readItemsForType(foundation::kStencilThumbnailDragging, &masks).size(), 3);

    // View 1 is the second item of the drag order 3, 1, 4, so its rotation has to appear in
    // entries[1].
    grid->viewArray()[1]->setRotate(90);
    list = platform::ArchiveDecoder::fromData(dragOf(9), grid->archiveClasses());
    ASSERT_TRUE(list);
    const QVariantList entries = list->decodeValue(foundation::kThumbnailListKey).toList();
    ASSERT_EQ(entries.size(), 3);
    const QVariantMap second = entries[1].toMap();
    EXPECT_EQ(second.value("filePath").toString(), "/photos/p1.jpg");
    EXPECT_EQ(second.value("originalPath").toString(), "/photos/p1.jpg");
    // The key is spelled rorate in the payload, and readers depend on that spelling; the next
    // check makes sure no second key is written.
    EXPECT_EQ(second.value("rorate").toLongLong(), 90);
    EXPECT_FALSE(second.contains("rotate"));

    list = platform::ArchiveDecoder::fromData(dragOf(16), grid->archiveClasses());
    ASSERT_TRUE(list);
    // QVariantMap keeps its keys sorted, so the list can be compared directly. This payload has no
    // originalPath, unlike that of type 9.
    EXPECT_EQ(list->decodeValue(foundation::kThumbnailListKey).toList()[1].toMap().keys(),
              (QStringList{"filePath", "rorate"}));
}

TEST_F(PaletteGrid, DropsFromAnotherProcessAreRefused)
{
    grid->setType(12);
    QMimeData data;
    // The format is the one that belongs to type 12, so the refusal comes from the event: built by
    // hand, outside a running drag, it has no source widget in this application.
    data.setData(platform::pasteboardMimeType(foundation::kIllustThumbnailDragging), QByteArray("x"));
    QDropEvent foreign(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(grid->acceptsDrop(&foreign));
}

namespace {

// Records the requests to open files instead of starting a program.
struct OpeningDelegate : testsupport::FakeAppDelegate {
    void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) override
    {
        opened.append({application, files, skipCache});
    }
    struct Call {
        QString application;
        QStringList files;
        bool skipCache = true;
    };
    QList<Call> opened;
};

} // namespace

TEST_F(PaletteGrid, OpensTheSelectionInTheChosenApplication)
{
    OpeningDelegate delegate;
    // Declared after the delegate, so the registration ends before the delegate is destroyed.
    AppDelegateServices::Scoped slot(&delegate);
    fillGrid(grid, 4);
    select({2, 0}, 2);
    QAction item;
    // The menu item carries its application under the key url in its data; the files come from the
    // selection, in the order 2, 0.
    item.setData(QVariantMap{{"url", "/usr/share/applications/viewer.desktop"}});
    grid->openOtherApplication(&item);
    ASSERT_EQ(delegate.opened.size(), 1);
    EXPECT_EQ(delegate.opened[0].application, "/usr/share/applications/viewer.desktop");
    EXPECT_EQ(delegate.opened[0].files, (QStringList{"/photos/p2.jpg", "/photos/p0.jpg"}));
    EXPECT_FALSE(delegate.opened[0].skipCache);
}

TEST_F(PaletteGrid, PayloadsOfOtherClassesAreIgnored)
{
    grid->setType(1);
    // A readable archive whose list holds an object of an unknown class. It gives an empty result,
    // and so do bytes that are no archive at all.
    platform::ArchiveEncoder stranger(QStringLiteral("Stranger"));
    platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
    list.encodeObjectArray(foundation::kThumbnailListKey, {stranger});
    QMimeData data;
    const QString mime = platform::pasteboardMimeType(foundation::kStencilThumbnailDragging);
    data.setData(mime, list.encodedData());
    EXPECT_TRUE(grid->readItemsForType(foundation::kStencilThumbnailDragging, &data).isEmpty());
    data.setData(mime, QByteArray("not an archive"));
    EXPECT_TRUE(grid->readItemsForType(foundation::kStencilThumbnailDragging, &data).isEmpty());
}

TEST_F(PaletteGrid, InfoStripShowsTheSelectionUnderTheName)
{
    fillGrid(grid, 3);
    grid->viewArray()[2]->setFilePath("/photos/a-very-long-name-that-needs-two-lines-and-more-of-them.jpg");
    grid->setIsInfoView(true);
    grid->setRelatedDispArg(true);
    // Lets the layout with the info strip settle before the cells are measured and the grid is
    // painted.
    QCoreApplication::processEvents();
    select({1}, 1);
    const QImage shot = grid->grab().toImage();
    // Samples the strip just inside its top left corner. Its top is found from the bottom of the
    // cell, going up by half the added height plus the strip's own height, both scaled by the size
    // factor.
    const auto stripLeftOf = [this, &shot](qint64 k) {
        const QRectF cell = grid->viewArray()[k]->thumbnailDisps().backRect;
        const auto& m = grid->metrics();
        const double top = cell.bottom() - (m.addHeight * 0.5 + double(m.infoViewAddBottomHeight)) * m.thumbnailSizeRate;
        return shot.pixelColor(int(cell.x() + 11), int(top + 1));
    };
    // The selected item's strip is two-thirds grey; the strip of an unselected item must differ
    // from it.
    EXPECT_EQ(stripLeftOf(1), QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3).toRgb());
    EXPECT_NE(stripLeftOf(0), stripLeftOf(1));

    // Dark text pixels in the band of a second line of the name.
    const auto secondLineInk = [this, &shot](qint64 k) {
        // Counts dark pixels from 16 to 28 points below the top of the strip, where a second line
        // would be. The 10 points left out on each side keep the cell's edges out of the count.
        const QRectF cell = grid->viewArray()[k]->thumbnailDisps().backRect;
        const auto& m = grid->metrics();
        const double top = cell.bottom() - (m.addHeight * 0.5 + double(m.infoViewAddBottomHeight)) * m.thumbnailSizeRate;
        int ink = 0;
        for (int y = int(top + 16); y < int(top + 28); ++y)
            for (int x = int(cell.x() + 10); x < int(cell.right() - 10); ++x)
                ink += shot.pixelColor(x, y).lightness() < 90;
        return ink;
    };
    EXPECT_EQ(secondLineInk(0), 0) << "a short name keeps to one line";
    EXPECT_GT(secondLineInk(2), 0) << "a long name goes on in a second line";
}

namespace {

// Gives the grid a book to count in. The guard is declared after the fake album, so it is released
// first.
class PaletteGridBook : public palettefixtures::PaletteTest {
protected:
    // Puts the photo straight into the page. The test relies on the grid not being told of it, or
    // the remembered count could not be seen.
    void addPhotoBox(qint64 page, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        shell.album->getPageArray().at(page)->addObjectNotUpdate(box);
    }
    boxtest::FakeAlbum objects;
    ObjectsAlbumServices::Scoped objectsGuard{&objects};
};

} // namespace

TEST_F(PaletteGridBook, UseCountsHoldUntilTheBookChanges)
{
    shell.album = bookfixtures::albumWithPages(2);
    ASSERT_TRUE(shell.album);
    const QString photo = boxtest::writePng("photo.png", 20, 20);
    addPhotoBox(0, photo);
    DockingThumbnailView grid;
    EXPECT_EQ(grid.usedCountInBook(photo), 1);

    // Each round adds one use that the grid does not know of yet: in the first round the book
    // holds 2 while the grid still answers 1, and after the notification it answers 2. Four names
    // therefore end at 5, and each has to clear the remembered count on its own.
    qsizetype uses = 1;
    for (const QString& name : {QStringLiteral("UpdateThumbnailNotification"), QStringLiteral("makeToolTipOfFolder"),
                                QStringLiteral("CreateNewAlbum"), QStringLiteral("DeleteCurrentAlbum")}) {
        SCOPED_TRACE(name.toStdString());
        addPhotoBox(1, photo);
        EXPECT_EQ(grid.usedCountInBook(photo), uses) << "remembered while nobody says the book changed";
        platform::NotificationCenter::defaultCenter().post(name);
        // The recount comes after the event loop has run, so the count need not be cleared inside
        // the post itself.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.usedCountInBook(photo), ++uses);
    }
}
