/*
 * Runs the path queue against a real grid and cache. Paths are first queued as records;
 * operateThumbnailItem() then starts a worker that checks the files, hands view changes to the
 * main thread and finally announces the list by notification. The main thread must therefore keep
 * processing events while a test waits, which the fixture's run() takes care of. Other tests look
 * only at the queued records and never start the worker.
 */
#include "autolayout/TKRAutolayoutThumbnailPathQueue.h"

#include "AutolayoutPhotoFixtures.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "platform/NotificationCenter.h"


#include <gtest/gtest.h>

namespace {

using Queue = TKRAutolayoutThumbnailPathQueue;
using Operator = TKRAutolayoutThumbnailPathOprator;

// The queue reaches the grid through a callback and the cache through a pointer, so both must
// outlive it. Announced lists are collected in the order they arrive.
class AutolayoutPathQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Returns the owner, kept in mode, and fills in grid, a plain pointer that the fixture
        // reads but never deletes.
        mode = TKRAutolayoutThumbnailAllModeView::makeModeView(&grid);
        mode->setActiveModeView(true);
        queue = std::make_unique<Queue>([this] { return mode.get(); }, this);
        queue->setThumbnailCache(&cache);
        auto& center = platform::NotificationCenter::defaultCenter();
        listGuard = platform::ObserverGuard(
            center, center.addObserver(autolayout::kAutoSetThumbnailsNotification, this,
                                       [this](const platform::Notification& note) { lists.append(note.userInfo); }));
    }
    void TearDown() override
    {
        // The queue goes first, while the mode view and the cache it works with are still alive.
        // The observer follows, as its callback writes into this fixture.
        queue.reset();
        listGuard = {};
    }

    // Starts the worker and waits until it has ended and its list came.
    void run(std::optional<bool> showProgress = std::nullopt)
    {
        // Counted before the start so that only a new list satisfies the wait. Both conditions are
        // needed, because the worker's end and the arrival of its list are separate events. A
        // timeout of ten seconds fails the test but leaves only this helper, so the calling test
        // goes on.
        const qsizetype before = lists.size();
        queue->operateThumbnailItem(showProgress);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return queue->isCanOperateThumbnail() && lists.size() > before; }, 10000));
    }
    QStringList listed() const
    {
        QStringList paths;
        for (const auto& photo : *grid->thumbArray())
            paths.append(photo->filePath());
        return paths;
    }

    TKRAutoLayoutThumbnailCache cache;
    TKRAutolayoutThumbnailAllModeView* grid = nullptr;
    std::unique_ptr<TKRAutolayoutThumbnailModeView> mode;
    std::unique_ptr<Queue> queue;
    QList<QVariantMap> lists;
    platform::ObserverGuard listGuard;
};

} // namespace

TEST_F(AutolayoutPathQueue, QueueingSkipsHiddenNamesAndKeepsTheOrderOfInsertsAndRemovals)
{
    queue->addImage("/p/.hidden.jpg");
    queue->insertImages({"/p/a.jpg", "/p/.b.jpg", "/p/c.jpg"}, 5);
    queue->removeImages({"/p/x.jpg", "/p/y.jpg"}, {1, 2});
    const auto& records = queue->thumbOperateArray();
    // Four records remain from six paths. The hidden names leave none and use up no index either:
    // a.jpg gets 5 and c.jpg gets 6, not 7. Removals are stored from the back, y.jpg at 2 before
    // x.jpg at 1, so taking one out does not shift the position of the next.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].thumbPath(), "/p/a.jpg");
    EXPECT_EQ(records[0].thumbIndex(), 5);
    EXPECT_EQ(records[1].thumbPath(), "/p/c.jpg");
    EXPECT_EQ(records[1].thumbIndex(), 6);
    EXPECT_EQ(records[2].operation(), Operator::RemoveSelectedOperation);
    EXPECT_EQ(records[2].thumbPath(), "/p/y.jpg");
    EXPECT_EQ(records[3].thumbPath(), "/p/x.jpg");
    EXPECT_TRUE(queue->isEdited());
}

TEST_F(AutolayoutPathQueue, OnlyUsableImagesAreListedAndTheListIsAnnouncedWithTheirThumbnails)
{
    const QString photo = alphotos::writeJpeg("q/a.jpg", QSize(40, 30), Qt::blue);
    const QString hidden = alphotos::writeJpeg("q/.hidden.jpg", QSize(40, 30), Qt::blue);
    const QString notes = alphotos::writeText("q/notes.txt", "not a photo");
    // Pixels for a 16 x 16 single-channel JPEG. It is a real image file, but the queue must refuse
    // it like the text file.
    const QByteArray grey(16 * 16, char(128));
    const QString greyPath = alphotos::sandboxPath("q/grey.jpg");
    ASSERT_TRUE(platform::JpegCodec::writeFile(
        greyPath, platform::JpegCodec::encodeGrayscale(reinterpret_cast<const uchar*>(grey.constData()), 16, 16, 16, {}),
        false));

    queue->addImages({photo, notes, hidden, greyPath});
    run(true);

    EXPECT_EQ(listed(), QStringList{photo});
    EXPECT_EQ(queue->thumbFilePathArray(), QStringList{photo});
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first().value(autolayout::kThumbArrayKey).value<Queue::ItemList>().size(), 1);
    // The value given to operateThumbnailItem() comes back in the notification's user info.
    EXPECT_TRUE(lists.first().value(autolayout::kShowProgressIndicatorKey).toBool());
    EXPECT_FALSE(grid->thumbArray()->first()->smallThumbCGImage().isNull());
    // No photo is left waiting for its image once the worker has ended.
    EXPECT_TRUE(queue->readImageItemArray().isEmpty());
    EXPECT_EQ(cache.count(), 1);
}

TEST_F(AutolayoutPathQueue, TheSameFileCheckDropsRepeatsUntilAnImportTurnsItOff)
{
    const QString photo = alphotos::writeJpeg("s/a.jpg", QSize(20, 20), Qt::green);
    queue->addImage(photo);
    queue->addImage(photo);
    queue->addImage(photo, photo, 0, true, false); // a fixed photo has its own list
    run();
    // Three records went in and two photos came out: the second is a repeat of the first, while
    // the fixed one is checked against its own list and so is no repeat.
    EXPECT_EQ(listed(), (QStringList{photo, photo}));
    EXPECT_EQ(queue->thumbFilePathArray(), QStringList{photo});
    EXPECT_EQ(queue->thumbFilePathArrayWithDescription(), QStringList{photo});
    EXPECT_TRUE(mode->hasThumbnail());

    // Holds for one completed run only. The repeat is taken this time, giving the path twice, and
    // the check is on again afterwards.
    queue->setSameFileCheckFlag(false);
    queue->addImage(photo);
    run();
    EXPECT_EQ(queue->thumbFilePathArray(), (QStringList{photo, photo}));
    EXPECT_TRUE(queue->isSameFileCheck()) << "a worker that took everything turns the check on again";

    queue->removeImage(photo);
    run();
    EXPECT_EQ(queue->thumbFilePathArray(), QStringList{photo});
    EXPECT_EQ(listed(), QStringList{photo}) << "the normal photos of the path go, the fixed one stays";
}

TEST_F(AutolayoutPathQueue, StoppingAWorkerThatWaitsForTheMainThreadEndsAndTheNextStartWorksTheRest)
{
    const QString photo = alphotos::writeJpeg("c/a.jpg", QSize(20, 20), Qt::red);
    // Without this the 30 records of one file would shrink to a single photo.
    queue->setSameFileCheckFlag(false);
    for (int k = 0; k < 30; ++k)
        queue->addImage(photo);
    // Called directly instead of through run(), so no events are processed here and the worker
    // cannot get past its first hand-off.
    queue->operateThumbnailItem();
    // The worker is waiting for its first view change: stopping serves it.
    queue->cancelOperateThumbnailItemThread();
    EXPECT_TRUE(queue->isCanOperateThumbnail());
    EXPECT_FALSE(queue->thumbOperateArray().isEmpty()) << "what the stopped worker did not reach stays queued";
    EXPECT_FALSE(queue->isSameFileCheck()) << "a stopped worker leaves the check off";

    run();
    EXPECT_TRUE(queue->thumbOperateArray().isEmpty());
    // What the stopped worker had placed and what the second one added must make exactly 30, so no
    // record was lost or worked twice. The check is still off when the second run starts, which is
    // why the repeats are accepted.
    EXPECT_EQ(listed().size(), 30);
    EXPECT_TRUE(queue->readImageItemArray().isEmpty());
}

TEST_F(AutolayoutPathQueue, AFolderScanReadsEachFolderOnceAndFlagsRefusedNames)
{
    const QString a = alphotos::writeJpeg("scan/a.jpg", QSize(8, 8), Qt::red);
    const QString b = alphotos::writeJpeg("scan/sub/b.jpg", QSize(8, 8), Qt::red);
    alphotos::writeJpeg("scan/.hid/c.jpg", QSize(8, 8), Qt::red);
    alphotos::writeJpeg("scan/.d.jpg", QSize(8, 8), Qt::red);
    // A link back to the top would otherwise be read without end.
    ASSERT_TRUE(QFile::link(alphotos::sandboxPath("scan"), alphotos::sandboxPath("scan/sub/loop")));
    struct Row {
        bool subFolders;
        QStringList queued;
    };
    // Without subfolders only a.jpg is found. With them sub/b.jpg is added, once, in spite of the
    // link. The hidden folder and the hidden file are passed over in both cases without raising
    // the flag.
    for (const Row& row : {Row{false, {a}}, Row{true, {a, b}}}) {
        SCOPED_TRACE(row.subFolders);
        // Scanning only fills the record list and the worker is never started, so this queue can
        // do without a grid. A new one for each row keeps the records from adding up.
        auto scan = std::make_unique<Queue>([] { return nullptr; }, nullptr);
        bool isOutChar = false;
        scan->addImageFromDirectory(alphotos::sandboxPath("scan"), row.subFolders, isOutChar);
        QStringList queued;
        for (const auto& record : scan->thumbOperateArray())
            queued.append(record.thumbPath());
        // Sorted because the order in which folders are read is not part of the check.
        queued.sort();
        EXPECT_EQ(queued, row.queued);
        EXPECT_FALSE(isOutChar);
    }

    // Unix file systems allow this character in a name, but the scan refuses it: nothing is queued
    // and the flag is raised so that the caller can tell.
    alphotos::writeJpeg("named/b|c.jpg", QSize(8, 8), Qt::red);
    bool isOutChar = false;
    queue->addImageFromDirectory(alphotos::sandboxPath("named"), false, isOutChar);
    EXPECT_TRUE(isOutChar);
    EXPECT_TRUE(queue->thumbOperateArray().isEmpty());
}

TEST_F(AutolayoutPathQueue, ALongListReachesTheGridInAFewHandOffsInTheOrderQueued)
{
    // The grid is asked for once per hand-off to the main thread.
    int handOffs = 0;
    int handOffsBeforeTheList = -1;
    // The fixture's queue is replaced by one whose callback counts its calls. The new queue knows
    // no cache until it is given one again.
    queue.reset();
    queue = std::make_unique<Queue>(
        [&] {
            ++handOffs;
            return mode.get();
        },
        this);
    queue->setThumbnailCache(&cache);
    struct CountingPane : TKRAutolayoutBaseThumbnailViewDelegate {
        int countReports = 0;
        void changedThumbnailCount() override { ++countReports; }
    } pane;
    mode->setDelegate(&pane);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Takes the count at the moment the list is announced, so hand-offs made after that are left
    // out. It works beside the fixture's own observer, which run() still depends on.
    const platform::ObserverGuard counted(
        center, center.addObserver(autolayout::kAutoSetThumbnailsNotification, this,
                                   [&](const platform::Notification&) { handOffsBeforeTheList = handOffs; }));
    QStringList photos;
    // Numbers are padded to two digits, from 00 to 63.
    for (int k = 0; k < 64; ++k)
        photos.append(alphotos::writeJpeg(QStringLiteral("long/%1.jpg").arg(k, 2, 10, QLatin1Char('0')), QSize(8, 8),
                                          Qt::darkGreen));
    const QString inserted = alphotos::writeJpeg("long/inserted.jpg", QSize(8, 8), Qt::red);
    queue->addImages(photos);
    // Queued after all 64 photos, yet it must land at position 3, so grouping records into runs
    // may not change what an index means.
    queue->insertImage(inserted, 3);
    queue->addImage(photos.first()); // a repeat is dropped, as one by one
    run();

    QStringList expected = photos;
    expected.insert(3, inserted);
    EXPECT_EQ(listed(), expected);
    // 64 photos and the inserted one; the repeat of the first is dropped.
    EXPECT_EQ(queue->thumbFilePathArray().size(), 65);
    // One per photo before; runs that double from one photo need eight.
    EXPECT_GT(handOffsBeforeTheList, 0);
    // Runs of 1, 2, 4, 8, 16 and 32 cover 63 photos. The last photo and the insert bring the count
    // to eight, and the limit of 10 leaves a little room.
    EXPECT_LE(handOffsBeforeTheList, 10);
    // The grid reports its count once for each run, not once for each photo.
    EXPECT_GT(pane.countReports, 0);
    EXPECT_LE(pane.countReports, handOffsBeforeTheList);
    ASSERT_TRUE(testsupport::waitUntil([&] { return queue->isCanOperateThumbnail(); }, 10000));
    EXPECT_TRUE(queue->readImageItemArray().isEmpty());
    for (const auto& photo : *grid->thumbArray())
        EXPECT_FALSE(photo->smallThumbCGImage().isNull()) << photo->filePath().toStdString();
    queue.reset(); // before the counter it asks goes
    // The pane is a local of this test while the mode view lives on until the fixture is
    // destroyed, so the pointer must not stay behind.
    mode->setDelegate(nullptr);
}
