/*
 * Keeps photo records in a hash by path. Lookups copy the shared reference under the lock and work
 * on the record after it is released, so a record removed meanwhile stays alive until its
 * thumbnail is made.
 */
#include "autolayout/TKRAutoLayoutThumbnailCache.h"

#include <utility>

TKRAutoLayoutThumbnailCache::ItemRef TKRAutoLayoutThumbnailCache::storedItem(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    // An unknown path gives null and, unlike operator[], adds no entry.
    return m_thumbCaches.value(path);
}

TKRAutoLayoutThumbnailCache::ItemRef TKRAutoLayoutThumbnailCache::thumbnail(const QString& path) const
{
    ItemRef item = storedItem(path);
    if (item)
        item->makeSmallThumbnail();
    return item;
}

void TKRAutoLayoutThumbnailCache::setThumbnail(const ItemRef& item, const QString& path)
{
    // A record that leaves the table is released after the lock, with its picture.
    ItemRef replaced;
    std::lock_guard lock(m_mutex);
    if (item)
        replaced = std::exchange(m_thumbCaches[path], item);
    else
        replaced = m_thumbCaches.take(path);
}

void TKRAutoLayoutThumbnailCache::updateThumbnailForPath(const QString& path)
{
    if (const ItemRef item = storedItem(path))
        item->makeSmallThumbnail(true);
}

void TKRAutoLayoutThumbnailCache::removeThumbnailForPath(const QString& path)
{
    // Declared ahead of the lock because locals are destroyed in reverse order: the mutex is free
    // again before the record goes.
    ItemRef removed;
    std::lock_guard lock(m_mutex);
    removed = m_thumbCaches.take(path);
}

void TKRAutoLayoutThumbnailCache::removeAll()
{
    QHash<QString, ItemRef> removed;
    std::lock_guard lock(m_mutex);
    // Leaves the table empty at once.
    removed.swap(m_thumbCaches);
}

qsizetype TKRAutoLayoutThumbnailCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_thumbCaches.size();
}
