/*
 * Shows the photos of a folder as a grid and turns clicks, drops and the apply command into a new
 * selection, a newly opened folder or a notification. A click is worked out on a copy of the
 * selection and stored through setSelIndexArrayPtr, which keeps the indexes ascending and without
 * repeats; apply() relies on that order when it collects the paths. The list shown is the full one
 * or the part that passes the display type, and in info view a use-count badge is drawn over the
 * thumbnail. A dropped folder is handed to the pane, which does the opening.
 */
#include "palettes/DockingFolderThumbnailView.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ThumbListing.h"
#include "palettes/DockingFolderView.h"
#include "palettes/PalettesKeys.h"
#include "platform/MainThread.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

const QString kFolderGridApplyType = QStringLiteral("type");
const QString kFolderGridApplyPaths = QStringLiteral("filePaths");

} // namespace

DockingFolderThumbnailView::DockingFolderThumbnailView(QWidget* parent)
    : DockingPhotoThumbnailView(parent)
{
    setType(palettes::kTabFolder);
    setIsObserveParentFolder(true);
    setAcceptDrops(true);
}

DockingFolderThumbnailView::~DockingFolderThumbnailView()
{
    // Done here, while the object is still of this class: once this body ends, virtual calls reach
    // only the base versions.
    stopThumbnailThreads();
}

// ---- listing ----

void DockingFolderThumbnailView::sortShownItems(ItemList& items) const
{
    foundation::sortThumbnailItems(items, shownSortKey(), isAscending());
}

void DockingFolderThumbnailView::makeThumbnailViewArray()
{
    if (displayType() == DisplayAll) {
        BaseThumbnailView::makeThumbnailViewArray();
        return;
    }
    const ItemList all = thumbnailArray();
    ItemList shown;
    // The book is the main thread's; its use counts are asked there.
    platform::runOnMainThread([&] { shown = itemsOfDisplayType(all); }, true);
    // The call above has to wait for its lambda, which fills the local list by reference;
    // otherwise this would store a list not yet written.
    setViewArray(shown);
}

// ---- badges ----

void DockingFolderThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!isInfoView())
        return;
    DockingThumbnailView::drawInfoString(painter, item);
    // Without a thumbnail there is no picture corner to hold the badge.
    if (item.smallThumbCGImage().isNull())
        return;
    const qsizetype count = bookUseCount(item.filePath());
    const QImage badge = usedCountImage(count);
    if (badge.isNull())
        return;
    const ThumbDisps disps = item.thumbnailDisps();
    QRectF image = disps.thumbRect;
    if (image.isEmpty())
        image = calcThumbnailRect(disps.backRect, item);
    const QSizeF size = badge.deviceIndependentSize();
    QPointF origin;
    if (item.rotate() % 180 == 0) {
        origin = QPointF(image.right() - size.width() + 1, image.bottom() - size.height() + 1);
    } else {
        // The corner of the image turned a quarter about its centre.
        const QPointF corner(image.center().x() + image.height() / 2, image.center().y() + image.width() / 2);
        // For an image of 100 by 60 at (0, 0) the turned corner is (50 + 30, 30 + 50) = (80, 80).
        // A badge of 20 by 10 then starts at (68, 72), so two fifths of its width and a fifth of
        // its height hang over the corner.
        origin = corner - QPointF(size.width() * 3 / 5, size.height() * 4 / 5);
    }
    drawBadge(painter, badge, origin);
}

// ---- selection and apply ----

void DockingFolderThumbnailView::setSelIndexArrayPtr(const QList<qint64>& indexes)
{
    QList<qint64> sorted = indexes;
    // The single index is taken before the sort, so the caller's order decides: 7, 3 keeps 7. With
    // several allowed, 7, 3, 7 becomes 3, 7; unique() drops only neighbours, so the sort must come
    // before it.
    if (!allowMutiSelect() && sorted.size() > 1)
        sorted = {sorted.first()};
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    BaseThumbnailView::setSelIndexArrayPtr(sorted);
}

bool DockingFolderThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag)
{
    const QList<qint64> before = selIndexes();
    // The base's rules on a copy; only the order differs here.
    foundation::ThumbSelection work = m_selection;
    const qint64 hit = indexOfThumbnailAtPoint(point);
    const foundation::ThumbSelection::ClickResult result = work.click(
        hit, isDrag, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    QList<qint64> after = work.selIndexes();
    std::sort(after.begin(), after.end());
    // Written back before the comparison, so the base index moves even on a click that leaves the
    // selection unchanged.
    m_selection.setBaseIndex(work.baseIndex());
    // Both lists are ascending, so the click order makes no difference here. A hit on an unchanged
    // selection still posts, but skips the repaint.
    if (after == before) {
        if (result.hit)
            postSelectThumbnail();
        return result.hit;
    }
    setSelIndexArrayPtr(after);
    postSelectThumbnail();
    setThumbnailDisps(false);
    update();
    return result.hit;
}

void DockingFolderThumbnailView::apply()
{
    const QList<qint64> indexes = selIndexes();
    if (indexes.isEmpty())
        return;
    const ItemList items = viewArray();
    QStringList paths;
    // Indexes outside the shown list are passed over, so a selection older than the list cannot
    // read past its end.
    for (const qint64 k : indexes)
        if (k >= 0 && k < items.size())
            paths.append(items[k]->filePath());
    platform::NotificationCenter::defaultCenter().post(
        canvas::kApplyImage, this, {{kFolderGridApplyType, type()}, {kFolderGridApplyPaths, paths}});
}

// ---- folder drops ----

void DockingFolderThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    // accept() keeps the copy action set here; acceptProposedAction() would put back the action
    // the drag source proposed.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingFolderThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DockingFolderThumbnailView::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return;
    // Only the first URL counts: of two dropped folders the first opens, and a photo in front of a
    // folder makes the drop do nothing.
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return;
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    // Photos are never copied into the folder; only a folder is opened.
    if (!QFileInfo(path).isDir())
        return;
    if (auto* folderPane = dynamic_cast<DockingFolderView*>(pane()))
        folderPane->openFolderAndRefresh(path);
}
