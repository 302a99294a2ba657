/*
 * Paints a strip of page areas, each with a page preview, two button pictures and the page's name,
 * and turns presses and releases over them into a current page, a selection and button clicks.
 * Painting, tool tips and hit tests take their rectangles from the same geometry functions, fed
 * with one size rate and one set of metrics, so they agree on where a button is. A press makes the
 * page under it current before anything else, and the release looks for a button on that current
 * page alone. makeToolTip() stores rectangles as they are when it runs, so it has to run again
 * once the geometry changes.
 */
#include "autolayout/TKRAutolayoutPageAreaView.h"

#include "autolayout/TKRAutolayoutPageThumbnailPageItem.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/UiPictures.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>

#include <cmath>

namespace {

// 0.40784314 is 104 of 255 in each channel.
const QColor kPageAreaPreviewFrame = QColor::fromRgbF(0.40784314f, 0.40784314f, 0.40784314f);
const QColor kPageAreaNameGrey = QColor::fromRgbF(0.2f, 0.2f, 0.2f);

// The geometry gets the pictures' sizes in pixels; QImage::size() takes no account of a device
// pixel ratio.
autolayout::PageButtonImages pageAreaButtonImages(const QImage& changeLayout, const QImage& changeThumb)
{
    return {QSizeF(changeLayout.size()), QSizeF(changeThumb.size())};
}

} // namespace

TKRAutolayoutPageAreaView::TKRAutolayoutPageAreaView(QWidget* parent)
    : book::PageStripView(parent)
{
    m_metrics.thumbnailSize = QSizeF(50, 50);
    m_metrics.addWidth = 20;
    m_metrics.addHeight = 20;
    m_metrics.infoViewAddBottomHeight = 15;
    m_thumnailFontSize = 11;
    m_isClear = false;
    // Without tracking, Qt sends move events only while a button is held, and the page under the
    // pointer would not be followed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Both calls are made for their side effect: they load the pictures now instead of during the
    // first paint.
    changeLayoutImage();
    changeThumbImage();
}

TKRAutolayoutPageAreaView::~TKRAutolayoutPageAreaView() = default;

// Loaded by the first call and then shared by all views, so the reference stays valid after a view
// is gone.
const QImage& TKRAutolayoutPageAreaView::changeLayoutImage()
{
    static const QImage image = foundation::uiImage(QStringLiteral("auto_box"));
    return image;
}

const QImage& TKRAutolayoutPageAreaView::changeThumbImage()
{
    static const QImage image = foundation::uiImage(QStringLiteral("auto_position"));
    return image;
}

bool TKRAutolayoutPageAreaView::isPageAreaFramed(const TKRAutolayoutPageThumbnailPageItem&, bool isActive) const
{
    return isActive;
}

// ---- geometry ----

double TKRAutolayoutPageAreaView::widthOfThumbnail() const
{
    return autolayout::widthOfThumbnail(thumbnailSizeRate(), pageMetrics());
}

double TKRAutolayoutPageAreaView::heightOfThumbnail() const
{
    return autolayout::heightOfThumbnail(thumbnailSizeRate(), pageMetrics());
}

// Callers take an empty rectangle to mean that the area shows no such button; contains() is false
// for it too, so the mouse handlers need no extra test.
QRectF TKRAutolayoutPageAreaView::changeLayoutButtonArea(const QRectF& area) const
{
    return autolayout::changeLayoutButtonArea(area, thumbnailSizeRate(), pageMetrics(),
                                              pageAreaButtonImages(changeLayoutImage(), changeThumbImage()),
                                              isChangeLayoutButtonHidden());
}

QRectF TKRAutolayoutPageAreaView::changeThumbButtonArea(const QRectF& area) const
{
    return autolayout::changeThumbButtonArea(area, thumbnailSizeRate(), pageMetrics(),
                                             pageAreaButtonImages(changeLayoutImage(), changeThumbImage()),
                                             isChangeLayoutButtonHidden());
}

QRectF TKRAutolayoutPageAreaView::textAreaRect(const QRectF& area) const
{
    return autolayout::pageTextArea(area, thumbnailSizeRate(), pageMetrics(),
                                    pageAreaButtonImages(changeLayoutImage(), changeThumbImage()),
                                    isChangeLayoutButtonHidden());
}

// ---- drawing ----

void TKRAutolayoutPageAreaView::drawRect(QPainter& painter, const QRectF& rect)
{
    // The white fill comes before the test, so a cleared view is blank instead of keeping its old
    // pixels.
    painter.fillRect(rect, Qt::white);
    if (m_isClear)
        return;
    drawByDrawRect(painter, rect);
}

void TKRAutolayoutPageAreaView::drawByDrawRect(QPainter& painter, const QRectF& rect)
{
    m_prevViewRect = rect;
    m_mouseUpOperation = false;
    const qint64 count = pageItemCount();
    for (qint64 i = 0; i < count; ++i) {
        const TKRAutolayoutPageThumbnailPageItem* item = pageItemAt(i);
        if (!item || !isPageAreaShown(*item) || !item->pageArea().intersects(rect))
            continue;
        // With no current page the number is -1, which equals no index, so no item is drawn as
        // active.
        drawPageArea(painter, *item, i == m_currentPageNumber);
        // Separators stand between items only: of three items, the first two get one.
        if (i + 1 < count)
            drawPageSeparator(painter, item->pageArea());
    }
}

// Without isDrawPagePreview only the picture and its thin frame are left out; buttons, name and
// current-page frame are drawn as usual.
void TKRAutolayoutPageAreaView::drawPageArea(QPainter& painter, const TKRAutolayoutPageThumbnailPageItem& item,
                                             bool isActive, bool isDrawPagePreview) const
{
    const QRectF area = item.pageArea();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRectF contentArea = pageContentArea(area);
    // Brings the preview's box to whole coordinates. With a content area starting at 5.5, the
    // inset gives 15.5, which becomes 16 when rounded and 15 when truncated.
    const auto whole = [this](double value) { return roundsPreviewContent() ? std::round(value) : std::trunc(value); };
    const QRectF content(whole(contentArea.x() + 10), whole(contentArea.y() + 10), whole(contentArea.width() - 20),
                         whole(contentArea.height() - 20));
    const QImage preview = isDrawPagePreview ? item.pagePreview() : QImage();
    // A content area 20 or less wide or high has nothing left after the inset (18 gives -2) and
    // fails isValid(). The last test drops a box that reaches outside the page area.
    if (!preview.isNull() && content.isValid() && area.contains(content)) {
        const QRectF target = TKRUtils::CalcFittingRect(content, QRectF(QPointF(), QSizeF(preview.size())));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, preview);
        // Smoothing helps the scaled picture but would blur the one-unit frame line, so it is
        // switched off again for the frame.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kPageAreaPreviewFrame, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF layoutButton = changeLayoutButtonArea(area);
    if (!layoutButton.isEmpty())
        painter.drawImage(layoutButton, changeLayoutImage());
    const QRectF thumbButton = changeThumbButtonArea(area);
    if (!thumbButton.isEmpty())
        painter.drawImage(thumbButton, changeThumbImage());

    const QRectF textArea = textAreaRect(area);
    if (textArea.width() > 0 && textArea.height() > 0) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSizeF(foundation::pageAreaNameFontSize(thumbnailSizeRate(), pageMetrics()));
        painter.setFont(font);
        painter.setPen(kPageAreaNameGrey);
        // Measured with the same bold, scaled font that paints the name, so the cut suits the text
        // drawn; a name too wide for the area ends in an ellipsis.
        const QString name = QFontMetricsF(font).elidedText(item.pageName(), Qt::ElideRight, textArea.width());
        painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop, name);
    }

    // Restored before the frame, which therefore starts from the caller's pen, font and render
    // hints and not from those set for the name.
    painter.restore();
    if (isPageAreaFramed(item, isActive))
        drawCurrentPageFrame(painter, area);
}

// Fetches the page's thumbnail again and repaints its area alone. An index without an item is
// ignored; an item without a page object keeps its old preview but is still repainted.
void TKRAutolayoutPageAreaView::pagePreviewChanged(qint64 index)
{
    TKRAutolayoutPageThumbnailPageItem* item = pageItemAt(index);
    if (!item)
        return;
    if (const auto page = item->pageObj())
        item->setPagePreview(page->thumbnailData());
    // Rounds outwards, so that partly covered edge pixels are repainted too: 10.4 to 60.2 becomes
    // 10 to 61.
    update(item->pageArea().toAlignedRect());
}

// ---- tool tips ----

void TKRAutolayoutPageAreaView::makeToolTip()
{
    // With tool tips off, the list is left as it was, not emptied.
    if (!m_isMakeToolTip)
        return;
    m_toolTips.clear();
    for (qint64 i = 0; i < qint64(pageItemCount()); ++i) {
        const TKRAutolayoutPageThumbnailPageItem* item = pageItemAt(i);
        if (!item)
            continue;
        const QRectF layout = changeLayoutButtonArea(item->pageArea());
        if (!layout.isEmpty())
            m_toolTips.append({layout, platform::localized("STR_AUTO_CHANGE_LAYOUT")});
        const QRectF thumb = changeThumbButtonArea(item->pageArea());
        if (!thumb.isEmpty())
            m_toolTips.append({thumb, platform::localized("STR_AUTO_REPLACE_IMAGE")});
    }
}

// The first rectangle holding the point wins; a null string means that there is none.
QString TKRAutolayoutPageAreaView::toolTipAtPoint(const QPointF& point) const
{
    for (const PageToolTip& tip : m_toolTips)
        if (tip.rect.contains(point))
            return tip.text;
    return QString();
}

bool TKRAutolayoutPageAreaView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const PageToolTip& tip : std::as_const(m_toolTips)) {
            if (tip.rect.contains(help->pos())) {
                // Given the rectangle, Qt hides the tip as soon as the pointer leaves the button.
                QToolTip::showText(help->globalPos(), tip.text, this, tip.rect.toAlignedRect());
                return true;
            }
        }
        QToolTip::hideText();
        // An ignored tool tip event is offered to the parent widget next, which may have a tip of
        // its own.
        event->ignore();
        return true;
    }
    return book::PageStripView::event(event);
}

// ---- mouse and focus ----

void TKRAutolayoutPageAreaView::setCurrentPageNumber(qint64 index)
{
    m_currentPageNumber = index;
    postChangedActivePage();
}

void TKRAutolayoutPageAreaView::focusOutEvent(QFocusEvent* event)
{
    // The window giving the activation away (to the layout-box chooser over a
    // page, say) or a pop-up menu keeps the area the window's focus: the
    // current page stays, or the chooser's pick would find none.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        BaseThumbnailView::focusOutEvent(event);
        return;
    }
    m_mouseOverPageNumber = -1;
    resignCurrentPage();
    removeSelIndexes();
    setSelectState();
    update();
    BaseThumbnailView::focusOutEvent(event);
}

void TKRAutolayoutPageAreaView::mouseDown(QMouseEvent* event, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    const qint64 hit = pageAreaForPoint(point);
    m_pressedOnButton = false;
    if (hit >= 0) {
        // Set before the button test, because the release finds its button through the current
        // page.
        setCurrentPageNumber(hit);
        const QRectF area = pageItemAt(hit)->pageArea();
        if (changeLayoutButtonArea(area).contains(point) || changeThumbButtonArea(area).contains(point)) {
            // The button acts on the release over it.
            m_pressedOnButton = true;
            // A press on a button ends here: it starts no drag, counts as no double click and
            // posts no selection.
            update();
            return;
        }
    } else {
        // A press beside all pages leaves none current, yet still goes on to the selection notice
        // below.
        setCurrentPageNumber(-1);
    }
    m_isDown = true;
    if (event->button() == Qt::LeftButton)
        m_seletionPoint = point;
    if (clickCount == 2)
        pageDoubleClicked();
    postSelectThumbnail();
}

void TKRAutolayoutPageAreaView::mouseDragged(QMouseEvent*)
{
    // m_isDrag stays unset here, so a small movement between press and release does not cost the
    // button its click.
    if (m_pressedOnButton)
        return;
    m_isDrag = true;
    if (m_isDown) {
        // The page where the drag began is kept current, not the one under the pointer: pressed on
        // page 3 and dragged over page 5, page 3 stays current.
        const qint64 pressed = pageAreaForPoint(m_seletionPoint);
        if (pressed >= 0 && pressed != m_currentPageNumber) {
            setCurrentPageNumber(pressed);
            update();
        }
    }
}

void TKRAutolayoutPageAreaView::mouseUp(QMouseEvent* event)
{
    m_pressedOnButton = false;
    const TKRAutolayoutPageThumbnailPageItem* item = pageItemAt(m_currentPageNumber);
    // A drag never clicks a button. Only the current page's buttons are tested, so a release over
    // another page's button does nothing here.
    if (item && !m_isDrag) {
        const QPointF point = event->position();
        if (changeLayoutButtonArea(item->pageArea()).contains(point))
            clickChangeLayoutBtn();
        else if (changeThumbButtonArea(item->pageArea()).contains(point))
            clickChangeThumbBtn();
    }
    BaseThumbnailView::mouseUp(event);
}

void TKRAutolayoutPageAreaView::mouseMoveEvent(QMouseEvent* event)
{
    qint64 over = pageAreaForPoint(event->position());
    // A page that is not shown, or an item without a page object, counts as no page under the
    // pointer.
    if (const TKRAutolayoutPageThumbnailPageItem* item = pageItemAt(over);
        item && (!item->pageObj() || !item->pageObj()->showFlag()))
        over = -1;
    // Repaints only when the pointer changes pages, not on every move.
    if (over != m_mouseOverPageNumber) {
        m_mouseOverPageNumber = over;
        update();
    }
    BaseThumbnailView::mouseMoveEvent(event);
}

void TKRAutolayoutPageAreaView::leaveEvent(QEvent* event)
{
    m_mouseOverPageNumber = -1;
    update();
    BaseThumbnailView::leaveEvent(event);
}

// A drag, or Ctrl where multiple selection is allowed, keeps the selected indexes; otherwise they
// are emptied. The page hit becomes current but is not added to the list. A miss returns false,
// and clears the selection only when it was not to be kept.
bool TKRAutolayoutPageAreaView::selectThumbnail(const QPointF& point, Qt::KeyboardModifiers modifiers, bool isDrag)
{
    const bool keep = isDrag || (modifiers.testFlag(Qt::ControlModifier) && allowMutiSelect());
    QList<qint64> indexes = keep ? selIndexes() : QList<qint64>();
    const auto apply = [&] {
        setSelIndexArrayPtr(indexes);
        setSelectState();
        setThumbnailDisps(false);
        update();
    };
    // Items are numbered in album order, as the current page is everywhere.
    if (const qint64 hit = pageAreaForPoint(point); hit >= 0) {
        // The press has usually made this page current already; the test avoids a second
        // notification.
        if (hit != m_currentPageNumber)
            setCurrentPageNumber(hit);
        apply();
        postSelectThumbnail();
        pageClicked();
        return true;
    }
    if (!keep)
        apply();
    return false;
}

// ---- the fill ----

void TKRAutolayoutPageAreaView::cancelOperateThumbnailItemThread()
{
    // A local copy, so that the wait below watches the same thread even if the member changes
    // while the main thread serves requests.
    const FillThreadRef thread = m_operateThumbThread;
    if (!thread || thread->finished.load())
        return;
    // Set before the wait, which would otherwise last as long as the whole fill. It is only a
    // request: the wait ends when the worker sets finished, so a cancelled worker has to set it as
    // well.
    thread->cancelled.store(true);
    // The worker hands its display changes to this thread and waits for them.
    foundation::serveMainThreadUntil([&thread] { return thread->finished.load(); });
}
