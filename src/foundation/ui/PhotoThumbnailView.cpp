/*
 * Backs a photo list's mode views with selection handling, tooltips, mouse and context-menu input,
 * the one-row strip layout and the pictures drawn behind cells. The selection is an ordered list
 * of indexes whose last entry is the current photo; m_activeIndex remembers that photo, and
 * several methods reorder the list to keep the two in step. For a strip, layOutAsStrip sets the
 * geometry and frame, then places the cells through the virtual setThumbnailDisps, and painting
 * later reads those stored rectangles. Selection changes made here from the context menu or by
 * stepping to a neighbour end in postSelectThumbnail, so listeners hear of them after the state is
 * settled.
 */
#include "foundation/ui/PhotoThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/ui/ToolTipRequest.h"
#include "foundation/UiPictures.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const QColor kPhotoGridKeywordFill(238, 238, 238);
const QColor kPhotoGridSelectFill(170, 170, 170);

// Moves index behind the others and keeps their order: [2, 5, 7] with 5 becomes [2, 7, 5]. An
// absent index, or one already last, leaves the list as it was.
void photoGridMoveToEnd(QList<qint64>& list, qint64 index)
{
    const qsizetype at = list.indexOf(index);
    if (at >= 0 && at != list.size() - 1)
        list.move(at, list.size() - 1);
}

} // namespace

PhotoThumbnailView::PhotoThumbnailView(QWidget* parent) : BaseThumbnailView(parent)
{
    m_metrics.thumbnailSize = QSizeF(foundation::photogrid::kThumbnailSide, foundation::photogrid::kThumbnailSide);
    m_metrics.addWidth = foundation::photogrid::kAddWidth;
    m_metrics.addHeight = foundation::photogrid::kAddHeight;
    m_metrics.thumbnailSizeRate = 1.0;
    setThumnailFontSize(11);
    m_type = 4;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback captures this, so the guard must not outlive the view; the destructor resets it
    // before the members go.
    m_selectObserver = platform::ObserverGuard(
        center, center.addObserver(foundation::kSelectThumbnail, this, [this](const platform::Notification&) {
            handleSelectThumbnail();
        }));
}

PhotoThumbnailView::~PhotoThumbnailView()
{
    m_selectObserver.reset();
    m_showObserver.reset();
}

// The last selected index counts as current, and -1 stands for an empty selection, so callers must
// test for it before indexing.
qint64 PhotoThumbnailView::currentIndex() const
{
    const QList<qint64> list = selIndexes();
    return list.isEmpty() ? -1 : list.last();
}

// Only a photo already selected can become current; any other index is ignored. The set of
// selected photos stays the same and just its order changes: [1, 4, 6] with 4 becomes [1, 6, 4].
void PhotoThumbnailView::setCurrentIndex(qint64 index)
{
    QList<qint64> list = selIndexes();
    if (!list.contains(index))
        return;
    photoGridMoveToEnd(list, index);
    m_selection.setSelIndexArray(list);
    m_activeIndex = index;
}

void PhotoThumbnailView::setSelIndexArrayPtr(const QList<qint64>& indexes)
{
    BaseThumbnailView::setSelIndexArrayPtr(indexes);
    // Read back after the base class has stored the list, so the active index follows what is
    // really selected. An empty selection leaves the former active index in place.
    const QList<qint64> now = selIndexes();
    if (!now.isEmpty())
        m_activeIndex = now.last();
}

// Returns the items with the active photo last, which is why callers may take last() as the
// current one. Indexes outside the item list are skipped, so the result can be shorter than the
// selection. If the active photo is not selected, the order is left alone.
BaseThumbnailView::ItemList PhotoThumbnailView::selectedThumbnail() const
{
    QList<qint64> list = selectIndexesArray();
    photoGridMoveToEnd(list, m_activeIndex);
    const ItemList items = viewArray();
    ItemList selected;
    for (const qint64 k : list)
        if (k >= 0 && k < items.size())
            selected.append(items[k]);
    return selected;
}

void PhotoThumbnailView::keepActiveLast()
{
    QList<qint64> list = selIndexes();
    // The contains test also protects last(), which must not be called on an empty list.
    if (list.contains(m_activeIndex) && list.last() != m_activeIndex) {
        photoGridMoveToEnd(list, m_activeIndex);
        m_selection.setSelIndexArray(list);
    }
}

// Gives the menu a selection of its own, leaving the ordinary one unwritten here. With [1, 3]
// selected, a click on photo 5 hands over [1, 3, 5], and a click on 3 hands over [1, 3]. A click
// outside every photo hands over no list at all.
void PhotoThumbnailView::selectThumbnailInContextMenu(const QPointF& point)
{
    // A menu still open is ended first, so its selection is finished with before the new one is
    // set.
    if (m_openedContextMenu)
        menuClose();
    setFocus(Qt::PopupFocusReason);
    const qint64 hit = indexOfThumbnailAtPoint(point);
    std::optional<QList<qint64>> menuSelection;
    if (hit >= 0 && hit < viewArray().size()) {
        menuSelection = selIndexes();
        if (!menuSelection->contains(hit))
            menuSelection->append(hit);
    }
    m_selection.setContextMenuSelection(menuSelection);
    update();
    postSelectThumbnail();
}

void PhotoThumbnailView::menuClose()
{
    BaseThumbnailView::menuClose();
    // Posted after the base class has closed the menu, so listeners read the selection as it
    // stands without it.
    postSelectThumbnail();
}

bool PhotoThumbnailView::validateMenuItem(const QString& action) const
{
    if (action == QLatin1String("delete:"))
        return !selectedThumbnail().isEmpty();
    return action == QLatin1String("selectAll:");
}

// Texts and rectangles are paired by position, so both lists must be cleared and extended
// together.
void PhotoThumbnailView::removeAllToolTips()
{
    m_toolTipStrings.clear();
    m_toolTipRects.clear();
}

void PhotoThumbnailView::addToolTip(const QRectF& cell, const QString& text)
{
    m_toolTipStrings.append(text);
    m_toolTipRects.append(cell);
}

QString PhotoThumbnailView::toolTipAt(const QPointF& point) const
{
    for (qsizetype k = 0; k < m_toolTipRects.size(); ++k)
        if (m_toolTipRects.at(k).contains(point))
            return m_toolTipStrings.value(k);
    return QString();
}

bool PhotoThumbnailView::event(QEvent* event)
{
    const auto tipAt = [this](QPoint point) {
        // The tips are rebuilt at each request, so the lookup uses current cells and texts.
        makeToolTip();
        return toolTipAt(QPointF(point));
    };
    if (foundation::answerToolTipRequest(this, event, tipAt, true))
        return true;
    return BaseThumbnailView::event(event);
}

void PhotoThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // A double click returns before the base class sees the press, so it does not also run the
    // ordinary press handling.
    if (clickCount == 2) {
        doubleClick(event->position());
        return;
    }
    BaseThumbnailView::mouseDown(event, clickCount);
}

void PhotoThumbnailView::drawThumbnailAndInfoString(const ItemPtr& item)
{
    if (item && item->isVisible())
        BaseThumbnailView::drawThumbnailAndInfoString(item);
}

// Prefers the scroll area's viewport, which leaves out the scroll bars, then the parent, then the
// view's own size when it has neither.
QSizeF PhotoThumbnailView::paneSize() const
{
    if (const QScrollArea* area = enclosingScrollArea())
        return QSizeF(area->viewport()->size());
    if (const QWidget* parent = parentWidget())
        return QSizeF(parent->size());
    return QSizeF(size());
}

// ---- the one-row strip of an expand mode ----

void PhotoThumbnailView::layOutAsStrip(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const QSizeF pane = paneSize();
    const qint64 count = viewArray().size();
    foundation::ThumbGridGeometry g;
    g.cellWidth = w;
    g.cellHeight = h;
    // At least one column, even for an empty list.
    g.columns = std::max<qint64>(1, count);
    g.isWide = true;
    g.count = count;
    // The frame never gets smaller than the pane. With cells 50 wide in a pane 600 wide, 20 photos
    // make it 1000 wide, while 5 photos need 250 and it stays at 600.
    g.frameSize = QSizeF(std::max(w * double(count), pane.width()), std::max(h, pane.height()));
    setLayoutGeometry(g);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

void PhotoThumbnailView::setStripThumbnailDisps(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const ItemList items = viewArray();
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        // Starts from the stored rectangles, so without withImageRects the former thumbRect
        // survives. backRect has to be set first, because the image rectangle is worked out from
        // it.
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = foundation::photogrid::stripCellRect(k, w, h);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
}

QRectF PhotoThumbnailView::stripThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    // Depends on the small thumbnail's size and the size rate, so a stored result goes stale when
    // either changes.
    return foundation::photogrid::stripImageRect(cell, QSizeF(item.smallThumbCGImage().size()),
                                                 m_metrics.thumbnailSizeRate);
}

void PhotoThumbnailView::drawStripRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    // Loaded at the first paint and then shared by all strips. It is drawn over the whole widget
    // instead of the dirty rectangle, so partial repaints line up.
    static const QImage underground = foundation::uiImage(QStringLiteral("thum_large_under_bg"));
    if (!underground.isNull())
        painter.drawImage(QRectF(this->rect()), underground);
    drawByDrawRect(painter, rect);
    if (m_dropCursorThumbIndex >= 0)
        drawDropCursor(painter, m_dropCursorThumbIndex);
    if (m_isDrag)
        drawSelectionRect(painter);
}

void PhotoThumbnailView::drawStripCellBackground(QPainter& painter, qint64 index, const BaseThumbnailItem& item,
                                                 bool onActivePage)
{
    if (index < 0 || index >= viewArray().size())
        return;
    const QRectF cell = item.thumbnailDisps().backRect;
    // Whole numbers for position and size: x 10.6 and width 41.2 become 10 and 42.
    const QRectF back(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()), std::ceil(cell.height()));
    painter.save();
    // Every state but Plain gets the same look. The active page's border is independent of it and
    // comes later, on top.
    if (m_selection.cellState(index) != foundation::ThumbSelection::CellState::Plain) {
        painter.fillRect(back.adjusted(2, 2, -2, -2), kPhotoGridSelectFill);
        foundation::photogrid::drawFramePieces(painter, back, QStringLiteral("thumnail_onescreen_bg_"), 2);
    }
    if (onActivePage)
        foundation::photogrid::drawFramePieces(painter, back, QStringLiteral("thumnail_bgol_"), 3);
    painter.restore();
}

void PhotoThumbnailView::selectOnlyNeighbour(qint64 step)
{
    const qint64 count = viewArray().size();
    const qint64 current = currentIndex();
    const qint64 next = current + step;
    // The current index needs its own check: with nothing selected it is -1, and a step of 1 would
    // otherwise land on photo 0.
    if (current < 0 || current >= count || next < 0 || next >= count)
        return;
    // The selection and the items' state are updated before the notification, so listeners see the
    // new photo.
    setSelIndexArrayPtr({next});
    setSelectState();
    postSelectThumbnail();
    update();
}

void PhotoThumbnailView::scrollToCurrentPhoto()
{
    const ItemList selected = selectedThumbnail();
    QScrollArea* area = enclosingScrollArea();
    if (selected.isEmpty() || !area)
        return;
    const QPointF origin = selected.last()->thumbnailDisps().backRect.topLeft();
    // Puts the cell's top left corner at the viewport's; the scroll bars clamp values beyond their
    // range.
    area->horizontalScrollBar()->setValue(int(origin.x()));
    area->verticalScrollBar()->setValue(int(origin.y()));
}

// Counts 1 to 9 have a picture each; any other count, 0 included, gets the shared one.
QImage PhotoThumbnailView::usedCountImage(qint64 count)
{
    const QString name = count >= 1 && count <= 9 ? QStringLiteral("maisuu_num_%1").arg(count)
                                                  : QStringLiteral("maisuu_num_more");
    return foundation::uiImage(name);
}

QImage PhotoThumbnailView::createKeywordBgImage(const QSizeF& size)
{
    return foundation::photogrid::framedImage(size, QStringLiteral("thumnail_key_bg_"), 2, &kPhotoGridKeywordFill);
}

QImage PhotoThumbnailView::createSelectBgImage(const QSizeF& size)
{
    return foundation::photogrid::framedImage(size, QStringLiteral("thumnail_onesceen_bg_"), 2, &kPhotoGridSelectFill);
}

QImage PhotoThumbnailView::createActiveBorderImage(const QSizeF& size)
{
    return foundation::photogrid::framedImage(size, QStringLiteral("thumnail_bgol_"), 3, nullptr);
}

// The text grows with the size rate: 0.5 gives 10 pixels, 1.0 gives 11 and 1.5 gives 12. Qt wants
// points, so 11 pixels at 96 dpi become 8.25.
void PhotoThumbnailView::makeCellTextFont()
{
    const double r = m_metrics.thumbnailSizeRate;
    QFont font = this->font();
    font.setBold(true);
    // Grid points are device-independent pixels.
    font.setPointSizeF(((r - 0.5) * 2 + 10) * 72.0 / std::max(1, logicalDpiY()));
    m_textFont = font;
    // Measured once per layout: every cell's texts use it.
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    m_textLineHeight = QFontMetricsF(font, this).boundingRect(alphabet).height();
}

void PhotoThumbnailView::makeCellBackgrounds(const QSizeF& keywordLine, const QRectF& cell,
                                             const std::optional<QSizeF>& labelSize)
{
    // An empty cell drops the pictures and their sizes, so the next real layout builds them anew.
    // The colour label pictures are kept.
    if (cell.isEmpty()) {
        m_keywordBgImage = QImage();
        m_selectBgImage = QImage();
        m_activeBorderImage = QImage();
        m_keywordBgSize = m_cellBgSize = QSizeF();
        return;
    }
    if (m_keywordBgSize != keywordLine || m_keywordBgImage.isNull()) {
        m_keywordBgImage = createKeywordBgImage(keywordLine);
        m_keywordBgSize = keywordLine;
    }
    const QSizeF whole(std::ceil(cell.width()), std::ceil(cell.height()));
    // The selection picture and the active border share one remembered size, so they must be
    // rebuilt together. Rounding up lets cells 100.2 and 100.9 wide both use 101 without a
    // rebuild.
    if (m_cellBgSize != whole || m_selectBgImage.isNull()) {
        m_selectBgImage = createSelectBgImage(whole);
        m_activeBorderImage = createActiveBorderImage(whole);
        m_cellBgSize = whole;
    }
    // Without a label size the earlier label pictures stay untouched.
    if (labelSize && (m_labelBgSize != *labelSize || m_colorLabelBgImages.isEmpty())) {
        m_colorLabelBgImages = TKRUtils::createColorLabelBgImages(*labelSize);
        m_labelBgSize = *labelSize;
    }
}
