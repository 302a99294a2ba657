/*
 * Carries out list requests on the strip's two lists: thumbnailArray with every photo and
 * viewArray with the shown ones. Changes to the photo set work on a local copy, store it with
 * setThumbnailItems, then call makeThumbnailViewArray, so the shown list is current before
 * anything is drawn or a selection is posted.
 */
#include "organizer/TKROrgThumbnailExpandThumbnailView.h"

#include "organizer/TKROrgThumbnailExpandModeView.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

// What the photo list asks of its mode views, handed on by the expand view.

QStringList TKROrgThumbnailExpandThumbnailView::allFilePathArray() const
{
    QStringList paths;
    // Covers the shown photos only, in their display order.
    for (const ItemPtr& item : viewArray())
        paths.append(item->filePath());
    return paths;
}

QStringList TKROrgThumbnailExpandThumbnailView::selectedFilePathArray() const
{
    QStringList paths;
    for (const ItemPtr& item : selectedThumbnail())
        paths.append(item->filePath());
    return paths;
}

void TKROrgThumbnailExpandThumbnailView::selectThumbnail(const QStringList& paths)
{
    // Replaces the selection: shown photos missing from paths are deselected, while hidden ones
    // keep their state.
    for (const ItemPtr& item : viewArray())
        item->setSelect(paths.contains(item->filePath()));
    // The indexes must be rebuilt from the new flags before currentIndex is read for the active
    // photo and the selection's base.
    rebuildSelIndexes();
    setActiveIndex(currentIndex());
    m_selection.setBaseIndex(currentIndex());
}

void TKROrgThumbnailExpandThumbnailView::rotateThumbnail(const QStringList& paths, int degrees)
{
    // Runs over the full list, so hidden photos turn too.
    for (const ItemPtr& item : thumbnailArray())
        if (paths.contains(item->filePath()))
            item->setRotate(item->rotate() + degrees); // kept within 0-359 by the item
}

void TKROrgThumbnailExpandThumbnailView::reloadThumbnail(const QString& path)
{
    ItemList all = thumbnailArray();
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (all.at(k)->filePath() != path)
            continue;
        std::shared_ptr<BaseThumbnailItem> fresh = all.at(k)->copy();
        // Read again: attributes, image properties and keywords, and the thumbnail.
        fresh->setImageFilePath(path);
        fresh->makeSmallThumbnail(true);
        // The list is a local copy, so the new item takes effect only through setThumbnailItems.
        // Only the first photo with this path is replaced.
        all[k] = fresh;
        setThumbnailItems(all);
        break;
    }
    makeThumbnailViewArray();
    setRelatedDispArg(false);
}

void TKROrgThumbnailExpandThumbnailView::applyFilter()
{
    makeThumbnailViewArray();
    // The filter may have changed which selected photos are shown, so the selection is announced
    // again.
    postSelectThumbnail();
}

void TKROrgThumbnailExpandThumbnailView::SimplePreView()
{
    const ItemList selected = selectedThumbnail();
    if (selected.isEmpty())
        return;
    // One photo: every photo of the list, hidden ones too, from that one on.
    const PreviewPaths preview = previewPaths(selected, thumbnailArray());
    platform::NotificationCenter::defaultCenter().post(
        palettes::kSimplePreview, this,
        {{palettes::kPreviewType, m_type}, {palettes::kPreviewStartIndex, preview.startIndex},
         {palettes::kPreviewFilePaths, preview.paths}});
}

void TKROrgThumbnailExpandThumbnailView::addThumbnailItem(const OrgItemPtr& item)
{
    if (item)
        insertThumbnailItem(item, int(insertIndexOfThumbnailItem(*item)));
}

void TKROrgThumbnailExpandThumbnailView::insertThumbnailItem(const OrgItemPtr& item, int index)
{
    if (!item)
        return;
    ItemList all = thumbnailArray();
    // Out-of-range indexes are pulled in: in a list of 5, -1 inserts at the front and 99 becomes
    // 5, which appends.
    all.insert(std::clamp<qsizetype>(index, 0, all.size()), item);
    setThumbnailItems(all);
    makeThumbnailViewArray();
    m_isClear = false;
    update();
}

void TKROrgThumbnailExpandThumbnailView::removeAllThumbnailItems()
{
    // An empty strip returns early, so no selection change is posted for nothing.
    if (thumbnailArray().isEmpty() && viewArray().isEmpty())
        return;
    setThumbnailItems({});
    makeThumbnailViewArray();
    afterRemoval();
}

void TKROrgThumbnailExpandThumbnailView::removeThumbnailItemFromFilePath(const QString& path)
{
    ItemList all = thumbnailArray();
    // Goes backwards because removeAt shifts the later items down; a forward loop would skip the
    // second of two neighbours with the same path.
    for (qsizetype k = all.size() - 1; k >= 0; --k)
        if (all.at(k)->filePath() == path)
            all.removeAt(k);
    setThumbnailItems(all);
    makeThumbnailViewArray();
    afterRemoval();
}

void TKROrgThumbnailExpandThumbnailView::afterRemoval()
{
    // Only the active view rebuilds its indexes and posts, in that order, since removed photos
    // leave the old indexes stale.
    if (isActiveView()) {
        rebuildSelIndexes();
        postSelectThumbnail();
    }
    m_isClear = false;
}

void TKROrgThumbnailExpandThumbnailView::refreshThumbnailItem(const OrgItemPtr& item)
{
    if (!item || !item->isVisible())
        return;
    setThumbnailDisps(false);
    drawThumbnailAndInfoString(item);
    m_isClear = false;
}
