#include "autolayout/TKRAutolayoutPageThumbnailView.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutPageMutableArray.h"
#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingBoxThumbnailItem.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The archived number a page drag carries.
const QString kPageDragNumberClass = QStringLiteral("NSNumber");
const QString kPageDragNumberKey = QStringLiteral("value");

const QColor kPageDropCursorGrey = QColor::fromRgbF(0.3607843f, 0.3607843f, 0.3607843f);

} // namespace

void TKRAutolayoutPageThumbnailView::setUpDragOperation()
{
    setAcceptDrops(true);
}

QSet<QString> TKRAutolayoutPageThumbnailView::archiveClasses() const
{
    return BaseThumbnailView::archiveClasses() | DockingBoxThumbnailItem::archiveClasses();
}

BaseThumbnailView::ItemPtr TKRAutolayoutPageThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    if (auto item = DockingBoxThumbnailItem::itemWithCoder(coder))
        return item;
    return BaseThumbnailView::itemWithCoder(coder);
}

// ---- the drag source ----

QImage TKRAutolayoutPageThumbnailView::pageDraggImage() const
{
    const auto item = currentItem();
    if (!item)
        return {};
    const QRectF area = item->pageArea();
    QImage plain = pageDragCanvas(area);
    if (plain.isNull())
        return {};
    {
        QPainter painter(&plain);
        painter.translate(-area.topLeft());
        drawPageArea(painter, *item, false, false);
    }
    return fadedPageDragImage(plain, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.6f));
}

void TKRAutolayoutPageThumbnailView::writePageDragPayload(QMimeData* data) const
{
    if (!data)
        return;
    platform::ArchiveEncoder number(kPageDragNumberClass);
    number.encodeInt64(kPageDragNumberKey, m_currentPageNumber);
    data->setData(platform::pasteboardMimeType(pageDraggingType()), number.encodedData());
}

void TKRAutolayoutPageThumbnailView::preparePageDragImage(QMouseEvent* event)
{
    if (m_isNotDrag || !currentItem())
        return;
    const QImage image = pageDraggImage();
    if (image.isNull())
        return;
    m_isDrag = false;
    m_pageDraggedNumber = -1;
    Q_UNUSED(event);
    // The image stands on the mouse point.
    startDragWithImage(image, QPoint(0, image.height()), [this](QMimeData* data) { writePageDragPayload(data); });
}

void TKRAutolayoutPageThumbnailView::beginDraggingSession(QDrag* drag)
{
    // Only this view understands the page type: nowhere else takes it.
    const Qt::DropAction operation = drag->exec(Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
    draggingSessionEnded(operation);
}

void TKRAutolayoutPageThumbnailView::draggingSessionEnded(Qt::DropAction)
{
    m_isDragging = false;
    clearPageDropCursor();
}

// ---- where a page may go ----

QList<qint64> TKRAutolayoutPageThumbnailView::shownPageIndexes() const
{
    QList<qint64> shown;
    if (!m_pageAreaArray)
        return shown;
    const auto& items = m_pageAreaArray->array();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i) && items.at(i)->pageObj() && items.at(i)->pageObj()->showFlag())
            shown.append(i);
    return shown;
}

bool TKRAutolayoutPageThumbnailView::canDropPageItem(qint64 s, qint64 d) const
{
    if (!m_pageAreaArray)
        return false;
    QStringList ids;
    for (const auto& item : m_pageAreaArray->array())
        ids.append(item ? item->pageID() : QString());
    return TKRAlbumObject::moveKeepsPageKinds(ids, s, d);
}

std::optional<TKRAutolayoutPageThumbnailView::PageDrop>
TKRAutolayoutPageThumbnailView::pageDropAt(const QMimeData* data, const QPointF& point) const
{
    const qint64 over = pageAreaForPoint(point);
    if (over < 0)
        return std::nullopt;
    if (!dataType(pageDraggingType(), data))
        return std::nullopt;
    const auto payload = platform::ArchiveDecoder::fromData(data->data(platform::pasteboardMimeType(pageDraggingType())),
                                                            {kPageDragNumberClass});
    if (!payload || payload->className() != kPageDragNumberClass)
        return std::nullopt;
    // The positions count the shown pages, so that pages hidden between shown
    // ones neither take a drop nor shift one.
    const QList<qint64> shown = shownPageIndexes();
    PageDrop drop;
    drop.insertion = shown.indexOf(over);
    const QRectF area = m_pageAreaArray->objectAtIndex(over)->pageArea();
    if (point.x() > area.x() + area.width() * 0.5)
        ++drop.insertion;
    drop.source = payload->decodeInt64(kPageDragNumberKey);
    const qint64 from = shown.indexOf(drop.source);
    if (from < 0)
        return drop; // a page outside the list, or one not shown: nowhere to go
    const qint64 to = from < drop.insertion ? drop.insertion - 1 : drop.insertion;
    drop.destination = shown.value(to, -1);
    return drop;
}

// ---- the drop target ----

Qt::DropAction TKRAutolayoutPageThumbnailView::dragOperationAt(const QMimeData* data, const QPointF& point,
                                                              bool fromThisApplication)
{
    if (!fromThisApplication)
        return Qt::IgnoreAction;
    if (dataType(pageDraggingType(), data)) {
        const std::optional<PageDrop> drop = pageDropAt(data, point);
        const bool allowed = drop && canDropPageItem(drop->source, drop->destination);
        const qint64 cursor = allowed ? drop->insertion : -1;
        if (cursor != m_pageDraggedNumber) {
            m_pageDraggedNumber = cursor;
            update();
        }
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (dataType(autolayout::kAutoBoxThumbnailDragging, data))
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

bool TKRAutolayoutPageThumbnailView::performDragOperationAt(const QMimeData* data, const QPointF& point,
                                                           bool fromThisApplication)
{
    setFocus(Qt::OtherFocusReason);
    if (!fromThisApplication)
        return false;
    if (dataType(pageDraggingType(), data)) {
        const std::optional<PageDrop> drop = pageDropAt(data, point);
        clearPageDropCursor();
        if (!drop || !canDropPageItem(drop->source, drop->destination))
            return false;
        movePage(drop->source, drop->destination);
        return true;
    }
    if (!dataType(autolayout::kAutoBoxThumbnailDragging, data))
        return false;
    // Templates go on the current page only.
    if (m_currentPageNumber < 0 || pageAreaForPoint(point) != m_currentPageNumber)
        return false;
    const ItemList items = readItemsForType(autolayout::kAutoBoxThumbnailDragging, data);
    const auto* first = items.isEmpty() ? nullptr : dynamic_cast<const DockingBoxThumbnailItem*>(items.first().get());
    if (!first)
        return false;
    layoutSelectBoxThumbItem(TKRSelectLayoutBoxThumbnailView::chosenTemplateOf(*first));
    m_isEditedBoxLayoutSet = true;
    return true;
}

void TKRAutolayoutPageThumbnailView::clearPageDropCursor()
{
    if (m_pageDraggedNumber < 0)
        return;
    m_pageDraggedNumber = -1;
    update();
}

void TKRAutolayoutPageThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    const bool ours = dataType(pageDraggingType(), data) || dataType(autolayout::kAutoBoxThumbnailDragging, data);
    if (!ours || !isDropFromThisApplication(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TKRAutolayoutPageThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = dragOperationAt(event->mimeData(), event->position(), isDropFromThisApplication(event));
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void TKRAutolayoutPageThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearPageDropCursor();
    event->accept();
}

void TKRAutolayoutPageThumbnailView::dropEvent(QDropEvent* event)
{
    if (!performDragOperationAt(event->mimeData(), event->position(), isDropFromThisApplication(event))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// ---- the page move ----

void TKRAutolayoutPageThumbnailView::movePage(qint64 s, qint64 d)
{
    const auto album = m_pageAreaArray ? m_pageAreaArray->getOrgAlbumObject() : nullptr;
    if (!album || !m_pageAreaArray->moveObjectAtIndex(s, d))
        return;
    QList<qint64> order;
    for (qint64 i = 0; i < qint64(album->getPageArray().size()); ++i)
        order.append(i);
    order.move(s, d);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(autolayout::kAutoReplacePageNotification, this,
                {{autolayout::kPageIndexArrayKey, QVariant::fromValue(order)}});

    const QStringList paths = allThumbnailFilePathArray();
    if (!paths.isEmpty())
        center.post(autolayout::kAutoReplacePageThumbNotification, this, {{autolayout::kThumbPathArrayKey, paths}});
    else
        center.post(autolayout::kAutoSetThumbnailsNotification, this);

    for (qint64 i = 0; i < qint64(m_pageAreaArray->array().size()); ++i)
        pagePreviewChanged(i);
    setCurrentPageNumber(d);
    setRelatedDispArg(true);
    update();
    m_isEdited = true;
}

// ---- the drop cursor ----

void TKRAutolayoutPageThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    TKRAutolayoutPageAreaView::drawRect(painter, rect);
    if (!m_isClear)
        drawDropPageCursor(painter, m_pageDraggedNumber);
}

void TKRAutolayoutPageThumbnailView::drawDropPageCursor(QPainter& painter, qint64 position)
{
    const QList<qint64> shown = shownPageIndexes();
    if (position < 0 || position > shown.size() || shown.isEmpty())
        return;
    const bool afterLast = position == shown.size();
    const QRectF area = m_pageAreaArray->objectAtIndex(shown.at(afterLast ? position - 1 : position))->pageArea();
    const double x0 = afterLast ? area.x() + area.width() : area.x();
    const double y0 = area.y();
    const double h = area.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPageDropCursorGrey);
    painter.drawEllipse(QRectF(x0 - 4, y0, 8, 8));
    painter.drawEllipse(QRectF(x0 - 4, y0 + h - 8, 8, 8));
    painter.fillRect(QRectF(x0 - 1.5, y0 + 8, 3, h - 16), kPageDropCursorGrey);
    painter.restore();
}
