#include "organizer/ThumbnailPathQueue.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRQueue.h"

namespace organizer {

ThumbnailPathQueue::ThumbnailPathQueue(ModeViewProvider currentModeView)
    : ThumbnailPathQueueBase(std::move(currentModeView))
{
}

ThumbnailPathQueue::~ThumbnailPathQueue()
{
    stopWorkerForDestruction();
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
    if (foundation::isHiddenThumbnailPath(path))
        return;
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setOperation(TKROrgThumbnailPathOprator::Add);
    operation.setRotation(rotation);
    operation.setUseOrientation(showExif());
    operation.setPirolexKeywords(prxKeywords);
    operation.setPirolexCategoryName(prxCategoryName);
    enqueue(std::move(operation));
}

void ThumbnailPathQueue::insertImages(const QStringList& paths, int index)
{
    for (const QString& path : paths) {
        if (foundation::isHiddenThumbnailPath(path))
            continue;
        insertImage(path, index++);
    }
}

void ThumbnailPathQueue::insertImage(const QString& path, int index, int rotation)
{
    if (foundation::isHiddenThumbnailPath(path))
        return;
    TKROrgThumbnailPathOprator operation;
    operation.setThumbPath(path);
    operation.setThumbIndex(index);
    operation.setOperation(TKROrgThumbnailPathOprator::Insert);
    operation.setRotation(rotation);
    operation.setUseOrientation(showExif());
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

bool ThumbnailPathQueue::isCollaborating() const
{
    const AppDelegateServices* delegate = AppDelegateServices::instance();
    return delegate && delegate->isPirolexCollabo();
}

ThumbnailPathQueue::ItemPtr ThumbnailPathQueue::listNewItem(const QString& operationPath,
                                                            const TKROrgThumbnailPathOprator& operation,
                                                            bool collaboration, bool listAgain)
{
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
            requestModeView([item](TKROrgThumbnailModeView& view) {
                view.addThumbnailItem(item);
                view.refreshThumbnailItem(item);
            });
        }
        break;
    case TKROrgThumbnailPathOprator::Insert:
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
            const qsizetype at = m_thumbFilePathArray.indexOf(path);
            if (at < 0)
                break;
            m_thumbFilePathArray.removeAt(at);
            if (m_fileObserver)
                m_fileObserver->removePathFromQueue(path);
            // Its thumbnail is not made any more.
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
        requestModeView([path](TKROrgThumbnailModeView& view) {
            view.reloadThumbnail(path);
            view.display();
        });
        break;
    default:
        break;
    }
}

void ThumbnailPathQueue::makeThumbnail(const ItemPtr& item)
{
    item->makeSmallThumbnail();
}

} // namespace organizer
