/*
 * Lists a folder into the grid on a worker thread, makes the small thumbnails in parallel, sorts
 * and shows the items, and watches the folder for changes. makeBackgroundImageArray cancels
 * earlier requests and starts a worker; this walks the folder, publishes the items through doSort
 * and then runs a thumbnail pass. Work stops early through a request's cancelled flag, a pass's
 * cancel flag or m_stopGeneration, which stopThumbnailThreads raises. m_listingMutex guards
 * requests and workers, m_passMutex the pass bookkeeping, and m_mutex_imageArray lets one listing
 * run at a time. Widget work goes to the main thread.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/ThumbListing.h"
#include "foundation/WorkerThread.h"
#include "foundation/ui/FoundationFolderEventWindow.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <new>

// One listing request. Its worker keeps a pointer to it, so that the listing
// and the pass it runs know whether they were cancelled.
struct BaseThumbnailView::ListingRequest {
    std::atomic<bool> cancelled{false};
    // The value of m_stopGeneration at the time of the request; a different value later means the
    // grid was stopped.
    quint64 generation = 0;
};

namespace {

// How long the steps of one change on disk are gathered into one batch.
constexpr int kFolderEventBatchMs = 50;

// Lets isListingCancelled and makeSmallThumbnails find the request of the calling thread without
// passing it through the methods between. Being per thread, it is not set on other threads that
// help with a pass, so runThumbnailPass gets the generation as an argument.
struct ListingContext {
    const BaseThumbnailView* grid = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    quint64 generation = 0;
};
// The listing the calling thread runs, if any.
thread_local ListingContext t_listing;

bool isHiddenName(const QString& path)
{
    return foundation::lastPathComponent(path).startsWith(QLatin1Char('.'));
}

} // namespace

void BaseThumbnailView::makeBackgroundImageArray(const QString& path, bool isParent)
{
    m_isParent_thread = isParent;
    // Watching starts before the worker does, so a change made during the walk can be reported
    // too.
    if (m_isObserveParentFolder) {
        if (path.isEmpty())
            stopObserveFolder();
        else
            startObserveFolder({path});
    }
    auto request = std::make_shared<ListingRequest>();
    request->generation = m_stopGeneration.load();
    std::lock_guard lock(m_listingMutex);
    // Earlier requests give way: the running one stops at its next entry, those
    // still waiting for the worker mutex list nothing.
    for (const auto& earlier : m_listingRequests)
        earlier->cancelled = true;
    m_listingRequests.push_back(request);
    // Workers that have ended are joined (at once) and dropped.
    std::erase_if(m_makingBackgroundImageArrayThreads,
                  [](const std::unique_ptr<foundation::WorkerThread>& worker) { return !worker->isRunning(); });
    auto worker = std::make_unique<foundation::WorkerThread>();
    worker->start([this, request, path] { runListing(request, path); });
    m_makingBackgroundImageArrayThreads.push_back(std::move(worker));
}

// Holds until runListing removes the request, thus through the thumbnail pass too; cancelled
// requests count until their worker is done.
bool BaseThumbnailView::isListing() const
{
    std::lock_guard lock(m_listingMutex);
    return !m_listingRequests.empty();
}

void BaseThumbnailView::runListing(const std::shared_ptr<ListingRequest>& request, const QString& path)
{
    foundation::yieldToMainThread();
    t_listing = {this, &request->cancelled, request->generation};
    threadMain_BackgroundImageArray(path);
    t_listing = {};
    std::lock_guard lock(m_listingMutex);
    std::erase(m_listingRequests, request);
}

void BaseThumbnailView::threadMain_BackgroundImageArray(const QString& path)
{
    // Done before taking the mutex: the worker that holds it may be in a thumbnail pass, which
    // this cuts short.
    stopMakingThumbnail();
    std::lock_guard lock(m_mutex_imageArray);
    // The mutex hands itself to waiting workers in no set order: a listing
    // whose worker comes to the grid after that of a newer one finds itself
    // cancelled at once and must not empty what the newer one showed (here,
    // so that every grid's own listing step is spared it too).
    if (!isListingCancelled())
        threadSub_BackgroundImageArray(path, m_isParent_thread);
    {
        std::lock_guard passLock(m_passMutex);
        // Lifts the block set by stopMakingThumbnail; with it in place runThumbnailPass would
        // return at its first check.
        m_disableStartMakingThumbnail = false;
    }
    makeSmallThumbnails();
    setNeedsDisplay();
}

// With isParent the listing is a fresh one: the items are emptied, the counter restarts and the
// result is published. Without it the files found are added to what is there and nothing is
// published here. A listing cancelled on the way is not published either.
void BaseThumbnailView::threadSub_BackgroundImageArray(const QString& path, bool isParent)
{
    if (isParent) {
        emptyItemsForListing();
        m_itemCounter = 0;
    }

    const bool recursive = m_isRecursive;
    const bool watchFolders = recursive && m_isObserveParentFolder;
    QStringList visitedFolders;
    foundation::ThumbFolderWalk walk;
    walk.recursive = recursive;
    walk.cancelled = [this] { return isListingCancelled(); };
    walk.file = [this](const QString& file) {
        if (isHiddenName(file) || !isValidFile(file))
            return true;
        if (createThumbnailItem(file, m_itemCounter) == 1)
            return false;
        ++m_itemCounter;
        return true;
    };
    if (watchFolders)
        walk.folderEntered = [&visitedFolders](const QString& folder) { visitedFolders.append(folder); };
    if (!path.isEmpty())
        foundation::walkThumbnailFolder(path, walk);

    if (!isParent || isListingCancelled())
        return;
    publishListing(path);
    if (watchFolders && visitedFolders.size() > 1)
        platform::runOnMainThread([this, &path, &visitedFolders] { addObserveFolders(path, visitedFolders); }, true);
}

// Runs on the listing's worker, so the repaint goes to the main thread, where alone Qt widgets may
// be touched. It comes before the walk, so the old thumbnails are gone while the new folder is
// being read.
void BaseThumbnailView::emptyItemsForListing()
{
    stopMakingThumbnail();
    setThumbnailArray(nullptr);
    removeThumbnailAllObject();
    platform::runOnMainThread(
        [this] {
            if (QWidget* superview = parentWidget())
                superview->update();
            update();
        },
        true);
}

void BaseThumbnailView::publishListing(const QString& path)
{
    const ItemList none;
    setThumbnailArray(&none);
    makeThumbnailViewArray();
    doSort(true, true, true);
    setThumbnailParentPath(path);
}

int BaseThumbnailView::createThumbnailItem(const QString& path, qint64)
{
    try {
        auto item = std::make_shared<BaseThumbnailItem>();
        item->setImageFilePath(path);
        item->setModificationDate(BaseThumbnailItem::modificationDateText(
            item->fileAttributes().value(foundation::kFileModificationDateKey).toDateTime()));
        addThumbnailObjects({item});
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

bool BaseThumbnailView::isValidFile(const QString& path) const
{
    return TKRUtils::isImageFileWithUti(path);
}

int BaseThumbnailView::alertOutOfMemory()
{
    platform::runOnMainThread(
        [] {
            platform::AlertRequest request;
            request.message = platform::LocalizedStrings::localized(QStringLiteral("kMemoryAlert_SubMessage"));
            request.buttons = {platform::LocalizedStrings::localized(QStringLiteral("kImageAlertOK"))};
            request.style = platform::AlertStyle::Warning;
            if (auto* ui = platform::UiServices::instance())
                ui->alert(request);
        },
        true);
    return 1;
}

// Threads that run no listing of this grid get false. On a listing's worker either a newer
// request, through the flag, or stopThumbnailThreads, through the generation, makes it true.
bool BaseThumbnailView::isListingCancelled() const
{
    if (t_listing.grid != this || !t_listing.cancelled)
        return false;
    return t_listing.cancelled->load() || t_listing.generation != m_stopGeneration.load();
}

// On a listing's worker the request's generation is used: if it began at 3 and a stop has raised
// the count to 4, the pass does not start.
void BaseThumbnailView::makeSmallThumbnails()
{
    runThumbnailPass(t_listing.grid == this ? t_listing.generation : m_stopGeneration.load());
}

// Makes the small thumbnails of a copy of the view array on a thread pool, and returns when the
// work is done. The check and the registration share one lock, so a stop either blocks the pass or
// finds its flag in the list.
void BaseThumbnailView::runThumbnailPass(quint64 generation)
{
    auto cancelFlag = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(m_passMutex);
        if (m_disableStartMakingThumbnail || generation != m_stopGeneration.load())
            return;
        ++m_makingSmallThumbnailPasses;
        m_makingSmallThumbnailThreadCancelled.push_back(cancelFlag);
    }
    const auto cancelled = [this, &cancelFlag, generation] {
        return cancelFlag->load() || generation != m_stopGeneration.load();
    };

    const ItemList items = viewArray();
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (;;) {
            if (cancelled())
                return;
            // The atomic counter gives each index to one thread. With 3 items and 2 threads, each
            // thread ends on an index past the end and the counter stops at 5.
            const qsizetype k = next++;
            if (k >= items.size())
                return;
            const ItemPtr& item = items[k];
            item->makeSmallThumbnail();
            drawThumbnailLater(item);
        }
    };
    // The pool is joined before the items it works on may go.
    foundation::runOnThreadPool(foundation::thumbnailPassThreadCount(m_thumbnailPassThreadCount, items.size()), work);

    const bool finished = !cancelled();
    {
        std::lock_guard lock(m_passMutex);
        --m_makingSmallThumbnailPasses;
        std::erase(m_makingSmallThumbnailThreadCancelled, cancelFlag);
    }
    m_passEnded.notify_all();
    // A waiting main thread sits in serveMainThreadUntil, not on the condition variable, so it has
    // to be woken separately.
    foundation::wakeMainThread();
    if (finished)
        platform::NotificationCenter::defaultCenter().postOnMainThread(foundation::kUpdatingControlsAfterMakingThumbnail);
}

// Blocks new passes, cancels the running ones and waits for them. The block stays until
// threadMain_BackgroundImageArray lifts it. The mutex is released before the wait because a pass
// needs it to sign off.
void BaseThumbnailView::stopMakingThumbnail()
{
    {
        std::lock_guard lock(m_passMutex);
        m_disableStartMakingThumbnail = true;
        for (const auto& flag : m_makingSmallThumbnailThreadCancelled)
            *flag = true;
    }
    waitForThumbnailPasses();
}

void BaseThumbnailView::waitForThumbnailPasses()
{
    // The main thread keeps serving handed-over work while it waits; just blocking could leave a
    // worker waiting for it, and neither would go on.
    if (platform::isMainThread()) {
        foundation::serveMainThreadUntil([this] {
            std::lock_guard lock(m_passMutex);
            return m_makingSmallThumbnailPasses == 0;
        });
        return;
    }
    std::unique_lock lock(m_passMutex);
    m_passEnded.wait(lock, [this] { return m_makingSmallThumbnailPasses == 0; });
}

void BaseThumbnailView::stopThumbnailThreads()
{
    {
        std::lock_guard lock(m_passMutex);
        // Raising the generation makes running listings and passes see themselves as cancelled and
        // keeps passes of older listings from starting.
        ++m_stopGeneration;
        for (const auto& flag : m_makingSmallThumbnailThreadCancelled)
            *flag = true;
    }
    // Serving the workers' hand-offs may bring in a new request; it is stopped too.
    for (;;) {
        std::vector<std::unique_ptr<foundation::WorkerThread>> workers;
        {
            std::lock_guard lock(m_listingMutex);
            for (const auto& request : m_listingRequests)
                request->cancelled = true;
            // Swapped out so that the joins happen without the lock: runListing takes
            // m_listingMutex to remove its request, and would otherwise never end.
            workers.swap(m_makingBackgroundImageArrayThreads);
        }
        if (workers.empty())
            break;
        for (const auto& worker : workers)
            worker->join();
    }
    // Passes grid classes run on threads of their own.
    {
        std::lock_guard lock(m_passMutex);
        for (const auto& flag : m_makingSmallThumbnailThreadCancelled)
            *flag = true;
    }
    waitForThumbnailPasses();
}

void BaseThumbnailView::doSort(bool scrollTop, bool isNeedThumbnailMake, bool)
{
    if (platform::isMainThread()) {
        doSort(scrollTop, isNeedThumbnailMake);
        return;
    }
    // A large folder takes a while to sort and lay out: the order is worked out
    // here and the main thread only shows it (unless the shown items changed
    // meanwhile); the cells are laid out here too, the frame on the main thread.
    const ItemList shown = viewArray();
    ItemList sorted = shown;
    if (!sorted.isEmpty())
        sortShownItems(sorted);
    platform::runOnMainThread(
        [&] {
            // Equal data pointers mean the shown list was not replaced: the local copy shares its
            // buffer and keeps it alive, so the address cannot be reused. Otherwise the order
            // worked out before is out of date and the current list is sorted here.
            if (viewArray().constData() == shown.constData())
                showSortedItems(sorted);
            else
                sortUsingDescriptorsThumbnailArray();
        },
        true);
    updateThumbnailView(scrollTop, isNeedThumbnailMake, true);
}

void BaseThumbnailView::doSort(bool scrollTop, bool isThumMake)
{
    if (!viewArray().isEmpty())
        sortUsingDescriptorsThumbnailArray();
    updateThumbnailView(scrollTop, isThumMake, true);
}

void BaseThumbnailView::sortUsingDescriptorsThumbnailArray()
{
    ItemList items = viewArray();
    if (items.isEmpty())
        return;
    sortShownItems(items);
    showSortedItems(items);
}

// Selection indexes are positions, so a new order makes them point at other items: 2 in a, b, c is
// c, but in c, b, a it is a. setSelectState therefore runs on the old order and rebuildSelIndexes
// on the new one.
void BaseThumbnailView::showSortedItems(const ItemList& sorted)
{
    const bool hasSelection = !m_selection.selIndexes().isEmpty();
    if (hasSelection)
        setSelectState();
    setViewArray(sorted);
    if (hasSelection)
        rebuildSelIndexes();
}

void BaseThumbnailView::sortShownItems(ItemList& items) const
{
    foundation::sortThumbnailItems(items, m_sortedBy, m_isAscending);
}

void BaseThumbnailView::setViewArray(const ItemList& items)
{
    std::lock_guard lock(m_arraysMutex);
    m_viewArray = items;
    // The count for the layout changes under the same lock as the array, so the two agree.
    m_geometry.count = m_viewArray.size();
}

void BaseThumbnailView::setThumbnailItems(const ItemList& items)
{
    std::lock_guard lock(m_arraysMutex);
    m_thumbnailArray = items;
}

qint64 BaseThumbnailView::sortedBy() const
{
    return foundation::thumbMenuNumberForSortKey(m_sortedBy);
}

void BaseThumbnailView::setSortedBy(qint64 menuNumber)
{
    m_sortedBy = foundation::thumbSortKeyForMenu(menuNumber);
}

void BaseThumbnailView::setThumbnailParentPath(const QString& path)
{
    std::lock_guard lock(m_listingMutex);
    m_thumbnailParentPath = path;
}

QString BaseThumbnailView::thumbnailParentPath() const
{
    std::lock_guard lock(m_listingMutex);
    return m_thumbnailParentPath;
}

// Replaces the current watch. Paths that are empty or not folders are dropped, and if none is left
// nothing is watched. The first path is kept as the root that addObserveFolders compares with.
void BaseThumbnailView::startObserveFolder(const QStringList& paths)
{
    platform::runOnMainThread(
        [this, &paths] {
            stopObserveFolder();
            QStringList folders;
            for (const QString& path : paths)
                if (!path.isEmpty() && QFileInfo(path).isDir())
                    folders.append(path);
            if (folders.isEmpty())
                return;
            m_observeRoot = paths.first();
            m_observeStream = new QFileSystemWatcher(this);
            m_observeStream->addPaths(folders);
            connect(m_observeStream, &QFileSystemWatcher::directoryChanged, this,
                    [this](const QString& folder) { queueFolderEvent(folder); });
        },
        true);
}

void BaseThumbnailView::stopObserveFolder()
{
    platform::runOnMainThread(
        [this] {
            delete m_observeStream.data();
            m_observeRoot.clear();
            m_pendingFolderEvents.clear();
        },
        true);
}

QStringList BaseThumbnailView::observedFolders() const
{
    return m_observeStream ? m_observeStream->directories() : QStringList();
}

void BaseThumbnailView::addObserveFolders(const QString& root, const QStringList& folders)
{
    // A newer listing may have started watching another folder meanwhile.
    if (!m_observeStream || m_observeRoot != root)
        return;
    const QStringList watched = m_observeStream->directories();
    const QSet<QString> known(watched.begin(), watched.end());
    QStringList added;
    for (const QString& folder : folders)
        if (!known.contains(folder))
            added.append(folder);
    if (!added.isEmpty())
        m_observeStream->addPaths(added);
}

void BaseThumbnailView::queueFolderEvent(const QString& path)
{
    // The kernel reports each step of a change (a file made, renamed into place,
    // its attributes set); the steps of one change form one batch, as a stream
    // of folder-level events would deliver them.
    if (!m_pendingFolderEvents.contains(path))
        m_pendingFolderEvents.append(path);
    // Later events do not push the timer back: those at 0, 10 and 40 ms go out together at about
    // 50, and one at 60 starts the next batch.
    if (m_folderEventsQueued)
        return;
    m_folderEventsQueued = true;
    QTimer::singleShot(kFolderEventBatchMs, this, [this] {
        m_folderEventsQueued = false;
        const QStringList batch = std::exchange(m_pendingFolderEvents, {});
        if (!batch.isEmpty())
            catchObserveEventCallBack(batch);
    });
}

// An open modal window of the right class gets each batch unchecked; the notification is posted
// just for changes that isThumbnailFolderChange accepts for the listed folder.
void BaseThumbnailView::catchObserveEventCallBack(const QStringList& pathArray)
{
    if (auto* window = dynamic_cast<FoundationFolderEventWindow*>(QApplication::activeModalWidget()))
        window->catchObserveEventCallBack(pathArray);
    if (foundation::isThumbnailFolderChange(pathArray, m_isRecursive, thumbnailParentPath()))
        platform::NotificationCenter::defaultCenter().post(foundation::kUpdateThumbnailFolderNotification, this);
}
