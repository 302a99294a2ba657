/*
 * Turns requests to add, insert, remove or reload photos into queued operations and applies them
 * in order, keeping the path lists, the item list, the thumbnail cache and the file observer in
 * step with the view. The requesting methods only enqueue; operateThumbnailItem starts the work.
 * Runs of adds and inserts are read side by side in readOperations and then listed in order by
 * workOperations, while other operations go singly through workOperation. Both change the queue's
 * own lists first and then reach the view through requestModeView.
 */
#include "autolayout/TKRAutolayoutThumbnailPathQueue.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRQueue.h"
#include "foundation/ItemPass.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/ThumbListing.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"

#include <QDir>

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

TKRAutolayoutThumbnailPathQueue::TKRAutolayoutThumbnailPathQueue(ModeViewProvider currentModeView,
                                                                 const void* sender)
    : ThumbnailPathQueueBase(std::move(currentModeView)), m_sender(sender)
{
}

TKRAutolayoutThumbnailPathQueue::~TKRAutolayoutThumbnailPathQueue()
{
    // Has to happen in this destructor: once the base's runs, the members and overrides that the
    // worker uses are already gone.
    stopWorkerForDestruction();
}

// ---- queueing ----

void TKRAutolayoutThumbnailPathQueue::enqueueImage(TKRAutolayoutThumbnailPathOprator operation, const QString& path,
                                                   qint64 rotation)
{
    // Spares the queue a hidden path early; readPhoto tests again, because an alias with a visible
    // name can lead to a hidden file.
    if (foundation::isHiddenThumbnailPath(path))
        return;
    operation.setThumbPath(path);
    operation.setRotation(rotation);
    // The setting is read when the photo is queued, so switching it later does not alter
    // operations already waiting.
    operation.setUseOrientation(showExif());
    enqueue(std::move(operation));
}

void TKRAutolayoutThumbnailPathQueue::addImage(const QString& path, const QString& originalPath, qint64 rotation,
                                               bool isLocked, bool isDescription)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::AddOperation);
    operation.setOriginalPath(originalPath);
    // Either mark makes listPhoto keep the path in the list of fixed photos instead of the
    // ordinary one.
    operation.setLocked(isLocked);
    operation.setDescription(isDescription);
    enqueueImage(std::move(operation), path, rotation);
}

void TKRAutolayoutThumbnailPathQueue::addImageOfPirolex(const QString& path, qint64 rotation,
                                                        const QStringList& keywords)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::AddOperation);
    operation.setOriginalPath(path);
    // Carried along in any case, but readPhoto hands them to the item only while collaborating.
    operation.setPirolexKeywords(keywords);
    enqueueImage(std::move(operation), path, rotation);
}

void TKRAutolayoutThumbnailPathQueue::addImages(const QStringList& paths)
{
    for (const QString& path : paths)
        addImage(path);
}

void TKRAutolayoutThumbnailPathQueue::insertImage(const QString& path, qint64 index, qint64 rotation)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::InsertOperation);
    operation.setOriginalPath(path);
    operation.setThumbIndex(index);
    enqueueImage(std::move(operation), path, rotation);
}

void TKRAutolayoutThumbnailPathQueue::insertImages(const QStringList& paths, qint64 index)
{
    // enqueueImage would drop a hidden path as well, but testing here keeps it from using up a
    // position: with a hidden file between a and c and index 4, a goes to 4 and c to 5.
    for (const QString& path : paths)
        if (!foundation::isHiddenThumbnailPath(path))
            insertImage(path, index++);
}

void TKRAutolayoutThumbnailPathQueue::removeAllImages()
{
    // thumbPath stays empty on purpose, which the worker takes as the order to remove every photo.
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::RemoveOperation);
    enqueue(std::move(operation));
}

// The path must not be empty, or this queues the same operation as removeAllImages.
void TKRAutolayoutThumbnailPathQueue::removeImage(const QString& path)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::RemoveOperation);
    operation.setThumbPath(path);
    enqueue(std::move(operation));
}

void TKRAutolayoutThumbnailPathQueue::removeImageIndex(const QString& path, qint64 index)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::RemoveSelectedOperation);
    operation.setThumbPath(path);
    operation.setThumbIndex(index);
    enqueue(std::move(operation));
}

void TKRAutolayoutThumbnailPathQueue::removeImages(const QStringList& paths, const QList<qint64>& indexes)
{
    // Goes from the last pair to the first and ignores what one list has beyond the other: three
    // paths and two indexes give k = 1, then 0. The signed type lets an empty list start at -1 and
    // skip the loop.
    for (qsizetype k = std::min(paths.size(), indexes.size()) - 1; k >= 0; --k)
        removeImageIndex(paths.at(k), indexes.at(k));
}

void TKRAutolayoutThumbnailPathQueue::reloadImage(const QString& path)
{
    TKRAutolayoutThumbnailPathOprator operation;
    operation.setOperation(TKRAutolayoutThumbnailPathOprator::ReloadOperation);
    operation.setThumbPath(path);
    enqueue(std::move(operation));
}

// isOutChar is only ever set to true here, so the caller has to start it at false and can gather
// the answer over several folders.
void TKRAutolayoutThumbnailPathQueue::addImageFromDirectory(const QString& folder, bool isSubFolder, bool& isOutChar)
{
    const QDir root(folder);
    foundation::ThumbFolderWalk walk;
    walk.recursive = isSubFolder;
    walk.cancelled = [] { return false; };
    walk.file = [&](const QString& path) {
        // A hidden folder is passed over with everything in it.
        const QStringList parts = root.relativeFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Only the path below the chosen folder is tested. For the folder /a/.b, the file
        // /a/.b/c.jpg has the single part c.jpg and is taken, while /a/.b/.d/e.jpg is passed over.
        if (std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.startsWith('.'); }))
            return true;
        // A file whose name fails the check is not queued; the caller learns of it only through
        // isOutChar.
        if (TKRUtils::checkFolderAndFilePath(QFileInfo(path).fileName()))
            addImage(path);
        else
            isOutChar = true;
        return true;
    };
    foundation::walkThumbnailFolder(folder, walk);
}

// ---- the worker ----

void TKRAutolayoutThumbnailPathQueue::operateThumbnailItem(std::optional<bool> showProgressIndicator)
{
    // The earlier run is cancelled before the field changes, because queueWorked reads the field
    // for the run's notification.
    cancelOperateThumbnailItemThread();
    m_showProgressIndicator = showProgressIndicator;
    ThumbnailPathQueueBase::operateThumbnailItem();
}

bool TKRAutolayoutThumbnailPathQueue::isCollaborating() const
{
    return AppDelegateState::sharedInstance().isPirolexCollabo();
}

void TKRAutolayoutThumbnailPathQueue::queueWorked(bool queueDone)
{
    Q_UNUSED(queueDone);
    // Half done: the list is complete and the page area may pour it while
    // the thumbnails are still being taken.
    platform::runOnMainThread(
        [this, alive = aliveFlag(), showProgressIndicator = m_showProgressIndicator] {
            // The block can run after the queue has been destroyed. It holds its own copy of the
            // flag, which must be tested before anything is reached through this.
            if (!*alive)
                return;
            QVariantMap info;
            // Without a view, or with the empty pane that has no grid, the notification goes out
            // without the array key. Otherwise the list is copied into it, though the photos in it
            // are shared.
            TKRAutolayoutThumbnailModeView* view = currentModeView();
            if (TKRAutolayoutBaseThumbnailView* grid = view ? view->thumbnailView() : nullptr)
                info.insert(autolayout::kThumbArrayKey, QVariant::fromValue(*grid->thumbArray()));
            // Tests whether a value was given, not what it is: false is passed on too, and only an
            // unset option leaves the key out.
            if (showProgressIndicator)
                info.insert(autolayout::kShowProgressIndicatorKey, *showProgressIndicator);
            platform::NotificationCenter::defaultCenter().post(autolayout::kAutoSetThumbnailsNotification, m_sender,
                                                               info);
        },
        false);
}

void TKRAutolayoutThumbnailPathQueue::workerDone(bool allDone)
{
    // A run that did not finish leaves the check as it stood. While it is off, listPhoto lets an
    // add list a path that is already there.
    if (allDone)
        m_isSameFileCheck = true;
}

// Runs on several threads at once for a run, so it must use only its arguments and the new item,
// no member lists. A result without an item means the file is not to be listed.
TKRAutolayoutThumbnailPathQueue::ReadPhoto TKRAutolayoutThumbnailPathQueue::readPhoto(
    const TKRAutolayoutThumbnailPathOprator& operation, bool collaboration)
{
    ReadPhoto photo;
    photo.path = operation.thumbPath();
    // Resolved first, so that the same-file check, the cache and the observer all go by the real
    // file: an alias and its target count as one path.
    if (TKRFileManager::isAliasPath(photo.path))
        photo.path = TKRFileManager::resolveAliasPath(photo.path);
    if (foundation::isHiddenThumbnailPath(photo.path))
        return photo;
    auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
    item->setImageFilePath(photo.path);
    // The checks of isValidImageFile, on what the record just read of the
    // file rather than reading it again.
    if (!foundation::isValidThumbnailImage(photo.path, item->iconTypeName(), item->imageProperties()))
        return photo;
    item->setOriginalPath(operation.originalPath());
    item->setRotate(operation.rotation());
    item->setUseExifOrientation(operation.isUseOrientation());
    item->setIsDescription(operation.isDescription());
    item->setIsLocked(operation.isLocked());
    // Outside collaboration, and for inserts, the item's Pirolex keywords stay empty.
    if (collaboration && operation.operation() == TKRAutolayoutThumbnailPathOprator::AddOperation)
        item->setPirolexKeywords(operation.pirolexKeywords());
    photo.item = std::move(item);
    return photo;
}

// Takes one read photo into the lists and the cache, or returns null when nothing was listed and
// the view must not be told. With a RunListing the paths are looked up in its sets and the
// observer is left to the caller; without one the list itself is searched and the file registered
// at once.
TKRAutolayoutThumbnailPathQueue::ItemRef TKRAutolayoutThumbnailPathQueue::listPhoto(
    const TKRAutolayoutThumbnailPathOprator& operation, const ReadPhoto& photo, RunListing* listing)
{
    // Fixed and ordinary photos are checked apart, so a file listed as a locked photo can still be
    // added as an ordinary one.
    const bool fixed = operation.isLocked() || operation.isDescription();
    QStringList& paths = fixed ? m_thumbFilePathArrayWithDescription : m_thumbFilePathArray;
    // An insert never lists a path twice; an add only while the check is on.
    const bool check = operation.operation() == TKRAutolayoutThumbnailPathOprator::InsertOperation
                       || m_isSameFileCheck.load();
    if (!photo.item)
        return nullptr;
    if (listing) {
        QSet<QString>& known = fixed ? listing->fixedPaths : listing->paths;
        if (check && known.contains(photo.path))
            return nullptr;
        // Noted even while the check is off, so that a later insert of the same path within the
        // run finds it.
        known.insert(photo.path);
        listing->toRegister.append(photo.path);
    } else {
        if (check && paths.contains(photo.path))
            return nullptr;
        if (m_fileObserver)
            m_fileObserver->addPathToQueue(photo.path);
    }
    paths.append(photo.path);
    m_readImageItemArray.append(photo.item);
    if (m_thumbCache)
        m_thumbCache->setThumbnail(photo.item, photo.path);
    return photo.item;
}

bool TKRAutolayoutThumbnailPathQueue::isRunOperation(const TKRAutolayoutThumbnailPathOprator& operation) const
{
    // workOperations lists whatever it is given as a photo, so a removal or reload let in here
    // would add its file instead.
    return operation.operation() == TKRAutolayoutThumbnailPathOprator::AddOperation
           || operation.operation() == TKRAutolayoutThumbnailPathOprator::InsertOperation;
}

std::any TKRAutolayoutThumbnailPathQueue::readOperations(const QList<TKRAutolayoutThumbnailPathOprator>& run,
                                                        bool collaboration)
{
    // Reading a file (its type, data and keywords) touches nothing shared:
    // the pool reads the run's files, each into its own slot.
    std::vector<ReadPhoto> read(size_t(run.size()));
    // The vector already has its full size, so no thread makes it grow, and slot k belongs to
    // run.at(k) in whatever order the files finish.
    foundation::runItemPass(
        run.size(), 0, [] { return false; },
        [&](qsizetype k) { read[size_t(k)] = readPhoto(run.at(k), collaboration); });
    // The type inside the std::any must match the cast in workOperations exactly; any other gives
    // null there and sends the run down the one-by-one path.
    return read;
}

void TKRAutolayoutThumbnailPathQueue::workOperations(const QList<TKRAutolayoutThumbnailPathOprator>& run,
                                                     const std::any& readRun, bool collaboration)
{
    const auto* read = std::any_cast<std::vector<ReadPhoto>>(&readRun);
    if (!read || read->size() != size_t(run.size())) {
        // Not read: one by one.
        ThumbnailPathQueueBase::workOperations(run, readRun, collaboration);
        return;
    }
    // The same-file check of a run looks paths up in sets of the lists, made
    // once for the run: a look-up in the list was linear in its length.
    RunListing listing;
    listing.paths = QSet<QString>(m_thumbFilePathArray.cbegin(), m_thumbFilePathArray.cend());
    listing.fixedPaths =
        QSet<QString>(m_thumbFilePathArrayWithDescription.cbegin(), m_thumbFilePathArrayWithDescription.cend());
    using Listed = TKRAutolayoutThumbnailModeView::ListedPhoto;
    QList<Listed> listed;
    for (qsizetype k = 0; k < run.size(); ++k) {
        const TKRAutolayoutThumbnailPathOprator& operation = run.at(k);
        // Listing goes in queue order on this one thread, so the first of two equal paths wins:
        // with the check on, a, b, a lists a and b.
        if (ItemRef item = listPhoto(operation, (*read)[size_t(k)], &listing)) {
            const bool insert = operation.operation() == TKRAutolayoutThumbnailPathOprator::InsertOperation;
            // No position tells the view to find the photo's place in the sort order; an insert
            // passes on its whole-list position.
            listed.append({item, insert ? std::optional<qint64>(operation.thumbIndex()) : std::nullopt});
        }
    }
    // The folder watcher reads each file's date; it takes calls from any
    // thread, so the run's files are registered side by side.
    if (m_fileObserver)
        foundation::runItemPass(
            listing.toRegister.size(), 0, [] { return false; },
            [&](qsizetype k) { m_fileObserver->addPathToQueue(listing.toRegister.at(k)); });
    if (listed.isEmpty())
        return;
    // The photos are captured by value, so the block still holds them should it run after this
    // function has returned.
    requestModeView([listed](TKRAutolayoutThumbnailModeView& view) {
        view.addThumbnailItems(listed);
        // A refresh lays the whole view out again: once, for the last photo
        // shown, stands for one after each photo.
        for (auto photo = listed.crbegin(); photo != listed.crend(); ++photo) {
            if (photo->item->isVisible()) {
                view.refreshThumbnailItem(photo->item);
                break;
            }
        }
    });
}

// Touches only the ordinary list, just as removeThumbnailItemFromFilePath leaves the fixed photos
// of the file in the view.
void TKRAutolayoutThumbnailPathQueue::forgetPath(const QString& path)
{
    const qsizetype at = m_thumbFilePathArray.indexOf(path);
    // indexOf gives -1 for a path that is not listed, which removeAt must not be given.
    if (at >= 0)
        m_thumbFilePathArray.removeAt(at);
    if (m_fileObserver)
        m_fileObserver->removePathFromQueue(path);
}

void TKRAutolayoutThumbnailPathQueue::workOperation(const TKRAutolayoutThumbnailPathOprator& operation,
                                                    bool collaboration)
{
    const QString path = operation.thumbPath();
    switch (operation.operation()) {
    case TKRAutolayoutThumbnailPathOprator::AddOperation:
        // Here the file is read on the calling thread, and with no RunListing the duplicate check
        // searches the list directly.
        if (ItemRef item = listPhoto(operation, readPhoto(operation, collaboration))) {
            requestModeView([item](TKRAutolayoutThumbnailModeView& view) {
                view.addThumbnailItem(item);
                view.refreshThumbnailItem(item);
            });
        }
        break;
    case TKRAutolayoutThumbnailPathOprator::InsertOperation:
        if (ItemRef item = listPhoto(operation, readPhoto(operation, collaboration))) {
            // Copied out, because the block must not rely on the operation reference, which may
            // have ended by the time it runs.
            const qint64 index = operation.thumbIndex();
            requestModeView([item, index](TKRAutolayoutThumbnailModeView& view) {
                view.insertThumbnailItem(item, index);
                view.refreshThumbnailItem(item);
            });
        }
        break;
    case TKRAutolayoutThumbnailPathOprator::RemoveOperation:
        if (path.isEmpty()) {
            m_thumbFilePathArray.clear();
            // Unlike a removal by path, this drops the fixed photos too.
            m_thumbFilePathArrayWithDescription.clear();
            m_readImageItemArray.clear();
            if (m_thumbCache)
                m_thumbCache->removeAll();
            requestModeView([](TKRAutolayoutThumbnailModeView& view) {
                view.removeAllThumbnailItems();
                view.calcThumbnailViewFrame();
            });
            break;
        }
        // Stands before the test of the list, so a path that is not listed there still loses its
        // cached record.
        if (m_thumbCache)
            m_thumbCache->removeThumbnailForPath(path);
        // The view is not asked to do anything for a path that is unknown or belongs only to a
        // fixed photo.
        if (!m_thumbFilePathArray.contains(path))
            break;
        forgetPath(path);
        requestModeView([path](TKRAutolayoutThumbnailModeView& view) {
            view.removeThumbnailItemFromFilePath(path);
            view.calcThumbnailViewFrame();
        });
        break;
    case TKRAutolayoutThumbnailPathOprator::RemoveSelectedOperation:
        // An index of -1 means nothing was selected. Any other value lets the removal go ahead,
        // and the photo is then found by its path.
        if (operation.thumbIndex() == -1)
            break;
        forgetPath(path);
        requestModeView([path](TKRAutolayoutThumbnailModeView& view) {
            view.removeThumbnailItemFromFilePath(path);
            view.calcThumbnailViewFrame();
        });
        break;
    case TKRAutolayoutThumbnailPathOprator::ReloadOperation:
        // A reload leaves the queue's lists as they are and only has the view read the photo
        // again; the empty pane has no grid to repaint.
        requestModeView([path](TKRAutolayoutThumbnailModeView& view) {
            view.reloadThumbnail(path);
            if (TKRAutolayoutBaseThumbnailView* grid = view.thumbnailView())
                grid->update();
        });
        break;
    default:
        break;
    }
}

void TKRAutolayoutThumbnailPathQueue::makeThumbnail(const ItemPtr& item)
{
    // The cache makes the thumbnail of the record it holds for the path.
    const ItemRef cached = m_thumbCache ? m_thumbCache->thumbnail(item->filePath()) : nullptr;
    // If the cache holds another record for this file, its picture is shared instead of being
    // decoded again. If it holds this very item, there is nothing left to do, and only without a
    // cached record does the item make its own.
    if (cached && cached != item)
        item->setSmallThumbCGImage(cached->smallThumbCGImage());
    else if (!cached)
        item->makeSmallThumbnail();
}
