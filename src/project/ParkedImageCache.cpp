/*
 * Sets the cache folder aside by renaming it, then either puts it back or deletes it. m_parked
 * records whether this object owns the parked folder, and the destructor discards whatever is
 * still owned.
 */
#include "project/ParkedImageCache.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"

#include <QFileInfo>

namespace project {

namespace {

// Removes whatever stands at the path, folder or not.
void removePath(const QString& path)
{
    const QFileInfo info(path);
    // isDir() follows links, so a link to a folder is sent to the other branch, where the link
    // goes and its target stays.
    if (info.isDir() && !info.isSymLink())
        TKRUtils::deleteDirectory(path);
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

} // namespace

ParkedImageCache::~ParkedImageCache() { discard(); }

QString ParkedImageCache::folderPath() { return TKRUtils::appUserRootFolderPath() + QStringLiteral("/.oldCache"); }

void ParkedImageCache::removeLeftover() { removePath(folderPath()); }

bool ParkedImageCache::park()
{
    const QString cache = TKRCacheData::cacheFolderPath();
    if (!QFileInfo(cache).isDir())
        return false;
    // This comes after the check for a cache folder, so a nested holder that finds none returns
    // without deleting the outer holder's parked folder.
    removeLeftover();
    m_parked = TKRUtils::renameFrom(cache, folderPath());
    return m_parked;
}

void ParkedImageCache::restore()
{
    removePath(TKRCacheData::cacheFolderPath());
    if (m_parked && TKRUtils::renameFrom(folderPath(), TKRCacheData::cacheFolderPath()))
        m_parked = false;
}

void ParkedImageCache::discard()
{
    // A folder another holder parked is that holder's to decide on.
    if (m_parked)
        removeLeftover();
    m_parked = false;
}

} // namespace project
