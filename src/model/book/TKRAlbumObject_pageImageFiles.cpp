/*
 * Album-wide work on image files, done by asking each page in book order and combining the
 * answers. The check stops at the first page that says no, the counts are summed, and the moves go
 * on through all pages. The path maps exported and imported here are keyed by page position, so
 * both directions must see the same page order.
 */
#include "model/book/TKRAlbumObject.h"

#include "model/book/BookCanvasServices.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"

bool TKRAlbumObject::existAllImageFilePath(QString* missingPath) const
{
    for (const PageRef& page : m_pageObjectArray) {
        if (!page->existAllImageFilePath(missingPath))
            return false;
    }
    return true;
}

qsizetype TKRAlbumObject::existAllImageFilePathCount() const
{
    qsizetype count = 0;
    for (const PageRef& page : m_pageObjectArray)
        count += page->existAllImageFilePathCount();
    return count;
}

// Pages after the first one with a non-empty path are not asked; an empty string means no page
// gave a path.
QString TKRAlbumObject::existAllImageFileFirstPath() const
{
    for (const PageRef& page : m_pageObjectArray) {
        if (QString path = page->existAllImageFileFirstPath(); !path.isEmpty())
            return path;
    }
    return {};
}

qsizetype TKRAlbumObject::reLinkAllPage(const QString& missingPath, const QString& selectImagePath,
                                        bool isOtherImage)
{
    qsizetype count = 0;
    // Loops by index because the ruler view is told which page to redraw by its position; pages
    // where nothing was linked are not redrawn.
    for (qsizetype i = 0; i < m_pageObjectArray.size(); ++i) {
        const qsizetype linked = m_pageObjectArray.at(i)->reLinkPage(missingPath, selectImagePath, isOtherImage);
        if (linked == 0)
            continue;
        count += linked;
        if (auto* canvas = BookCanvasServices::instance())
            canvas->rulerViewSetNeedDisplay(i);
    }
    return count;
}

QList<std::shared_ptr<TKRBoxObject>> TKRAlbumObject::allPageBoxArray() const
{
    QList<std::shared_ptr<TKRBoxObject>> boxes;
    for (const PageRef& page : m_pageObjectArray)
        boxes.append(page->boxObjectArray());
    return boxes;
}

QList<std::shared_ptr<TKRBoxObject>> TKRAlbumObject::allPageDescriptionBoxArray() const
{
    QList<std::shared_ptr<TKRBoxObject>> boxes;
    for (const PageRef& page : m_pageObjectArray)
        boxes.append(page->boxObjectArrayWithDescription(true));
    return boxes;
}

void TKRAlbumObject::moveToCacheDirectoryForAllImageFile()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray))
        page->moveToCacheDirectoryForAllImageFile();
}

bool TKRAlbumObject::moveToPackageFormatForAllImageFile(const QString& packagePath, bool link)
{
    bool copied = true;
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        // One failing page makes the result false but does not end the loop, so the remaining
        // pages are still moved.
        if (!page->moveToPackageFormatForAllImageFile(packagePath, link))
            copied = false;
    }
    return copied;
}

QVariantMap TKRAlbumObject::allImageFilePath() const
{
    QVariantMap paths;
    // The key is the position as decimal text, so the first page is stored under "0".
    for (qsizetype i = 0; i < m_pageObjectArray.size(); ++i)
        paths.insert(QString::number(i), m_pageObjectArray.at(i)->allImageFilePath());
    return paths;
}

void TKRAlbumObject::setAllImageFilePath(const QVariantMap& paths)
{
    for (qsizetype i = 0; i < m_pageObjectArray.size(); ++i) {
        const auto entry = paths.constFind(QString::number(i));
        // A page without an entry keeps its present paths.
        if (entry != paths.cend())
            m_pageObjectArray.at(i)->setAllImageFilePath(entry->toMap());
    }
}
