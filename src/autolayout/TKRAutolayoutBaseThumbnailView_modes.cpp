/*
 * Answers questions about the photo list and selection, and carries out the changes to them. The
 * list behind thumbArray is shared with other views, so a change here reaches them too. Changes to
 * its content go to that full list first; makeThumbnailViewArray then rebuilds what is shown, and
 * after that the count and selection are announced. Indexes therefore come in two kinds, places in
 * the full list and places among the shown photos, and must not be mixed.
 */
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QKeyEvent>

#include <algorithm>

// ---- answers ----

bool TKRAutolayoutBaseThumbnailView::hasNormalPhoto() const
{
    const SharedPhotoList list = thumbArray();
    return std::any_of(list->begin(), list->end(), [](const ItemRef& photo) { return !photo->isFixedPhoto(); });
}

QList<qint64> TKRAutolayoutBaseThumbnailView::selectedFileIndexArray() const
{
    // These are places in the full list, not shown positions, so they do not fit methods that take
    // shown indexes.
    QList<qint64> indexes;
    const SharedPhotoList list = thumbArray();
    for (qsizetype k = 0; k < list->size(); ++k)
        if (list->at(k)->isSelected())
            indexes.append(k);
    return indexes;
}

qint64 TKRAutolayoutBaseThumbnailView::selectedFilePathCnt() const
{
    // Right-clicked photos take precedence; the selection counts when there are none.
    return rightClickCount() > 0 ? rightClickCount() : selectCount();
}

TKRAutolayoutBaseThumbnailView::PhotoList TKRAutolayoutBaseThumbnailView::selectedPhotos() const
{
    PhotoList photos;
    for (const ItemPtr& item : selectedThumbnail())
        if (auto photo = std::dynamic_pointer_cast<Item>(item))
            photos.append(photo);
    return photos;
}

// ---- changes ----

void TKRAutolayoutBaseThumbnailView::rotateThumbnail(const QList<qint64>& shownIndexes, qint64 degrees)
{
    const PhotoList shown = shownPhotos();
    for (const qint64 index : shownIndexes)
        if (index >= 0 && index < shown.size())
            shown.at(index)->setRotate(shown.at(index)->rotate() + degrees); // kept within 0-359 by the item
}

// Takes places in the full list but sets the flag on shown photos, so a chosen photo that is not
// shown stays unselected. An empty list changes nothing, whereas a list with nothing but
// out-of-range indexes deselects every shown photo.
void TKRAutolayoutBaseThumbnailView::selectThumbnailOfIndex(const QList<qint64>& indexes)
{
    if (indexes.isEmpty())
        return;
    const SharedPhotoList list = thumbArray();
    PhotoList chosen;
    for (const qint64 index : indexes)
        if (index >= 0 && index < list->size())
            chosen.append(list->at(index));
    for (const ItemRef& photo : shownPhotos())
        photo->setSelect(chosen.contains(photo));
    rebuildSelIndexes();
    m_selection.setBaseIndex(currentIndex());
}

void TKRAutolayoutBaseThumbnailView::addThumbnailItem(const ItemRef& item)
{
    if (item)
        addThumbnailItems({{item, std::nullopt}});
}

void TKRAutolayoutBaseThumbnailView::insertThumbnailItem(const ItemRef& item, qint64 index)
{
    if (item)
        addThumbnailItems({{item, index}});
}

void TKRAutolayoutBaseThumbnailView::addThumbnailItems(const QList<TKRAutolayoutThumbnailModeView::ListedPhoto>& photos)
{
    // The place of each photo depends only on the whole list, never on what
    // is shown, so the shown list and the selection can wait for the last.
    const SharedPhotoList list = thumbArray();
    bool added = false;
    for (const TKRAutolayoutThumbnailModeView::ListedPhoto& photo : photos) {
        if (!photo.item)
            continue;
        // Without a given place the photo is placed against the list as it has grown so far,
        // including earlier photos of this batch. Given places count in the growing list too: X at
        // 2 and then Y at 2 leaves Y before X. The clamp turns a place past the end into an
        // append.
        const qint64 index = photo.insertAt ? *photo.insertAt : insertIndexOfThumbnailItem(*photo.item, *list);
        list->insert(std::clamp<qint64>(index, 0, list->size()), photo.item);
        added = true;
    }
    if (!added)
        return;
    makeThumbnailViewArray();
    reportCountChanged();
    m_isClear = false;
    showInsertedItem();
}

void TKRAutolayoutBaseThumbnailView::reloadThumbnail(const QString& path)
{
    const SharedPhotoList list = thumbArray();
    // The loop goes on after a match, so each entry with this path gets a fresh copy of its own.
    // The old item is replaced rather than changed, so whoever still holds it keeps the old data.
    for (qsizetype k = 0; k < list->size(); ++k) {
        if (list->at(k)->filePath() != path)
            continue;
        // Read again: file data, image properties and keywords, and the thumbnail.
        const ItemRef fresh = list->at(k)->copyItem();
        fresh->setImageFilePath(path);
        fresh->makeSmallThumbnail(true);
        (*list)[k] = fresh;
    }
    makeThumbnailViewArray();
    setRelatedDispArg(false);
}

void TKRAutolayoutBaseThumbnailView::removeAllThumbnailItems()
{
    thumbArray()->clear();
    afterRemoval();
}

void TKRAutolayoutBaseThumbnailView::removeThumbnailItemFromFilePath(const QString& path)
{
    const SharedPhotoList list = thumbArray();
    // Runs from the back so that removeAt does not shift entries still to be visited. All entries
    // with the path go, except fixed photos.
    for (qsizetype k = list->size() - 1; k >= 0; --k)
        if (!list->at(k)->isFixedPhoto() && list->at(k)->filePath() == path)
            list->removeAt(k);
    afterRemoval();
}

void TKRAutolayoutBaseThumbnailView::removeThumbnailItemFromFileIndex(qint64 shownIndex)
{
    removeThumbnailAtViewIndex(shownIndex);
    afterRemoval();
}

void TKRAutolayoutBaseThumbnailView::afterRemoval()
{
    makeThumbnailViewArray();
    // An inactive view still rebuilds what it shows, but leaves the announcements of count and
    // selection out.
    if (m_isActiveView) {
        reportCountChanged();
        postSelectThumbnail();
    }
    m_isClear = false;
}

void TKRAutolayoutBaseThumbnailView::applyFilter()
{
    makeThumbnailViewArray();
    postSelectThumbnail();
}

bool TKRAutolayoutBaseThumbnailView::isDeleteKey(const QKeyEvent* event)
{
    // Delete (127) and the forward-delete function key (0xF728) as characters too.
    const QString text = event->text();
    // The emptiness test must come first, since front() needs at least one character and many keys
    // produce no text.
    const bool deleteChar = !text.isEmpty() && (text.front() == QChar(0x7F) || text.front() == QChar(0xF728));
    return deleteChar || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
}

void TKRAutolayoutBaseThumbnailView::reportCountChanged()
{
    if (m_delegate)
        m_delegate->changedThumbnailCount();
}

// ---- the simple preview ----

BaseThumbnailView::ItemList TKRAutolayoutBaseThumbnailView::previewCandidates() const
{
    // The list is shared with the other views and may have grown since it
    // was last handed to the base.
    ItemList all;
    for (const ItemRef& photo : *thumbArray())
        all.append(photo);
    return all;
}
