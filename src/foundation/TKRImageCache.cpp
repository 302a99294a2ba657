/*
 * Keeps the list that pairs originals with their copies, and moves or deletes the folder holding
 * them. One mutex guards both list and folder, so lookup, copying and renaming never overlap. The
 * renames leave the list alone: its paths become valid again once the folder is back under its
 * name.
 */
#include "foundation/TKRImageCache.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"

TKRImageCache& TKRImageCache::sharedInstance()
{
    static TKRImageCache cache;
    return cache;
}

QString TKRImageCache::tmpCacheFolderPath()
{
    return TKRUtils::appUserRootFolderPath() + QStringLiteral("/.tmp_cache");
}

QString TKRImageCache::cachePath(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (TKRCacheData::isInCacheFolder(path))
        return path;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // An original modified since its copy was made matches no entry and gets a new one; the old
    // entry and copy stay until deleteCache.
    for (qsizetype i = 0; i < m_imageCache.size(); ++i) {
        if (!m_imageCache.at(i).isEqualImagePathTo(path))
            continue;
        if (m_imageCache.at(i).existCacheData())
            return m_imageCache.at(i).cachePath();
        m_imageCache.removeAt(i);
        break;
    }
    m_imageCache.append(TKRCacheData::cacheDataWithFilePath(path));
    // After a failed copy this path names no file; the next call finds it missing, drops the entry
    // and copies again.
    return m_imageCache.last().cachePath();
}

void TKRImageCache::deleteCache()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_imageCache.clear();
        TKRUtils::deleteDirectory(TKRCacheData::cacheFolderPath());
    }
    // Called after the lock is released; the pictures have a mutex of their own.
    forgetPictures();
}

void TKRImageCache::renameCache2Tmp()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    TKRUtils::renameFrom(TKRCacheData::cacheFolderPath(), tmpCacheFolderPath());
}

void TKRImageCache::renameTmp2Cache()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    TKRUtils::renameFrom(tmpCacheFolderPath(), TKRCacheData::cacheFolderPath());
}

void TKRImageCache::deleteTmp()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    TKRUtils::deleteDirectory(tmpCacheFolderPath());
}

QList<TKRCacheData> TKRImageCache::imageCache() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_imageCache;
}
