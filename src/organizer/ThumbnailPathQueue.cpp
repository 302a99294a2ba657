/*
 * Turns requests to add, insert, remove or reload photos into queued operations and works through
 * them on a worker thread. The main thread appends operations through enqueue, and
 * operateThumbnailItem must be called afterwards to start the worker. The worker keeps the path
 * list and the list of items waiting for a thumbnail, sends changes of the view to the main
 * thread, and makes the small thumbnails once the queue is empty. The lists have no lock: the main
 * thread changes them only after joining the worker.
 */
#include "organizer/ThumbnailPathQueue.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/ItemPass.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRQueue.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "platform/MainThread.h"

#include <QFileInfo>

#include <algorithm>

namespace organizer {

namespace {

// Only the last part of the path counts: "/a/.b/c.jpg" passes, "/a/b/.c.jpg" does not.
bool isHiddenPathQueueName(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

} // namespace

ThumbnailPathQueue::ThumbnailPathQueue(ModeViewProvider currentModeView)
    : m_currentModeView(std::move(currentModeView))
{
}

ThumbnailPathQueue::~ThumbnailPathQueue()
{
    // Requests served while the worker is joined would reach views that are
    // being torn down with the list: drop them first.
    *m_alive = false;
    // The worker uses this object's members, so it has to be joined before they are destroyed.
    cancelOperateThumbnailItemThread();
}

// Stopping the worker does not empty the queue: operations it had not reached stay in front of the
// new one. Nothing restarts it here, so several operations can be queued before one call of
// operateThumbnailItem.
void ThumbnailPathQueue::enqueue(TKROrgThumbnailPathOprator operation)
{
    // The lists are the worker's while it runs, also in its last steps after
    // the queue ran empty: it is stopped and joined before they change.
    cancelOperateThumbnailItemThread();
    m_thumbOperateArray.append(std::move(operation));
    setEdited();
}

void ThumbnailPathQueue::addImages(const QStringList& paths)
{
    for (const QString& path : paths)
        addImage(path);
}

void ThumbnailPathQueue::addImage(const QString& path, const QString& originalPath, int rotation)
{
    addImageOfPirolex(path, originalPath, rotation, std::nullopt, QString());
}

void ThumbnailPathQueue::addImageOfPirolex(const QString& path, const QString& originalPath, int rotation,
                                           const std::optional<QStringList>& prxKeywords,
                                           const QString& prxCategoryName)
{
    Q_UNUSED(originalPath);
    if (isHiddenPathQueueName(path))
        return;
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setOperation(TKROrgThumbnailPathOprator::Add);
    operation.setRotation(rotation);
    // The orientation setting is taken when the photo is queued, so changing it later does not
    // affect operations already waiting.
    operation.setUseOrientation(m_showExif);
    operation.setPirolexKeywords(prxKeywords);
    operation.setPirolexCategoryName(prxCategoryName);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::insertImages(const QStringList& paths, int index)
{
    // Hidden names are skipped here as well as in insertImage, because the index may advance only
    // for names that are queued. With a, .b and c at index 5, a goes to 5 and c to 6.
    for (const QString& path : paths) {
        if (isHiddenPathQueueName(path))
            continue;
        insertImage(path, index++);
    }
}

void ThumbnailPathQueue::insertImage(const QString& path, int index, int rotation)
{
    if (isHiddenPathQueueName(path))
        return;
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setThumbIndex(index);
    operation.setOperation(TKROrgThumbnailPathOprator::Insert);
    operation.setRotation(rotation);
    operation.setUseOrientation(m_showExif);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::removeImage(const QString& path)
{
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setOperation(TKROrgThumbnailPathOprator::Remove);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::removeImages(const QStringList& paths)
{
    for (const QString& path : paths)
        removeImage(path);
}

// The path is left unset on purpose: workOperation reads a Remove with a null path as removing
// everything. A removal of one photo therefore needs a real path.
void ThumbnailPathQueue::removeAllImages()
{
    TKROrgThumbnailPathOprator operation;
    operation.setOperation(TKROrgThumbnailPathOprator::Remove);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::reloadImage(const QString& path)
{
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setOperation(TKROrgThumbnailPathOprator::Reload);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::operateThumbnailItem()
{
    // The old worker must be joined before m_cancelled is cleared, or it could miss its cancel
    // request and run on beside the new one.
    cancelOperateThumbnailItemThread();
    m_cancelled = false;
    // The collaboration is asked here, on the main thread, once per worker.
    const AppDelegateServices* delegate = AppDelegateServices::instance();
    const bool collaboration = delegate && delegate->isPirolexCollabo();
    m_operateThumbItemThread.start([this, collaboration] { operateThumbnailItemByThread(collaboration); });
}

void ThumbnailPathQueue::cancelOperateThumbnailItemThread()
{
    // A worker that has finished by itself still has to be joined before the thread can be started
    // again.
    if (!m_operateThumbItemThread.isRunning()) {
        m_operateThumbItemThread.join();
        return;
    }
    m_cancelled = true;
    // Serves what the worker posted meanwhile; the worker never waits for the
    // main thread, so it reaches its next cancel check.
    m_operateThumbItemThread.join();
}

// Tells only whether a worker is running; operations may still be waiting in the queue.
bool ThumbnailPathQueue::isCanOperateThumbnail() const
{
    return !m_operateThumbItemThread.isRunning();
}

bool ThumbnailPathQueue::isValidImageFile(const QString& path)
{
    if (isHiddenPathQueueName(path))
        return false;
    return TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path);
}

void ThumbnailPathQueue::requestModeView(std::function<void(TKROrgThumbnailModeView&)> request)
{
    // The request runs later on the main thread and the worker does not wait for it. The view is
    // looked up at that moment, so after a change of view mode the request reaches the view then
    // in use. The captured flag is tested before any member, because the list may already be gone
    // when the request is served.
    platform::runOnMainThread(
        [this, alive = m_alive, request = std::move(request)] {
            if (!*alive)
                return;
            if (TKROrgThumbnailModeView* view = m_currentModeView ? m_currentModeView() : nullptr)
                request(*view);
        },
        false);
}

void ThumbnailPathQueue::operateThumbnailItemByThread(bool collaboration)
{
    while (!m_thumbOperateArray.isEmpty()) {
        // Cancelling takes effect between operations. The one under way is finished and removed
        // from the queue, so the next worker neither repeats it nor finds it half done.
        if (m_cancelled.load())
            return;
        workOperation(m_thumbOperateArray.first(), collaboration);
        m_thumbOperateArray.removeFirst();
    }
    // Reached with an empty queue too, so a newly started worker also picks up thumbnails that a
    // cancelled one left behind.
    makePendingThumbnails();
}

ThumbnailPathQueue::ItemPtr ThumbnailPathQueue::listNewItem(const QString& operationPath,
                                                            const TKROrgThumbnailPathOprator& operation,
                                                            bool collaboration, bool listAgain)
{
    // An alias is resolved before the duplicate check, so an alias of a photo already listed is
    // turned away like the photo itself. The lists and the item hold the resolved path.
    QString path = operationPath;
    if (TKRFileManager::isAliasPath(path))
        path = TKRFileManager::resolveAliasPath(path);
    if (m_thumbFilePathArray.contains(path) && !listAgain)
        return nullptr;
    if (!isValidImageFile(path))
        return nullptr;
    m_thumbFilePathArray.append(path);
    if (m_fileObserver)
        m_fileObserver->addPathToQueue(path);

    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(path);
    item->setRotate(operation.rotation());
    item->setUseExifOrientation(operation.isUseOrientation());
    if (collaboration && operation.operation() == TKROrgThumbnailPathOprator::Add) {
        item->setPirolexKeywords(operation.pirolexKeywords());
        item->setPirolexCategoryName(operation.pirolexCategoryName());
    }
    // The view and this list share the same item, so the thumbnail made later appears in the item
    // the view already shows.
    m_readImageItemArray.append(item);
    return item;
}

void ThumbnailPathQueue::workOperation(const TKROrgThumbnailPathOprator& operation, bool collaboration)
{
    const QString path = operation.thumbPath();
    switch (operation.operation()) {
    case TKROrgThumbnailPathOprator::Add:
        // In a collaboration the same photo may stand in the list more than once.
        if (ItemPtr item = listNewItem(path, operation, collaboration, collaboration)) {
            // The request holds the item by shared pointer, which keeps it alive until the main
            // thread gets to it.
            requestModeView([item](TKROrgThumbnailModeView& view) {
                view.addThumbnailItem(item);
                view.refreshThumbnailItem(item);
            });
        }
        break;
    case TKROrgThumbnailPathOprator::Insert:
        // Unlike Add, an insertion refuses a photo that is already listed, in a collaboration too.
        if (ItemPtr item = listNewItem(path, operation, collaboration, false)) {
            const int index = operation.thumbIndex();
            requestModeView([item, index](TKROrgThumbnailModeView& view) {
                view.insertThumbnailItem(item, index);
                view.refreshThumbnailItem(item);
            });
        }
        break;
    case TKROrgThumbnailPathOprator::Remove:
        if (path.isNull()) {
            m_thumbFilePathArray.clear();
            m_readImageItemArray.clear();
            requestModeView([](TKROrgThumbnailModeView& view) {
                view.removeAllThumbnailItems();
                view.calcThumbnailViewFrame();
            });
        } else {
            // A path that is not listed ends the operation here, and the view gets no request.
            const qsizetype at = m_thumbFilePathArray.indexOf(path);
            if (at < 0)
                break;
            m_thumbFilePathArray.removeAt(at);
            if (m_fileObserver)
                m_fileObserver->removePathFromQueue(path);
            // Drops waiting items of this path so that no thumbnail is made for a removed photo.
            // Going backwards keeps the positions still to be visited valid after a removal.
            for (qsizetype k = m_readImageItemArray.size() - 1; k >= 0; --k) {
                if (m_readImageItemArray[k]->filePath() == path)
                    m_readImageItemArray.removeAt(k);
            }
            requestModeView([path](TKROrgThumbnailModeView& view) {
                view.removeThumbnailItemFromFilePath(path);
                view.calcThumbnailViewFrame();
            });
        }
        break;
    case TKROrgThumbnailPathOprator::Reload:
        // A reload concerns the view alone; the path list and the waiting items stay as they are.
        requestModeView([path](TKROrgThumbnailModeView& view) {
            view.reloadThumbnail(path);
            view.display();
        });
        break;
    default:
        break;
    }
}

void ThumbnailPathQueue::makePendingThumbnails()
{
    // The pass works on its own copy of the list, so the positions it is given stay valid
    // throughout.
    const ItemList items = m_readImageItemArray;
    const qsizetype done = foundation::runItemPass(
        items.size(), m_thumbnailThreadCount, [this] { return m_cancelled.load(); },
        [&](qsizetype k) {
            const ItemPtr& item = items[k];
            item->makeSmallThumbnail();
            // The view hears of each photo as soon as its thumbnail is made, not at the end of the
            // pass.
            requestModeView([item](TKROrgThumbnailModeView& view) {
                view.doneReadImage(item);
                view.refreshThumbnailItem(item);
            });
        });
    // What is left stays for the next worker.
    m_readImageItemArray.remove(0, done);
}

} // namespace organizer
