/*
 * Lets the user reorder pages by dragging and drop layout templates on the current page. Both
 * kinds of drag take the same path: on entering, only type and origin are checked; on moving,
 * dragOperationAt decides what is allowed and sets the drop cursor; on dropping,
 * performDragOperationAt does the work. m_pageDraggedNumber holds the insertion place for a page,
 * -1 for none, and has to be reset however the drag ends, because drawRect passes it on at each
 * paint.
 */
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

} // namespace

void TKRAutolayoutPageThumbnailView::setUpDragOperation()
{
    setAcceptDrops(true);
}

// Joins the template item's classes to the base view's. This set and itemWithCoder belong
// together: a kind of item added to one needs its place in the other.
QSet<QString> TKRAutolayoutPageThumbnailView::archiveClasses() const
{
    return BaseThumbnailView::archiveClasses() | DockingBoxThumbnailItem::archiveClasses();
}

BaseThumbnailView::ItemPtr TKRAutolayoutPageThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    // The template item gets the first try; when it yields null the base view decodes.
    if (auto item = DockingBoxThumbnailItem::itemWithCoder(coder))
        return item;
    return BaseThumbnailView::itemWithCoder(coder);
}

// ---- the drag source ----

TKRAutolayoutPageThumbnailView::PageDragArchive TKRAutolayoutPageThumbnailView::pageDragArchive() const
{
    return {kPageDragNumberClass, kPageDragNumberKey};
}

void TKRAutolayoutPageThumbnailView::drawDraggedPage(QPainter& painter, book::PageAreaItem& item)
{
    // An item of any other type draws nothing.
    if (const auto* page = dynamic_cast<const TKRAutolayoutPageThumbnailPageItem*>(&item))
        drawPageArea(painter, *page, false, false);
}

// exec returns only when the drag is over, so a drop on this view, including the page move it
// causes, has already been handled when draggingSessionEnded runs. A cancelled drag gets the same
// clean-up.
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

// ---- the drop target ----

Qt::DropAction TKRAutolayoutPageThumbnailView::dragOperationAt(const QMimeData* data, const QPointF& point,
                                                              bool fromThisApplication)
{
    if (!fromThisApplication)
        return Qt::IgnoreAction;
    if (dataType(pageDraggingType(), data)) {
        // Worked out afresh on each move from the dragged data and the point; an empty result
        // means there is no page drop here.
        const std::optional<PageDrop> drop = pageDropAt(data, point);
        const bool allowed = drop && canDropPageItem(drop->source, drop->destination);
        // A forbidden place gives -1, which takes the cursor away. The view is repainted only when
        // the value changes, since this runs again and again while the mouse moves: staying at
        // insertion place 2 costs nothing, going on to 3 repaints once.
        const qint64 cursor = allowed ? drop->insertion : -1;
        if (cursor != m_pageDraggedNumber) {
            m_pageDraggedNumber = cursor;
            update();
        }
        return allowed ? Qt::MoveAction : Qt::IgnoreAction;
    }
    // A template is accepted anywhere over the view; whether the point lies on the current page is
    // checked at the drop.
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
        // The target comes from the drop point itself, not from the cursor drawn last. The cursor
        // is cleared before the check, so a refused drop leaves none behind.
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
    // Only the first template counts; with none, or an item of another type, the drop is refused
    // and the page stays as it was.
    const ItemList items = readItemsForType(autolayout::kAutoBoxThumbnailDragging, data);
    const auto* first = items.isEmpty() ? nullptr : dynamic_cast<const DockingBoxThumbnailItem*>(items.first().get());
    if (!first)
        return false;
    // The same route as a choice in the chooser, except that the box area index is not set here
    // and keeps its last value.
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
    // Judges type and origin only, not the position. The enter event has to be accepted for Qt to
    // send the move events in which the position is examined.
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
    // Followed by accept and not acceptProposedAction, which would put the proposed action back in
    // place of this one.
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
    // The list does the move; if it refuses, nothing is posted and the page order stays.
    if (!album || !m_pageAreaArray->moveObjectAtIndex(s, d))
        return;
    QList<qint64> order;
    // Builds the old indexes in their new order: with 4 pages and a move from 0 to 2, 0 1 2 3
    // becomes 1 2 0 3. The move is valid here because the list accepted the same two indexes
    // above.
    for (qint64 i = 0; i < qint64(album->getPageArray().size()); ++i)
        order.append(i);
    order.move(s, d);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(autolayout::kAutoReplacePageNotification, this,
                {{autolayout::kPageIndexArrayKey, QVariant::fromValue(order)}});

    // Collected after the move, so the paths follow the new page order.
    const QStringList paths = allThumbnailFilePathArray();
    if (!paths.isEmpty())
        center.post(autolayout::kAutoReplacePageThumbNotification, this, {{autolayout::kThumbPathArrayKey, paths}});
    else
        center.post(autolayout::kAutoSetThumbnailsNotification, this);

    for (qint64 i = 0; i < qint64(m_pageAreaArray->array().size()); ++i)
        pagePreviewChanged(i);
    // The moved page stays the current one under its new index. The areas are laid out after that,
    // as the items have changed places.
    setCurrentPageNumber(d);
    setRelatedDispArg(true);
    update();
    m_isEdited = true;
}

// ---- the drop cursor ----

void TKRAutolayoutPageThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    // The base view paints first so that the drop cursor lies on top of the pages.
    TKRAutolayoutPageAreaView::drawRect(painter, rect);
    if (!m_isClear)
        drawDropPageCursor(painter, m_pageDraggedNumber);
}
