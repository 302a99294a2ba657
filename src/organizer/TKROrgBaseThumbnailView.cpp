/*
 * Keeps the lists, cell layout and selection of the organizer's photo grids in step. The full list
 * passes through the delegate's filter into the shown list, and indexes, cells and hit tests refer
 * to the shown list. Since m_activeIndex is only a place in that list, code that filters or sorts
 * first remembers the current item and finds its new place afterwards. Clicks and arrow keys go to
 * m_selection, whose result is reordered so that the current photo is last, then written to the
 * items, posted and drawn. Decisions about the photos themselves are left to the delegate, which
 * may be null.
 */
#include "organizer/TKROrgBaseThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "palettes/PalettesKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Cells of a grid start this far from their slot's left and top edge.
constexpr double kOrgCellInset = 5;
// How much shorter than its slot a cell is: both insets, in a collaboration
// 10 points more for the rating line.
constexpr double kOrgCellShortening = 10;
constexpr double kOrgCellShorteningCollaboration = 20;

// The base list of organizer items, cast; items of another class are left out.
TKROrgBaseThumbnailView::OrgItemList orgGridItems(const BaseThumbnailView::ItemList& items)
{
    TKROrgBaseThumbnailView::OrgItemList list;
    list.reserve(items.size());
    for (const auto& item : items)
        if (auto photo = std::dynamic_pointer_cast<TKROrgThumbnailItem>(item))
            list.append(std::move(photo));
    return list;
}

} // namespace

QStringList TKROrgBaseThumbnailViewDelegate::imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar)
{
    isOutChar = false;
    QStringList images;
    for (const QString& path : paths) {
        // A dropped folder is skipped as a whole; its contents are not searched.
        if (QFileInfo(path).isDir())
            continue;
        if (!TKRUtils::isImageFileWithUti(path) || !TKRUtils::isRgbColorModel(path))
            continue;
        // Tested last, so isOutChar reports only files that would otherwise have been taken. One
        // refused name does not stop the rest of the drop.
        if (!TKRUtils::checkInputString(QFileInfo(path).fileName())) {
            isOutChar = true;
            continue;
        }
        images.append(path);
    }
    return images;
}

TKROrgBaseThumbnailView::TKROrgBaseThumbnailView(QWidget* parent) : PhotoThumbnailView(parent)
{
    m_metrics.infoViewAddBottomHeight = kInfoStripHeight;
    followFileExtensionChoice(canvas::kChnageValueFromShow, &TKRConfigurationData::isThumbnailFileExtension);
    postSimplePreviewUnder({palettes::kSimplePreview, palettes::kPreviewType, palettes::kPreviewStartIndex,
                            palettes::kPreviewFilePaths});
}

TKROrgBaseThumbnailView::~TKROrgBaseThumbnailView()
{
    // Cleared before the threads are stopped, so that nothing run during the stop can reach the
    // delegate through this grid.
    m_delegate = nullptr;
    stopThumbnailThreads();
}

bool TKROrgBaseThumbnailView::isPirolexCollabo()
{
    // Without application services the grid behaves as outside a collaboration.
    const AppDelegateServices* app = AppDelegateServices::instance();
    return app && app->isPirolexCollabo();
}

// ---- lists ----

void TKROrgBaseThumbnailView::setThumbArray(const OrgItemList& items)
{
    setThumbnailItems(ItemList(items.begin(), items.end()));
}

TKROrgBaseThumbnailView::OrgItemList TKROrgBaseThumbnailView::orgThumbnailArray() const
{
    return orgGridItems(thumbnailArray());
}

TKROrgBaseThumbnailView::OrgItemList TKROrgBaseThumbnailView::orgViewArray() const
{
    return orgGridItems(viewArray());
}

void TKROrgBaseThumbnailView::makeThumbnailViewArray()
{
    // Held as an item and not as an index, because the index loses its meaning once the shown list
    // is replaced.
    const ItemPtr active = activeItem();
    ItemList shown;
    for (const ItemPtr& item : thumbnailArray()) {
        const auto* photo = dynamic_cast<const TKROrgThumbnailItem*>(item.get());
        // Without a delegate nothing is filtered, and items of another class are always shown.
        const bool visible = !m_delegate || !photo || m_delegate->isVisibleThumbnail(*photo);
        item->setIsVisible(visible);
        if (visible)
            shown.append(item);
    }
    setViewArray(shown);
    rebuildSelectionKeepingActive(active);
}

bool TKROrgBaseThumbnailView::hasThumbnail() const
{
    return !thumbnailArray().isEmpty();
}

void TKROrgBaseThumbnailView::sortShownItems(ItemList& items) const
{
    const int type = m_sortType;
    // A stable sort keeps photos with equal keys in their earlier order. If A1 and A2 tie before
    // B, ascending gives A1, A2, B and descending gives B, A2, A1.
    std::stable_sort(items.begin(), items.end(), [type](const ItemPtr& a, const ItemPtr& b) {
        const auto* left = dynamic_cast<const TKROrgThumbnailItem*>(a.get());
        const auto* right = dynamic_cast<const TKROrgThumbnailItem*>(b.get());
        return left && right && TKROrgThumbnailItem::lessThan(type, *left, *right);
    });
    // Descending is the ascending order reversed, ties included.
    if (!m_isAscending)
        std::reverse(items.begin(), items.end());
}

void TKROrgBaseThumbnailView::sortThumbnailArray(int sortType, bool ascending)
{
    if (sortType < TKROrgThumbnailItem::SortFileName || sortType > TKROrgThumbnailItem::SortKeyword)
        return;
    // Stored first, because sortShownItems takes the type and direction from the members.
    setSortOrder(sortType, ascending);
    const ItemPtr active = activeItem();
    ItemList all = thumbnailArray();
    // The shown list is sorted on its own and not filtered again, so the same photos stay visible.
    ItemList shown = viewArray();
    sortShownItems(all);
    sortShownItems(shown);
    setThumbnailItems(all);
    setViewArray(shown);
    rebuildSelectionKeepingActive(active);
}

void TKROrgBaseThumbnailView::setSortOrder(int sortType, bool ascending)
{
    m_sortType = sortType;
    m_isAscending = ascending;
}

qint64 TKROrgBaseThumbnailView::insertIndexOfThumbnailItem(const TKROrgThumbnailItem& item) const
{
    return insertIndexOfThumbnailItem(item, orgThumbnailArray());
}

qint64 TKROrgBaseThumbnailView::insertIndexOfThumbnailItem(const TKROrgThumbnailItem& item,
                                                           const OrgItemList& array) const
{
    const qint64 count = array.size();
    if (count == 0)
        return 0;
    // The first photo serves as a probe: no answer from the delegate means that it has no order
    // for these photos, and the new one goes to the end.
    if (!m_delegate || !m_delegate->isBackwordThumbnailItem(item, *array.first()).has_value())
        return count;
    return foundation::photogrid::insertIndex(count, [&](qint64 k) {
        return m_delegate->isBackwordThumbnailItem(item, *array.at(k)).value_or(false);
    });
}

void TKROrgBaseThumbnailView::setActiveIndexFromFilePath(const QString& path)
{
    // The filter runs first so that the search sees the current shown list. When the path is not
    // in it, the current photo stays as this rebuild left it.
    makeThumbnailViewArray();
    const ItemList shown = viewArray();
    for (qsizetype k = 0; k < shown.size(); ++k) {
        if (shown.at(k)->filePath() == path) {
            m_activeIndex = k;
            return;
        }
    }
}

void TKROrgBaseThumbnailView::removeSharedThumbnails(const QStringList& paths)
{
    if (m_delegate)
        m_delegate->removeThumbnails(paths);
}

void TKROrgBaseThumbnailView::setThumbnailSizeRateWrap(double rate)
{
    // The detour through float cuts the rate to single precision: 0.1 goes on as about
    // 0.1000000015.
    setThumbnailSizeRate(double(float(rate)));
}

// ---- geometry ----

double TKROrgBaseThumbnailView::heightOfThumbnail() const
{
    // The strip is added after the zoom: it does not grow with it.
    const double height = (m_metrics.addHeight + m_metrics.thumbnailSize.height()) * m_metrics.thumbnailSizeRate
        + infoHeight();
    // Heights are cut to whole points, and a negative or non-finite result becomes 0. With 130 +
    // 30 points, a rate of 0.5 and a strip of 40, the height is 120, not 100.
    return std::isfinite(height) && height > 0 ? std::trunc(height) : 0.0;
}

QRectF TKROrgBaseThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return foundation::photogrid::imageRect(cell, QSizeF(item.smallThumbCGImage().size()),
                                            m_metrics.thumbnailSizeRate, infoHeight());
}

void TKROrgBaseThumbnailView::applyGridLayout(qint64 columns, const QSizeF& frameSize, bool withImageRects)
{
    foundation::ThumbGridGeometry g;
    g.cellWidth = widthOfThumbnail();
    g.cellHeight = heightOfThumbnail();
    // A negative column count becomes 0, which setThumbnailDisps lays out as one photo per row.
    g.columns = std::max<qint64>(0, columns);
    g.isWide = false;
    g.frameSize = frameSize;
    setLayoutGeometry(g);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    // A refresh waiting for its layout has had it.
    m_layoutPending = false;
}

void TKROrgBaseThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const ItemList items = viewArray();
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const qint64 columns = xDisp();
    const double shorter = isPirolexCollabo() ? kOrgCellShorteningCollaboration : kOrgCellShortening;
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        // With 3 columns and slots of 160 by 200, photo 7 falls in row 2, column 1. Its cell
        // starts at (165, 405) and is 150 wide and 190 high, or 180 high in a collaboration.
        const qint64 row = columns > 0 ? k / columns : k;
        const qint64 column = columns > 0 ? k % columns : 0;
        // The item's rectangles are copied, changed and written back, so without withImageRects
        // the earlier image rectangle is kept.
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = QRectF(double(column) * w + kOrgCellInset, double(row) * h + kOrgCellInset,
                                w - 2 * kOrgCellInset, h - shorter);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
    // Has to follow the loop, because the pictures are sized from the cell rectangle just given to
    // the first photo.
    makeLayoutPictures(items.isEmpty() ? nullptr : items.first());
}

void TKROrgBaseThumbnailView::makeLayoutPictures(const ItemPtr& first)
{
    makeCellTextFont();
    if (!first) {
        makeCellBackgrounds({}, {}, std::nullopt);
        return;
    }
    // The keyword line of the first photo sizes the label pictures too.
    const QSizeF line = keywordDrawRect(*first).size();
    // The last size is passed only in a collaboration and equals that of the keyword line.
    makeCellBackgrounds(line, first->thumbnailDisps().backRect,
                        isPirolexCollabo() ? std::optional<QSizeF>(line) : std::nullopt);
}

qint64 TKROrgBaseThumbnailView::indexOfThumbnailAtPoint(const QPointF& point) const
{
    const qint64 k = BaseThumbnailView::indexOfThumbnailAtPoint(point);
    if (k < 0)
        return -1;
    const ItemList items = viewArray();
    // The base finds the slot, and this narrows it to the cell. In a slot 160 wide the cell covers
    // 5 to 155, so a point at 157 hits nothing. A slot without a photo is a miss too.
    if (k >= items.size() || !items.at(k)->thumbnailDisps().backRect.contains(point))
        return -1;
    return k;
}

// ---- selection ----

TKROrgBaseThumbnailView::ItemPtr TKROrgBaseThumbnailView::activeItem() const
{
    const ItemList shown = viewArray();
    // An index outside the shown list, as after the list has shrunk, gives null instead of an
    // invalid access.
    return m_activeIndex >= 0 && m_activeIndex < shown.size() ? shown.at(m_activeIndex) : nullptr;
}

void TKROrgBaseThumbnailView::rebuildSelectionKeepingActive(const ItemPtr& active)
{
    rebuildSelIndexes();
    if (!active)
        return;
    // A photo that the filter has hidden is not found here; the current photo is then whatever the
    // rebuilt selection gives.
    const qsizetype at = viewArray().indexOf(active);
    if (at < 0)
        return;
    m_activeIndex = at;
    setCurrentIndex(at);
}

TKROrgBaseThumbnailView::OrgItemList TKROrgBaseThumbnailView::orgSelectedThumbnail() const
{
    return orgGridItems(selectedThumbnail());
}

void TKROrgBaseThumbnailView::handleSelectThumbnail()
{
    // The list itself keeps the current photo last, as the photo list reads it.
    keepActiveLast();
    if (m_delegate)
        m_delegate->selectedThumbnails(orgSelectedThumbnail());
}

bool TKROrgBaseThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag)
{
    const qint64 hitIndex = indexOfThumbnailAtPoint(point);
    const foundation::ThumbSelection::ClickResult result =
        m_selection.click(hitIndex, isDrag, modifiers.testFlag(Qt::ShiftModifier),
                          modifiers.testFlag(Qt::ControlModifier));
    if (result.changed) {
        // The selection rules put the clicked photo first; here it goes last.
        const QList<qint64> list = selIndexes();
        // If the click took the photo out of the selection, the last one remaining becomes
        // current. With an empty selection m_activeIndex keeps its value.
        if (hitIndex >= 0 && list.contains(hitIndex))
            setCurrentIndex(hitIndex);
        else if (!list.isEmpty())
            m_activeIndex = list.last();
        // The new selection is written out before the post, so that receivers do not meet the old
        // state.
        setSelectState();
        postSelectThumbnail();
        update();
    } else if (result.notify) {
        postSelectThumbnail();
    }
    return result.hit;
}

void TKROrgBaseThumbnailView::deleteAction()
{
    QStringList paths;
    for (const ItemPtr& item : selectedThumbnail())
        paths.append(item->filePath());
    // Only the paths are handed over; this method takes no photo out of the grid itself. An empty
    // selection asks for nothing.
    if (!paths.isEmpty())
        removeSharedThumbnails(paths);
}

bool TKROrgBaseThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    using Arrow = foundation::ThumbSelection::Arrow;
    Arrow arrow;
    // Events other than a key press become 0, match no arrow and go to the base like other keys.
    switch (event->type() == QEvent::KeyPress ? event->key() : 0) {
    case Qt::Key_Right: arrow = Arrow::Right; break;
    case Qt::Key_Down: arrow = Arrow::Down; break;
    case Qt::Key_Left: arrow = Arrow::Left; break;
    case Qt::Key_Up: arrow = Arrow::Up; break;
    default:
        return BaseThumbnailView::performKeyEquivalent(event);
    }
    // The selection rules move from the first entry; this grid's current
    // photo is the last one, so the list is turned around them.
    QList<qint64> list = selIndexes();
    const qint64 current = currentIndex();
    // With 2, 5, 7 selected and 7 current, the rules get 7, 2, 5.
    if (current >= 0)
        list.move(list.indexOf(current), 0);
    m_selection.setSelIndexArray(list);
    const foundation::ThumbGridGeometry g = geometry();
    const bool handled = m_selection.arrowKey(arrow, event->modifiers().testFlag(Qt::AltModifier),
                                              event->modifiers().testFlag(Qt::ShiftModifier), g.columns, g.isWide,
                                              viewArray().size());
    list = selIndexes();
    // Turned back even when the key was not handled, else the list would stay in the order of the
    // rules. An unchanged 7, 2, 5 becomes 2, 5, 7 again, and a result of 8, 7, 2, 5 becomes 7, 2,
    // 5, 8 with 8 current.
    if (!list.isEmpty()) {
        list.move(0, list.size() - 1);
        m_selection.setSelIndexArray(list);
        m_activeIndex = list.last();
    }
    if (!handled)
        return false;
    setSelectState();
    postSelectThumbnail();
    update();
    // The cell comes from the geometry fetched before the move, which holds because an arrow key
    // changes the selection and not the layout.
    if (const qint64 now = currentIndex(); now >= 0)
        scrollRectToVisible(g.cellRect(now));
    return true;
}

void TKROrgBaseThumbnailView::doubleClick(const QPointF& point)
{
    if (!m_delegate)
        return;
    // The margins between cells count as empty area here, since the hit test accepts only the cell
    // rectangles. In a collaboration a double click there does nothing.
    if (indexOfThumbnailAtPoint(point) >= 0)
        m_delegate->changeViewModeOfDoubleClick();
    else if (!isPirolexCollabo())
        m_delegate->showFolderSelectWindow();
}

void TKROrgBaseThumbnailView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier)) {
        // The menu handler is called directly with a request built from the press. Returning
        // afterwards keeps the press from the base, so it does not also act as a normal left
        // click.
        QContextMenuEvent request(QContextMenuEvent::Mouse, event->position().toPoint(),
                                  event->globalPosition().toPoint(), event->modifiers());
        contextMenuEvent(&request);
        event->accept();
        return;
    }
    PhotoThumbnailView::mousePressEvent(event);
}
