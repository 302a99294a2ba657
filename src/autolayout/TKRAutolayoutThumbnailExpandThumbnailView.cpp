#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"

#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"

#include <QKeyEvent>

TKRAutolayoutThumbnailExpandThumbnailView::TKRAutolayoutThumbnailExpandThumbnailView(QWidget* parent)
    : TKRAutolayoutBaseThumbnailView(parent)
{
    m_metrics.infoViewAddBottomHeight = 35;
    setIsInfoView(false);
}

TKRAutolayoutThumbnailExpandThumbnailView::~TKRAutolayoutThumbnailExpandThumbnailView() = default;

void TKRAutolayoutThumbnailExpandThumbnailView::refreshThumbnailItem(const ItemRef& item)
{
    if (!item || !item->isVisible())
        return;
    setThumbnailDisps(false);
    drawThumbnailAndInfoString(item);
    m_isClear = false;
}

void TKRAutolayoutThumbnailExpandThumbnailView::setRelatedDispArg(bool withImageRects)
{
    layOutAsStrip(withImageRects);
}

void TKRAutolayoutThumbnailExpandThumbnailView::setThumbnailDisps(bool withImageRects)
{
    setStripThumbnailDisps(withImageRects);
}

QRectF TKRAutolayoutThumbnailExpandThumbnailView::calcThumbnailRect(const QRectF& cell,
                                                                    const BaseThumbnailItem& item) const
{
    return stripThumbnailRect(cell, item);
}

void TKRAutolayoutThumbnailExpandThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    drawStripRect(painter, rect);
}

void TKRAutolayoutThumbnailExpandThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index,
                                                                        const BaseThumbnailItem& item)
{
    drawStripCellBackground(painter, index, item);
}

bool TKRAutolayoutThumbnailExpandThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // While the picture shows one pixel per point Delete is taken and nothing
    // goes: the grid's own handling of the key would remove the selection.
    if (press && isDeleteKey(event) && m_imageView && !m_imageView->isFit())
        return true;
    if (!press || !isFirstResponder(this))
        return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
    if (event->key() == Qt::Key_Space) {
        SimplePreView();
        return true;
    }
    if (isDeleteKey(event)) {
        if (m_modeView)
            m_modeView->removeSharedThumbnails(selectedFilePathArray(), selectIndexesArray());
        else
            removeSharedThumbnails(selectedFilePathArray(), selectIndexesArray());
        return true;
    }
    return TKRAutolayoutBaseThumbnailView::performKeyEquivalent(event);
}

QMenu* TKRAutolayoutThumbnailExpandThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    return delegate() ? delegate()->makeMenu(event) : nullptr;
}
