/*
 * Tests the organizer's photo grid against a four-page album whose records point to real JPEG
 * copies in a temporary folder. A test usually goes through allocate(), which writes copies and
 * appends records to a page, then makeThumbnailData(), which builds items for the whole album,
 * then show(), which filters them to one page and waits for the job. Turns and removals made in
 * the grid are then looked up in the album's records, since those are what the book keeps. The
 * album is shared between the fixture, the fake shell and the grid. Several tests depend on
 * exactly when the main thread serves events, so waits and event calls cannot be moved freely.
 */
#include "PalettesFixtures.h"

#include "BoxTestSupport.h"
#include "ScriptedUiServices.h"
#include "canvas/CanvasKeys.h"
#include "foundation/TKRQueue.h"
#include "model/book/BookKeys.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "palettes/DockingOrgThumbnailView.h"
#include "palettes/DockingOrganizerThumbnailItem.h"
#include "palettes/PalettesKeys.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A book of four pages whose organizer lists hold the photos given per page;
// the cache copies are real RGB JPEG files in a temporary folder.
class OrgGridTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = bookfixtures::albumWithPages(4);
        ASSERT_TRUE(album);
        // The shell gets the album before the grid is built, so the grid never exists without an
        // open book.
        shell.album = album;
        grid = std::make_unique<DockingOrgThumbnailView>();
    }
    void TearDown() override
    {
        // The grid goes first, while the album, the shell and the base fixture's set-up are all
        // still there.
        grid.reset();
        BookTest::TearDown();
    }

    QString cachePath(const QString& name) const { return m_dir.filePath(QStringLiteral("cache/") + name); }
    void writePhoto(const QString& name) const
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("cache")));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(cachePath(name), "JPEG"));
    }
    // Records for the photos on page index page, their copies written.
    void allocate(qint64 page, const QStringList& names, qint64 rotation = 0)
    {
        // Works on a copy of the page's list and sets it back at the end. Records already there
        // stay, so a second call for the same page adds to them; a test that wants a fresh page
        // sets an empty list first.
        auto records = album->getPageObjectAtPage(page)->organizerData();
        for (const QString& name : names) {
            writePhoto(name);
            auto record = std::make_shared<TKROrganizerData>();
            record->setOriginalPath(QStringLiteral("/home/user/Photos/") + name);
            record->setCachePath(cachePath(name));
            record->setRotation(rotation);
            records.append(record);
        }
        album->getPageObjectAtPage(page)->setOrganizerData(records);
    }
    void show(qint64 page)
    {
        // The page has to be set before drawing, as drawing filters by it. The wait at the end
        // lets callers read viewArray() at once.
        grid->setActivePageNum(page);
        grid->drawPageThumbnailData();
        grid->waitForJobs();
    }
    // The shown index of the first photo of that name (the grid sorts by name).
    qint64 shownIndex(const QString& name) const
    {
        const auto items = grid->viewArray();
        for (qsizetype k = 0; k < items.size(); ++k)
            if (items[k]->fileName() == name)
                return k;
        // A missing name gives -1, which is no valid index for a selection.
        return -1;
    }
    QList<qint64> shownRotations() const
    {
        QList<qint64> rotations;
        for (const auto& item : grid->viewArray())
            rotations.append(item->rotate());
        return rotations;
    }
    const DockingOrganizerThumbnailItem& shown(qsizetype k) const
    {
        // The cast to a reference throws std::bad_cast if the grid holds another kind of item, so
        // a wrong type fails the test instead of being read as something else.
        return dynamic_cast<const DockingOrganizerThumbnailItem&>(*grid->viewArray().at(k));
    }

    // Declared before the slot that takes its address, so it also outlives the slot.
    palettefixtures::FakeShell shell;
    PalettesShellServices::Scoped shellSlot{&shell};
    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<DockingOrgThumbnailView> grid;

private:
    // Declared after the grid and so destroyed before it, taking the photos along; TearDown() has
    // already let go of the grid by then.
    QTemporaryDir m_dir;
};

TEST(DockingOrganizerThumbnailItemTest, ArchivesItsFieldsAndNamesTheUsersFile)
{
    DockingOrganizerThumbnailItem item;
    item.setFilePath(QStringLiteral("/cache/0001.jpg"));
    item.setOriginalPath(QStringLiteral("/home/user/Holiday.JPG"));
    item.setPageNumber(7);
    item.setExistFile(false);
    // The name comes from the original path, with its capitals kept, and not from the cache copy
    // "0001.jpg".
    EXPECT_EQ(item.fileName(), QStringLiteral("Holiday.JPG"));

    platform::ArchiveEncoder coder(item.archiveClassName());
    item.encodeWithCoder(coder);
    // Decoding is given the item's own list of archive classes. The result is asserted before use,
    // as it can be null.
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(),
                                                            DockingOrganizerThumbnailItem::archiveClasses());
    ASSERT_TRUE(decoder);
    const auto back = DockingOrganizerThumbnailItem::itemWithCoder(*decoder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->filePath(), item.filePath());
    EXPECT_EQ(back->originalPath(), item.originalPath());
    EXPECT_EQ(back->pageNumber(), 7);
    EXPECT_FALSE(back->isExistFile());
}

TEST_F(OrgGridTest, MissingCacheCopyIsCrossedUntilItIsBackAsAnImage)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    const QString missing = cachePath(QStringLiteral("b.jpg"));
    // Removed before the items are built, so the very first load has to notice the gap. Sorted by
    // name, "b.jpg" is index 1.
    ASSERT_TRUE(QFile::remove(missing));
    grid->makeThumbnailData(album);
    show(0);
    ASSERT_EQ(grid->viewArray().size(), 3);
    EXPECT_TRUE(shown(0).isExistFile());
    EXPECT_FALSE(shown(1).isExistFile());
    EXPECT_TRUE(shown(2).isExistFile());

    // A file that is no image keeps the cross; a real photo takes it away.
    {
        // The block closes the file, which flushes the text to disk before the reload reads it.
        QFile text(missing);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a photo");
    }
    // The path exists again, so a check for mere presence would drop the cross here; only a
    // readable image may do so.
    grid->reloadThumbnail();
    grid->waitForJobs();
    EXPECT_FALSE(shown(1).isExistFile());
    ASSERT_TRUE(QFile::remove(missing));
    writePhoto(QStringLiteral("b.jpg"));
    grid->reloadThumbnail();
    grid->waitForJobs();
    EXPECT_TRUE(shown(1).isExistFile());
    // The flag alone is not enough: the reload must also have made the thumbnail picture.
    EXPECT_FALSE(shown(1).smallThumbCGImage().isNull());
}

TEST_F(OrgGridTest, DeletingAShownCacheCopyStartsOneReload)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    allocate(1, {QStringLiteral("z.jpg")});
    grid->makeThumbnailData(album);
    show(0);
    ASSERT_TRUE(grid->fileObserver());
    // Counts are compared with this value because showing the page may already have started jobs.
    const int before = grid->reloadJobCount();
    // A photo of another page is not watched.
    grid->watcher(grid->fileObserver(), QStringLiteral("WatchingDeleteFile"), cachePath(QStringLiteral("z.jpg")));
    EXPECT_EQ(grid->reloadJobCount(), before);

    ASSERT_TRUE(QFile::remove(cachePath(QStringLiteral("a.jpg"))));
    // Generous: the watcher's report can be slow on a loaded machine.
    EXPECT_TRUE(testsupport::waitUntil([&] { return grid->reloadJobCount() != before; }, 30000));
    grid->waitForJobs();
    // One removed file must lead to exactly one reload, however many reports arrive by then.
    EXPECT_EQ(grid->reloadJobCount(), before + 1);
    EXPECT_FALSE(shown(0).isExistFile());
}

TEST_F(OrgGridTest, AGridDestroyedWhileAJobRunsChecksNoPhotoAgain)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    grid->makeThumbnailData(album);
    show(0);
    ASSERT_TRUE(grid->fileObserver());
    // This copy of the list keeps the items alive after the grid is gone; the reference below and
    // the check at the end rely on it.
    const auto items = grid->viewArray();
    const qint64 removed = shownIndex(QStringLiteral("a.jpg"));
    ASSERT_GE(removed, 0);
    const auto& item = dynamic_cast<const DockingOrganizerThumbnailItem&>(*items.at(removed));
    ASSERT_TRUE(item.isExistFile());

    // The watcher's report of the removed copy waits for the main thread, and
    // behind it the page switch's first step: both are served while the grid
    // waits for its job on the way out. No event is served until the report
    // is queued, so that it is still waiting when the grid goes.
    const TKRQueue& observer = *grid->fileObserver();
    const int reported = observer.postedReports();
    ASSERT_TRUE(QFile::remove(cachePath(QStringLiteral("a.jpg"))));
    const QDeadlineTimer deadline(30000);
    // Yields without running the event loop. Serving events here would deliver the report early,
    // and nothing would be left waiting when the grid is destroyed.
    while (observer.postedReports() == reported && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_GT(observer.postedReports(), reported) << "the watcher never reported the removed copy";
    grid->drawPageThumbnailData();
    // Without a running job the destructor would have nothing to wait for, and the case under test
    // would not occur.
    ASSERT_TRUE(grid->isJobRunning());
    grid.reset();
    // The file is gone, so any new check would have turned this flag to false. That it is still
    // true shows that no check took place.
    EXPECT_TRUE(item.isExistFile()) << "the going grid was told of the photo and reloaded it";
    // Serves what is still queued after the grid's end, so that a late call into it would show up
    // in this test and not in a later one.
    QCoreApplication::processEvents();
}

TEST_F(OrgGridTest, PageSwitchRefiltersWithoutRebuilding)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    allocate(2, {QStringLiteral("c.jpg")});
    grid->makeThumbnailData(album);
    const auto items = grid->thumbnailArray();
    // Three items: the full array covers all pages, while viewArray() holds only those of the
    // active one.
    ASSERT_EQ(items.size(), 3);
    show(2);
    ASSERT_EQ(grid->viewArray().size(), 1);
    EXPECT_EQ(grid->viewArray().at(0)->fileName(), QStringLiteral("c.jpg"));
    show(0);
    EXPECT_EQ(grid->viewArray().size(), 2);
    // Compares the items themselves, not their names: a rebuild would give equal names but new
    // items.
    EXPECT_EQ(grid->thumbnailArray(), items);
}

TEST_F(OrgGridTest, QuarterTurnsReachTheRecordInTheAlbum)
{
    struct Row {
        const char* name;
        QList<qint64> turns;
        qint64 expected;
    };
    // Turns add up modulo 360. Three left turns are 3 x 270 = 810, which is 90 after two full
    // circles; three right turns more add 270 and make 1080, which is 0.
    const QList<Row> rows = {{"left three times", {270, 270, 270}, 90},
                             {"left three times, right three times", {270, 270, 270, 90, 90, 90}, 0},
                             {"right twice", {90, 90}, 180},
                             {"left once", {270}, 270}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's records, since allocate() only appends and an old turn would
        // carry over.
        album->getPageObjectAtPage(0)->setOrganizerData({});
        allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
        grid->makeThumbnailData(album);
        show(0);
        // Setting up the page may mark it as edited. Clearing the flag here means that only the
        // turns can set it again.
        album->cancelEditedFlag();
        for (const qint64 degrees : row.turns)
            grid->rotateThumbnail({cachePath(QStringLiteral("a.jpg"))}, degrees);
        EXPECT_TRUE(album->getPageObjectAtPage(0)->isEdited()) << "the turn is saved with the book";
        // The second photo must stay at 0, as the turn is addressed by cache path. The extra
        // parentheses keep the macro from splitting the list at its comma.
        EXPECT_EQ(shownRotations(), (QList<qint64>{row.expected, 0}));
        // The page's record is the album's: the same object carries the turn.
        const auto records = album->organizerDatas().at(0);
        EXPECT_EQ(records.at(0)->rotation(), row.expected);
        EXPECT_EQ(records.at(1)->rotation(), 0);
    }
}

TEST_F(OrgGridTest, RemovingSelectedPhotosDropsTheirFirstRecordsOnly)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    // A second record of "a.jpg" on the same page stays.
    auto records = album->getPageObjectAtPage(0)->organizerData();
    // A copy of the record with the same cache path but its own identity, so the test can tell
    // which of the two was removed.
    auto twin = std::make_shared<TKROrganizerData>(*records.at(0));
    records.append(twin);
    album->getPageObjectAtPage(0)->setOrganizerData(records);
    grid->makeThumbnailData(album);
    show(0);
    // Both records of "a.jpg" have an item of their own, so by name the grid shows a, a, b, c.
    ASSERT_EQ(grid->viewArray().size(), 4);

    int changed = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard guard(center, center.addObserver(palettes::kOrgTabThumbnailChanged, nullptr,
                                                             [&](const platform::Notification&) { ++changed; }));
    grid->setSelIndexArrayPtr({shownIndex(QStringLiteral("b.jpg")), shownIndex(QStringLiteral("c.jpg"))});
    album->cancelEditedFlag();
    // The scripted answer 1 declines the question: records, notification count and edited flag
    // must all stay as they were. The answer 0 further down accepts it.
    scriptedUi().expectAlert(1);
    grid->deleteSelectedFile();
    EXPECT_EQ(album->getPageObjectAtPage(0)->organizerData().size(), 4);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(album->isEdited());

    grid->setSelIndexArrayPtr({shownIndex(QStringLiteral("a.jpg")), shownIndex(QStringLiteral("c.jpg"))});
    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    grid->waitForJobs();
    const auto left = album->getPageObjectAtPage(0)->organizerData();
    // The list was a, b, c, twin. Removing a and c takes the first record for each path and leaves
    // b and the twin, in that order.
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(0)->cachePath(), cachePath(QStringLiteral("b.jpg")));
    EXPECT_EQ(left.at(1).get(), twin.get());
    // One notification covers the whole removal, although two photos went.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(album->getPageObjectAtPage(0)->isEdited());
    // Removal touches only the records; the cache copies stay on disk.
    EXPECT_TRUE(QFile::exists(cachePath(QStringLiteral("a.jpg"))));
    EXPECT_TRUE(QFile::exists(cachePath(QStringLiteral("c.jpg"))));
    // Every item of a removed path on the active page leaves the grid.
    ASSERT_EQ(grid->viewArray().size(), 1);
    EXPECT_EQ(grid->viewArray().at(0)->fileName(), QStringLiteral("b.jpg"));
}

TEST_F(OrgGridTest, ApplySendsRotateAndTheDragRorateWithTheSameNumber)
{
    allocate(0, {QStringLiteral("a.jpg")}, 90);
    grid->makeThumbnailData(album);
    show(0);
    grid->setSelIndexArrayPtr({0});
    QVariantMap info;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The guard ends the observation with the test, which matters because the callback writes to a
    // local variable.
    platform::ObserverGuard guard(center, center.addObserver(canvas::kApplyImage, nullptr,
                                                             [&](const platform::Notification& n) { info = n.userInfo; }));
    grid->apply();
    EXPECT_EQ(info.value(canvas::kApplyImageType).toInt(), 9);
    // value(0) gives an empty value for an empty list, so a missing entry fails the checks below
    // instead of reading out of range.
    const QVariantMap applied = info.value(canvas::kApplyImageUserInfoDic).toList().value(0).toMap();
    EXPECT_EQ(applied.value(QStringLiteral("rotate")).toLongLong(), 90);
    EXPECT_EQ(applied.value(QStringLiteral("originalPath")).toString(), QStringLiteral("/home/user/Photos/a.jpg"));
    EXPECT_FALSE(applied.contains(QStringLiteral("rorate")));

    QMimeData data;
    grid->writeDragPayload(&data);
    const auto decoder = platform::ArchiveDecoder::fromData(
        data.data(platform::pasteboardMimeType(grid->draggingType())), {foundation::kThumbnailListClassName});
    ASSERT_TRUE(decoder);
    const QVariantMap dragged = decoder->decodeValue(foundation::kThumbnailListKey).toList().value(0).toMap();
    // The drag payload spells its key "rorate", whereas the apply message uses "rotate". Readers
    // look a key up by its exact spelling, so neither can be changed on this side alone.
    EXPECT_EQ(dragged.value(QStringLiteral("rorate")).toLongLong(), 90);
    EXPECT_EQ(dragged.value(QStringLiteral("originalPath")), applied.value(QStringLiteral("originalPath")));
}

TEST_F(OrgGridTest, TurningAndRemovingDuringAReloadStayConsistent)
{
    allocate(0, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    grid->makeThumbnailData(album);
    show(0);
    // The job waits for the main thread, which serves no events here: it is
    // still running while the main thread turns and removes.
    grid->reloadThumbnail();
    ASSERT_TRUE(grid->isJobRunning());
    grid->setSelIndexArrayPtr({shownIndex(QStringLiteral("b.jpg"))});
    grid->rotateThumbnail(grid->selectedFiles(), 90);
    // The index is looked up anew for the second photo; the turn before it leaves the order by
    // name as it was.
    grid->setSelIndexArrayPtr({shownIndex(QStringLiteral("c.jpg"))});
    scriptedUi().expectAlert(0);
    grid->deleteSelectedFile();
    // Neither the turn nor the removal waits for the job, so it still has to finish against a list
    // that has changed.
    EXPECT_TRUE(grid->isJobRunning());
    grid->waitForJobs();

    QStringList names;
    for (const auto& item : grid->viewArray())
        names.append(item->fileName());
    // The finishing job must not bring back "c.jpg", which it may have started with, nor undo the
    // turn of "b.jpg".
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(grid->thumbnailArray().size(), 2);
    EXPECT_EQ(shownRotations(), (QList<qint64>{0, 90}));
    const auto records = album->getPageObjectAtPage(0)->organizerData();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(1)->rotation(), 90);
}

TEST_F(OrgGridTest, ContextMenuOffersMoreOnlyInLinkSaveMode)
{
    allocate(0, {QStringLiteral("a.jpg")});
    grid->makeThumbnailData(album);
    show(0);
    // The menu is built for the selection, which stays the same in both modes, so the difference
    // in length comes from the save mode alone.
    grid->setSelIndexArrayPtr({0});
    album->setSaveMode(TKRAlbumObject::SingleFile);
    EXPECT_EQ(grid->contextMenuForSelection()->actions().size(), 1);
    album->setSaveMode(TKRAlbumObject::LinkedImages);
    // The remove item, a separator, "open with" and the properties.
    EXPECT_EQ(grid->contextMenuForSelection()->actions().size(), 4);
}

TEST_F(OrgGridTest, APhotoPlacedTwiceShowsTheTwoBadgeAtTheCornerOfItsThumbnail)
{
    boxtest::FakeAlbum objects;
    ObjectsAlbumServices::Scoped objectsGuard{&objects};
    // The book places the user's file, not its cache copy; the same name in
    // another folder is not used anywhere.
    for (const char* folder : {"placed", "unused"})
        QDir().mkpath(boxtest::sandboxPath(QLatin1String(folder)));
    const QString placed = boxtest::writePng(QStringLiteral("placed/photo.png"), 40, 30);
    const QString unused = boxtest::writePng(QStringLiteral("unused/photo.png"), 40, 30);
    // One box on each of pages 1 and 2 makes two uses. The grid shows page 0, so the count has to
    // cover the whole book.
    for (const qint64 page : {1, 2}) {
        auto box = std::make_shared<TKRBoxObject>(placed, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        album->getPageObjectAtPage(page)->addObjectNotUpdate(box);
    }
    grid->resize(300, 240);
    grid->show();
    const QImage badge = DockingThumbnailView::usedCountImage(2);
    ASSERT_FALSE(badge.isNull());

    for (const qint64 rotation : {0, 90}) {
        SCOPED_TRACE(rotation);
        // Draws the same cache photo each time and changes only the original path, so the two
        // pictures can differ only by the badge. The path is set before makeThumbnailData(), which
        // builds the items from the records.
        const auto drawnWith = [&](const QString& original) {
            album->getPageObjectAtPage(0)->setOrganizerData({});
            allocate(0, {QStringLiteral("wide.jpg")}, rotation);
            album->getPageObjectAtPage(0)->organizerData().at(0)->setOriginalPath(original);
            grid->makeThumbnailData(album);
            show(0);
            return grid->grab().toImage();
        };
        const QImage without = drawnWith(unused);
        const QImage with = drawnWith(placed);
        EXPECT_EQ(grid->usedCountInBook(placed), 2);
        ASSERT_EQ(with.size(), without.size());
        // Grows to the smallest rectangle around all differing pixels; uniting with the empty
        // start value gives just the first pixel.
        QRect changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty()) << "no badge drawn";
        QRectF thumbnail = grid->viewArray().at(0)->thumbnailDisps().thumbRect;
        // The item's rectangle is moved up by the scaled extra height of the info area to match
        // where the grid paints the thumbnail.
        thumbnail.translate(0, -grid->metrics().infoViewAddBottomHeight * grid->metrics().thumbnailSizeRate);
        const QSizeF size = badge.deviceIndependentSize();
        const QRectF expected(DockingOrgThumbnailView::badgeOrigin(thumbnail, rotation, size), size);
        // One pixel of slack on each side allows for smoothed edges and rounding. The changed area
        // may be smaller than the badge but must not reach beyond it.
        EXPECT_TRUE(expected.adjusted(-1, -1, 1, 1).contains(QRectF(changed)))
            << "badge drawn over " << changed.x() << "," << changed.y() << " " << changed.width() << "x"
            << changed.height();
    }
}

TEST(DockingOrgThumbnailViewBadgeTest, BadgeSitsAtTheTurnedCorner)
{
    const QRectF r(10, 20, 100, 60);
    const QSizeF b(16, 12);
    // The right edge is 10 + 100 = 110 and the bottom 20 + 60 = 80, so the badge starts at (95,
    // 69). A half turn covers the same rectangle and gives the same point.
    EXPECT_EQ(DockingOrgThumbnailView::badgeOrigin(r, 0, b), QPointF(110 - 16 + 1, 80 - 12 + 1));
    EXPECT_EQ(DockingOrgThumbnailView::badgeOrigin(r, 180, b), QPointF(110 - 16 + 1, 80 - 12 + 1));
    // Turned a quarter, the 100 x 60 thumbnail stands 60 wide and 100 high about its centre (60, 50).
    EXPECT_EQ(DockingOrgThumbnailView::badgeOrigin(r, 90, b), QPointF(60 + 30 - 16 + 1, 50 + 50 - 12 + 1));
}

} // namespace
