/*
 * Passes watched paths to the album's observer and guards the thumbnail cache with a mutex.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/TKRQueue.h"

void TKRAlbumObject::addObservedPath(const QString& path)
{
    m_objectObserver->addPathToQueue(path);
}

void TKRAlbumObject::removeObservedPath(const QString& path)
{
    m_objectObserver->removePathFromQueue(path);
}

QImage TKRAlbumObject::thumbImage(const QString& path) const
{
    std::lock_guard lock(m_imageThumbCacheMutex);
    // A path not in the cache gives a null image.
    return m_imageThumbCache.value(path);
}

void TKRAlbumObject::addThumbImage(const QImage& image, const QString& path)
{
    std::lock_guard lock(m_imageThumbCacheMutex);
    // A null image removes the entry, so none is ever stored here.
    if (image.isNull())
        m_imageThumbCache.remove(path);
    else
        m_imageThumbCache.insert(path, image);
}
