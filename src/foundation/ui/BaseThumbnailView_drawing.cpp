/*
 * Paints the grid. paintEvent hands the damaged area to drawRect, which draws the cells and then,
 * on top, the drop marker and the selection band. drawByDrawRect makes two passes over the cells
 * that are both visible and damaged: first the backgrounds, then image, caption and mask, so that
 * a background cannot cover a neighbour's picture. Painting also changes state: drawThumbnail
 * stores the computed image rectangle in the item, and drawThumbnailImage fills the cache of
 * scaled pixmaps.
 */
#include "foundation/ui/BaseThumbnailView.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/UiPictures.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <cmath>

namespace {

const QColor kLightGray = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
const QColor kDarkGray = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
const QColor kDropMarkerGray(92, 92, 92);

constexpr qint64 kPagesGridType = 3;
constexpr qint64 kPirolexFolderGridType = 16;

// The band of the given width along the inside of the rectangle's edge.
void fillFrame(QPainter& painter, const QRectF& rect, double width, const QColor& color)
{
    QPainterPath band;
    // With the odd-even rule the inner rectangle, lying inside both, is left out of the fill.
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(rect);
    band.addRect(rect.adjusted(width, width, -width, -width));
    painter.fillPath(band, color);
}

// The rectangle grown to whole points: origin rounded down, size rounded up.
QRectF outwardRect(const QRectF& r)
{
    return QRectF(std::floor(r.x()), std::floor(r.y()), std::ceil(r.width()), std::ceil(r.height()));
}

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

} // namespace

const QImage& BaseThumbnailView::maskImage()
{
    static const QImage image = foundation::uiImage(QStringLiteral("Autolayout_Mask"));
    return image;
}

void BaseThumbnailView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawRect(painter, QRectF(event->rect()));
}

void BaseThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    if (m_isClear)
        return;
    drawByDrawRect(painter, rect);
    if (m_dropCursorThumbIndex >= 0)
        drawDropCursor(painter, m_dropCursorThumbIndex);
    if (m_isDrag)
        drawSelectionRect(painter);
}

void BaseThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    m_prevViewRect = rect;
    m_mouseUpOperation = false;
    drawAllBackRect(painter, rect);

    const QRectF visible = visibleRect();
    const ItemList items = viewArray();
    for (const qint64 k : indexesOfThumbnailsInRect(visible.intersected(rect))) {
        // The indexes and this copy of the array are fetched separately, so an index may lie past
        // its end; the loop then stops.
        if (k >= items.size())
            break;
        BaseThumbnailItem& item = *items[k];
        drawThumbnail(painter, item);
        drawInfoString(painter, item);
        if (m_type == kPagesGridType && item.isMaskFlag())
            drawMaskOver(painter, item.thumbnailDisps().backRect);
    }
}

void BaseThumbnailView::drawAllBackRect(QPainter& painter, const QRectF& rect)
{
    const QRectF visible = visibleRect();
    const ItemList items = viewArray();
    for (const qint64 k : indexesOfThumbnailsInRect(visible.intersected(rect))) {
        if (k >= items.size())
            break;
        drawThumbnailAllBackRect(painter, k, *items[k]);
    }
}

void BaseThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item)
{
    const QRectF cell = item.thumbnailDisps().backRect;
    switch (m_selection.cellState(index)) {
    case foundation::ThumbSelection::CellState::Selected:
        drawThumbnailBackRect(painter, cell, false, true, false);
        break;
    case foundation::ThumbSelection::CellState::Active:
        drawThumbnailBackRect(painter, cell, false, false, true);
        break;
    case foundation::ThumbSelection::CellState::Plain:
        drawThumbnailBackRect(painter, cell, false, false, false);
        break;
    }
}

// Fills the cell's background, or with fromSelect on an inactive cell just a 1.5 wide band of it.
// Selected and active cells also get a black line outside the fill. For a 100x100 cell at the
// origin the fill usually spans 2 to 98 across and 2 to 99 down, and the line's outer edge is 1 to
// 99 across and 1 to 100 down.
void BaseThumbnailView::drawThumbnailBackRect(QPainter& painter, const QRectF& cell, bool fromSelect, bool isSelect,
                                              bool isActive)
{
    QRectF back = cell.adjusted(2, 2, -2, -2);
    double below = 1;
    if (m_type == kPirolexFolderGridType) {
        const AppDelegateServices* app = AppDelegateServices::instance();
        // In this mode the background reaches further down, growing with the zoom: by 31 at a rate
        // of 2, in place of 1.
        if (app && app->isPirolexCollabo())
            below = 15 * m_metrics.thumbnailSizeRate + 1;
    }
    back.setHeight(back.height() + below);
    const QColor fill = isSelect ? kLightGray : palette().color(QPalette::Window);
    if (fromSelect && !isActive)
        fillFrame(painter, back, 1.5, fill);
    else
        painter.fillRect(back, fill);
    if (isSelect || isActive)
        fillFrame(painter, back.adjusted(-1, -1, 1, 1), 1, Qt::black);
}

void BaseThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    ThumbDisps disps = item.thumbnailDisps();
    // Worked out anew at each paint from the cell and the item, and stored before the area test,
    // so the item holds it even when nothing is drawn.
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    if (!hasArea(disps.thumbRect))
        return;
    QRectF box = outwardRect(disps.thumbRect);
    // Lifts the image clear of the caption: a height of 20 at a rate of 1.5 moves it up by 33.
    if (m_metrics.isInfoView)
        box.translate(0, -(double(m_metrics.infoViewAddBottomHeight) * m_metrics.thumbnailSizeRate + 3));

    const QImage image = item.smallThumbCGImage();
    if (!image.isNull()) {
        drawThumbnailImage(painter, image, box, item.rotate());
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kDarkGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// Draws through a cache keyed by the image and its size in device pixels. The turn is not in the
// key because it is applied while painting, so turning an item needs no new copy as long as its
// box keeps its size. The turn is about the box's centre: a 100x60 box at 90 covers 60x100 on
// screen.
void BaseThumbnailView::drawThumbnailImage(QPainter& painter, const QImage& image, const QRectF& box,
                                           qint64 rotation)
{
    if (image.isNull() || !hasArea(box))
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A box 100.4 wide at a ratio of 2 gives 201 pixels. The lower bound of 1 keeps a tiny box
    // from scaling to nothing.
    const QSize pixels(std::max(1, int(std::lround(box.width() * ratio))),
                       std::max(1, int(std::lround(box.height() * ratio))));
    const ScaledKey key{image.cacheKey(), pixels.width(), pixels.height()};
    const QPixmap* scaled = m_scaledThumbnails.object(key);
    if (!scaled) {
        auto* made = new QPixmap(QPixmap::fromImage(image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        made->setDevicePixelRatio(ratio);
        // Cost in KiB at four bytes a pixel: 200x150 comes to 117. Small copies count as 1, so
        // that they are not free.
        const qsizetype cost = std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4 / 1024);
        // A copy larger than the whole cache is not kept (insert drops it).
        scaled = m_scaledThumbnails.insert(key, made, cost) ? m_scaledThumbnails.object(key) : nullptr;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(box.center());
    if (rotation != 0)
        painter.rotate(-double(rotation)); // counter-clockwise, as items count
    const QRectF target(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    if (scaled)
        painter.drawPixmap(target, *scaled, QRectF(scaled->rect()));
    else
        painter.drawImage(target, image);
    painter.restore();
}

void BaseThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    if (!m_metrics.isInfoView)
        return;
    const double zoom = m_metrics.thumbnailSizeRate;
    const double fontSize = m_thumnailFontSize * zoom;
    const double stripHeight = double(m_metrics.infoViewAddBottomHeight) * zoom;
    const QRectF cell = item.thumbnailDisps().backRect;
    // The strip is inset by 10 on either side. In a cell 200 high at zoom 1, with an addHeight of
    // 20 and a strip of 15, it starts 175 below the cell's top.
    const QRectF strip(cell.x() + 10, cell.y() + cell.height() - (m_metrics.addHeight / 2) * zoom - stripHeight,
                       cell.width() - 20, stripHeight);
    if (!(strip.width() > 0) || !(fontSize > 0))
        return;
    // A selected item's caption keeps the plain background while both right-click flags of
    // m_selection are set.
    const bool selectedLook =
        item.isSelected() && !(m_selection.rightClickNow() && m_selection.contextMenuIsSelection());
    painter.fillRect(QRectF(strip.x(), strip.y(), strip.width(), fontSize + 1),
                     selectedLook ? kLightGray : palette().color(QPalette::Window));

    QFont font = this->font();
    font.setBold(true);
    // Sizes are in points of the grid, which are device-independent pixels.
    font.setPointSizeF(fontSize * 72.0 / std::max(1, logicalDpiY()));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, this);
    painter.drawText(strip, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(infoString(item), Qt::ElideRight, strip.width()));
}

QString BaseThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    const QString name = item.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the start is kept with the name: .profile stays whole, while a.b.png becomes a.b.
    return dot > 0 ? name.left(dot) : name;
}

// The index is the gap the drop would go into, so it may equal the item count: with 5 items, index
// 5 marks the right edge of item 4.
void BaseThumbnailView::drawDropCursor(QPainter& painter, qint64 index)
{
    const ItemList items = viewArray();
    if (index < 0 || index > items.size() || items.isEmpty())
        return;
    const bool afterLast = index == items.size();
    const QRectF cell = items[afterLast ? index - 1 : index]->thumbnailDisps().backRect;
    const double x = afterLast ? cell.right() : cell.left();
    const double top = cell.top();
    const double h = cell.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDropMarkerGray);
    // The knobs reach from x - 2 to x + 4, centred on the bar from x to x + 2.
    painter.drawEllipse(QRectF(x - 2, top, 6, 6));
    painter.drawEllipse(QRectF(x - 2, top + h - 6, 6, 6));
    painter.fillRect(QRectF(x, top + 6, 2, h - 12), kDropMarkerGray);
    painter.restore();
}

void BaseThumbnailView::drawSelectionRect(QPainter& painter)
{
    const QRectF band = dragSelectionRect();
    if (band.isEmpty())
        return;
    const QRectF whole(std::round(band.x()), std::round(band.y()), std::round(band.width()),
                       std::round(band.height()));
    QPen pen(Qt::black, 0.5);
    pen.setDashPattern({20, 8}); // 10 on, 4 off, in units of the pen's width
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(whole);
    painter.restore();
}

void BaseThumbnailView::drawMaskOver(QPainter& painter, const QRectF& cell)
{
    if (!hasArea(cell))
        return;
    painter.drawImage(outwardRect(cell), maskImage());
}
