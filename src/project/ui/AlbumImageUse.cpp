/*
 * Looks up a photo path by walking the album's pages and asking them for usingImagePath afresh on
 * every call, so the answers follow the book's current state and nothing is cached between calls.
 */
#include "project/ui/AlbumImageUse.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "settings/TKRSystemValues.h"

namespace project {

bool isExistImagePathFromAlbum(const TKRAlbumObject* album, const QString& path)
{
    if (!album)
        return false;
    for (const auto& page : album->getPageArray()) {
        if (page->usingImagePath().contains(path))
            return true;
    }
    return false;
}

qsizetype existImagePathNumFromAlbum(const TKRAlbumObject* album, const QString& path)
{
    if (!album)
        return 0;
    qsizetype count = 0;
    // A page that lists the path twice adds 2 here, while existImagePathNumFromAlbumPage names
    // that page once.
    for (const auto& page : album->getPageArray())
        count += page->usingImagePath().count(path);
    return count;
}

QStringList existImagePathNumFromAlbumPage(const TKRAlbumObject* album, const QString& path)
{
    QStringList names;
    if (!album)
        return names;
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    for (const auto& page : album->getPageArray()) {
        if (page->usingImagePath().contains(path))
            names.append(values.stringFromCharset(page->getPageName()));
    }
    return names;
}

} // namespace project
