/*
 * Lays out the page strip, answers which page or photo lies at a point, and paints it.
 * setRelatedDispArg is the way in for layout: through setThumbnailDisps it stores an area in each
 * page and a cell rectangle in each photo, then sizes the widget to fit. Hit tests, tool tips and
 * drawing read those stored rectangles, so a layout has to run after pages or sizes change and
 * before they are used. Painting starts in drawRect and goes through drawByDrawRect, which puts
 * down selection backgrounds first, then pages and their photos, then the autolayout mask. Photo
 * indexes here are positions in viewArray, which runs across pages, except where a page number and
 * a place within that page are given together.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "foundation/PhotoGridCells.h"

#include "foundation/TKRUtils_geometry.h"
#include "foundation/ui/ToolTipRequest.h"
#include "foundation/UiPictures.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgPageStripKeys.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Layouts caused by the layout itself (a scroller appearing) run at most this
// often in a row.
constexpr int kOrgStripMaxLayoutPasses = 3;

const QColor kOrgStripPreviewOutline(104, 104, 104);
const QColor kOrgStripNameGrey = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kOrgStripSelectFill(170, 170, 170);

// Read once per process: the preview button and the mark of photos selected
// in the photo list.
const QImage& orgStripPageIcon()
{
    static const QImage image = foundation::uiImage(QStringLiteral("page_icon"));
    return image;
}

const QImage& orgStripSelectedMark()
{
    static const QImage image = foundation::uiImage(QStringLiteral("page_thum_icon"));
    return image;
}

// The rectangle grown to whole points: origin rounded down, size rounded up.
QRectF orgStripOutward(const QRectF& r)
{
    // Size is rounded on its own, so x 10.6 with width 100.2 becomes x 10 with width 101.
    return {std::floor(r.x()), std::floor(r.y()), std::ceil(r.width()), std::ceil(r.height())};
}

// Gives the name for the tool tip. Only the last extension goes: "a.tar.gz" becomes "a.tar". A
// name whose only dot comes first, such as ".cover", or one with no dot, stays whole because the
// dot must be past position 0.
QString orgStripFileNameShown(const TKROrgThumbnailItem& item, bool withExtension)
{
    const QString name = item.isLaytout() ? item.originalFileName() : item.fileName();
    if (withExtension)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

// ---- geometry ----

double TKROrgPageThumbnailView::pageBandHeight() const
{
    return foundation::pageAreaBandHeight(thumbnailSizeRate(), pageMetrics());
}

double TKROrgPageThumbnailView::pageNameFontSize() const
{
    return foundation::pageAreaNameFontSize(thumbnailSizeRate(), pageMetrics());
}

// Runs the layout on the main thread, since it resizes the widget; a call from another thread is
// handed over and returns without touching the strip itself. Its argument doesn't alter the layout
// here, as setThumbnailDisps ignores it, but it is passed on in the notification.
void TKROrgPageThumbnailView::setRelatedDispArg(bool isCalcThumbnailSize)
{
    if (!platform::isMainThread()) {
        platform::runOnMainThread([this, isCalcThumbnailSize] { setRelatedDispArg(isCalcThumbnailSize); }, true);
        return;
    }
    // Applying the frame may show or hide a scroller, whose resize of the
    // visible part comes back here: it is laid out once more afterwards.
    if (m_inStripLayout) {
        m_stripLayoutPending = true;
        return;
    }
    m_inStripLayout = true;
    for (int pass = 0; pass < kOrgStripMaxLayoutPasses; ++pass) {
        // Cleared before the work, so that after the resize it is true only if this pass caused
        // another request. If the last permitted pass still raises one, that request is dropped
        // below.
        m_stripLayoutPending = false;
        const QScrollArea* area = enclosingScrollArea();
        // Inside a scroll area the viewport gives the visible size, which shrinks when a scroller
        // appears; otherwise the parent's size is used, or the view's own when it has no parent.
        const QWidget* port = area ? area->viewport() : parentWidget();
        const QSizeF visible = port ? QSizeF(port->size()) : QSizeF(size());
        // Has to come before the sum, which reads the page widths this call stores.
        setThumbnailDisps(isCalcThumbnailSize);
        double total = 0;
        for (const PageItemPtr& page : std::as_const(m_pageAreaArray))
            total += page->pageArea().width();
        // The strip is at least as wide as the visible part and exactly as high. Pages of 300.5
        // and 200 points give 501 in a 400-point viewport, but 800 in an 800-point one.
        const QSize frame(int(std::ceil(std::max(total, visible.width()))), int(std::ceil(visible.height())));
        if (frame != size())
            resize(frame);
        if (!m_stripLayoutPending)
            break;
    }
    m_stripLayoutPending = false;
    m_inStripLayout = false;
    // Posted after the layout guard is released, so a receiver that calls setRelatedDispArg on
    // this view gets a real layout instead of only setting the pending flag.
    if (isAnnouncingChanges() && AppDelegateState::sharedInstance().isFirstDisplayThreeType()) {
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoSetRelatedDispArg, this,
                                                           {{organizer::kOrgIsCalcThumbnailSizeKey, isCalcThumbnailSize}});
    }
    // Tips hold copies of the cell rectangles, so they are rebuilt once the cells have their final
    // places.
    makeToolTip();
    m_deleteBtn.setHidden(true);
}

// Places pages side by side from x 0, each starting where the one before ends, and gives each
// photo its cell and the photo rectangle within it. With page widths of 300 and 200, the second
// page starts at 300 and a third would start at 500.
void TKROrgPageThumbnailView::setThumbnailDisps(bool)
{
    const double w = widthOfThumbnail();
    const double h = heightOfThumbnail();
    const foundation::PageAreaMetrics metrics = pageMetrics();
    double x = 0;
    for (const PageItemPtr& page : std::as_const(m_pageAreaArray)) {
        // pageAreaForPoint works out the columns with the same function and the same inputs. The
        // two must stay in step, or a point would be matched to a different place from the one
        // drawn.
        const qint64 columns = organizer::pageStripColumns(page->thumbItems().size(), metrics);
        const double width = widthOfPageArea(*page);
        page->setPageArea(QRectF(x, 0, width, heightOfPageArea(*page)));
        for (qsizetype i = 0; i < page->thumbItems().size(); ++i) {
            TKROrgThumbnailItem& item = *page->thumbItems().at(i);
            // The stored record is copied, changed and set back, so its other fields keep their
            // values.
            ThumbDisps disps = item.thumbnailDisps();
            disps.backRect = organizer::pageStripCellRect(x, i, columns, w, h);
            disps.thumbRect = calcThumbnailRect(disps.backRect, item);
            item.setThumbDisps(disps);
        }
        x += width;
    }
    const ItemList flat = viewArray();
    // One background is built from the first photo's cell size and shared by the selected cells.
    // An empty strip gets a null image, which drawThumbnailBackRect treats as nothing to draw.
    m_selectBgImage = flat.isEmpty() ? QImage() : createSelectBgImage(flat.first()->thumbnailDisps().backRect.size());
}

// The result depends on the current size of the small image, so it can go out of date when that
// image changes; drawThumbnail therefore works it out again.
QRectF TKROrgPageThumbnailView::calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const
{
    return organizer::pageStripPhotoRect(cell, QSizeF(item.smallThumbCGImage().size()), thumbnailSizeRate(),
                                         pageMetrics());
}

// Finds the page first, then the place within it. The place is counted from the start of that
// page, not of the strip, and is -1 when there is no page at the point.
qint64 TKROrgPageThumbnailView::pageAreaForPoint(const QPointF& point, qint64* thumbIndex) const
{
    const qint64 pageNumber = pageAreaForPoint(point);
    if (thumbIndex) {
        *thumbIndex = -1;
        if (const PageItemPtr page = pageAt(pageNumber)) {
            const qint64 count = page->thumbItems().size();
            *thumbIndex = organizer::pageStripPlaceAtPoint(page->pageArea(), point,
                                                           organizer::pageStripColumns(count, pageMetrics()), count,
                                                           widthOfThumbnail(), heightOfThumbnail());
        }
    }
    return pageNumber;
}

// The icon's own size goes into this area and into textAreaRect, so replacing the picture can
// shift both the button and the page name.
QRectF TKROrgPageThumbnailView::previewButtonArea(const QRectF& area) const
{
    return organizer::pageStripPreviewButtonArea(area, thumbnailSizeRate(), pageMetrics(),
                                                 QSizeF(orgStripPageIcon().size()));
}

QRectF TKROrgPageThumbnailView::textAreaRect(const QRectF& area) const
{
    return organizer::pageStripTextArea(area, thumbnailSizeRate(), pageMetrics(), QSizeF(orgStripPageIcon().size()));
}

// Searches in strip order and returns the first hit, or -1. Cell edges count as inside, so a point
// on the border shared by two cells goes to the lower index.
qint64 TKROrgPageThumbnailView::indexOfThumbnailAtPoint(const QPointF& point) const
{
    const ItemList items = viewArray();
    for (qsizetype k = 0; k < items.size(); ++k)
        if (items.at(k)->thumbnailDisps().backRect.contains(point))
            return k;
    return -1;
}

// Cells that merely touch the rectangle are left out, and a rectangle without width or height
// meets none. The indexes come out in ascending order.
QList<qint64> TKROrgPageThumbnailView::indexesOfThumbnailsInRect(const QRectF& rect) const
{
    const ItemList items = viewArray();
    QList<qint64> indexes;
    for (qsizetype k = 0; k < items.size(); ++k)
        if (items.at(k)->thumbnailDisps().backRect.intersects(rect))
            indexes.append(k);
    return indexes;
}

QImage TKROrgPageThumbnailView::createSelectBgImage(const QSizeF& size)
{
    const int w = int(std::ceil(size.width()));
    const int h = int(std::ceil(size.height()));
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(2, 2, w - 4, h - 4), kOrgStripSelectFill);
    const auto piece = [&painter](const char* name, const QRectF& target) {
        // Shared by later calls too, so a border picture is fetched once per process even though
        // the background is rebuilt on each layout.
        static QHash<QString, QImage> pieces;
        const QString key = QString::fromLatin1(name);
        auto found = pieces.find(key);
        if (found == pieces.end())
            found = pieces.insert(key, foundation::uiImage(QStringLiteral("thumnail_onesceen_bg_%1").arg(key)));
        painter.drawImage(target, *found);
    };
    piece("lefttop", QRectF(0, 0, 2, 2));
    piece("leftbottom", QRectF(0, h - 2, 2, 2));
    piece("righttop", QRectF(w - 2, 0, 2, 2));
    piece("rightbottom", QRectF(w - 2, h - 2, 2, 2));
    piece("left", QRectF(0, 2, 2, h - 4));
    piece("right", QRectF(w - 2, 2, 2, h - 4));
    piece("top", QRectF(2, 0, w - 4, 2));
    piece("bottom", QRectF(2, h - 2, w - 4, 2));
    return image;
}

// ---- tool tips ----

void TKROrgPageThumbnailView::removeAllToolTips()
{
    // Both lists are emptied together because each tip refers to its text by position in the other
    // list.
    m_toolTips.clear();
    m_toolTipStrings.clear();
}

// Rebuilds the tips for cells that meet the visible part, using the rectangles of the last layout.
// The file extension setting is read again each time, so a change shows at the next rebuild.
void TKROrgPageThumbnailView::makeToolTip()
{
    removeAllToolTips();
    const QRectF visible = visibleRect();
    const QString extensionKey = TKRConfigurationData::keyString(TKRConfigurationData::ThumbnailsInfoKey::FileExtension,
                                                                 TKRConfigurationData::kThumbnailsInfo);
    const bool withExtension =
        platform::UserDefaults::standard().dictionary(settings::kThumbnailsInfo).value(extensionKey).toBool();
    for (const ItemPtr& base : viewArray()) {
        const QRectF cell = base->thumbnailDisps().backRect;
        const auto* item = dynamic_cast<const TKROrgThumbnailItem*>(base.get());
        if (!item || !cell.intersects(visible))
            continue;
        // The index is taken before the text is appended, so it is the position the text is about
        // to get: 0 for the first tip, 1 for the second.
        m_toolTips.append({cell, m_toolTipStrings.size()});
        m_toolTipStrings.append(foundation::photogrid::toolTipText(
            orgStripFileNameShown(*item, withExtension), item->imageOrgSize(), item->fileSize(), item->updataDate(),
            item->propertyIPTCKeywords().value_or(QStringList())));
    }
}

// The first tip containing the point wins. An empty string means no tip there.
QString TKROrgPageThumbnailView::toolTipAtPoint(const QPointF& point) const
{
    for (const StripToolTip& tip : m_toolTips)
        if (tip.rect.contains(point) && tip.textIndex < m_toolTipStrings.size())
            return m_toolTipStrings.at(tip.textIndex);
    return {};
}

bool TKROrgPageThumbnailView::event(QEvent* event)
{
    const auto tipAt = [this](QPoint point) {
        // Made afresh for what shows now: a scroll lays nothing out.
        makeToolTip();
        return toolTipAtPoint(QPointF(point));
    };
    // Only events that are not answered as tool tip requests go on to the base class.
    if (foundation::answerToolTipRequest(this, event, tipAt, true))
        return true;
    return BaseThumbnailView::event(event);
}

// ---- drawing ----

void TKROrgPageThumbnailView::drawRect(QPainter& painter, const QRectF& rect)
{
    // White goes down first because unselected cells draw no background of their own. Later steps
    // paint over earlier ones, so drop cursors lie above the photos and the delete button is on
    // top.
    painter.fillRect(rect, Qt::white);
    if (isClear())
        return;
    drawByDrawRect(painter, rect);
    drawDropPageCursor(painter, m_pageDraggedNumber);
    // Both numbers must be set: the page alone does not say which gap between photos to mark.
    if (m_thumbDraggedPage >= 0 && m_thumbDraggedLocal >= 0)
        drawDropCursorAtPageIndex(painter, m_thumbDraggedPage, m_thumbDraggedLocal);
    if (m_isDrag)
        drawSelectionRect(painter);
    m_deleteBtn.drawImage(painter);
}

void TKROrgPageThumbnailView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    // Painting also updates state: it records the area drawn and resets the mouse-up flag, so an
    // extra repaint is not without effect.
    m_prevViewRect = rect;
    m_mouseUpOperation = false;
    const QRectF visible = visibleRect().intersected(rect);
    const ItemList flat = viewArray();
    // Backgrounds are done for the whole strip before the page loop, so none can cover a photo or
    // page name painted later.
    for (qsizetype k = 0; k < flat.size(); ++k)
        drawThumbnailAllBackRect(painter, k, *flat.at(k));

    for (qsizetype p = 0; p < m_pageAreaArray.size(); ++p) {
        TKROrgPageThumbnailPageItem& page = *m_pageAreaArray.at(p);
        const QRectF area = page.pageArea();
        if (!area.intersects(visible))
            continue;
        const bool mouseOver = p == m_mouseOverPageNumber;
        const bool preview = mouseOver && m_drawPagePreview;
        drawPageArea(painter, page, p == m_currentPageNumber, mouseOver, preview);
        // The separator stands between two pages, so the last page gets none.
        if (p + 1 < m_pageAreaArray.size())
            drawPageSeparator(painter, area);
        // The preview takes the place of the photos. drawThumbnailAllBackRect leaves out that
        // page's selection backgrounds by the same condition.
        if (preview)
            continue;
        for (const OrgItemPtr& item : page.thumbItems())
            if (item->thumbnailDisps().backRect.intersects(visible))
                drawThumbnail(painter, *item);
    }
    if (m_isDisplayAutolayout)
        drawThumbnailMaskBackRect(painter);
}

// Draws the page's preview when asked for, then its button and name, and last the frame of the
// current page. The unnamed argument, mouse over, has no effect.
void TKROrgPageThumbnailView::drawPageArea(QPainter& painter, TKROrgPageThumbnailPageItem& page, bool isActive, bool,
                                           bool isDrawPagePreview)
{
    const QRectF area = page.pageArea();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (isDrawPagePreview && page.pageObj()) {
        const QRectF content = pageContentArea(area);
        // Keeps 10 points free on each side: a 220 by 180 content area leaves 200 by 160 for the
        // preview.
        const QRectF target(std::round(content.x() + 10), std::round(content.y() + 10),
                            std::round(content.width() - 20), std::round(content.height() - 20));
        // Only the size of pagePreview is used, for the proportions. The picture shown is
        // requested from the page object at the fitted size.
        const QRectF fitted =
            TKRUtils::CalcFittingRect(target, QRectF(QPointF(0, 0), QSizeF(page.pagePreview().size())));
        if (!fitted.isEmpty()) {
            const QImage preview = page.pageObj()->thumbnailImageInRect(QRectF(QPointF(0, 0), fitted.size()));
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(fitted, preview);
            painter.restore();
            painter.setPen(QPen(kOrgStripPreviewOutline, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(fitted);
        }
    }
    if (!AppDelegateState::sharedInstance().isFirstDisplayThreeType()) {
        const QRectF button = previewButtonArea(area);
        if (!button.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(button, orgStripPageIcon());
            painter.restore();
        }
    }
    const QRectF nameRect = textAreaRect(area);
    if (nameRect.width() > 0 && nameRect.height() > 0) {
        QFont font = this->font();
        font.setBold(true);
        // A pixel size must be above zero, so a very small rate, giving say 0.4, still yields 1.
        font.setPixelSize(std::max(1, int(std::lround(pageNameFontSize()))));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(kOrgStripNameGrey);
        // Measured with the same font the painter uses, so the shortened name really fits the
        // width.
        const QFontMetricsF metrics(font);
        painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(page.pageName(), Qt::ElideRight, nameRect.width()));
        painter.restore();
    }
    painter.restore();
    // Drawn after the restore, so the frame starts from the caller's painter settings and lies
    // over the page's contents.
    if (isActive)
        drawCurrentPageFrame(painter, area);
}

// Paints one photo: outline, image, a red cross if its file does not exist, and the mark if its
// path is in the selected set. The photo rectangle is worked out anew and written back to the
// item, so drawing also refreshes what the layout stored.
void TKROrgPageThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& base)
{
    auto* item = dynamic_cast<TKROrgThumbnailItem*>(&base);
    if (!item)
        return;
    ThumbDisps disps = item->thumbnailDisps();
    disps.thumbRect = calcThumbnailRect(disps.backRect, *item);
    item->setThumbDisps(disps);
    const QRectF photo = disps.thumbRect;
    // Written as a negated comparison, so a NaN size is turned away along with zero and negative
    // ones.
    if (!(photo.width() > 0) || !(photo.height() > 0))
        return;
    const double rotation = double(item->rotate());
    // Centred on the origin so that the rotation turns about the photo's middle. An 80 by 60 photo
    // gives (-40, -30, 80, 60), and the outline, one point outside, is 82 by 62.
    const QRectF local(-photo.width() / 2, -photo.height() / 2, photo.width(), photo.height());

    painter.save();
    painter.translate(photo.center());
    // Clockwise on the screen: y grows downwards.
    painter.rotate(rotation);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(local.adjusted(-1, -1, 1, 1));
    painter.restore();

    // The base turns counter-clockwise by its argument.
    drawThumbnailImage(painter, item->smallThumbCGImage(), photo, -item->rotate());

    if (!item->isExist()) {
        painter.save();
        painter.translate(photo.center());
        painter.rotate(rotation);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.drawLine(local.topLeft(), local.bottomRight());
        painter.drawLine(local.topRight(), local.bottomLeft());
        painter.restore();
    }

    const QImage& mark = orgStripSelectedMark();
    const QRectF cell = disps.backRect;
    // The mark is left out when the cell is not more than twice its size both ways, so it doesn't
    // cover a tiny photo.
    if (!mark.isNull() && m_selectedThumbFilePath.contains(markedPathOf(*item))
        && cell.width() > 2 * mark.width() && cell.height() > 2 * mark.height()) {
        QRectF shown = photo;
        // A quarter turn swaps the sides seen on screen, while the stored rectangle stays
        // unturned. An 80 by 60 photo centred at (100, 100) has its corner at (60, 70); turned, it
        // covers 60 by 80 and the mark goes to (70, 60).
        if (item->rotate() == 90 || item->rotate() == 270) {
            shown = QRectF(0, 0, photo.height(), photo.width());
            shown.moveCenter(photo.center());
        }
        painter.drawImage(shown.topLeft(), mark);
    }
}

// The index must be the item's position in viewArray, because the selection is looked up by it.
void TKROrgPageThumbnailView::drawThumbnailAllBackRect(QPainter& painter, qint64 index, const BaseThumbnailItem& item)
{
    if (index < 0 || index >= viewArray().size())
        return;
    const QRectF cell = item.thumbnailDisps().backRect;
    if (m_drawPagePreview && m_mouseOverPageNumber >= 0) {
        const PageItemPtr page = pageAt(m_mouseOverPageNumber);
        // Photos are matched by address, which relies on viewArray handing out the same objects
        // the pages hold.
        if (page && std::any_of(page->thumbItems().begin(), page->thumbItems().end(),
                                [&item](const OrgItemPtr& photo) { return photo.get() == &item; }))
            return;
    }
    if (!cell.intersects(visibleRect()))
        return;
    const auto& rightClick = m_selection.tmpSelIndexes();
    // Cells picked by a right click look selected only while that click is in progress, without
    // being added to the selection itself.
    const bool inRightClick = m_selection.rightClickNow() && rightClick && rightClick->contains(index);
    const bool selected = m_selection.isSelected(index) || inRightClick;
    drawThumbnailBackRect(painter, cell, false, selected, false);
}

void TKROrgPageThumbnailView::drawThumbnailBackRect(QPainter& painter, const QRectF& cell, bool, bool isSelect, bool)
{
    if (!isSelect || m_selectBgImage.isNull())
        return;
    // Width and height are rounded up just as createSelectBgImage does, so for cells of the same
    // size the image is drawn unscaled and its 2-point border stays sharp.
    painter.drawImage(orgStripOutward(cell), m_selectBgImage);
}

// Draws nothing in the cell; a photo's name, size and date appear in its tool tip instead.
void TKROrgPageThumbnailView::drawInfoString(QPainter&, const BaseThumbnailItem&)
{
}

// Covers the visible photos that are not part of the autolayout, which leaves those taking part
// clear. It runs after the photos so that the mask lies over them.
void TKROrgPageThumbnailView::drawThumbnailMaskBackRect(QPainter& painter)
{
    const QRectF visible = visibleRect();
    const QImage& mask = maskImage();
    for (const ItemPtr& base : viewArray()) {
        const auto* item = dynamic_cast<const TKROrgThumbnailItem*>(base.get());
        const QRectF cell = base->thumbnailDisps().backRect;
        if (item && !item->isLayoutInAutolayout() && cell.intersects(visible))
            painter.drawImage(orgStripOutward(cell), mask);
    }
}

// Marks the gap at localIndex, counted within the page. Nothing is drawn if the page does not
// exist or no cursor position results for that index.
void TKROrgPageThumbnailView::drawDropCursorAtPageIndex(QPainter& painter, qint64 pageIndex, qint64 localIndex)
{
    const PageItemPtr page = pageAt(pageIndex);
    if (!page)
        return;
    QList<QRectF> cells;
    for (const OrgItemPtr& item : page->thumbItems())
        cells.append(item->thumbnailDisps().backRect);
    const auto cursor = organizer::pageStripDropCursor(cells, localIndex);
    if (!cursor)
        return;
    // Photo gaps: 6-point dots and a 2-point bar starting at the gap.
    drawDropMarker(painter, cursor->x - 2, cursor->cell.y(), cursor->cell.height(), 6, cursor->x, 2);
}
