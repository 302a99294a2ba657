/*
 * Carries photos out of the grid and files into it. For a drag out, writeDragPayload packs the
 * selected paths into a keyed archive, which draggedFilePaths unpacks and checks step by step. For
 * a drop, the enter and move handlers accept local files only, dropEvent gathers their paths, and
 * dropFilePaths lets the delegate choose the photos and add them.
 */
#include "organizer/TKROrgBaseThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/PhotoGridCells.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"
#include "platform/Pasteboard.h"
#include "platform/UiServices.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

void TKROrgBaseThumbnailView::writeDragPayload(QMimeData* data) const
{
    if (!data)
        return;
    QList<qint64> list = selIndexes();
    // The active photo goes last: a selection of 2, 5, 7 with 5 active becomes 2, 7, 5. The test
    // keeps indexOf from giving -1 to move when the active photo is not selected.
    if (list.contains(m_activeIndex))
        list.move(list.indexOf(m_activeIndex), list.size() - 1);
    const ItemList items = viewArray();
    QStringList paths;
    // Indexes outside the shown photos are skipped. With nothing selected the payload is still
    // written, holding an empty list.
    for (const qint64 k : list)
        if (k >= 0 && k < items.size())
            paths.append(items[k]->filePath());
    platform::ArchiveEncoder archive(foundation::kThumbnailListClassName);
    archive.encodeValue(foundation::kThumbnailListKey, paths);
    data->setData(platform::pasteboardMimeType(draggingType()), archive.encodedData());
}

std::optional<QStringList> TKROrgBaseThumbnailView::draggedFilePaths(const QMimeData* data)
{
    // Only this one type is read, while writeDragPayload writes under draggingType(); a payload of
    // another type gives none.
    const QString type = platform::pasteboardMimeType(organizer::kOrganizerImageThumbnailDragging);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const auto archive =
        platform::ArchiveDecoder::fromData(data->data(type), {foundation::kThumbnailListClassName});
    if (!archive || archive->className() != foundation::kThumbnailListClassName)
        return std::nullopt;
    const QVariant value = archive->decodeValue(foundation::kThumbnailListKey);
    // The decoded list may be of either type, and toList() turns both into variants. A missing
    // value gives none, unlike an empty list, which is a valid payload without paths.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QStringList paths;
    for (const QVariant& entry : value.toList()) {
        // Anything but texts makes the whole payload suspect.
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        paths.append(entry.toString());
    }
    return paths;
}

void TKROrgBaseThumbnailView::setUpDragOperation()
{
    setAcceptDrops(true);
}

void TKROrgBaseThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!foundation::photogrid::offersLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    // Copy replaces the action the source proposed, and accept() keeps it; acceptProposedAction()
    // would put the proposed one back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TKROrgBaseThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    // Tested again on each move, by the same rule as on entering, so that both handlers give the
    // same answer.
    if (!foundation::photogrid::offersLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TKROrgBaseThumbnailView::dragLeaveEvent(QDragLeaveEvent* event)
{
    update();
    event->accept();
}

void TKROrgBaseThumbnailView::dropEvent(QDropEvent* event)
{
    update();
    const QMimeData* data = event->mimeData();
    if (!foundation::photogrid::offersLocalFiles(data)) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // Reached with an empty list when no URL is a local file; dropFilePaths refuses that too.
    if (!dropFilePaths(paths)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// True means that the drop is taken, not that photos were added: it is also the answer without a
// delegate or when no path passes the delegate's filter.
bool TKROrgBaseThumbnailView::dropFilePaths(const QStringList& paths)
{
    if (paths.isEmpty() || isPirolexCollabo())
        return false;
    if (!m_delegate)
        return true;
    bool isOutChar = false;
    const QStringList images =
        m_delegate->imageFilePathsOfDrop(foundation::photogrid::collectDroppedPaths(paths), isOutChar);
    // The warning does not end the drop: the photos that passed are still added after it.
    if (isOutChar) {
        const QString message = platform::localized(QStringLiteral("STR_FILE_OPEN_FOLDER_WARNING_SPECIAL_TEKENS"));
        platform::alertWithButtonKeys(platform::localized(QStringLiteral("STR_COMMON_WARNING_TITLE")), message,
                                      {QStringLiteral("STR_COMMON_OK_BTN")});
    }
    if (!images.isEmpty())
        m_delegate->addThumbnails(images);
    return true;
}
