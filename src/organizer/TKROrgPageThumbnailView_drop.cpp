/*
 * Handles drags that start on the page strip and drops that land on it. A drag is marked as photos
 * or as a page before its session begins, and that mark later decides whether an untaken drag
 * removes the selected photos. For drops, dropKindOf sorts the mime data into a kind; enter, move
 * and drop events ask it afresh, so no kind is stored between them. Moving sets the insertion
 * cursors, and leaving or dropping clears them. Photo drops end in finishPhotoDrop, while movePage
 * reorders whole photo lists.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRFileManager.h"
#include "model/book/TKRAlbumObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgBaseThumbnailView.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace {

// makeSmallThumbnail takes no path, so the item must be given its file before that call.
std::shared_ptr<TKROrgThumbnailItem> orgStripNewPhotoItem(const QString& path)
{
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(path);
    item->makeSmallThumbnail();
    return item;
}

} // namespace

// ---- what a drag carries ----

QString TKROrgPageThumbnailView::draggingType() const
{
    return organizer::kOrganizerSortedImageThumbnailDragging;
}

QString TKROrgPageThumbnailView::pageDraggingType() const
{
    return organizer::kOrganizerPageThumbnailDragging;
}

// The first selected photo with a usable file stands for the whole selection, already turned.
// Indexes outside the flat photo array are skipped, and a null image comes back when nothing
// selected qualifies.
QImage TKROrgPageThumbnailView::draggImage() const
{
    const ItemList items = viewArray();
    for (const qint64 k : selIndexes()) {
        if (k < 0 || k >= items.size() || !isUsablePhotoFile(items.at(k)->filePath()))
            continue;
        return turnedThumbnail(*items.at(k));
    }
    return {};
}

TKROrgPageThumbnailView::PageDragArchive TKROrgPageThumbnailView::pageDragArchive() const
{
    return {organizer::kOrgPageIndexArchiveClass, organizer::kOrgPageIndexArchiveKey};
}

// The page area goes down first and the thumbnails over it, in the rectangles the photos already
// hold. An item of another type draws nothing, and a photo with a null thumbnail is passed over.
void TKROrgPageThumbnailView::drawDraggedPage(QPainter& painter, book::PageAreaItem& item)
{
    auto* page = dynamic_cast<TKROrgPageThumbnailPageItem*>(&item);
    if (!page)
        return;
    drawPageArea(painter, *page, false, false, false);
    for (const OrgItemPtr& photo : page->thumbItems()) {
        const QImage thumbnail = photo->smallThumbCGImage();
        if (!thumbnail.isNull())
            painter.drawImage(photo->thumbnailDisps().thumbRect, thumbnail);
    }
}

// ---- drags from the strip ----

void TKROrgPageThumbnailView::prepareDragImage(const QPointF& location)
{
    // Clears the mark an earlier page drag may have left. Otherwise beginDraggingSession would
    // keep the old start point, and photos let go outside the strip would stay on their page.
    m_isPageDragged = false;
    BaseThumbnailView::prepareDragImage(location);
}

void TKROrgPageThumbnailView::preparePageDragImage(const QPointF& location)
{
    Q_UNUSED(location); // the image hangs from the mouse by its bottom-left corner
    // Must be set before the drag starts, because the session methods read it to tell a page drag
    // from a photo drag.
    m_isPageDragged = true;
    startPageDrag();
}

void TKROrgPageThumbnailView::beginDraggingSession(QDrag* drag)
{
    if (!m_isPageDragged) {
        m_startDragPoint = QCursor::pos();
        m_dragOffset = QPointF();
    }
    BaseThumbnailView::beginDraggingSession(drag);
}

void TKROrgPageThumbnailView::draggingSessionEnded(Qt::DropAction operation)
{
    draggingSessionEndedAtPoint(QCursor::pos(), operation);
}

void TKROrgPageThumbnailView::draggingSessionEndedAtPoint(const QPoint& screenPoint, Qt::DropAction operation)
{
    // Photos dropped where nothing took them, away from the strip the user
    // sees, leave their page.
    if (!m_isPageDragged && operation == Qt::IgnoreAction) {
        // The point arrives in screen coordinates and must be in the strip's own before it is
        // compared with visibleRect. Photos let go inside that rectangle stay on their page even
        // when the drop was refused.
        const QPointF local = QPointF(mapFromGlobal(screenPoint)) + m_dragOffset;
        if (!visibleRect().contains(local))
            draggOutPageThumbnail();
    }
    BaseThumbnailView::draggingSessionEnded(operation);
}

void TKROrgPageThumbnailView::draggOutPageThumbnail()
{
    removeSelectedThumbnail();
    setRelatedDispArg(true);
    update();
}

// ---- drops onto the strip ----

void TKROrgPageThumbnailView::setUpDragOperation()
{
    setAcceptDrops(true);
}

bool TKROrgPageThumbnailView::isFromThisApplication(const QDropEvent* event) const
{
    return m_dropSourceForTesting || isDropFromThisApplication(event);
}

// The test source, when set, replaces the event's own. Qt gives a null source for a drag from
// another application, so such a drag cannot match this strip.
bool TKROrgPageThumbnailView::isFromThisStrip(const QDropEvent* event) const
{
    const QObject* source = m_dropSourceForTesting ? m_dropSourceForTesting.data() : event->source();
    return source == this;
}

// The order of the tests matters: a drag offering both the grid's type and local files counts as
// GridPhotos, not Files. Files may come from another process, but a photo move must start on this
// very strip, since movePhotos works from the strip's own selection and not from the dragged data.
TKROrgPageThumbnailView::DropKind TKROrgPageThumbnailView::dropKindOf(const QDropEvent* event) const
{
    const QMimeData* data = event ? event->mimeData() : nullptr;
    if (!data)
        return DropKind::None;
    // Private types mean nothing coming from another process.
    if (dataType(organizer::kOrganizerImageThumbnailDragging, data) && isFromThisApplication(event))
        return DropKind::GridPhotos;
    if (foundation::photogrid::offersLocalFiles(data))
        return DropKind::Files;
    if (dataType(draggingType(), data) && isFromThisStrip(event))
        return DropKind::PhotoMove;
    if (dataType(pageDraggingType(), data) && isFromThisStrip(event))
        return DropKind::Page;
    return DropKind::None;
}

// Returns whether a cursor was showing, so that callers repaint only when there is something to
// erase. In these fields -1 means no cursor.
bool TKROrgPageThumbnailView::hideDropCursors()
{
    const bool shown = m_thumbDraggedPage >= 0 || m_pageDraggedNumber >= 0;
    m_thumbDraggedPage = -1;
    m_thumbDraggedLocal = -1;
    m_pageDraggedNumber = -1;
    return shown;
}

void TKROrgPageThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind is judged here; dragMoveEvent looks at the position and refuses points outside
    // a page.
    const DropKind kind = dropKindOf(event);
    if (kind == DropKind::None) {
        event->ignore();
        return;
    }
    const bool copies = kind == DropKind::GridPhotos || kind == DropKind::Files;
    event->setDropAction(copies ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void TKROrgPageThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    const DropKind kind = dropKindOf(event);
    if (kind == DropKind::None) {
        event->ignore();
        return;
    }
    const QPointF point = event->position();
    qint64 place = -1;
    const qint64 pageIndex = pageAreaForPoint(point, &place);
    // A refused position also takes down a cursor left by the last accepted one.
    const auto refuse = [&] {
        if (hideDropCursors())
            update();
        event->ignore();
    };
    if (pageIndex < 0) {
        refuse();
        return;
    }
    if (kind == DropKind::Page) {
        const std::optional<PageDrop> drop = pageDropAt(event->mimeData(), point);
        if (!drop || !canDropPageItem(drop->source, drop->destination)) {
            refuse();
            return;
        }
        // Move events keep coming during a drag, so a repaint is asked for only when the insertion
        // mark changes.
        if (m_pageDraggedNumber != drop->insertion) {
            m_pageDraggedNumber = drop->insertion;
            update();
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    // An empty page takes the photos at its start: no cursor.
    const bool empty = thumbnailCountForPageNumber(pageIndex) == 0;
    const qint64 cursorPage = empty ? -1 : pageIndex;
    const qint64 cursorPlace = empty ? -1 : place;
    if (cursorPage != m_thumbDraggedPage || cursorPlace != m_thumbDraggedLocal) {
        m_thumbDraggedPage = cursorPage;
        m_thumbDraggedLocal = cursorPlace;
        update();
    }
    event->setDropAction(kind == DropKind::PhotoMove ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void TKROrgPageThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (hideDropCursors())
        update();
    event->accept();
}

// Works out kind and position again from the event instead of the cursor fields, which are cleared
// before anything moves. The event is accepted only if the handler for its kind reports success,
// so a drop outside the pages is ignored.
void TKROrgPageThumbnailView::dropEvent(QDropEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    const DropKind kind = dropKindOf(event);
    const QMimeData* data = event->mimeData();
    const QPointF point = event->position();
    qint64 place = -1;
    const qint64 pageIndex = pageAreaForPoint(point, &place);
    if (hideDropCursors())
        update();
    bool done = false;
    if (pageIndex >= 0) {
        switch (kind) {
        case DropKind::GridPhotos:
            if (const std::optional<QStringList> paths = TKROrgBaseThumbnailView::draggedFilePaths(data))
                done = dropGridPhotos(*paths, pageIndex, place);
            break;
        case DropKind::Files:
            done = dropFiles(foundation::photogrid::localPathsOfDrag(data), pageIndex, place);
            break;
        case DropKind::PhotoMove:
            done = movePhotos(pageIndex, place);
            break;
        case DropKind::Page:
            // movePage wants the gap the page was dropped into, and derives the final page number
            // from it.
            if (const std::optional<PageDrop> drop = pageDropAt(data, point))
                done = movePage(drop->source, drop->insertion);
            break;
        case DropKind::None:
            break;
        }
    }
    if (!done) {
        event->ignore();
        return;
    }
    const bool copies = kind == DropKind::GridPhotos || kind == DropKind::Files;
    event->setDropAction(copies ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

bool TKROrgPageThumbnailView::dropGridPhotos(const QStringList& paths, qint64 pageIndex, qint64 place)
{
    OrgItemList items;
    for (const QString& path : paths)
        items.append(orgStripNewPhotoItem(path));
    // The selection holds flat positions, which an insertion can shift, so it is emptied first.
    removeSelIndexes();
    setSelectState();
    insertThumbnailItems(items, pageIndex, place);
    finishPhotoDrop(pageIndex);
    return true;
}

// Aliases are resolved before the checks, so the duplicate test compares the path of the real
// file. Unusable files and files the page already holds are left out, and the drop still counts as
// done if none remain. pageIndex must name an existing page.
bool TKROrgPageThumbnailView::dropFiles(const QStringList& paths, qint64 pageIndex, qint64 place)
{
    const AppDelegateServices* app = AppDelegateServices::instance();
    if (app && app->isPirolexCollabo())
        return false;
    const PageItemPtr page = pageAt(pageIndex);
    OrgItemList items;
    for (const QString& dropped : paths) {
        const QString path = TKRFileManager::isAliasPath(dropped) ? TKRFileManager::resolveAliasPath(dropped) : dropped;
        if (isUsablePhotoFile(path) && !pageHoldsFile(*page, path))
            items.append(orgStripNewPhotoItem(path));
    }
    removeSelIndexes();
    setSelectState();
    // The photo list takes the files too, each with its own orientation setting.
    if (!items.isEmpty())
        platform::NotificationCenter::defaultCenter().post(organizer::kOrganizerCreateThumbnailNotification, this,
                                                           {{organizer::kOrgThumbnailItemsKey, QVariant::fromValue(items)}});
    insertThumbnailItems(items, pageIndex, place);
    finishPhotoDrop(pageIndex);
    return true;
}

bool TKROrgPageThumbnailView::movePhotos(qint64 pageIndex, qint64 place)
{
    const PageItemPtr target = pageAt(pageIndex);
    QList<qint64> selection = selIndexes();
    std::sort(selection.begin(), selection.end());
    const ItemList flat = viewArray();
    OrgItemList moved;
    bool otherPage = false;
    // Goes from the highest flat position down, so that a removal does not shift the positions
    // still to be visited.
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        if (*it < 0 || *it >= flat.size())
            continue;
        const auto item = std::dynamic_pointer_cast<TKROrgThumbnailItem>(flat.at(*it));
        if (!item || !isUsablePhotoFile(item->filePath()))
            continue;
        qint64 from = -1;
        const qint64 fromPage = pageOfItem(item, &from);
        // A photo taken from before the drop place on the same page pulls that place back by one.
        // Moving places 1 and 3 to place 4 lowers it to 3, then to 2; with places 0, 2 and 4 left,
        // the photos go in just ahead of the old place 4.
        if (fromPage == pageIndex) {
            if (from < place)
                --place;
        } else if (pageHoldsFile(*target, item->filePath())) {
            // The target page already holds this file, so the photo stays on its old page.
            continue;
        } else {
            otherPage = true;
        }
        // Prepending undoes the backward walk, so the photos keep their order.
        moved.prepend(item);
        removeThumbnailAtViewIndex(*it, otherPage);
    }
    removeSelIndexes();
    setSelectState();
    insertThumbnailItems(moved, pageIndex, place, otherPage);
    finishPhotoDrop(pageIndex);
    return true;
}

bool TKROrgPageThumbnailView::movePage(qint64 source, qint64 dropPosition)
{
    // dropPosition counts gaps while the page is still in place. Taking out a page ahead of the
    // gap closes up the ones behind it: source 1 dropped at gap 4 ends as page 3, while source 3
    // dropped at gap 1 ends as page 1.
    const qint64 destination = source < dropPosition ? dropPosition - 1 : dropPosition;
    if (!canDropPageItem(source, destination))
        return false;
    if (isThreeStage()) {
        platform::NotificationCenter::defaultCenter().post(
            organizer::kOrgAutoReplacePageThumbnail, this,
            {{organizer::kOrgSrcIndexKey, source}, {organizer::kOrgDropIndexKey, destination}});
    }
    // The photos move; names, kinds, previews and the book's pages stay.
    QList<OrgItemList> lists = orgAllPageThumbArray();
    // With lists A, B, C, D, moving 0 to 2 gives B, C, A, D, and the loop hands them back to the
    // page items by position. This relies on one list for each page item.
    lists.move(source, destination);
    for (qsizetype p = 0; p < m_pageAreaArray.size(); ++p)
        m_pageAreaArray.at(p)->setThumbItems(lists.at(p));
    m_currentPageNumber = destination;
    postChangedActivePage();
    setRelatedDispArg(true);
    update();
    setEdited();
    return true;
}

void TKROrgPageThumbnailView::finishPhotoDrop(qint64 pageIndex)
{
    m_currentPageNumber = pageIndex;
    postChangedActivePage();
    setRelatedDispArg(true);
    update();
    scrollPageIntoView(pageIndex);
}

// Brings the neighbouring page into view as well, if there is one. When the target ends at 1000,
// the next page at 1200 and the view is 600 wide, the strip scrolls to 600. A page already fully
// in view causes no scrolling.
void TKROrgPageThumbnailView::scrollPageIntoView(qint64 pageIndex)
{
    const PageItemPtr page = pageAt(pageIndex);
    if (!page)
        return;
    const QRectF visible = visibleRect();
    const QRectF area = page->pageArea();
    if (visible.left() > area.left()) {
        const PageItemPtr before = pageAt(pageIndex - 1);
        scrollStripTo((before ? before : page)->pageArea().left());
    } else if (area.right() > visible.right()) {
        const PageItemPtr after = pageAt(pageIndex + 1);
        scrollStripTo((after ? after : page)->pageArea().right() - visible.width());
    }
}
