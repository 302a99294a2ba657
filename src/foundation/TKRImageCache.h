#pragma once

#include "foundation/TKRCacheData.h"

#include <QList>
#include <QString>

#include <mutex>

// The process-wide cache of the images a book uses: each original is copied
// into the cache folder once, and the book works with the copy, so that later
// changes to the original do not reach the book. Safe to use from several threads.
class TKRImageCache {
public:
    static TKRImageCache& sharedInstance();

    // The path to use instead of the original: the copy made for it while the
    // original is unchanged and the copy exists, else a new copy. A path in the
    // cache folder comes back as it is; an empty path gives an empty path.
    QString cachePath(const QString& path);

    // Forgets every entry and deletes the cache folder.
    void deleteCache();
    // While one book replaces another, the cache folder is set aside as
    // ".tmp_cache" and put back afterwards.
    void renameCache2Tmp();
    void renameTmp2Cache();
    void deleteTmp();

    QList<TKRCacheData> imageCache() const;

private:
    TKRImageCache() = default;
    static QString tmpCacheFolderPath();

    mutable std::mutex m_mutex;
    QList<TKRCacheData> m_imageCache;
};
