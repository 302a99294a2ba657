/*
 * Queues photos in a ThumbnailPathQueue and checks what reaches the queue's own list and a fake
 * grid view. Real JPEG files are written to a temporary folder for it to read. Queueing calls
 * record work; operateThumbnailItem starts the worker, which hands its view changes to the main
 * thread, so a test has to keep the event loop running through waitUntil until
 * isCanOperateThumbnail is true. The view logs its calls as texts such as "add:p000.jpg" and
 * "done:p000.jpg", and the threading tests compare the order of that log.
 */
#include "organizer/ThumbnailPathQueue.h"

#include "FakeAppDelegate.h"
#include "FakeOrgModeView.h"
#include "TestSupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using organizer::ThumbnailPathQueue;

namespace {

struct CollaboratingDelegate : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return true; }
};

class ThumbnailPathQueueTest : public ::testing::Test {
protected:
    // Small JPEGs "p000.jpg", ... in the temporary folder.
    QStringList makePhotos(int count, int side = 16, const QString& prefix = QStringLiteral("p"))
    {
        QStringList paths;
        QImage image(side, side, QImage::Format_RGB32);
        for (int k = 0; k < count; ++k) {
            // The hue has to stay within 0 to 359: photo 52 would be at 364 and wraps to 4.
            image.fill(QColor::fromHsv((k * 7) % 360, 200, 200));
            // Three padded digits keep name order equal to number order for up to 1000 photos: k =
            // 7 gives p007.jpg and k = 999 gives p999.jpg.
            const QString path = m_dir.filePath(prefix + QStringLiteral("%1.jpg").arg(k, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(image.save(path, "JPEG"));
            paths.append(path);
        }
        return paths;
    }
    // Runs a worker on the queue and serves its requests until it is done.
    void runToEnd()
    {
        m_queue->operateThumbnailItem();
        // A failed ASSERT leaves this helper but not the test that called it, so after a timeout
        // the test body goes on to its own checks.
        ASSERT_TRUE(testsupport::waitUntil([&] { return m_queue->isCanOperateThumbnail(); }, 20000));
        QCoreApplication::processEvents();
    }
    QStringList listedNames() const
    {
        QStringList names;
        for (const QString& path : m_queue->thumbFilePathArray())
            names.append(QFileInfo(path).fileName());
        return names;
    }

    QTemporaryDir m_dir;
    FakeOrgModeView m_view;
    // Declared last so that it is destroyed first: its callback returns the address of m_view, and
    // its threads may still be reading from m_dir.
    std::unique_ptr<ThumbnailPathQueue> m_queue =
        std::make_unique<ThumbnailPathQueue>([this] { return &m_view; });
};

TEST_F(ThumbnailPathQueueTest, ListsEachPhotoOnceExceptAddsDuringACollaboration)
{
    const QStringList photos = makePhotos(2);
    const QString link = m_dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(photos[1], link));
    const QString hidden = m_dir.filePath(QStringLiteral(".hidden.jpg"));
    // A readable JPEG, so the leading dot is the one reason left for refusing it.
    ASSERT_TRUE(QFile::copy(photos[0], hidden));
    const QString text = m_dir.filePath(QStringLiteral("notes.jpg"));
    // The name says JPEG but the content does not, so a check of the extension alone would let it
    // through.
    ASSERT_TRUE(testsupport::writeFile(text, "not a picture"));

    struct Row {
        const char* name;
        bool collaboration;
        std::function<void(ThumbnailPathQueue&)> queue;
        QStringList listed;
        QStringList shown = {}; // the grid's order, when it differs
    };
    // In a collaboration addImage lists a photo twice, while insertImage still refuses one that is
    // already listed. A link is listed under its target's name, so adding p001.jpg after link.jpg
    // counts as a repeat.
    const std::vector<Row> rows = {
        {"add twice", false, [&](auto& q) { q.addImage(photos[0]); q.addImage(photos[0]); }, {"p000.jpg"}},
        {"add twice, collaborating", true, [&](auto& q) { q.addImage(photos[0]); q.addImage(photos[0]); },
         {"p000.jpg", "p000.jpg"}},
        {"insert after add, collaborating", true, [&](auto& q) { q.addImage(photos[0]); q.insertImage(photos[0], 0); },
         {"p000.jpg"}},
        {"link then target", false, [&](auto& q) { q.addImage(link); q.addImage(photos[1]); }, {"p001.jpg"}},
        {"hidden, missing and unreadable among good ones", false,
         [&](auto& q) {
             q.addImages({hidden, m_dir.filePath(QStringLiteral("gone.jpg")), text, photos[0]});
             // Inserting at 0 puts the photo at the front of the grid, while the queue's list
             // keeps the order of arrival. That is why this row needs its own value for shown.
             q.insertImages({photos[1]}, 0);
         },
         {"p000.jpg", "p001.jpg"},
         {"p001.jpg", "p000.jpg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CollaboratingDelegate collaborating;
        testsupport::FakeAppDelegate plain;
        // Declared after both fakes and so gone before them at the end of the row.
        AppDelegateServices::Scoped delegate(row.collaboration ? static_cast<AppDelegateServices*>(&collaborating)
                                                               : &plain);
        m_view.clear();
        // A new queue for the row, so that photos listed by the row before do not count as
        // repeats.
        m_queue = std::make_unique<ThumbnailPathQueue>([this] { return &m_view; });
        row.queue(*m_queue);
        EXPECT_TRUE(m_queue->isEdited());
        runToEnd();
        EXPECT_EQ(listedNames(), row.listed);
        EXPECT_EQ(m_view.itemNames(), row.shown.isEmpty() ? row.listed : row.shown);
        // A photo listed twice gets two thumbnails, so the count follows the list and not the
        // number of files.
        EXPECT_EQ(m_view.callsOf(QStringLiteral("done")).size(), row.listed.size());
        EXPECT_TRUE(m_queue->thumbOperateArray().isEmpty());
        EXPECT_TRUE(m_queue->readImageItemArray().isEmpty());
    }
}

TEST_F(ThumbnailPathQueueTest, CollaborationDataAndOrientationReachTheItem)
{
    CollaboratingDelegate collaborating;
    AppDelegateServices::Scoped delegate(&collaborating);
    const QStringList photos = makePhotos(1);
    m_queue->setShowExif(false);
    // 450 degrees is one full turn and 90 more, and rotate() has to give the 90.
    m_queue->addImageOfPirolex(photos[0], QStringLiteral("/user/p.jpg"), 450, QStringList{QStringLiteral("red")},
                               QStringLiteral("Trip"));
    runToEnd();
    ASSERT_EQ(m_view.items.size(), 1);
    const auto& item = m_view.items[0];
    EXPECT_EQ(item->rotate(), 90);
    EXPECT_FALSE(item->isUseExifOrientaion());
    EXPECT_EQ(item->pirolexKeywords().value_or(QStringList()), QStringList{QStringLiteral("red")});
    EXPECT_EQ(item->pirolexCategoryName(), QStringLiteral("Trip"));
    EXPECT_FALSE(item->smallThumbCGImage().isNull());
}

TEST_F(ThumbnailPathQueueTest, RemovesDropPendingThumbnailsAndRemoveAllRefillsInQueueOrder)
{
    const QStringList photos = makePhotos(3);
    // One thumbnail thread, so that thumbnails come in list order.
    m_queue->setThumbnailThreadCount(1);
    m_queue->addImages(photos);
    // Removed before a worker has run, so p001.jpg should reach neither the grid nor the thumbnail
    // thread. The path in the next call was not queued and must change nothing.
    m_queue->removeImage(photos[1]);
    m_queue->removeImage(m_dir.filePath(QStringLiteral("never-listed.jpg")));
    runToEnd();
    EXPECT_EQ(m_view.itemNames(), (QStringList{"p000.jpg", "p002.jpg"}));
    EXPECT_EQ(m_view.callsOf(QStringLiteral("done")), (QStringList{"p000.jpg", "p002.jpg"}));

    m_view.calls.clear();
    m_queue->removeAllImages();
    // p002.jpg was listed in the first pass, so it is accepted again only if the queued removal is
    // taken into account. Adding it before p000.jpg shows that queue order decides, not the name.
    m_queue->addImage(photos[2]);
    m_queue->addImage(photos[0]);
    runToEnd();
    EXPECT_EQ(m_view.calls, (QStringList{"removeAll:", "add:p002.jpg", "add:p000.jpg", "done:p002.jpg", "done:p000.jpg"}))
        << m_view.calls.join(' ').toStdString();
    EXPECT_EQ(listedNames(), (QStringList{"p002.jpg", "p000.jpg"}));
}

TEST_F(ThumbnailPathQueueTest, ACancelStopsAfterTheCurrentThumbnailAndTheNextWorkerGoesOnInOrder)
{
    // 120 larger photos make enough work for the cancel to land while thumbnails are still
    // pending.
    const QStringList photos = makePhotos(120, 400);
    m_queue->setThumbnailThreadCount(1);
    m_queue->addImages(photos);
    m_queue->operateThumbnailItem();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !m_view.callsOf(QStringLiteral("done")).isEmpty(); }, 20000));
    // The next line checks without waiting, so the cancel itself has to last until the worker has
    // stopped. Thumbnails finished before that may still be posted, and processEvents delivers
    // them before the counts are taken.
    m_queue->cancelOperateThumbnailItemThread();
    EXPECT_TRUE(m_queue->isCanOperateThumbnail());
    QCoreApplication::processEvents();

    const QStringList doneFirst = m_view.callsOf(QStringLiteral("done"));
    const auto pending = m_queue->readImageItemArray();
    EXPECT_EQ(doneFirst.size() + pending.size(), photos.size());
    // With 3 thumbnails done, pending[0] has to be photos[3], so that nothing is skipped or
    // repeated.
    for (qsizetype k = 0; k < pending.size(); ++k)
        EXPECT_EQ(pending[k]->filePath(), photos[doneFirst.size() + k]);

    runToEnd();
    QStringList expected;
    for (const QString& path : photos)
        expected.append(QFileInfo(path).fileName());
    // The log was not cleared after the cancel, so it spans both workers.
    EXPECT_EQ(m_view.callsOf(QStringLiteral("done")), expected);
}

TEST_F(ThumbnailPathQueueTest, AThousandPhotosAreAllListedBeforeTheFirstThumbnail)
{
    const QStringList photos = makePhotos(1000, 8);
    m_queue->addImages(photos);
    runToEnd();
    // With a regular expression, indexOf matches whole entries and gives -1 when there is none;
    // the two counts below make sure that both positions exist.
    const qsizetype firstDone = m_view.calls.indexOf(QRegularExpression(QStringLiteral("done:.*")));
    const qsizetype lastAdd = m_view.calls.lastIndexOf(QRegularExpression(QStringLiteral("add:.*")));
    EXPECT_EQ(m_view.callsOf(QStringLiteral("add")).size(), 1000);
    EXPECT_EQ(m_view.callsOf(QStringLiteral("done")).size(), 1000);
    EXPECT_LT(lastAdd, firstDone);
}

TEST_F(ThumbnailPathQueueTest, AChangeQueuedWhileTheWorkerRunsIsWorkedByThatWorker)
{
    const QStringList photos = makePhotos(2);
    m_queue->addImage(photos[0]);
    m_queue->operateThumbnailItem();
    // The worker waits for the main thread to show its first photo, so it is
    // still at the queue when the second one comes.
    m_queue->addImage(photos[1]);
    EXPECT_FALSE(m_queue->isCanOperateThumbnail()) << "queueing leaves the worker running";
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_queue->isCanOperateThumbnail(); }, 20000));
    // operateThumbnailItem was called once, so p001.jpg must have been taken up by the worker that
    // was already running.
    EXPECT_EQ(m_view.callsOf(QStringLiteral("add")), (QStringList{"p000.jpg", "p001.jpg"}));
    EXPECT_EQ(m_view.callsOf(QStringLiteral("done")).size(), 2) << "every view change is made before the worker ends";
    EXPECT_TRUE(m_queue->thumbOperateArray().isEmpty());
}

TEST_F(ThumbnailPathQueueTest, DestroyingMidPassJoinsEveryThreadAndPostsNothingAfterwards)
{
    const QStringList photos = makePhotos(120, 400);
    m_queue->setThumbnailThreadCount(2);
    m_queue->addImages(photos);
    m_queue->operateThumbnailItem();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !m_view.callsOf(QStringLiteral("done")).isEmpty(); }, 20000));
    QElapsedTimer timer;
    timer.start();
    m_queue.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    const QStringList seen = m_view.calls;
    // The condition stays false, so this runs the event loop for the full 200 ms and gives a late
    // call the chance to show up in the log.
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_view.calls, seen);
}

} // namespace
