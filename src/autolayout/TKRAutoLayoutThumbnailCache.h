#pragma once

#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include <QHash>
#include <QString>

#include <mutex>

// The autolayout window's photo records by file path, each with its small
// thumbnail, so that pages drawn in the autolayout take the small picture
// instead of reading the photo again. The window owns the one cache; its photo
// pane fills and prunes it while photo boxes read it through the application.
//
// A record stays until it is removed or replaced: no size limit evicts one,
// since every record stands for a photo of the list. Its thumbnail is made
// once, when first asked for, and again only when the file changed
// (updateThumbnailForPath).
//
// Threads: any. Every change and lookup of the table holds the cache's one
// lock; a thumbnail is made outside it, so that drawing other photos never
// waits for a decode (the record guards its own picture).
class TKRAutoLayoutThumbnailCache {
public:
    using ItemRef = TKRAutolayoutThumbnailItem::ItemRef;

    TKRAutoLayoutThumbnailCache() = default;
    TKRAutoLayoutThumbnailCache(const TKRAutoLayoutThumbnailCache&) = delete;
    TKRAutoLayoutThumbnailCache& operator=(const TKRAutoLayoutThumbnailCache&) = delete;

    // The record stored for the path, its thumbnail made first when it has
    // none; null for a path never stored (nothing is made then).
    ItemRef thumbnail(const QString& path) const;
    // Stores the record for the path, replacing an earlier one. A null record
    // forgets the path.
    void setThumbnail(const ItemRef& item, const QString& path);
    // Makes the stored record's thumbnail again from its file; nothing for a
    // path never stored.
    void updateThumbnailForPath(const QString& path);
    void removeThumbnailForPath(const QString& path);
    void removeAll();

    qsizetype count() const;

private:
    ItemRef storedItem(const QString& path) const;

    mutable std::mutex m_mutex;
    QHash<QString, ItemRef> m_thumbCaches;
};
