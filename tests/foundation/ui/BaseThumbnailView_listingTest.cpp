/*
 * Runs a thumbnail grid against real folders of generated images and checks what its background
 * listing leaves behind. A call to makeBackgroundImageArray hands the work to a worker, which asks
 * createThumbnailItem for the entries, while the test thread serves events until isListing turns
 * false. The fixture's grid lets a test hook into that worker, so hooks are set while no listing
 * is running. The tests cover order and selection, requests that overtake one another, folder
 * events, running out of memory, and stopping or destroying a grid in the middle of its work.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "Watchdog.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ThumbListing.h"
#include "foundation/WorkerThread.h"
#include "foundation/ui/FoundationFolderEventWindow.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

using ItemList = BaseThumbnailView::ItemList;

using testsupport::Watchdog;

// Reduces items to file names in their present order, so one comparison checks content, order and
// count.
QStringList namesOf(const ItemList& items)
{
    QStringList out;
    for (const auto& item : items)
        out.append(item->fileName());
    return out;
}

// A grid whose item maker the tests can hold up, stop or follow.
class ListingGrid : public BaseThumbnailView {
public:
    // The worker calls the createThumbnailItem override and the hooks, which belong to this class.
    // They are gone by the time the base destructor runs, so the threads have to be stopped here.
    ~ListingGrid() override { stopThumbnailThreads(); }

    using BaseThumbnailView::alertOutOfMemory;

    // Runs on the worker before the base makes the item; a result other than 0 is answered instead.
    std::function<int(const QString& path, qint64 index)> beforeItem;
    // Runs on the worker once the base has answered, whatever its result; skipped when beforeItem
    // answered something other than 0.
    std::function<void(const QString& path)> afterItem;
    // Shared rather than a plain member, so a test can keep a copy and go on reading the count
    // after the grid has been deleted.
    std::shared_ptr<std::atomic<int>> itemsAsked = std::make_shared<std::atomic<int>>(0);

    // Keeps the names after each rebuild of the view array, so a test can check the states in
    // between and not just the last one.
    void makeThumbnailViewArray() override
    {
        BaseThumbnailView::makeThumbnailViewArray();
        std::lock_guard lock(m_publishedMutex);
        m_published.append(namesOf(viewArray()));
    }
    QList<QStringList> published() const
    {
        std::lock_guard lock(m_publishedMutex);
        return m_published;
    }

protected:
    int createThumbnailItem(const QString& path, qint64 index) override
    {
        // Counted before the hook runs, so an entry that is held up or refused is counted too.
        ++*itemsAsked;
        if (beforeItem)
            if (const int result = beforeItem(path, index))
                return result;
        const int result = BaseThumbnailView::createThumbnailItem(path, index);
        if (afterItem)
            afterItem(path);
        return result;
    }

private:
    // Mutable because published() is const and still has to lock.
    mutable std::mutex m_publishedMutex;
    QList<QStringList> m_published;
};

// A dialog that also takes folder events. It writes to the same list as the fixture's observer, so
// the list shows which of the two was told first.
class OutputWindow : public QDialog, public FoundationFolderEventWindow {
public:
    explicit OutputWindow(QStringList* calls) : m_calls(calls) {}
    void catchObserveEventCallBack(const QStringList& pathArray) override
    {
        m_calls->append(QStringLiteral("window ") + pathArray.join(QLatin1Char(',')));
    }

private:
    // Not owned; the list has to outlive the window.
    QStringList* m_calls;
};

// Shows a grid in a scroll area and counts the notifications about it. The area owns the grid, so
// the raw pointer dangles once the area is reset.
class GridListing : public testing::Test {
protected:
    void SetUp() override
    {
        grid = new ListingGrid;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(560, 300);
        area->show();
        auto& center = platform::NotificationCenter::defaultCenter();
        // Adds "grid" to the list that OutputWindow writes to, besides counting, so the order of
        // the two can be compared.
        folderPosts = platform::ObserverGuard(
            center, center.addObserver(foundation::kUpdateThumbnailFolderNotification, grid,
                                       [this](const platform::Notification&) {
                                           ++folderChanges;
                                           calls.append(QStringLiteral("grid"));
                                       }));
        passPosts = platform::ObserverGuard(
            center, center.addObserver(foundation::kUpdatingControlsAfterMakingThumbnail, nullptr,
                                       [this](const platform::Notification&) { ++passesEnded; }));
    }

    // The same name gives the same folder again, with whatever it already holds.
    QString folder(const QString& name)
    {
        const QString path = testsupport::sandboxDir() + QStringLiteral("/listing/") + name;
        QDir().mkpath(path);
        return path;
    }
    // The hue comes from the path, from 0 to 359, so pictures at different paths tend to differ in
    // colour. A failed assertion leaves just this helper; the calling test goes on.
    static void image(const QString& path, int width = 60, int height = 40)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(int(qHash(path) % 360), 200, 200));
        ASSERT_TRUE(picture.save(path, "PNG")) << qPrintable(path);
    }
    static void text(const QString& path) { ASSERT_TRUE(testsupport::writeFile(path, "not a picture")); }
    // Numbers are padded to three digits, so name order is number order: "B" with a count of 3
    // gives B000.png, B001.png and B002.png.
    QString imagesFolder(const QString& name, int count)
    {
        const QString path = folder(name);
        for (int k = 0; k < count; ++k)
            image(path + QStringLiteral("/%1%2.png").arg(name).arg(k, 3, 10, QLatin1Char('0')), 120, 90);
        return path;
    }

    // Events are processed once more after the listing ends, to deliver what it queued for the
    // main thread. A timeout is reported as a failure but returns from this helper alone.
    void listAndWait(const QString& path)
    {
        grid->makeBackgroundImageArray(path, true);
        ASSERT_TRUE(testsupport::waitUntil([this] { return !grid->isListing(); }, 20000));
        QCoreApplication::processEvents();
    }
    // Lets folder events arrive that would come.
    static void settle(int ms = 300)
    {
        // The condition is never true, so the wait lasts its full time. Use it before checking
        // that a count has not moved.
        testsupport::waitUntil([] { return false; }, ms);
    }

    // Owned by the area, not by the fixture.
    ListingGrid* grid = nullptr;
    std::unique_ptr<QScrollArea> area;
    int folderChanges = 0;
    int passesEnded = 0;
    QStringList calls;
    // Both guards are declared after the area, the counters and the list, so they are destroyed
    // before them.
    platform::ObserverGuard folderPosts;
    platform::ObserverGuard passPosts;
};

} // namespace

// The folder mixes two plain images with entries that must be skipped and a link that must be
// followed, then is listed flat, recursively and finally with no path.
TEST_F(GridListing, ListsImagesSortedWithThumbnails)
{
    const QString photos = folder("photos");
    image(photos + "/b.png");
    image(photos + "/a.png", 40, 60);
    image(photos + "/.hidden.png");
    text(photos + "/notes.txt");
    QDir(photos).mkpath("sub");
    image(photos + "/sub/inner.png");
    const QString outside = folder("outside");
    image(outside + "/target.png");
    // The link is named alias.png, but the item carries the target's name and so sorts behind
    // b.png.
    ASSERT_EQ(::symlink(qPrintable(outside + "/target.png"), qPrintable(photos + "/alias.png")), 0);

    listAndWait(photos);
    EXPECT_EQ(namesOf(grid->viewArray()), (QStringList{"a.png", "b.png", "target.png"}))
        << "hidden, non-image and sub-folder entries skipped; the link shows its target";
    EXPECT_EQ(grid->thumbnailParentPath(), photos);
    // Year first with slashes, then a 24-hour style time, each part padded to full width.
    static const QRegularExpression dateText(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const auto& item : grid->viewArray()) {
        SCOPED_TRACE(qPrintable(item->fileName()));
        EXPECT_FALSE(item->smallThumbCGImage().isNull());
        EXPECT_TRUE(dateText.match(item->modificationDate()).hasMatch()) << qPrintable(item->modificationDate());
    }
    // a.png was made 40 wide and 60 high; a picture this small keeps its own size and is not
    // scaled up.
    EXPECT_EQ(grid->viewArray()[0]->smallThumbCGImage().size(), QSize(40, 60));
    EXPECT_EQ(passesEnded, 1);
    EXPECT_GT(grid->height(), 0) << "laid out";

    grid->setIsRecursive(true);
    listAndWait(photos);
    // inner.png lies in a sub-folder yet stands between b.png and target.png: sorting runs over
    // the whole result, not folder by folder.
    EXPECT_EQ(namesOf(grid->viewArray()), (QStringList{"a.png", "b.png", "inner.png", "target.png"}));

    listAndWait(QString());
    EXPECT_TRUE(grid->viewArray().isEmpty()) << "no path empties the grid";
    EXPECT_TRUE(grid->thumbnailArray().isEmpty());
}

// Holds the first listing inside its first entry, asks for another folder, then lets go. The held
// entry may finish, but nothing of the first folder may be shown.
TEST_F(GridListing, ANewListingCancelsTheRunningOne)
{
    const QString first = imagesFolder("A", 5);
    const QString second = imagesFolder("B", 3);
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    std::atomic<int> askedInFirst{0};
    grid->beforeItem = [&](const QString& path, qint64) {
        if (path.startsWith(first + "/")) {
            ++askedInFirst;
            held = true;
            // Gives up after 5000 sleeps of 1 ms, at least 5 seconds, so the worker is not held
            // for good if the test ends early.
            for (int k = 0; k < 5000 && !released; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    };

    grid->makeBackgroundImageArray(first, true);
    // Without this wait the second request could come before the first listing reached an entry,
    // and there would be nothing to cancel.
    ASSERT_TRUE(testsupport::waitUntil([&] { return held.load(); }));
    // Asked while the worker is still held: the flag that frees it is set after this call returns.
    grid->makeBackgroundImageArray(second, true);
    released = true;
    ASSERT_TRUE(testsupport::waitUntil([this] { return !grid->isListing(); }, 20000));

    EXPECT_EQ(namesOf(grid->viewArray()), (QStringList{"B000.png", "B001.png", "B002.png"}));
    EXPECT_EQ(grid->thumbnailParentPath(), second);
    // The one call is the held entry; a second would mean the listing went on after being
    // replaced.
    EXPECT_EQ(askedInFirst.load(), 1) << "the first listing stopped at its next entry";
    for (const QStringList& shown : grid->published()) {
        SCOPED_TRACE(qPrintable(shown.join(',')));
        // "A0" matches A000.png to A004.png and none of the B names.
        EXPECT_TRUE(shown.filter(QStringLiteral("A0")).isEmpty()) << "the first listing's items never shown";
    }
}

TEST_F(GridListing, RequestsInQuickSuccessionLeaveTheLastOnesItems)
{
    // The workers may take the grid's mutex in any order: one given way to a
    // newer request lists nothing, whenever it comes.
    const QStringList folders{imagesFolder("A", 5), imagesFolder("B", 3), imagesFolder("C", 2)};
    // Repeated because the order in which the workers run can differ from round to round. Later
    // rounds start with the C items of the round before, so the exact list also catches items left
    // over or added twice.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (const QString& path : folders)
            grid->makeBackgroundImageArray(path, true);
        ASSERT_TRUE(testsupport::waitUntil([this] { return !grid->isListing(); }, 20000));
        EXPECT_EQ(namesOf(grid->thumbnailArray()), (QStringList{"C000.png", "C001.png"}));
        EXPECT_EQ(grid->thumbnailParentPath(), folders.last());
    }
}

// Items are built in memory with paths that need not exist, since sorting by size reads the
// attribute set here. Sizes 30, 10, 50, 20, 40 for p0 to p4 sort downwards to p2, p4, p0, p3, p1.
TEST_F(GridListing, SortingBySizeDescendingKeepsTheSelection)
{
    ItemList items;
    const qint64 sizes[] = {30, 10, 50, 20, 40};
    for (int k = 0; k < 5; ++k) {
        auto item = std::make_shared<BaseThumbnailItem>();
        item->setFilePath(QStringLiteral("/photos/p%1.jpg").arg(k));
        item->setFileAttributes({{foundation::kFileSizeKey, sizes[k]}});
        items.append(item);
    }
    grid->addThumbnailObjects(items);
    grid->makeThumbnailViewArray();
    grid->setSelIndexArrayPtr({1, 3}); // p1 (10) current, p3 (20)

    grid->setSortedBy(1);
    grid->setIsAscending(false);
    EXPECT_EQ(grid->sortKey(), foundation::ThumbSortBySize);
    EXPECT_EQ(grid->sortedBy(), 1);
    // Asked from a worker: the sort runs on the main thread, which serves it while it joins.
    foundation::WorkerThread worker;
    worker.start([this] { grid->doSort(true, true, true); });
    worker.join();

    EXPECT_EQ(namesOf(grid->viewArray()), (QStringList{"p2.jpg", "p4.jpg", "p0.jpg", "p3.jpg", "p1.jpg"}));
    // p1 moves from index 1 to 4 while p3 stays at 3. The list is kept in the new order, so the
    // current item changes from p1 to p3.
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{3, 4})) << "same items; the first in the new order is current";
    EXPECT_EQ(grid->currentIndex(), 3);
    EXPECT_FALSE(grid->viewArray()[0]->isSelected());
    EXPECT_TRUE(grid->viewArray()[3]->isSelected());
}

// One change on disk may raise several events, yet the grid has to post once. Each step waits for
// the first post and then settles, to catch a second one.
TEST_F(GridListing, ChangesInTheListedFolderPostOnce)
{
    const QString photos = folder("Trip");
    image(photos + "/a.png");
    QDir(photos).mkpath("other/deeper");
    // Set before the listing, since the folders to observe are checked as soon as it has ended.
    grid->setIsObserveParentFolder(true);
    listAndWait(photos);
    EXPECT_EQ(grid->observedFolders(), QStringList{photos});

    image(photos + "/new.png");
    ASSERT_TRUE(testsupport::waitUntil([this] { return folderChanges > 0; }));
    settle();
    EXPECT_EQ(folderChanges, 1);

    text(photos + "/other/x.txt");
    settle();
    EXPECT_EQ(folderChanges, 1) << "a sub-folder of another name in a grid that does not descend";

    grid->setIsRecursive(true);
    listAndWait(photos);
    // Trip, other and other/deeper.
    EXPECT_EQ(grid->observedFolders().size(), 3) << "every folder the listing visits";
    // Counting starts again here, so the check below covers the recursive grid alone.
    folderChanges = 0;
    text(photos + "/other/deeper/y.txt");
    ASSERT_TRUE(testsupport::waitUntil([this] { return folderChanges > 0; }));
    settle();
    EXPECT_EQ(folderChanges, 1);

    grid->stopObserveFolder();
    image(photos + "/later.png");
    settle();
    // Still the 1 from the step before: the new image was not reported after observing stopped.
    EXPECT_EQ(folderChanges, 1);
}

// Batches are handed to the grid directly, so the result does not depend on when the file system
// reports a change.
TEST_F(GridListing, AModalWindowTakingFolderEventsGetsTheBatchFirst)
{
    const QString photos = folder("Trip");
    listAndWait(photos);

    OutputWindow window(&calls);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    // The events are expected to reach the active modal widget, so the rest means nothing unless
    // this window is it.
    ASSERT_EQ(QApplication::activeModalWidget(), &window);
    grid->catchObserveEventCallBack({photos + "/raw", photos});
    // The window gets the whole batch in its given order. The grid then posts because the batch
    // also names the folder it lists.
    EXPECT_EQ(calls, (QStringList{"window " + photos + "/raw," + photos, "grid"}));

    calls.clear();
    grid->catchObserveEventCallBack({photos + "/raw"});
    EXPECT_EQ(calls, QStringList{"window " + photos + "/raw"}) << "the window sees what the grid ignores";
    window.hide();

    // A modal dialog that does not take folder events must not keep the grid from posting. The
    // first window is hidden before, so that this one becomes the active modal widget.
    QDialog plain;
    plain.setWindowModality(Qt::ApplicationModal);
    plain.show();
    calls.clear();
    grid->catchObserveEventCallBack({photos});
    EXPECT_EQ(calls, QStringList{"grid"});
}

// Painting on the main thread and listing on the worker use the same items; a deadlock between
// them would show as a hang, which the watchdogs limit.
TEST_F(GridListing, RepaintsAndStopsDuringAListingFinish)
{
    const QString photos = imagesFolder("many", 120);
    {
        Watchdog watchdog(60, "repainting during a listing");
        grid->makeBackgroundImageArray(photos, true);
        // The loop has no timeout of its own; the watchdog is what ends a hang.
        while (grid->isListing()) {
            grid->repaint();
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(grid->viewArray().size(), 120);

    grid->removeThumbnailAllObject();
    // At 1 ms or more for an entry, 120 entries take at least 120 ms, which leaves time to stop
    // the listing midway.
    grid->beforeItem = [](const QString&, qint64) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    };
    {
        Watchdog watchdog(60, "stopThumbnailThreads during a listing");
        grid->makeBackgroundImageArray(photos, true);
        // Asked twice in a row, so the stop has to deal with a replaced listing as well as the
        // current one.
        grid->makeBackgroundImageArray(photos, true);
        // The count runs on from the first listing, which asked for 120 items. More than 125
        // therefore means that at least six were asked for since the grid was emptied.
        ASSERT_TRUE(testsupport::waitUntil([this] { return *grid->itemsAsked > 125; }));
        grid->stopThumbnailThreads();
    }
    EXPECT_FALSE(grid->isListing());

    // A stop leaves nothing armed: the next listing makes every thumbnail.
    grid->beforeItem = nullptr;
    listAndWait(photos);
    ASSERT_EQ(grid->viewArray().size(), 120);
    for (const auto& item : grid->viewArray())
        EXPECT_FALSE(item->smallThumbCGImage().isNull()) << qPrintable(item->fileName());
}

// Destroys the grid after a few of 60 slowed entries and checks that the item count stands still
// from then on.
TEST_F(GridListing, DestroyingAGridMidListingJoinsItsWorker)
{
    const QString photos = imagesFolder("slow", 60);
    // A copy of the shared pointer, since the grid is gone when the count is read again.
    const auto asked = grid->itemsAsked;
    grid->beforeItem = [](const QString&, qint64) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 0;
    };
    grid->makeBackgroundImageArray(photos, true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return *asked >= 3; }));
    {
        Watchdog watchdog(60, "destroying a grid mid-listing");
        area.reset();
    }
    const int atDestruction = *asked;
    // Long enough for a worker still running at about 2 ms an entry to raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(asked->load(), atDestruction) << "no worker outlives the grid";
    // Fewer than 60 shows that the destructor cut the listing short instead of waiting for it to
    // run through.
    EXPECT_LT(atDestruction, 60);

    // The base grid stops its own workers.
    auto* plain = new BaseThumbnailView;
    plain->makeBackgroundImageArray(photos, true);
    Watchdog watchdog(60, "destroying a base grid mid-listing");
    delete plain;
}

// Clears, repaints and relists a running grid before destroying it, so several replaced workers
// can be pending when the destructor runs.
TEST_F(GridListing, AGridClearedAndDestroyedWhileItListsLeavesNoWorkerBehind)
{
    const QString photos = imagesFolder("churn", 40);
    // Each run stops at another point of the listing and its thumbnail pass.
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        auto* churned = new ListingGrid;
        std::unique_ptr<QScrollArea> holder(BaseThumbnailView::makeScrollArea(churned));
        holder->resize(560, 300);
        holder->show();
        const auto asked = churned->itemsAsked;
        churned->makeBackgroundImageArray(photos, true);
        // Run 0 does not wait at all; run 5 waits for 25 of the 40 items.
        ASSERT_TRUE(testsupport::waitUntil([&] { return *asked >= 5 * run; }));
        {
            Watchdog watchdog(60, "clearing a grid mid-listing");
            churned->removeThumbnailAllObject();
            churned->repaint();
            // The empty path replaces the running listing with one that has nothing to show, and
            // the next call replaces that in turn.
            churned->makeBackgroundImageArray(QString(), true);
            churned->makeBackgroundImageArray(photos, true);
            QCoreApplication::processEvents();
            churned->repaint();
        }
        // The grid's workers are joined before it goes: nothing asks for an
        // item of a grid that is gone.
        int atDestruction = 0;
        {
            Watchdog watchdog(60, "destroying a grid mid-listing");
            holder.reset();
            atDestruction = *asked;
        }
        // Delivers whatever is still queued, which must not reach the destroyed grid.
        QCoreApplication::processEvents();
        EXPECT_EQ(asked->load(), atDestruction);
    }
}

// The second entry, index 1, answers with the result of the out-of-memory alert. That ends the
// listing: of three images only the item at index 0 remains.
TEST_F(GridListing, RunningOutOfMemoryTellsTheUserAndEndsTheListing)
{
    const QString photos = imagesFolder("memory", 3);
    grid->beforeItem = [](const QString&, qint64 index) { return index == 1 ? ListingGrid::alertOutOfMemory() : 0; };
    // Scripted before the listing starts, because the alert comes up while it runs.
    scriptedUi().expectAlert(0);
    listAndWait(photos);

    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const platform::AlertRequest alert = scriptedUi().alerts().first();
    const QString message = platform::LocalizedStrings::localized(QStringLiteral("kMemoryAlert_SubMessage"));
    const QString button = platform::LocalizedStrings::localized(QStringLiteral("kImageAlertOK"));
    // If the lookup merely gave back the key, the comparison below would match key with key and
    // prove nothing.
    EXPECT_NE(message, QStringLiteral("kMemoryAlert_SubMessage")) << "a text of the string table";
    EXPECT_EQ(alert.message, message);
    EXPECT_EQ(alert.buttons, QStringList{button});
    EXPECT_EQ(alert.style, platform::AlertStyle::Warning);
    EXPECT_EQ(grid->viewArray().size(), 1) << "the items made before are shown";
}

// The file is removed after its item is made but before its thumbnail is read. The item stays in
// the list with a null image, and painting has to cope with that.
TEST_F(GridListing, AFileThatVanishesGetsNoThumbnail)
{
    const QString photos = folder("vanishing");
    image(photos + "/a.png");
    image(photos + "/gone.png");
    grid->afterItem = [](const QString& path) {
        if (path.endsWith(QStringLiteral("/gone.png")))
            QFile::remove(path);
    };
    listAndWait(photos);
    ASSERT_EQ(namesOf(grid->viewArray()), (QStringList{"a.png", "gone.png"}));
    EXPECT_FALSE(grid->viewArray()[0]->smallThumbCGImage().isNull());
    EXPECT_TRUE(grid->viewArray()[1]->smallThumbCGImage().isNull());
    EXPECT_FALSE(grid->grab().isNull()) << "drawn with an empty frame";
}
