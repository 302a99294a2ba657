#include "organizer/TKROrgThumbnailExpandThumbnailView.h"

#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include <QKeyEvent>

TKROrgThumbnailExpandThumbnailView::TKROrgThumbnailExpandThumbnailView(QWidget* parent)
    : TKROrgBaseThumbnailView(parent)
{
    m_metrics.infoViewAddBottomHeight = 35;
    setIsInfoView(false);
}

TKROrgThumbnailExpandThumbnailView::~TKROrgThumbnailExpandThumbnailView()
{
    stopThumbnailThreads();
}

// ---- the list's operations where the strip differs ----

void TKROrgThumbnailExpandThumbnailView::refreshThumbnailItem(const OrgItemPtr& item)
{
    if (!item || !item->isVisible())
        return;
    setThumbnailDisps(false);
    drawThumbnailAndInfoString(item);
    m_isClear = false;
}

void TKROrgThumbnailExpandThumbnailView::showInsertedItem(const OrgItemPtr& item)
{
    TKROrgBaseThumbnailView::showInsertedItem(item);
    update();
}

// ---- layout ----

void TKROrgThumbnailExpandThumbnailView::setRelatedDispArg(bool withImageRects)
{
    layOutAsStrip(withImageRects);
}

void TKROrgThumbnailExpandThumbnailView::setThumbnailDisps(bool withImageRects)
{
    setStripThumbnailDisps(withImageRects);
}

QRectF TKROrgThumbnailExpandThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return stripThumbnailRect(cell, item);
}

// ---- previous and next ----

void TKROrgThumbnailExpandThumbnailView::selectPreviousThumbnail()
{
    selectOnlyNeighbour(-1);
}

void TKROrgThumbnailExpandThumbnailView::selectNextThumbnail()
{
    selectOnlyNeighbour(1);
}

// ---- drawing ----

void TKROrgThumbnailExpandThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    drawStripRect(painter, rect);
}

void TKROrgThumbnailExpandThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index,
                                                                  const BaseThumbnailItem& item)
{
    drawStripCellBackground(painter, index, item);
}

// ---- keys and menu ----

bool TKROrgThumbnailExpandThumbnailView::performKeyEquivalent(QKeyEvent* event)
{
    if (!isFirstResponder(this))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (event->key() == Qt::Key_Space) {
            SimplePreView();
            return true;
        }
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            // While the picture is zoomed the key is taken and nothing goes.
            if (!m_imageView || m_imageView->isFit()) {
                if (m_modeView)
                    m_modeView->removeSharedThumbnails(selectedFilePathArray());
                else
                    removeSharedThumbnails(selectedFilePathArray());
            }
            return true;
        }
    }
    return TKROrgBaseThumbnailView::performKeyEquivalent(event);
}

QMenu* TKROrgThumbnailExpandThumbnailView::menuForEvent(QContextMenuEvent* event)
{
    return delegate() ? delegate()->makeMenu(event) : nullptr;
}
