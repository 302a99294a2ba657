/*
 * Lays out a horizontal strip of page thumbnails, scrolls it by pages, and handles dragging a page
 * to another place. A drag begins in startPageDrag, which makes the picture and writes the page
 * index into the mime data; pageDropAt later reads that index back and works out where the page
 * would go. Two numberings are in use: item indexes count all pages, while drop positions count
 * the shown ones, and shownPageIndexes translates between them. Page drags stay off while
 * pageDraggingType is empty.
 */
#include "model/book/ui/PageStripView.h"

#include "model/book/TKRAlbumObject.h"
#include "platform/KeyedArchive.h"
#include "platform/Pasteboard.h"

#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace book {

namespace {

const QColor kPageSeparatorGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
const QColor kCurrentPageFrame(0, 156, 255);
const QColor kDropCursorGrey(92, 92, 92);
const QColor kPageDragFrame = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.6f);

} // namespace

PageStripView::PageStripView(QWidget* parent)
    : BaseThumbnailView(parent)
{
}

PageStripView::~PageStripView() = default;

void PageStripView::observe(const QString& name, platform::NotificationCenter::Callback callback)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.emplace_back(center, center.addObserver(name, nullptr, std::move(callback)));
}

bool PageStripView::isPageAreaShown(const PageAreaItem&) const
{
    return true;
}

// Ascending item indexes, so a position in the list is a position on screen. With page 1 of 0 to 3
// hidden it gives 0, 2, 3, and position 1 means page 2.
QList<qint64> PageStripView::shownPageIndexes() const
{
    QList<qint64> shown;
    for (qint64 i = 0; i < qint64(pageItemCount()); ++i)
        if (const PageAreaItem* item = pageItemAt(i); item && isPageAreaShown(*item))
            shown.append(i);
    return shown;
}

// ---- geometry ----

foundation::PageAreaMetrics PageStripView::pageMetrics() const
{
    return foundation::pageAreaMetricsOf(m_metrics, m_thumnailFontSize, m_numOfThumbLines);
}

void PageStripView::calcThumbnailSizeRate()
{
    // Inside a scroll area the visible height counts, not the height of this widget; without one,
    // its own height is used.
    const QScrollArea* area = enclosingScrollArea();
    const double height = area ? area->viewport()->height() : this->height();
    setThumbnailSizeRate(foundation::pageAreaRate(height, pageMetrics()));
    setRelatedDispArg(true);
}

QRectF PageStripView::pageContentArea(const QRectF& area) const
{
    return foundation::pageAreaContentRect(area, thumbnailSizeRate(), pageMetrics());
}

QRectF PageStripView::pageInfoArea(const QRectF& area) const
{
    return foundation::pageAreaInfoRect(area, thumbnailSizeRate(), pageMetrics());
}

// Hidden pages are passed over even if their area contains the point; -1 means no shown page is
// there.
qint64 PageStripView::pageAreaForPoint(const QPointF& point) const
{
    for (qint64 i = 0; i < qint64(pageItemCount()); ++i) {
        const PageAreaItem* item = pageItemAt(i);
        if (item && isPageAreaShown(*item) && item->pageArea().contains(point))
            return i;
    }
    return -1;
}

// ---- scrolling by pages ----

qint64 PageStripView::getDisplayFirstPageNum() const
{
    QList<QRectF> areas;
    const qint64 count = std::clamp<qint64>(displayedPageCount(), 0, pageItemCount());
    for (qint64 i = 0; i < count; ++i) {
        const PageAreaItem* item = pageItemAt(i);
        // A missing item adds an empty rectangle so that list positions remain page indexes.
        areas.append(item ? item->pageArea() : QRectF());
    }
    return foundation::pageAreaFirstDisplayed(areas, visibleRect().x());
}

// Does nothing outside a scroll area. The scroll bar itself limits the value to its range.
void PageStripView::scrollStripTo(double x)
{
    if (QScrollArea* area = enclosingScrollArea())
        area->horizontalScrollBar()->setValue(int(std::lround(x)));
}

void PageStripView::rightThumbnailPage()
{
    QList<QRectF> areas;
    for (qint64 i = 0; i < qint64(pageItemCount()); ++i) {
        const PageAreaItem* item = pageItemAt(i);
        areas.append(item ? item->pageArea() : QRectF());
    }
    // Without a target the strip stays put and nothing is repainted.
    const auto target = foundation::pageAreaScrollRightTarget(areas, getDisplayFirstPageNum(), visibleRect());
    if (!target)
        return;
    scrollStripTo(*target);
    setRelatedDispArg(true);
    update();
}

void PageStripView::leftThumbnailPage()
{
    const PageAreaItem* item = pageItemAt(getDisplayFirstPageNum());
    // Aligns the strip with the left edge of the first displayed page, or with 0 when there is no
    // such item.
    scrollStripTo(item ? item->pageArea().x() : 0);
    setRelatedDispArg(true);
    update();
}

// ---- page drags ----

QImage PageStripView::pageDraggImage()
{
    PageAreaItem* item = pageItemAt(m_currentPageNumber);
    if (!item)
        return {};
    const QRectF area = item->pageArea();
    QImage drawn = pageDragCanvas(area);
    if (drawn.isNull())
        return {};
    {
        // The inner block ends the painter before the finished image is handed on for fading.
        QPainter painter(&drawn);
        // Items draw in strip coordinates; the shift brings an area starting at x 300 to x 0 of
        // the image.
        painter.translate(-area.topLeft());
        drawDraggedPage(painter, *item);
    }
    return fadedPageDragImage(drawn, kPageDragFrame);
}

void PageStripView::drawDraggedPage(QPainter&, PageAreaItem&)
{
}

// Only the page index travels, in an archive whose class name and key come from pageDragArchive.
// draggedPageIndex reads with the same format, so the two must change together.
void PageStripView::writePageDragPayload(QMimeData* data) const
{
    if (!data || pageDraggingType().isEmpty())
        return;
    const PageDragArchive format = pageDragArchive();
    platform::ArchiveEncoder archive(format.className);
    archive.encodeInt64(format.key, m_currentPageNumber);
    data->setData(platform::pasteboardMimeType(pageDraggingType()), archive.encodedData());
}

std::optional<qint64> PageStripView::draggedPageIndex(const QMimeData* data) const
{
    const QString type = platform::pasteboardMimeType(pageDraggingType());
    if (!data || pageDraggingType().isEmpty() || !data->hasFormat(type))
        return std::nullopt;
    const PageDragArchive format = pageDragArchive();
    const auto archive = platform::ArchiveDecoder::fromData(data->data(type), {format.className});
    if (!archive || archive->className() != format.className)
        return std::nullopt;
    const QVariant value = archive->decodeValue(format.key);
    // Checks the type before converting, because toLongLong turns unreadable text into 0, which
    // would pass as the first page.
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    const qint64 index = value.toLongLong();
    // The strip may hold fewer pages than the index needs, so callers get an index within the
    // current item count or nothing.
    if (index < 0 || index >= qint64(pageItemCount()))
        return std::nullopt;
    return index;
}

bool PageStripView::canDropPageItem(qint64 source, qint64 destination) const
{
    QStringList kinds;
    for (qint64 i = 0; i < qint64(pageItemCount()); ++i) {
        const PageAreaItem* item = pageItemAt(i);
        // An empty kind stands in for a missing item, so source and destination still match the
        // list.
        kinds.append(item ? item->pageID() : QString());
    }
    return TKRAlbumObject::moveKeepsPageKinds(kinds, source, destination);
}

// Returns nothing when the point is over no shown page or the data carries no usable index.
std::optional<PageStripView::PageDrop> PageStripView::pageDropAt(const QMimeData* data, const QPointF& point) const
{
    const qint64 over = pageAreaForPoint(point);
    if (over < 0)
        return std::nullopt;
    const std::optional<qint64> source = draggedPageIndex(data);
    if (!source)
        return std::nullopt;
    // The positions count the shown pages, so that pages hidden between shown
    // ones neither take a drop nor shift one.
    const QList<qint64> shown = shownPageIndexes();
    PageDrop drop;
    drop.source = *source;
    // pageAreaForPoint returns shown pages alone, so the lookup finds this one.
    drop.insertion = shown.indexOf(over);
    // The right half of a page means the gap after it; the exact centre still counts as the gap
    // before.
    if (point.x() > pageItemAt(over)->pageArea().center().x())
        ++drop.insertion;
    const qint64 from = shown.indexOf(drop.source);
    if (from < 0)
        return drop; // a page not shown: nowhere to go
    // Taking the source out moves later pages down by one, hence the minus 1. With 0, 2, 3, 5
    // shown, dragging page 0 to the right half of page 3 gives insertion 3 and destination 3;
    // dragging page 5 to insertion 1 gives destination 2. A drop on either side of the source
    // gives the source itself.
    drop.destination = shown.value(from < drop.insertion ? drop.insertion - 1 : drop.insertion, -1);
    return drop;
}

void PageStripView::startPageDrag()
{
    if (m_isNotDrag || pageDraggingType().isEmpty())
        return;
    // The picture is made before any drag state changes, so a page without one leaves m_isDrag and
    // m_pageDraggedNumber untouched.
    const QImage image = pageDraggImage();
    if (image.isNull())
        return;
    m_isDrag = false;
    m_pageDraggedNumber = -1;
    startDragWithImage(image, QPoint(0, image.height()), [this](QMimeData* data) { writePageDragPayload(data); });
}

// ---- drawing ----

void PageStripView::drawDropMarker(QPainter& painter, double dotX, double y, double h, double dot, double barX,
                                   double bar)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDropCursorGrey);
    painter.drawEllipse(QRectF(dotX, y, dot, dot));
    painter.drawEllipse(QRectF(dotX, y + h - dot, dot, dot));
    // The bar fills the space between the two dots: for height 100 and dots of 8 it starts 8 down
    // and is 84 high.
    painter.fillRect(QRectF(barX, y + dot, bar, h - 2 * dot), kDropCursorGrey);
    painter.restore();
}

// Position is a gap among the shown pages, counted like the insertion of a PageDrop, from 0 up to
// the number shown.
void PageStripView::drawDropPageCursor(QPainter& painter, qint64 position) const
{
    const QList<qint64> shown = shownPageIndexes();
    if (position < 0 || position > shown.size() || shown.isEmpty())
        return;
    // The gap after the last page has no page of its own, so it uses that page's right edge: with
    // 3 shown, position 3 is drawn at the right of the third.
    const bool afterLast = position == shown.size();
    const QRectF area = pageItemAt(shown.at(afterLast ? position - 1 : position))->pageArea();
    const double x = afterLast ? area.right() : area.left();
    // Page gaps: 8-point dots and a 3-point bar centred on the gap.
    drawDropMarker(painter, x - 4, area.y(), area.height(), 8, x - 1.5, 3);
}

void PageStripView::drawPageSeparator(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kPageSeparatorGrey, 1));
    const double x = area.x() + area.width();
    // The line runs the full height of the widget, not just that of the page area.
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    painter.restore();
}

void PageStripView::drawCurrentPageFrame(QPainter& painter, const QRectF& area) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kCurrentPageFrame, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide paints 1 to each side of the rectangle, so the inset keeps the frame inside the
    // page. An area at x 100 with width 80 gives a rectangle at 101 with width 78, painted from
    // 100 to 180.
    painter.drawRect(QRectF(std::floor(area.x() + 1), std::floor(1.0), std::ceil(area.width() - 2),
                            std::ceil(double(height()) - 2)));
    painter.restore();
}

} // namespace book
