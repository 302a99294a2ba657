#include "organizer/TKROrgThumbnailExpandThumbnailView.h"

#include "foundation/PhotoGridCells.h"
#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// Cells sit this far inside their 50-point slot.
constexpr double kStripCellInset = 4;
constexpr double kStripSelectPiece = 2;
constexpr double kStripBorderPiece = 3;
const QColor kStripSelectFill(170, 170, 170);

} // namespace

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
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    QSizeF pane;
    if (const QScrollArea* area = enclosingScrollArea())
        pane = QSizeF(area->viewport()->size());
    else if (const QWidget* parent = parentWidget())
        pane = QSizeF(parent->size());
    foundation::ThumbGridGeometry g;
    g.cellWidth = w;
    g.cellHeight = h;
    g.columns = std::max<qint64>(1, viewArray().size());
    g.isWide = true;
    g.count = viewArray().size();
    g.frameSize = QSizeF(std::max(w * double(viewArray().size()), pane.width()), std::max(h, pane.height()));
    setLayoutGeometry(g);
    setFrameSizeWrap();
    setThumbnailDisps(withImageRects);
    makeToolTip();
}

void TKROrgThumbnailExpandThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const ItemList items = viewArray();
    for (qsizetype k = 0; k < items.size(); ++k) {
        BaseThumbnailItem& item = *items[k];
        ThumbDisps disps = item.thumbnailDisps();
        disps.backRect = QRectF(double(k) * w + kStripCellInset, kStripCellInset, w - 2 * kStripCellInset,
                                h - 2 * kStripCellInset);
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
        item.setThumbDisps(disps);
    }
}

QRectF TKROrgThumbnailExpandThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    QSizeF image(item.smallThumbCGImage().size());
    if (image.isEmpty())
        image = QSizeF(foundation::photogrid::kMissingThumbnailSide, foundation::photogrid::kMissingThumbnailSide);
    const double margin = foundation::photogrid::kAddWidth * m_metrics.thumbnailSizeRate;
    const double s = std::min((cell.width() - margin) / image.width(), (cell.height() - margin) / image.height());
    if (!(s > 0) || !std::isfinite(s))
        return QRectF(cell.center(), QSizeF());
    const QSizeF size = image * s;
    return QRectF(cell.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// ---- previous and next ----

void TKROrgThumbnailExpandThumbnailView::selectOnly(qint64 index)
{
    setSelIndexArrayPtr({index});
    setSelectState();
    postSelectThumbnail();
    update();
}

void TKROrgThumbnailExpandThumbnailView::selectPreviousThumbnail()
{
    const qint64 current = currentIndex();
    if (current <= 0 || current >= viewArray().size())
        return;
    selectOnly(current - 1);
}

void TKROrgThumbnailExpandThumbnailView::selectNextThumbnail()
{
    const qint64 current = currentIndex();
    if (current < 0 || current + 1 >= viewArray().size())
        return;
    selectOnly(current + 1);
}

// ---- drawing ----

void TKROrgThumbnailExpandThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::white);
    static const QImage underground(QStringLiteral(":/images/thum_large_under_bg.png"));
    if (!underground.isNull())
        painter.drawImage(QRectF(this->rect()), underground);
    drawByDrawRect(painter, rect);
    if (m_isDrag)
        drawSelectionRect(painter);
}

void TKROrgThumbnailExpandThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index,
                                                                  const BaseThumbnailItem& item)
{
    if (index < 0 || index >= viewArray().size())
        return;
    const QRectF cell = item.thumbnailDisps().backRect;
    const QRectF back(std::floor(cell.x()), std::floor(cell.y()), std::ceil(cell.width()), std::ceil(cell.height()));
    const std::optional<QList<qint64>>& menu = m_selection.tmpSelIndexes();
    const bool marked = m_selection.isSelected(index) || (menu && menu->contains(index));
    painter.save();
    if (marked) {
        painter.fillRect(back.adjusted(2, 2, -2, -2), kStripSelectFill);
        foundation::photogrid::drawFramePieces(painter, back, QStringLiteral("thumnail_onescreen_bg_"),
                                               kStripSelectPiece);
    }
    if (delegate() && delegate()->containActivePageThumbnail(item.filePath()))
        foundation::photogrid::drawFramePieces(painter, back, QStringLiteral("thumnail_bgol_"), kStripBorderPiece);
    painter.restore();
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
