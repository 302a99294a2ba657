/*
 * Paints the strip and answers its mouse presses. Item geometry and previews go through static
 * helpers of DockingBoxThumbnailView, which receive m_layoutBoxMutex because the preview worker
 * writes the same layout boxes. Each paint also refreshes m_msgArea, and mouseDown relies on that
 * rectangle to tell whether a press hit the message.
 */
#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"

#include "palettes/DockingBoxThumbnailView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// A drag shows the preview no larger than this on its longer side.
constexpr int kSelectBoxDragImageMax = 160;

const DockingBoxThumbnailItem* stripItemOf(const BaseThumbnailItem* item)
{
    return dynamic_cast<const DockingBoxThumbnailItem*>(item);
}

} // namespace

// ---- drawing ----

void TKRSelectLayoutBoxThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    DockingThumbnailView::drawByDrawRect(painter, rect);
    // During a run an empty list may just mean that nothing has been handed over yet, so no
    // message appears. Clearing the area keeps later clicks from hitting a message that is gone.
    if (isMakingBoxImage() || !viewArray().isEmpty() || m_activePageBoxTemplateArray.isEmpty()) {
        m_msgArea = QRectF();
        return;
    }
    // The filters left nothing of what fits the page: say so, in a box that
    // shows every fitting template when clicked.
    m_msgArea = DockingBoxThumbnailView::drawNoMatchMessage(painter, QRectF(this->rect()));
}

QRectF TKRSelectLayoutBoxThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return DockingBoxThumbnailView::previewRectOf(metrics(), cell, item, m_layoutBoxMutex);
}

void TKRSelectLayoutBoxThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    DockingBoxThumbnailView::drawItemPreview(painter, metrics(), item, m_layoutBoxMutex);
}

QImage TKRSelectLayoutBoxThumbnailView::draggImage() const
{
    const ItemList items = viewArray();
    const qint64 current = currentIndex();
    if (current < 0 || current >= items.size())
        return {};
    const DockingBoxThumbnailItem* box = stripItemOf(items[current].get());
    if (!box)
        return {};
    QImage image;
    {
        // Only the image copy is made under the lock; scaling follows outside it, so the worker is
        // not held up.
        std::lock_guard lock(m_layoutBoxMutex);
        image = box->layoutBox().layoutBoxImage();
    }
    if (image.isNull())
        return {};
    // Only shrinks: 400 x 200 becomes 160 x 80, while 120 x 90 stays as it is.
    if (std::max(image.width(), image.height()) > kSelectBoxDragImageMax)
        image = image.scaled(kSelectBoxDragImageMax, kSelectBoxDragImageMax, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image.isNull() || image.width() == 0 || image.height() == 0 ? QImage() : image;
}

void TKRSelectLayoutBoxThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    BaseThumbnailView::drawInfoString(painter, item);
}

// ---- mouse ----

void TKRSelectLayoutBoxThumbnailView::mouseDown(QMouseEvent* event, int clickCount)
{
    m_isDown = true;
    const QPointF point = event->position();
    if (clickCount == 2) {
        doubleClick(point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_seletionPoint = point;
    // With no message drawn the area is a null rectangle, which contains no point.
    if (m_msgArea.contains(point))
        showAllFittingTemplates();
}
