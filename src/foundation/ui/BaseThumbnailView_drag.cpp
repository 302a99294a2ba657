/*
 * Builds the picture and the clipboard data for dragging thumbnails out of the grid, runs the
 * drag, and reads such data back on the receiving side. prepareDragImage starts the chain:
 * composedDragImage draws the picture, startDragWithImage packs it with the payload from
 * writeDragPayload, and beginDraggingSession blocks in QDrag::exec until draggingSessionEnded
 * tidies up. On the reading side readFilePathsForType and readItemsForType both go through
 * readObjectForType, and each fits one of the two payload forms. m_isDragging is set for the
 * length of a session and keeps a second one from starting.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include "foundation/FoundationKeys.h"
#include "platform/Pasteboard.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// Grids of these two types put file paths in the payload; other types archive whole items, see
// writeDragPayload.
constexpr qint64 kFolderGridType = 4;
constexpr qint64 kIllustrationGridType = 12;
constexpr double kBadgeSize = 15;
const QColor kBadgeColor = QColor::fromRgbF(0.78f, 0.63f, 0.78f);

} // namespace

QString BaseThumbnailView::draggingType() const
{
    return foundation::kBaseThumbnailDragging;
}

// The picture of the current item alone, however many are selected. The result is a null image
// when there is no current item or its index lies past the view array, and composedDragImage
// passes that on, so that no drag starts.
QImage BaseThumbnailView::draggImage() const
{
    const ItemList items = viewArray();
    const qint64 current = currentIndex();
    if (current < 0 || current >= items.size())
        return {};
    return turnedThumbnail(*items[current]);
}

QImage BaseThumbnailView::turnedThumbnail(const BaseThumbnailItem& item) const
{
    const QImage thumbnail = item.smallThumbCGImage();
    if (thumbnail.isNull() || thumbnail.width() == 0 || thumbnail.height() == 0)
        return {};
    const qint64 rotation = shownRotation(item);
    QSize size = thumbnail.size();
    // A quarter turn swaps the sides: a 120x80 thumbnail turned by 90 needs an 80x120 canvas.
    // Other angles keep the size.
    if (rotation == 90 || rotation == 270)
        size.transpose();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin in the middle of the canvas the turn leaves the image centred. For the
    // 120x80 case the origin goes to (40, 60) and the image is drawn from (-60, -40).
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(-double(rotation)); // counter-clockwise, as items count
    painter.drawImage(QPointF(-thumbnail.width() / 2.0, -thumbnail.height() / 2.0), thumbnail);
    return image;
}

QImage BaseThumbnailView::composedDragImage() const
{
    const QImage dragImage = draggImage();
    if (dragImage.isNull())
        return {};
    QImage image(dragImage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(0.5);
    painter.drawImage(QPointF(0, 0), dragImage);
    painter.setOpacity(1);
    const qint64 count = selectCount();
    if (count >= 2) {
        // The count in the bottom-left corner.
        const QRectF badge(0, image.height() - kBadgeSize, kBadgeSize, kBadgeSize);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBadgeColor);
        painter.drawEllipse(badge);
        QFont font = QGuiApplication::font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QLocale().toString(qulonglong(count)));
    }
    return image;
}

// Writes the selection, not the current item, under the MIME type made from draggingType. Both
// forms share the list class and key, so a reader must know which it expects: paths for
// readFilePathsForType, archived items for readItemsForType.
void BaseThumbnailView::writeDragPayload(QMimeData* data) const
{
    if (!data)
        return;
    const ItemList items = viewArray();
    platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
    if (m_type == kFolderGridType || m_type == kIllustrationGridType) {
        QStringList paths;
        for (const qint64 k : m_selection.selIndexes())
            if (k >= 0 && k < items.size())
                paths.append(items[k]->filePath());
        list.encodeValue(foundation::kThumbnailListKey, paths);
    } else {
        QList<platform::ArchiveEncoder> archived;
        for (const qint64 k : m_selection.selIndexes()) {
            if (k < 0 || k >= items.size())
                continue;
            platform::ArchiveEncoder item(items[k]->archiveClassName());
            items[k]->encodeWithCoder(item);
            archived.append(item);
        }
        list.encodeObjectArray(foundation::kThumbnailListKey, archived);
    }
    data->setData(platform::pasteboardMimeType(draggingType()), list.encodedData());
}

bool BaseThumbnailView::dataType(const QString& type, const QMimeData* pasteboard)
{
    return pasteboard && pasteboard->hasFormat(platform::pasteboardMimeType(type));
}

// Common gate for both readers. It gives nullopt when the type is absent, when the data cannot be
// decoded, or when the outermost object is not a thumbnail list; the readers turn that into an
// empty result.
std::optional<platform::ArchiveDecoder> BaseThumbnailView::readObjectForType(const QString& type,
                                                                             const QMimeData* pasteboard) const
{
    if (!dataType(type, pasteboard))
        return std::nullopt;
    auto decoded = platform::ArchiveDecoder::fromData(pasteboard->data(platform::pasteboardMimeType(type)),
                                                      archiveClasses());
    if (!decoded || decoded->className() != foundation::kThumbnailListClassName)
        return std::nullopt;
    return decoded;
}

QStringList BaseThumbnailView::readFilePathsForType(const QString& type, const QMimeData* pasteboard) const
{
    QStringList paths;
    const auto list = readObjectForType(type, pasteboard);
    if (!list)
        return paths;
    for (const QVariant& entry : list->decodeValue(foundation::kThumbnailListKey).toList())
        if (entry.typeId() == QMetaType::QString)
            paths.append(entry.toString());
    return paths;
}

BaseThumbnailView::ItemList BaseThumbnailView::readItemsForType(const QString& type,
                                                                const QMimeData* pasteboard) const
{
    ItemList items;
    const auto list = readObjectForType(type, pasteboard);
    if (!list)
        return items;
    for (const platform::ArchiveDecoder& entry : list->decodeObjectArray(foundation::kThumbnailListKey))
        if (ItemPtr item = itemWithCoder(entry))
            items.append(item);
    return items;
}

// Class names handed to the decoder. The list's own name has to be among them, since it is the
// outermost object readObjectForType looks for.
QSet<QString> BaseThumbnailView::archiveClasses() const
{
    return BaseThumbnailItem::archiveClasses() | QSet<QString>{foundation::kThumbnailListClassName};
}

BaseThumbnailView::ItemPtr BaseThumbnailView::itemWithCoder(const platform::ArchiveDecoder& coder) const
{
    if (coder.className() != BaseThumbnailItem::kClassName)
        return nullptr;
    return std::make_shared<BaseThumbnailItem>(coder);
}

bool BaseThumbnailView::isDropFromThisApplication(const QDropEvent* event)
{
    // Qt names the source only when it is a widget of this process.
    return event && event->source() != nullptr;
}

void BaseThumbnailView::prepareDragImage(const QPointF& location)
{
    Q_UNUSED(location); // the image hangs from the mouse by its top-left corner
    if (currentIndex() < 0 || m_isNotDrag)
        return;
    const QImage image = composedDragImage();
    if (image.isNull())
        return;
    // Turns off the selection band that drawRect paints while m_isDrag is set, as the mouse now
    // carries thumbnails.
    m_isDrag = false;
    startDragWithImage(image, QPoint(0, 0), [this](QMimeData* data) { writeDragPayload(data); });
}

void BaseThumbnailView::startDragWithImage(const QImage& image, const QPoint& hotSpot,
                                           const std::function<void(QMimeData*)>& writePayload)
{
    // QDrag::exec runs an event loop of its own, so mouse events can get here again during a
    // session.
    if (m_isDragging)
        return;
    auto* data = new QMimeData;
    writePayload(data);
    m_isDragging = true;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, so it is not deleted here.
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(hotSpot);
    beginDraggingSession(drag);
}

// Clear canvas for a page picture: an area of 100.2 by 50 gives 101 by 50 pixels, and one without
// width or height gives a null image.
QImage BaseThumbnailView::pageDragCanvas(const QRectF& area)
{
    // Rounded to the nearest pixel, the page's last part of a pixel, and the
    // frame drawn over it, would be cut off.
    const QSize size(int(std::ceil(area.width())), int(std::ceil(area.height())));
    if (size.isEmpty())
        return {};
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage BaseThumbnailView::fadedPageDragImage(const QImage& drawn, const QColor& frame)
{
    QImage faded(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.6);
    painter.drawImage(QPointF(0, 0), drawn);
    painter.setOpacity(1);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line on whole pixels: at a width of 100 it runs from
    // 0.5 to 99.5 and covers columns 0 and 99.
    painter.drawRect(QRectF(0.5, 0.5, drawn.width() - 1, drawn.height() - 1));
    return faded;
}

void BaseThumbnailView::beginDraggingSession(QDrag* drag)
{
    // Returns only once the drop has been made or given up, so the clean-up below follows the
    // whole session.
    const Qt::DropAction operation = drag->exec(sourceOperationMask(), Qt::CopyAction);
    drag->deleteLater();
    draggingSessionEnded(operation);
}

Qt::DropActions BaseThumbnailView::sourceOperationMask() const
{
    // Other programs cannot take our private types; drop targets refuse drags
    // from other processes (isDropFromThisApplication).
    return Qt::CopyAction | Qt::MoveAction;
}

void BaseThumbnailView::draggingSessionEnded(Qt::DropAction operation)
{
    Q_UNUSED(operation);
    if (draggingType() == foundation::kPageThumbnailDragging) {
        // A page drag leaves the page under the press point selected alone.
        m_selection.removeSelIndexes();
        setSelectState();
        selectThumbnail(m_seletionPoint, QGuiApplication::keyboardModifiers(), false);
    }
    // Cleared last, so no new drag can start while the selection is being changed.
    m_isDragging = false;
}
