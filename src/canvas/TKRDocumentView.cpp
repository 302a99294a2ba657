/*
 * Sets up and tears down the page canvas, sizes, zooms and scrolls it, paints it and picks the
 * pointer for the current tool. Zoom and page size come from the page object and scrolling from
 * the enclosing CanvasScrollView. Either may be absent, so the methods test for them, except
 * drawPage, which relies on the test in drawRect. The zoom tool does not set the zoom itself:
 * changeScaleRatio posts the wanted value, while setScaleRatio is what hands a zoom to the page.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/SubRulerView.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRDropBox.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/NotificationKeys.h"

#include <QEnterEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TKRDocumentView::TKRDocumentView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAcceptDrops(true);

    for (const Observation& o : standingSet())
        m_standingObservers.push_back(observe(*o.name, o.handler));
    // Kept in a guard of its own so that it can be dropped while the rest of the standing set
    // stays.
    m_standingApplyImage = observe(canvas::kApplyImage, &TKRDocumentView::handleApplyImage);

    // Both overlays are children of the canvas, so Qt deletes them with it. The explicit hide
    // keeps them hidden when the canvas itself is shown.
    m_boxOperation = new TKRBoxOperation(this);
    m_boxOperation->hide();
    m_dropBox = new TKRDropBox(this);
    m_dropBox->hide();

    applyDocumentWindowSetting();
}

// The selection is dropped and reported first, while the page and the members the report reads
// still exist. The report goes out only when resetSelectedObjects returns true. The observers go
// last, because their callbacks hold a bare pointer to this canvas and must not outlive it.
TKRDocumentView::~TKRDocumentView()
{
    if (m_pageObject) {
        m_pageObject->releaseWithoutMinimumInfo();
        if (m_pageObject->resetSelectedObjects())
            sendSelectedObjectInfo();
    }
    m_editingObservers.clear();
    m_standingApplyImage.reset();
    m_standingObservers.clear();
}

platform::ObserverGuard TKRDocumentView::observe(const QString& name, Handler handler, const void* sender)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Calling through the member pointer still dispatches virtually, so a subclass's override of a
    // handler receives the notification.
    return platform::ObserverGuard(center, center.addObserver(name, sender, [this, handler](const Notification& n) {
                                       (this->*handler)(n);
                                   }));
}

// ---- page and geometry ----

void TKRDocumentView::setPageObject(const PageRef& page)
{
    m_pageObject = page;
    applyDocumentWindowSetting();
}

// Without a page the canvas takes the visible size. Fractions round up so that no edge is cut off:
// a page of 612.4 by 300 in a visible area of 500 by 400 gives 613 by 400.
void TKRDocumentView::calcViewSize(const QRectF& visibleRect, bool isCalc)
{
    const QRectF pageRect = m_pageObject ? m_pageObject->calcScaleRatio(visibleRect, isCalc) : QRectF();
    const double width = std::max(pageRect.width(), visibleRect.width());
    const double height = std::max(pageRect.height(), visibleRect.height());
    resize(int(std::ceil(std::max(width, 0.0))), int(std::ceil(std::max(height, 0.0))));
}

void TKRDocumentView::setScaleRatio(double scaleRatio)
{
    if (!m_pageObject)
        return;
    const double current = m_pageObject->getScaleRatio();
    // Written as a negated comparison so that a NaN zoom also returns here. Repeating the current
    // zoom leaves the remembered one alone: after 1.0, 2.0 and 2.0 again, the zoom before is still
    // 1.0.
    if (!(std::abs(scaleRatio - current) > kScaleEpsilon))
        return;
    m_preScaleRatio = current;
    m_pageObject->setScaleRatio(scaleRatio);
}

double TKRDocumentView::getScaleRatio() const
{
    return m_pageObject ? m_pageObject->getScaleRatio() : 0;
}

QRectF TKRDocumentView::visibleRect() const
{
    if (auto* scrollView = CanvasScrollView::enclosingScrollView(this))
        return scrollView->documentVisibleRect();
    return QRectF(rect());
}

void TKRDocumentView::scrollPoint(const QPointF& point)
{
    if (auto* scrollView = CanvasScrollView::enclosingScrollView(this))
        scrollView->scrollToPoint(point);
    rulerViewSetNeedDisplay();
}

// A lupeMode other than 1 or 2 takes no step, yet the clamped zoom is still posted. Enlarging from
// 3.9 gives 4.1, which is clamped to 4.0.
void TKRDocumentView::changeScaleRatio(bool reverse, const QPointF& localPoint, int lupeMode)
{
    if (!m_pageObject)
        return;
    double zoom = m_pageObject->getScaleRatio();
    if (lupeMode == 2)
        zoom = reverse ? zoom + kScaleStep : zoom - kScaleStep;
    else if (lupeMode == 1)
        zoom = reverse ? zoom - kScaleStep : zoom + kScaleStep;
    zoom = std::clamp(zoom, double(kMinScaleRatio), double(kMaxScaleRatio));
    // Converted before posting, while the page still has the old zoom; the same view point would
    // name another place on the page once the zoom changed.
    const QPointF center = m_pageObject->getLayerPointFromViewPoint(localPoint);
    platform::NotificationCenter::defaultCenter().post(
        canvas::kChangeScaleDocumentWindow, this,
        {{platform::kNotificationObjectKey, zoom}, {canvas::kCenterPoint, center}});
}

// ---- drawing ----

void TKRDocumentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty(event->rect());
    painter.setClipRect(dirty);
    drawRect(painter, dirty);
}

void TKRDocumentView::drawRect(QPainter& painter, const QRectF& dirtyRect)
{
    painter.fillRect(dirtyRect, QColor(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey));
    if (m_pageObject) {
        const int mode = m_boxOperation->getOperationMode();
        // Tells the page that a drag is under way: of a guide line, of the photo overlay in modes
        // 5 to 9, or of the ruler origin.
        const bool draggingObj = pageHandlesGuideLine() || (mode >= 5 && mode <= 9) || m_rulerDraggMode == 1;
        // Saving and restoring keeps transforms, clips and pens set by the page's drawing from
        // leaking into the layers painted after it. Later layers cover earlier ones.
        painter.save();
        drawPage(painter, dirtyRect, draggingObj);
        painter.restore();
        if (canvas::currentToolMode() == canvas::kToolModeShape && m_pageObject->tempShapeObject()) {
            painter.save();
            m_pageObject->shapeDrawingDraw(painter, dirtyRect);
            painter.restore();
        }
        if (m_showGuideLineSwitch)
            drawGuideLine(painter, dirtyRect);
        if (m_rulerDraggMode == 1)
            drawRulerGuideLine(painter);
        if (m_isSelectObjectDrag)
            drawSelectionRect(painter);
    }
    updateHorizontalRuler();
    updateVerticalRuler();
}

void TKRDocumentView::drawPage(QPainter& painter, const QRectF& dirtyRect, bool draggingObj)
{
    m_pageObject->drawInRect(painter, dirtyRect, draggingObj);
}

void TKRDocumentView::drawSelectionRect(QPainter&)
{
}

// The scroll view's rulers may have been made for another canvas that it
// showed before; after a drawing they measure this one.
void TKRDocumentView::updateHorizontalRuler()
{
    if (auto* scrollView = CanvasScrollView::enclosingScrollView(this))
        if (SubRulerView* ruler = scrollView->horizontalRulerView())
            ruler->setClientView(this);
}

void TKRDocumentView::updateVerticalRuler()
{
    if (auto* scrollView = CanvasScrollView::enclosingScrollView(this))
        if (SubRulerView* ruler = scrollView->verticalRulerView())
            ruler->setClientView(this);
}

// Addresses the rulers this canvas made itself, which are null until first shown, whereas the two
// methods above ask the scroll view for its rulers.
void TKRDocumentView::rulerViewSetNeedDisplay()
{
    update();
    for (SubRulerView* ruler : {m_subHorizontalRulerView, m_subVerticalRulerView}) {
        if (ruler && m_showRulerSwitch)
            ruler->update();
    }
}

// ---- pointers ----

void TKRDocumentView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The tool is read afresh at each entry, so a change made while the pointer was elsewhere
    // shows up here.
    resetCursorRects();
}

void TKRDocumentView::resetCursorRects()
{
    applyToolCursor(canvas::currentToolMode());
}

void TKRDocumentView::applyToolCursor(int toolMode)
{
    switch (toolMode) {
    case canvas::kToolModeSelect:
        m_boxOperation->changeDefMouseCursor();
        break;
    case canvas::kToolModePalm:
        m_boxOperation->changeCloseHandCursor();
        break;
    case canvas::kToolModeShape:
        m_boxOperation->changeCrosshairCursor();
        break;
    case canvas::kToolModeText:
        m_boxOperation->changeIBeamCursor();
        break;
    case canvas::kToolModeBackColor:
        m_boxOperation->changeDrawBackgroundCursor();
        break;
    case canvas::kToolModeLupe:
        // The magnifier's pointer depends on its direction as well, so m_lupeMode must be up to
        // date before this call.
        m_boxOperation->changeLupeCursor(m_lupeMode);
        break;
    default:
        // Any other tool mode passes on the cursor the canvas already has.
        m_boxOperation->changeMouseCursor(cursor());
        break;
    }
}
