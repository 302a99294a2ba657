#include "foundation/FoundationKeys.h"
#include "foundation/TKRQueue.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include "FileFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using filefixtures::setModified;
using filefixtures::writeFile;

namespace {

struct Report {
    QString name;
    QString path;
    bool onMainThread;
};

class Recorder : public TKRQueueDelegate {
public:
    void watcher(TKRQueue* kq, const QString& name, const QString& path) override
    {
        reports.push_back({name, path, platform::isMainThread()});
        if (onReport) {
            // The call may replace or clear onReport.
            const auto call = onReport;
            call(kq);
        }
    }
    // The names reported for one path, oldest first.
    QStringList namesFor(const QString& path) const
    {
        QStringList names;
        for (const Report& r : reports)
            if (r.path == path)
                names << r.name;
        return names;
    }
    bool has(const QString& name, const QString& path) const { return namesFor(path).contains(name); }

    std::vector<Report> reports;
    std::function<void(TKRQueue*)> onReport;
};

class TKRQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = QDir(m_dir.path()).canonicalPath();
        queue = std::make_unique<TKRQueue>();
        queue->setDelegate(&recorder);
    }

    QString folder(const QString& name)
    {
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    // Waits until every report caused before now has arrived: a fresh file is
    // watched while missing, created, and its "added" report awaited. That report
    // may share its round with earlier changes and come before their renewals, so a
    // second file follows once the first round is over.
    void settle(const QString& inFolder)
    {
        for (int round = 0; round < 2; ++round) {
            const QString sentinel = inFolder + QStringLiteral("/sentinel-%1").arg(++m_sentinels);
            queue->addPathToQueue(sentinel);
            writeFile(sentinel, "s");
            ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.has(foundation::kWatchingAddFile, sentinel); }));
        }
    }

    QTemporaryDir m_dir{testsupport::sandboxDir() + QStringLiteral("/watch-XXXXXX")};
    QString root;
    Recorder recorder;
    std::unique_ptr<TKRQueue> queue;
    int m_sentinels = 0;
};

} // namespace

TEST_F(TKRQueueTest, ReportsChangedReplacedDeletedAndRestoredFilesOnTheMainThread)
{
    const QString photos = folder("photos");
    const QString photo = photos + "/a.jpg";
    const QString other = photos + "/b.jpg";
    writeFile(photo, "one");
    writeFile(other, "other");
    setModified(photo, -100);
    queue->addPathToQueue(photo);
    queue->addPathToQueue(other);

    // Written in place.
    writeFile(photo, "two");
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.has(foundation::kWatchingRenewFile, photo); }));
    settle(photos);
    EXPECT_EQ(recorder.namesFor(photo), QStringList{foundation::kWatchingRenewFile});

    // Replaced by a newer copy of the same name, written beside and renamed over.
    recorder.reports.clear();
    writeFile(photos + "/a.jpg.part", "three");
    setModified(photos + "/a.jpg.part", 100);
    std::filesystem::rename(QFile::encodeName(photos + "/a.jpg.part").toStdString(),
                            QFile::encodeName(photo).toStdString());
    settle(photos);
    EXPECT_EQ(recorder.namesFor(photo), QStringList{foundation::kWatchingRenewFile});

    // Deleted: reported, and reported again at every later change while missing.
    recorder.reports.clear();
    ASSERT_TRUE(QFile::remove(photo));
    settle(photos);
    EXPECT_EQ(recorder.namesFor(photo).value(0), foundation::kWatchingDeleteFile);
    const qsizetype afterDelete = recorder.namesFor(photo).size();
    settle(photos);
    EXPECT_GT(recorder.namesFor(photo).size(), afterDelete);
    EXPECT_FALSE(recorder.namesFor(photo).contains(foundation::kWatchingAddFile));

    // Restored: added once, and no longer reported as deleted (a round still on
    // its way may report it deleted once more before).
    recorder.reports.clear();
    writeFile(photo, "back");
    settle(photos);
    const QStringList names = recorder.namesFor(photo);
    ASSERT_EQ(names.count(foundation::kWatchingAddFile), 1);
    EXPECT_EQ(names.last(), foundation::kWatchingAddFile);

    // The untouched file was never reported, and every report came on the main thread.
    EXPECT_TRUE(recorder.namesFor(other).isEmpty());
    for (const Report& r : recorder.reports)
        EXPECT_TRUE(r.onMainThread) << r.name.toStdString();
}

TEST_F(TKRQueueTest, ReportsDeletionsBeforeAdditionsBeforeRenewals)
{
    const QString photos = folder("photos");
    const QString gone = photos + "/gone.jpg";
    const QString arriving = photos + "/arriving.jpg";
    const QString changed = photos + "/changed.jpg";
    writeFile(gone, "g");
    writeFile(changed, "c");
    setModified(changed, -100);
    queue->addPathToQueue(gone);
    queue->addPathToQueue(arriving);   // missing when asked for
    queue->addPathToQueue(changed);
    // One change of the folder while watching is held up by a report in delivery,
    // so the three differences are found in one comparison.
    recorder.onReport = [&](TKRQueue*) {
        recorder.onReport = nullptr;
        QFile::remove(gone);
        writeFile(arriving, "a");
        setModified(changed, 100);
    };
    writeFile(photos + "/trigger", "t");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return recorder.has(foundation::kWatchingRenewFile, changed) && recorder.has(foundation::kWatchingAddFile, arriving);
    }));
    settle(photos);
    // Within the round that found all three: deletions, additions, renewals.
    const auto& r = recorder.reports;
    const auto added = std::find_if(r.begin(), r.end(), [&](const Report& x) {
        return x.name == foundation::kWatchingAddFile && x.path == arriving;
    });
    ASSERT_TRUE(added != r.begin() && added + 1 != r.end());
    EXPECT_EQ((added - 1)->path, gone);
    EXPECT_EQ((added - 1)->name, foundation::kWatchingDeleteFile);
    EXPECT_EQ((added + 1)->path, changed);
    EXPECT_EQ((added + 1)->name, foundation::kWatchingRenewFile);
}

TEST_F(TKRQueueTest, AttributeChangesAloneReportNothing)
{
    const QString photos = folder("photos");
    const QString photo = photos + "/a.jpg";
    writeFile(photo, "x");
    queue->addPathToQueue(photo);
    ASSERT_TRUE(QFile::setPermissions(photo, QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(photos, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadGroup));
    settle(photos);
    EXPECT_TRUE(recorder.namesFor(photo).isEmpty());
}

TEST_F(TKRQueueTest, FilesOfMissingOrUnwatchedFoldersTakePartInEveryComparison)
{
    const QString photos = folder("photos");
    const QString later = root + "/later/p.jpg";   // neither folder nor file exists yet
    queue->addPathToQueue(photos + "/a.jpg");
    queue->addPathToQueue(later);
    EXPECT_EQ(queue->watchedFolders(), QStringList{photos});

    QDir().mkpath(root + "/later");
    writeFile(later, "p");
    settle(photos);   // a change in the one watched folder finds it
    EXPECT_EQ(recorder.namesFor(later).value(recorder.namesFor(later).size() - 1), foundation::kWatchingAddFile);
}

TEST_F(TKRQueueTest, CountsRequestsAndReleasesFoldersByTheirExactPath)
{
    const QString b = folder("b");
    const QString bc = folder("bc");
    const QString inB = b + "/x.jpg";
    const QString inBc = bc + "/y.jpg";
    writeFile(inB, "x");
    writeFile(inBc, "y");
    queue->addPathToQueue(inB);
    queue->addPathToQueue(inB);
    queue->addPathToQueue(inBc);
    EXPECT_EQ(queue->watchedFolders(), (QStringList{b, bc}));
    EXPECT_EQ(queue->requestCount(inB), 2);

    queue->removePathFromQueue(inB);
    EXPECT_EQ(queue->requestCount(inB), 1);
    EXPECT_EQ(queue->watchedFolders(), (QStringList{b, bc}));

    // "/…/bc/y.jpg" begins with "/…/b" but does not lie in it.
    queue->removePathFromQueue(inB);
    EXPECT_EQ(queue->requestCount(inB), 0);
    EXPECT_EQ(queue->watchedFolders(), QStringList{bc});

    // Released: changing it reports nothing.
    writeFile(inB, "changed");
    settle(bc);
    EXPECT_TRUE(recorder.namesFor(inB).isEmpty());

    // Two files in one folder: the folder stays until the last one goes.
    const QString second = bc + "/z.jpg";
    queue->addPathToQueue(second);
    queue->removePathFromQueue(inBc);
    EXPECT_EQ(queue->watchedFolders(), QStringList{bc});
    queue->removeAllPathsFromQueue();
    EXPECT_TRUE(queue->watchedFolders().isEmpty());
    EXPECT_EQ(queue->requestCount(second), 0);
}

TEST_F(TKRQueueTest, AFolderDeletedAndMadeAgainIsWatchedAgain)
{
    QString photos = folder("photos");
    const QString first = photos + "/a.jpg";
    writeFile(first, "a");
    queue->addPathToQueue(first);
    ASSERT_TRUE(QDir(photos).removeRecursively());
    ASSERT_TRUE(testsupport::waitUntil([&] { return recorder.has(foundation::kWatchingDeleteFile, first); }));

    photos = folder("photos");
    const QString second = photos + "/b.jpg";
    queue->addPathToQueue(second);
    writeFile(second, "b");
    EXPECT_TRUE(testsupport::waitUntil([&] { return recorder.has(foundation::kWatchingAddFile, second); }, 2000));
}

TEST_F(TKRQueueTest, WithoutADelegateOrWhenToldToReportsArePosted)
{
    const QString photos = folder("photos");
    const QString photo = photos + "/a.jpg";
    QList<platform::Notification> posted;
    platform::ObserverGuard guard(platform::NotificationCenter::defaultCenter(),
        platform::NotificationCenter::defaultCenter().addObserver(
            foundation::kWatchingAddFile, queue.get(), [&](const platform::Notification& n) { posted << n; }));

    queue->setDelegate(nullptr);
    queue->addPathToQueue(photo);
    writeFile(photo, "a");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted.first().name, foundation::kWatchingAddFile);
    EXPECT_EQ(posted.first().userInfo.value(foundation::kWatchingPathKey).toString(), photo);

    // With a delegate only the delegate hears, unless told to always notify.
    posted.clear();
    queue->setDelegate(&recorder);
    queue->setAlwaysNotify(true);
    const QString second = photos + "/b.jpg";
    queue->addPathToQueue(second);
    writeFile(second, "b");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !posted.isEmpty(); }));
    EXPECT_TRUE(recorder.has(foundation::kWatchingAddFile, second));
    EXPECT_EQ(posted.first().userInfo.value(foundation::kWatchingPathKey).toString(), second);
}

TEST_F(TKRQueueTest, ADelegateMayDestroyItsWatcherWhileBeingTold)
{
    const QString photos = folder("photos");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        queue->addPathToQueue(photos + "/" + name);
    recorder.onReport = [&](TKRQueue* kq) {
        EXPECT_EQ(kq, queue.get());
        queue.reset();   // joins the watcher thread, which is waiting for this call
    };
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeFile(photos + "/" + name, "x");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !queue; }));
    // Reports still on their way when the watcher went are dropped.
    const std::size_t seen = recorder.reports.size();
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(recorder.reports.size(), seen);
    EXPECT_EQ(seen, 1u);
}

namespace {

QStringList g_queueWarnings;

void noteQueueWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_queueWarnings.append(message);
}

} // namespace

TEST_F(TKRQueueTest, AFolderDeletedBeforeItsFilesAreReleasedIsReleasedWithoutAComplaint)
{
    const QString kept = folder("kept");
    const QString gone = folder("gone");
    const QString inKept = kept + "/a.jpg";
    const QString inGone = gone + "/b.jpg";
    writeFile(inKept, "a");
    writeFile(inGone, "b");
    queue->addPathToQueue(inKept);
    queue->addPathToQueue(inGone);

    // While the watcher hands a report over it reads no kernel event: the
    // folder deleted then has lost its watch before the watcher can know.
    bool released = false;
    recorder.onReport = [&](TKRQueue* kq) {
        if (released)
            return;
        released = true;
        ASSERT_TRUE(QDir(gone).removeRecursively());
        kq->removePathFromQueue(inGone);
    };
    g_queueWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(noteQueueWarning);
    // A file awaited in the kept folder arrives, and its report is handed over.
    const QString arriving = kept + "/c.jpg";
    queue->addPathToQueue(arriving);
    writeFile(arriving, "c");
    const bool reported = testsupport::waitUntil([&] { return released; });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(reported);
    EXPECT_TRUE(g_queueWarnings.isEmpty()) << g_queueWarnings.join('\n').toStdString();
    EXPECT_EQ(queue->watchedFolders(), QStringList{kept});
}

TEST_F(TKRQueueTest, WhilePausedOnlyWhatReallyChangedIsReportedAtTheResume)
{
    const QString photos = folder("photos");
    const QString kept = photos + "/kept.jpg";
    const QString changed = photos + "/changed.jpg";
    writeFile(kept, "k");
    writeFile(changed, "c");
    queue->addPathToQueue(kept);
    queue->addPathToQueue(changed);

    // The folder set aside and put back, one of its files changed meanwhile.
    queue->pauseComparing();
    const QString aside = root + "/aside";
    ASSERT_TRUE(QDir().rename(photos, aside));
    ASSERT_TRUE(QDir().rename(aside, photos));
    setModified(changed, 3600);
    queue->resumeComparing();
    settle(photos);
    EXPECT_TRUE(recorder.namesFor(kept).isEmpty()) << recorder.namesFor(kept).join(',').toStdString();
    EXPECT_EQ(recorder.namesFor(changed), QStringList{foundation::kWatchingRenewFile});
}
