/*
 * Lays all pages of a book out in one grid, has their pictures drawn in the background and handles
 * selection by click or page step. setThumbnailSize comes before createPreviewThumbnail, because
 * the item boxes are computed from the thumbnail size it stores. setRelatedDispArg and
 * setThumbnailDisps then turn the same metrics into cell rectangles, which both the hit test and
 * the drawing use. The metrics, the column count and the row count are the shared state, so cell
 * width and height must be summed alike in each of these methods.
 */
#include "output/PreviewThumbnailView.h"

#include "foundation/TKRUtils_geometry.h"
#include "model/book/TKRPageObject.h"
#include "output/PreviewThumbnailItem.h"
#include "palettes/DockingManager.h"
#include "platform/MainThread.h"
#include "settings/TKRSystemValues.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kPreviewStripNameFontSize = 11;
// A page whose picture is still being drawn: a dim box of its shape.
const QColor kPendingPictureColor(48, 48, 48);

} // namespace

PreviewThumbnailView::PreviewThumbnailView(QWidget* parent)
    : DockingPageThumbnailView(parent)
{
    setType(3);
    // This makes the name band count in the cell heights; the sizes and gaps below are only
    // starting values that setThumbnailSize replaces, while the band height stays.
    m_metrics.isInfoView = true;
    m_metrics.thumbnailSize = QSizeF(320, 240);
    m_metrics.addWidth = 32;
    m_metrics.addHeight = 18;
    m_metrics.infoViewAddBottomHeight = 16;
    m_metrics.thumbnailSizeRate = 1;
    setAllowMutiSelect(false);
    setAcceptDrops(false);
}

// The workers are stopped here, while the members and overrides of this class still exist, and not
// left to the base destructor.
PreviewThumbnailView::~PreviewThumbnailView() { stopThumbnailThreads(); }

bool PreviewThumbnailView::isValidFile(const QString&) const { return true; }

// Each cell is a thumbnail plus one gap, and in height also the name band, so the cells add up to
// rect. For 10 pages in 800 by 600 this gives 4 columns and 3 rows, gaps of 10, and with a band of
// 16 a thumbnail of 190 by 174: cells of 200 by 200.
void PreviewThumbnailView::setThumbnailSize(const QRectF& rect, qint64 pageCount)
{
    if (pageCount <= 0)
        return;
    qint64 columns = 1;
    // Stops at the first square above pageCount, so a full square still gets one more column: 9
    // pages give 4 columns and 3 rows, not 3 by 3.
    while (columns * columns <= pageCount)
        ++columns;
    // Division rounded up, so a partly filled last row counts as a row.
    const qint64 rows = (pageCount + columns - 1) / columns;
    const double gapX = rect.width() / double(columns) / 20.0;
    const double gapY = rect.height() / double(rows) / 20.0;
    const double band = m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
    m_xDisp = columns;
    m_yDisp = rows;
    m_metrics.addWidth = gapX;
    m_metrics.addHeight = gapY;
    m_metrics.thumbnailSize = QSizeF((rect.width() - gapX * double(columns)) / double(columns),
                                     (rect.height() - gapY * double(rows) - double(rows) * band) / double(rows));
}

void PreviewThumbnailView::createPreviewThumbnail(const TKRAlbumObject::PageList& pages)
{
    // The pictures of an earlier book are not drawn on: its pass ends here,
    // its items begun finished, before the items go.
    stopThumbnailThreads();
    createAllPageImageMaking(&pages);
    // The pictures are drawn on the grid's workers, each cell shown as its
    // picture arrives: the main thread only lists the items and copies each
    // page for its worker.
    makeBackgroundImageArray(QString(), true);
}

int PreviewThumbnailView::createThumbnailItemWithPageObj(const TKRAlbumObject::PageRef& page, qint64 index)
{
    if (!page)
        return 0;
    try {
        const QSizeF largest = largestPageSize();
        // Fitted in two steps: first the book's largest page into the thumbnail, then this page
        // into the resulting box. calcThumbnailRect repeats the same two steps, so the picture's
        // pixel size suits the place it is drawn in.
        const QRectF boxA = TKRUtils::CalcFittingRect(QRectF(QPointF(), thumbnailSize()), QRectF(QPointF(), largest));
        const QRectF boxB = TKRUtils::CalcFittingRect(QRectF(QPointF(), boxA.size()),
                                                      QRectF(0, 0, page->getPageWidth(), page->getPageHeight()));
        auto item = std::make_shared<PreviewThumbnailItem>();
        // Pixels are rounded up, so that a very thin box still has at least one, while the item's
        // width and height go to the nearest whole number: a box 120.2 wide gives 121 pixels and a
        // width of 120.
        item->setPicturePage(page, QSize(int(std::ceil(boxB.width())), int(std::ceil(boxB.height()))));
        item->setThumbIndex(index);
        item->setWidth(qRound64(boxB.width()));
        item->setHeight(qRound64(boxB.height()));
        item->setPageName(TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName()));
        item->setIsMaskFlag(false);
        addThumbnailObjects({item});
    } catch (const std::bad_alloc&) {
        return alertOutOfMemory();
    }
    return 0;
}

void PreviewThumbnailView::setRelatedDispArg(bool withImageRects)
{
    const double band = m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
    const QSizeF thumb = m_metrics.thumbnailSize;
    const double gapX = m_metrics.addWidth;
    const double gapY = m_metrics.addHeight;
    QSizeF frame;
    // Widget sizes may only be touched on the main thread. The call has to wait, since frame is
    // filled through a reference and read right after it.
    platform::runOnMainThread(
        [&] {
            const QWidget* port = parentWidget();
            // The view grows to at least its parent's size, so the black background covers the
            // whole visible area even when the grid is smaller.
            const QSize visible = port ? port->size() : size();
            frame = QSizeF(std::max<double>(std::trunc(double(m_xDisp) * thumb.width() + gapX), visible.width()),
                           std::max<double>(std::trunc(double(m_yDisp) * (gapY + thumb.height() + band)),
                                            visible.height()));
            resize(frame.toSize());
        },
        true);
    foundation::ThumbGridGeometry grid;
    grid.cellWidth = thumb.width() + gapX;
    grid.cellHeight = thumb.height() + gapY + band;
    grid.columns = std::max<qint64>(1, m_xDisp);
    grid.count = viewArray().size();
    grid.frameSize = frame;
    setLayoutGeometry(grid);
    setThumbnailDisps(withImageRects);
}

void PreviewThumbnailView::setThumbnailDisps(bool withImageRects)
{
    const double band = m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
    const double cellWidth = m_metrics.thumbnailSize.width() + m_metrics.addWidth;
    const double cellHeight = m_metrics.thumbnailSize.height() + m_metrics.addHeight + band;
    const ItemList items = viewArray();
    for (qsizetype k = 0; k < items.size(); ++k) {
        // Cells fill row by row: with 4 columns, item 5 lands in column 1 of row 1. Before
        // setThumbnailSize has set a column count, everything goes into a single column, which
        // also avoids a division by zero.
        const qint64 column = m_xDisp > 0 ? k % m_xDisp : 0;
        const qint64 row = m_xDisp > 0 ? k / m_xDisp : k;
        ThumbDisps disps = items[k]->thumbnailDisps();
        disps.backRect = QRectF(double(column) * cellWidth, double(row) * cellHeight, cellWidth, cellHeight);
        // Without image rectangles the earlier thumbRect is kept; drawThumbnail computes it afresh
        // anyway.
        if (withImageRects)
            disps.thumbRect = calcThumbnailRect(disps.backRect, *items[k]);
        items[k]->setThumbDisps(disps);
    }
}

// The image is centred in the cell less its gap and name band. At a rate of 1, half the vertical
// gap lies above that area and the other half, with the band, below it; the horizontal gap stays
// at the right.
QRectF PreviewThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    const double rate = m_metrics.thumbnailSizeRate;
    const double band = m_metrics.isInfoView ? double(m_metrics.infoViewAddBottomHeight) : 0.0;
    const double availableWidth = cell.width() - rate * m_metrics.addWidth;
    const double availableHeight = cell.height() - (m_metrics.addHeight + band) * rate;
    const QSizeF largest = largestPageSize();
    const QRectF box = TKRUtils::CalcFittingRect(QRectF(0, 0, availableWidth, availableHeight), QRectF(QPointF(), largest));
    // A picture still to come takes the place it will take: the page's box.
    const QImage picture = item.smallThumbCGImage();
    const QSizeF shape = picture.isNull() ? QSizeF(double(item.width()), double(item.height())) : QSizeF(picture.size());
    const QRectF image = TKRUtils::CalcFittingRect(QRectF(QPointF(), box.size()), QRectF(QPointF(), shape));
    return QRectF(cell.x() + (availableWidth - image.width()) / 2,
                  cell.y() + (availableHeight - image.height()) / 2 + m_metrics.addHeight * rate / 2, image.width(),
                  image.height());
}

// A plain click starts from an empty selection, so it selects the page hit or, on a miss, clears
// everything. With isDrag the hit page is toggled within the current selection and a miss changes
// nothing. The result tells whether a cell was hit, not whether the selection changed, so clicking
// the selected page again still answers true.
bool PreviewThumbnailView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers, bool isDrag)
{
    const QList<qint64> current = selIndexes();
    QList<qint64> next = isDrag ? current : QList<qint64>();
    const ItemList items = viewArray();
    qint64 hit = -1;
    for (qsizetype k = 0; k < items.size(); ++k)
        if (items[k]->thumbnailDisps().backRect.contains(point)) {
            hit = k;
            break;
        }
    if (hit >= 0) {
        if (next.contains(hit))
            next.removeAll(hit);
        else
            next.append(hit);
    }
    if ((!isDrag || hit >= 0) && next != current) {
        setSelIndexArrayPtr(next);
        setSelectState();
        setThumbnailDisps(false);
    }
    update();
    return hit >= 0;
}

void PreviewThumbnailView::selectOnly(qint64 index)
{
    setSelIndexArrayPtr({index});
    setSelectState();
}

void PreviewThumbnailView::setSelectThumbnail(qint64 index)
{
    selectOnly(index);
    update();
}

QSizeF PreviewThumbnailView::largestPageSize() const
{
    // The manager's size wins over the album's, for the item boxes and the drawing alike.
    if (const DockingManager* manager = dockingManager())
        return manager->maxPageSize();
    return m_album ? m_album->maxPageSize() : QSizeF();
}

QString PreviewThumbnailView::infoString(const BaseThumbnailItem& item) const
{
    if (dockingManager())
        return DockingPageThumbnailView::infoString(item);
    const auto* page = dynamic_cast<const DockingPageThumbnailItem*>(&item);
    return page ? page->pageName() : QString();
}

bool PreviewThumbnailView::isReadPage(qint64 index) const
{
    if (!m_album || index < 0 || index >= m_album->getPageArray().size())
        return false;
    const TKRAlbumObject::PageRef& page = m_album->getPageArray().at(index);
    return page && page->isReadPageData();
}

// Steps need an existing selection; with none, nothing is selected. NextPage starts after the
// highest selected index: from page 3 with 4 and 5 unread it goes to 6. If no read page follows,
// it takes the last page even though that is unread, and PrevPage falls back to page 0 in the same
// way. On the last page NextPage does nothing.
void PreviewThumbnailView::selectPage(PageStep step, qint64 firstRead, qint64 lastRead)
{
    const QList<qint64> selected = selIndexes();
    const qint64 lowest = selected.isEmpty() ? -1 : *std::min_element(selected.cbegin(), selected.cend());
    const qint64 highest = selected.isEmpty() ? -1 : *std::max_element(selected.cbegin(), selected.cend());
    const qint64 last = viewArray().size() - 1;
    qint64 target = -1;
    switch (step) {
    case NextPage:
        if (highest >= 0 && highest != last) {
            target = last;
            for (qint64 k = highest + 1; k <= last; ++k)
                if (isReadPage(k)) {
                    target = k;
                    break;
                }
        }
        break;
    case PrevPage:
        if (lowest > 0) {
            target = 0;
            for (qint64 k = highest - 1; k >= 0; --k)
                if (isReadPage(k)) {
                    target = k;
                    break;
                }
        }
        break;
    case FirstPage:
        if (!selected.isEmpty())
            target = firstRead;
        break;
    case LastPage:
        if (!selected.isEmpty())
            target = lastRead;
        break;
    }
    // A negative target means no move, which also covers a negative firstRead or lastRead from the
    // caller.
    if (target >= 0)
        selectOnly(target);
    update();
}

// ---- drawing ----

void PreviewThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, Qt::black);
    if (!isClear())
        drawByDrawRect(painter, rect);
}

// Left empty so that the black filled by drawRect remains the only background, for selected cells
// too.
void PreviewThumbnailView::drawThumbnailBackRect(QPainter&, const QRectF&, bool, bool, bool) {}

void PreviewThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    // Computed again at each drawing, because the picture may have arrived since the layout and
    // its own shape then replaces the item's width and height.
    ThumbDisps disps = item.thumbnailDisps();
    disps.thumbRect = calcThumbnailRect(disps.backRect, item);
    item.setThumbDisps(disps);
    if (disps.thumbRect.width() <= 0 || disps.thumbRect.height() <= 0)
        return;
    const QImage image = item.smallThumbCGImage();
    if (image.isNull()) {
        // An item that is no longer pending but has no picture failed to draw, and its cell stays
        // black instead of showing a placeholder for good.
        const auto* preview = dynamic_cast<const PreviewThumbnailItem*>(&item);
        if (preview && preview->isPending())
            painter.fillRect(disps.thumbRect, kPendingPictureColor);
        return;
    }
    painter.save();
    // The target rectangle is fractional while the picture has whole pixels, so drawing usually
    // rescales it slightly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(disps.thumbRect, image);
    painter.restore();
}

void PreviewThumbnailView::drawInfoString(QPainter& painter, const BaseThumbnailItem& item)
{
    const ThumbDisps disps = item.thumbnailDisps();
    if (disps.thumbRect.isEmpty())
        return;
    const QRectF cell = disps.backRect;
    const double band = double(m_metrics.infoViewAddBottomHeight);
    painter.fillRect(QRectF(cell.x(), cell.y() + cell.height() - band, cell.width() - 15, 12), Qt::black);
    QFont font = this->font();
    font.setBold(true);
    // Converts a height of 11 pixels into points for the widget's resolution: at 96 dpi, 11 * 72 /
    // 96 = 8.25 points. The lower limit of 1 prevents a division by zero.
    font.setPointSizeF(kPreviewStripNameFontSize * 72.0 / std::max(1, logicalDpiY()));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(cell.x(), cell.y() + cell.height() - band, cell.width() - 10, band), Qt::AlignCenter,
                     infoString(item));
    painter.restore();
}

// ---- what the list leaves alone ----

QMenu* PreviewThumbnailView::menuForEvent(QContextMenuEvent*) { return nullptr; }

bool PreviewThumbnailView::performKeyEquivalent(QKeyEvent*) { return true; }

// Pressing and dragging do nothing; the selection is made on release, in mouseUp.
void PreviewThumbnailView::mouseDown(QMouseEvent*, int) {}

void PreviewThumbnailView::mouseDragged(QMouseEvent*) {}

void PreviewThumbnailView::mouseUp(QMouseEvent* event)
{
    // Posted only when a cell was hit: a click beside the pages clears the selection without a
    // notice.
    if (selectThumbnail(event->position(), Qt::NoModifier, false))
        postSelectThumbnail();
}
