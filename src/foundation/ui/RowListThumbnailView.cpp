/*
 * Lays the grid's items out as one column of equal rows and decides which mouse and key events
 * reach the base grid. setRelatedDispArg measures the row width on the main thread and stores it
 * in an atomic, which setThumbnailDisps and widthOfThumbnail then read without touching a widget.
 */
#include "foundation/ui/RowListThumbnailView.h"

#include "foundation/ui/ToolTipRequest.h"
#include "platform/MainThread.h"

#include <QHelpEvent>
#include <QScrollArea>
#include <QToolTip>

#include <cmath>

namespace foundation {

RowListThumbnailView::RowListThumbnailView(double rowHeight, QWidget* parent)
    : BaseThumbnailView(parent)
    , m_rowHeight(rowHeight)
{
}

// With rows 20 high, y = 45 gives row 2. There is no upper bound, so callers must compare the
// result with the number of items.
qint64 RowListThumbnailView::rowAt(const QPointF& point) const
{
    return point.y() < 0 ? -1 : qint64(std::floor(point.y() / m_rowHeight));
}

void RowListThumbnailView::setRelatedDispArg(bool withImageRects)
{
    platform::runOnMainThread(
        [this] {
            // The viewport's width leaves out the scroll bar; a grid outside a scroll area uses
            // its own width.
            const QScrollArea* area = enclosingScrollArea();
            m_rowWidth = std::floor(area ? double(area->viewport()->width()) : double(width()));
        },
        true);
    BaseThumbnailView::setRelatedDispArg(withImageRects);
}

void RowListThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const ItemList items = viewArray();
    const double rowWidth = m_rowWidth.load() + 8;
    for (qsizetype i = 0; i < items.size(); ++i) {
        BaseThumbnailItem& item = *items[i];
        // The rectangles are changed in a local and written back whole, so thumbRect keeps its old
        // value when withImageRects is false.
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = QRectF(0, double(i) * m_rowHeight, rowWidth, m_rowHeight);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
}

bool RowListThumbnailView::event(QEvent* event)
{
    if (foundation::answerToolTipRequest(this, event, [this](QPoint point) { return toolTipAt(point); }, false))
        return true;
    return BaseThumbnailView::event(event);
}

void RowListThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    if (m_isSelectable)
        BaseThumbnailView::mouseDown(event, clickCount);
}

void RowListThumbnailView::mouseDragged(QMouseEvent* event)
{
    if (m_isSelectable)
        BaseThumbnailView::mouseDragged(event);
}

bool RowListThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    // This test comes before the focus test, so the key counts as handled even when another widget
    // has the focus.
    if (!m_isSelectable && !m_canInputDirectories)
        return true;
    if (!isFirstResponder(this))
        return false;
    return BaseThumbnailView::performKeyEquivalent(event);
}

} // namespace foundation
