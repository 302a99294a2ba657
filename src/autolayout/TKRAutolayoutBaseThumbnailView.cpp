/*
 * Ties the pane's shared photo list to the base grid, which works on a full list and a shown list
 * of its own. A change goes into the shared list first; makeThumbnailViewArray then refreshes the
 * visibility flags, hands both lists to the base and renews the selection, and only after that are
 * cells laid out and repainted. Selection and drop positions count shown photos, so they are
 * converted before they touch the full list. Decisions about selected or removed photos go to the
 * delegate, which may be null.
 */
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "autolayout/TKRAutolayoutGridGeometry.h"
#include "canvas/CanvasKeys.h"
#include "foundation/FoundationKeys.h"
#include "platform/MainThread.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "palettes/PalettesKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace Geo = TKRAutolayoutGridGeometry;

QStringList TKRAutolayoutBaseThumbnailViewDelegate::imageFilePathsOfDrop(const QStringList& paths,
                                                                         bool& isOutChar)
{
    isOutChar = false;
    QStringList images;
    // The colour model is asked only of paths that passed as image files. This default refuses no
    // name for its characters, so the flag stays false.
    for (const QString& path : paths)
        if (TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path))
            images.append(path);
    return images;
}

TKRAutolayoutBaseThumbnailView::TKRAutolayoutBaseThumbnailView(QWidget* parent)
    : PhotoThumbnailView(parent), m_photos(std::make_shared<PhotoList>())
{
    m_metrics.infoViewAddBottomHeight = Geo::kInfoStripHeight;
    (void)maskImage(); // the shared mask, loaded once for every grid
    followFileExtensionChoice(canvas::kChnageValueFromShow, &TKRConfigurationData::isThumbnailFileExtension);
    postSimplePreviewUnder({palettes::kSimplePreview, palettes::kPreviewType, palettes::kPreviewStartIndex,
                            palettes::kPreviewFilePaths});
    setUpDragOperation(false);
}

TKRAutolayoutBaseThumbnailView::~TKRAutolayoutBaseThumbnailView()
{
    // Cleared first, so that nothing that runs while the threads stop can reach the pane through
    // this grid.
    m_delegate = nullptr;
    stopThumbnailThreads();
}

bool TKRAutolayoutBaseThumbnailView::isCollaboration()
{
    return AppDelegateState::sharedInstance().isPirolexCollabo();
}

// ---- geometry ----

double TKRAutolayoutBaseThumbnailView::heightOfThumbnail() const
{
    return Geo::cellHeight(m_metrics.thumbnailSizeRate, m_metrics.isInfoView);
}

QRectF TKRAutolayoutBaseThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return Geo::imageRect(cell, QSizeF(item.smallThumbCGImage().size()), m_metrics.thumbnailSizeRate, infoHeight());
}

void TKRAutolayoutBaseThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const ItemList items = viewArray();
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const bool collaboration = isCollaboration();
    const qint64 columns = xDisp();
    const bool wide = isWide();
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        // Works on a copy of the record's rectangles, so without withImageRects the earlier
        // thumbRect survives while the cell moves.
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = Geo::cellRect(k, w, h, columns, wide, collaboration);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
    // Laid out, the grid has something to draw.
    m_isClear = false;
    platform::runOnMainThread(
        [this] {
            makeCellTextFont();
            // The list is read anew here instead of captured, so the backgrounds fit the photos
            // shown when this runs. The first cell serves as the pattern for their sizes; an empty
            // grid drops them.
            const ItemList items = viewArray();
            if (items.isEmpty()) {
                makeCellBackgrounds({}, {}, std::nullopt);
                return;
            }
            const QRectF cell = items.first()->thumbnailDisps().backRect;
            const double r = m_metrics.thumbnailSizeRate;
            const double strip = double(m_metrics.infoViewAddBottomHeight);
            const bool collaboration = isCollaboration();
            const double line = textLineHeight();
            makeCellBackgrounds(Geo::keywordArea(cell, strip, r, line, collaboration).size(), cell,
                                collaboration ? std::optional<QSizeF>(Geo::ratingArea(cell, strip, r, line).size())
                                              : std::nullopt);
        },
        true);
}

qint64 TKRAutolayoutBaseThumbnailView::thumbIndexAtPoint(const QPointF& point) const
{
    return Geo::dropPosition(point, widthOfThumbnail(), heightOfThumbnail(), width(), viewArray().size());
}

qint64 TKRAutolayoutBaseThumbnailView::fullListDropIndex(qint64 shownPosition) const
{
    if (shownPosition <= 0)
        return 0;
    const PhotoList shown = shownPhotos();
    if (shownPosition > shown.size())
        return m_photos->size();
    // The drop lands right behind the shown photo before it. With A, B, C, D and B hidden,
    // position 2 follows C and gives 3; position 1 follows A and gives 1, ahead of the hidden B.
    return itemCountOfItem(shown.at(shownPosition - 1)) + 1;
}

// ---- selection ----

void TKRAutolayoutBaseThumbnailView::setActiveIndexFromIndex(qint64 fullIndex)
{
    // Rebuilt first, so that the full index is matched against the current filter. With B of A, B,
    // C hidden, full index 2 becomes shown index 1; a hidden photo or an index out of range leaves
    // the active one as it was.
    makeThumbnailViewArray();
    if (m_photos->isEmpty() || fullIndex < 0 || fullIndex >= m_photos->size())
        return;
    const qsizetype shown = shownPhotos().indexOf(m_photos->at(fullIndex));
    if (shown >= 0)
        m_activeIndex = shown;
}

void TKRAutolayoutBaseThumbnailView::handleSelectThumbnail()
{
    // The list itself keeps the current photo last, as the pane reads it.
    keepActiveLast();
    if (!m_delegate)
        return;
    PhotoList records;
    for (const ItemPtr& item : selectedThumbnail())
        if (auto photo = std::dynamic_pointer_cast<Item>(item))
            records.append(photo);
    m_delegate->selectedThumbnails(records);
}

bool TKRAutolayoutBaseThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers,
                                                     bool isDrag)
{
    const bool hit = BaseThumbnailView::selectThumbnail(point, modifiers, isDrag);
    // The base makes the clicked cell current by putting it first; here the
    // current photo is the last.
    const qint64 clicked = indexOfThumbnailAtPoint(point);
    // A click that took the cell out of the selection must not make it current, hence the check of
    // the selected indexes.
    if (hit && clicked >= 0 && selIndexes().contains(clicked) && currentIndex() != clicked) {
        setCurrentIndex(clicked);
        postSelectThumbnail();
    }
    return hit;
}

void TKRAutolayoutBaseThumbnailView::deleteSelectedFile()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // The grid's lists stay untouched here; the photos go only when the delegate acts on the
    // request.
    removeSharedThumbnails(files, selectIndexesArray());
}

void TKRAutolayoutBaseThumbnailView::removeSharedThumbnails(const QStringList& paths, const QList<qint64>& indexes)
{
    if (m_delegate)
        m_delegate->removeThumbnails(paths, indexes);
}

void TKRAutolayoutBaseThumbnailView::doubleClick(const QPointF& point)
{
    if (!m_delegate)
        return;
    // A point on no cell counts as empty space and asks for the folder window, except in
    // collaboration.
    if (indexOfThumbnailAtPoint(point) >= 0 && indexOfThumbnailAtPoint(point) < viewArray().size())
        m_delegate->changeViewModeOfDoubleClick();
    else if (!isCollaboration())
        m_delegate->showFolderSelectWindow();
}

// ---- lists ----

void TKRAutolayoutBaseThumbnailView::setThumbArray(const SharedPhotoList& list)
{
    // Never left null, since the other methods dereference it unchecked. Views given the same list
    // see each other's changes in it, but each has to rebuild its own shown list, which this call
    // doesn't do.
    m_photos = list ? list : std::make_shared<PhotoList>();
}

TKRAutolayoutBaseThumbnailView::PhotoList TKRAutolayoutBaseThumbnailView::shownPhotos() const
{
    PhotoList shown;
    for (const ItemPtr& item : viewArray())
        if (auto photo = std::dynamic_pointer_cast<Item>(item))
            shown.append(photo);
    return shown;
}

void TKRAutolayoutBaseThumbnailView::pushListsToBase()
{
    // Relies on the visibility flags being current; makeThumbnailViewArray sets them just before.
    ItemList all;
    ItemList shown;
    all.reserve(m_photos->size());
    for (const ItemRef& photo : *m_photos) {
        all.append(photo);
        if (photo->isVisible())
            shown.append(photo);
    }
    setThumbnailItems(all);
    setViewArray(shown);
}

void TKRAutolayoutBaseThumbnailView::makeThumbnailViewArray()
{
    for (const ItemRef& photo : *m_photos) {
        const bool shown = !photo->isFixedPhoto() && (!m_delegate || m_delegate->isVisibleThumbnail(*photo));
        photo->setIsVisible(shown);
    }
    pushListsToBase();
    // Comes last because selection indexes count places in the shown list, which has just been
    // replaced.
    rebuildSelIndexes();
}

qint64 TKRAutolayoutBaseThumbnailView::insertIndexOfThumbnailItem(const Item& item) const
{
    return insertIndexOfThumbnailItem(item, *m_photos);
}

qint64 TKRAutolayoutBaseThumbnailView::insertIndexOfThumbnailItem(const Item& item, const PhotoList& list) const
{
    const qint64 count = list.size();
    if (count == 0)
        return 0;
    // The first record serves as a probe: no answer means the pane keeps no order, and the new
    // record goes to the end.
    if (!m_delegate || !m_delegate->isBackwordThumbnailItem(item, *list.first()).has_value())
        return count;
    return Geo::insertIndex(count, [&](qint64 k) {
        return m_delegate->isBackwordThumbnailItem(item, *list.at(k)).value_or(false);
    });
}

void TKRAutolayoutBaseThumbnailView::insertThumbnailItems(const PhotoList& items, qint64 index)
{
    // In a list of 5, index -3 becomes 0 and 99 becomes 5. Counting up while inserting keeps the
    // given order: two photos at 2 land at 2 and 3.
    qint64 at = std::clamp<qint64>(index, 0, m_photos->size());
    for (const ItemRef& item : items)
        m_photos->insert(at++, item);
    makeThumbnailViewArray();
    setRelatedDispArg(true);
    update();
}

void TKRAutolayoutBaseThumbnailView::removeThumbnailAtViewIndex(qint64 shownIndex)
{
    const PhotoList shown = shownPhotos();
    if (shownIndex < 0 || shownIndex >= shown.size())
        return;
    // Only the full list changes. The shown list keeps its old positions until
    // makeThumbnailViewArray runs, so several shown indexes can be removed in a row, in any order,
    // without adjusting them.
    m_photos->removeOne(shown.at(shownIndex));
}

qint64 TKRAutolayoutBaseThumbnailView::itemCountOfItem(const ItemRef& item) const
{
    const qsizetype at = m_photos->indexOf(item);
    // The first record gives 0 too, so the result alone does not prove that a record is in the
    // list.
    return at < 0 ? 0 : at;
}

void TKRAutolayoutBaseThumbnailView::replaceThumbnails(const QStringList& originalPaths)
{
    // Reorders the shared list object in place, so the cells must be rebuilt and laid out again
    // afterwards.
    Geo::reorderByPaths(*m_photos, originalPaths, [](const ItemRef& p) { return p->originalPath(); });
    makeThumbnailViewArray();
    setRelatedDispArg(true);
    update();
}

void TKRAutolayoutBaseThumbnailView::sortThumbnailArray(int sortKey, bool ascending)
{
    if (sortKey < Item::SortByFileName || sortKey > Item::SortByKeyword)
        return;
    Item::sortThumbnailArray(*m_photos, sortKey);
    // Sorts the photos already shown without asking the filter again, so the visibility flags keep
    // their values.
    PhotoList shown = shownPhotos();
    Item::sortThumbnailArray(shown, sortKey);
    // Reversing the ascending result also turns round photos with equal keys: 1, 2a, 2b becomes
    // 2b, 2a, 1.
    if (!ascending) {
        std::reverse(m_photos->begin(), m_photos->end());
        std::reverse(shown.begin(), shown.end());
    }
    setThumbnailItems(ItemList(m_photos->begin(), m_photos->end()));
    setViewArray(ItemList(shown.begin(), shown.end()));
    // Positions have moved, so the selection is renewed. Unlike replaceThumbnails, this method
    // itself calls neither setRelatedDispArg nor update.
    rebuildSelIndexes();
}

void TKRAutolayoutBaseThumbnailView::changeScrollPosition(const ItemRef& item)
{
    QScrollArea* area = enclosingScrollArea();
    if (!area)
        return;
    // Stays at (0, 0) for a null record or one without a cell, which scrolls to the start.
    // Otherwise the cell's place comes from the last layout, so lay out first; the scroll bars
    // limit the values to their range.
    QPointF origin;
    if (item && !item->thumbnailDisps().backRect.isNull())
        origin = item->thumbnailDisps().backRect.topLeft();
    area->horizontalScrollBar()->setValue(int(origin.x()));
    area->verticalScrollBar()->setValue(int(origin.y()));
}
