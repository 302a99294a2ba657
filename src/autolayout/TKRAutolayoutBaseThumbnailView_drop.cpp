/*
 * Turns drags over the grid into a drop cursor and, on release, into a change of the photo list.
 * dragOperation picks the action for the enter, move and drop events: local files are copied in,
 * the application's own photos are moved, anything else is ignored. A move event also scrolls and
 * places the cursor, and a drop hands over to dropFilePaths or moveSelectedPhotos. Both take a
 * shown position and convert it to an index in the full list.
 */
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "autolayout/TKRAutolayoutGridGeometry.h"
#include "foundation/PhotoFolderExpansion.h"
#include "foundation/PhotoGridCells.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "platform/KeyedArchive.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

namespace {

namespace Geo = TKRAutolayoutGridGeometry;

constexpr int kAutolayoutDragScrollMargin = 50;
constexpr int kAutolayoutDragScrollStep = 5;

} // namespace

void TKRAutolayoutBaseThumbnailView::setUpDragOperation(bool acceptOwnType)
{
    m_acceptOwnType = acceptOwnType;
    setAcceptDrops(true);
}

Qt::DropAction TKRAutolayoutBaseThumbnailView::dragOperation(const QDropEvent* event) const
{
    const QMimeData* data = event->mimeData();
    // Files come from any program; our private type means nothing coming from
    // another process.
    if (foundation::photogrid::offersLocalFiles(data))
        return Qt::CopyAction;
    // Reached when no local files are offered, so a drag carrying both files and the own type is a
    // copy.
    if (m_acceptOwnType && dataType(kDraggingType, data) && isDropFromThisApplication(event))
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

void TKRAutolayoutBaseThumbnailView::clearDropPosition()
{
    // -1 stands for no drop cursor; returning here spares a repaint when none is shown.
    if (m_dropCursorThumbIndex < 0)
        return;
    setDropCursorThumbIndex(-1);
    update();
}

void TKRAutolayoutBaseThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = dragOperation(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void TKRAutolayoutBaseThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPointF point = event->position();
    if (QScrollArea* area = enclosingScrollArea()) {
        const QRectF visible = visibleRect();
        // Scrolls by 5 within 50 of an edge. With a visible width of 400, an offset of 30 gives
        // -5, 200 gives 0 and 360 gives 5. Where the margins overlap, in an extent under 100, the
        // backward step wins. The scroll bars clamp the result to their range.
        const auto step = [](double offset, double extent) {
            if (offset < kAutolayoutDragScrollMargin)
                return -kAutolayoutDragScrollStep;
            return offset > extent - kAutolayoutDragScrollMargin ? kAutolayoutDragScrollStep : 0;
        };
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value()
                                              + step(point.x() - visible.x(), visible.width()));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value()
                                            + step(point.y() - visible.y(), visible.height()));
    }
    const Qt::DropAction action = dragOperation(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    const qint64 position = thumbIndexAtPoint(point);
    if (position != m_dropCursorThumbIndex) {
        setDropCursorThumbIndex(position);
        update();
    }
    event->setDropAction(action);
    event->accept();
}

void TKRAutolayoutBaseThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDropPosition();
    event->accept();
}

void TKRAutolayoutBaseThumbnailView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const qint64 position = thumbIndexAtPoint(event->position());
    // Cleared before the action is checked, so the cursor also goes away when the drop is refused.
    clearDropPosition();
    const Qt::DropAction action = dragOperation(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    bool done = false;
    if (action == Qt::CopyAction) {
        done = dropFilePaths(foundation::photogrid::localPathsOfDrag(data), position);
    } else {
        done = moveSelectedPhotos(position);
    }
    if (!done) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

bool TKRAutolayoutBaseThumbnailView::dropFilePaths(const QStringList& paths, qint64 shownPosition)
{
    // False makes dropEvent ignore the drop. Past this check the drop counts as taken, even if no
    // file turns out to be a usable image.
    if (isCollaboration())
        return false;
    const qint64 index = fullListDropIndex(shownPosition);
    const QStringList collected = foundation::photogrid::collectDroppedPaths(paths);
    bool isOutChar = false;
    QStringList images;
    if (m_delegate) {
        images = m_delegate->imageFilePathsOfDrop(collected, isOutChar);
    } else {
        for (const QString& path : collected)
            if (TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path))
                images.append(path);
    }
    if (isOutChar)
        foundation::showSpecialCharacterWarning();
    if (!images.isEmpty() && m_delegate)
        m_delegate->insertThumbnails(images, index);
    return true;
}

bool TKRAutolayoutBaseThumbnailView::moveSelectedPhotos(qint64 shownPosition)
{
    qint64 destination = fullListDropIndex(shownPosition);
    QList<qint64> selection = selIndexes();
    std::sort(selection.begin(), selection.end());
    const PhotoList shown = shownPhotos();
    PhotoList moving;
    // Walks from the highest shown index down and prepends, which keeps the photos in their shown
    // order. A photo taken from before the destination shifts it down by one. Moving A and C of A
    // B C D E to index 4: C lowers it to 3, A to 2, and inserting at 2 into B D E gives B D A C E.
    // shown is a copy of its own, so its indexes stay valid while m_photos shrinks.
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        if (*it < 0 || *it >= shown.size())
            continue;
        const ItemRef& photo = shown.at(*it);
        const QString path = photo->filePath();
        const QFileInfo file(path);
        // A photo whose file is gone, is a folder or is no RGB image stays where it is.
        if (!file.exists() || file.isDir() || !TKRUtils::isImageFileWithUti(path) || !TKRUtils::isRgbColorModel(path))
            continue;
        if (m_photos->indexOf(photo) < destination)
            --destination;
        moving.prepend(photo);
        m_photos->removeOne(photo);
    }
    if (!moving.isEmpty())
        insertThumbnailItems(moving, destination);
    platform::NotificationCenter::defaultCenter().post(kAutoSetThumbnailsNotification, nullptr,
                                                       {{kThumbArrayKey, QVariant::fromValue(*m_photos)}});
    if (m_delegate)
        m_delegate->setSortPopupMenuAtSortInvalid();
    return true;
}

