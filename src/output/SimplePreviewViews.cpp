/*
 * Draws one photo in a widget that is resized to the zoomed size and moved about inside a scroll
 * area. Layout counts in full photo pixels even when the decoded image is smaller, so a finer
 * decode can replace it without moving anything. The scroll position is kept as an offset from the
 * centre in photo pixels, and a zoom step turns it back into a scroll position. The caller has to
 * set the new display ratio before asking for that step.
 */
#include "output/SimplePreviewViews.h"

#include "foundation/TKRUtils_geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

SimplePreviewRealSizeView::SimplePreviewRealSizeView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void SimplePreviewRealSizeView::setScrollArea(QScrollArea* area)
{
    m_scrollArea = area;
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Resizing the view makes the bars clamp their values; without this check that would
            // overwrite the offset a layout still needs.
            if (!m_layingOut)
                calcDispOffset();
        });
}

QSize SimplePreviewRealSizeView::visibleSize() const
{
    return m_scrollArea ? m_scrollArea->maximumViewportSize() : size();
}

QRect SimplePreviewRealSizeView::visibleRect() const
{
    if (!m_scrollArea)
        return rect();
    return QRect(QPoint(m_scrollArea->horizontalScrollBar()->value(), m_scrollArea->verticalScrollBar()->value()),
                 visibleSize());
}

void SimplePreviewRealSizeView::scrollTo(const QPointF& origin)
{
    if (!m_scrollArea)
        return;
    m_scrollArea->horizontalScrollBar()->setValue(qRound(origin.x()));
    m_scrollArea->verticalScrollBar()->setValue(qRound(origin.y()));
}

QRectF SimplePreviewRealSizeView::drawRect() const
{
    if (m_imageSize.isEmpty())
        return {};
    return TKRUtils::CalcFittingRect(QRectF(rect()), QRectF(QPointF(), QSizeF(m_imageSize)));
}

void SimplePreviewRealSizeView::setShowImage(const QImage& image, const QSize& fullSize, double ratio)
{
    m_image = image;
    m_imageSize = image.isNull() ? QSize() : fullSize;
    const QSize visible = visibleSize();
    // A new photo keeps the offset the last one was left at.
    m_layingOut = true;
    resize((QSizeF(visible) * ratio).toSize());
    m_layingOut = false;
    // The smaller scale lets the whole photo fit: 4000 by 3000 in a visible size of 1000 by 800
    // gives min(0.25, 0.267) = 0.25.
    m_fitScale = m_imageSize.isEmpty() ? 1.0
                                       : std::min(double(visible.width()) / m_imageSize.width(),
                                                  double(visible.height()) / m_imageSize.height());
    m_dispRatio = m_fitScale;
    update();
}

void SimplePreviewRealSizeView::setSharperImage(const QImage& image)
{
    if (image.isNull())
        return;
    m_image = image;
    update();
}

void SimplePreviewRealSizeView::updateShowRatio(double ratio)
{
    if (m_imageSize.isEmpty())
        return;
    const QSize visible = visibleSize();
    // The photo at ratio times its fitted size; the view is never smaller than
    // the window, so that the photo stays centred along a shorter axis.
    const QSizeF target = QSizeF(m_imageSize) * (m_fitScale * ratio);
    const int width = std::max(qRound(target.width()), visible.width());
    const int height = std::max(qRound(target.height()), visible.height());
    const QPoint offset = m_dispOffset;
    m_layingOut = true;
    resize(width, height);
    // m_dispRatio must already hold the new scale. With a 4000 by 3000 photo at scale 0.5 in 1000
    // by 800, offset (200, 100) scrolls to x = 1000 + 100 - 500 = 600 and y = 750 - 50 - 400 =
    // 300. The resize comes first because the bars clamp to the range it gives them.
    scrollTo(QPointF(width / 2.0 + m_dispRatio * offset.x() - visible.width() / 2.0,
                     height / 2.0 - m_dispRatio * offset.y() - visible.height() / 2.0));
    m_layingOut = false;
    // The bars may have clamped the position while their signals were ignored, so the offset is
    // read back from what is visible.
    calcDispOffset();
    update();
}

// Reverses the sum in updateShowRatio: a visible centre 100 to the right of the view's centre at
// scale 0.5 gives x = 200. The y sign flips because widget coordinates grow downward.
void SimplePreviewRealSizeView::calcDispOffset()
{
    if (m_dispRatio <= 0)
        return;
    const QRectF shown(visibleRect());
    const QPointF centre = QRectF(rect()).center();
    const QPoint offset(int(std::round((shown.center().x() - centre.x()) / m_dispRatio)),
                        int(-std::round((shown.center().y() - centre.y()) / m_dispRatio)));
    if (offset != m_dispOffset)
        m_dispOffset = offset;
}

void SimplePreviewRealSizeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The widget is marked opaque, so Qt clears nothing beforehand and the margins have to be
    // filled here.
    painter.fillRect(event->rect(), Qt::black);
    const QRectF target = drawRect();
    if (m_image.isNull() || target.isEmpty())
        return;
    // Only the exposed part of the photo is scaled: zoomed in, the view is
    // many times the window's size.
    const QRectF exposed = target.intersected(QRectF(event->rect()));
    if (exposed.isEmpty())
        return;
    // Decoded pixels per view unit, taken from m_image and not from m_imageSize: an image 1000
    // wide drawn 2000 wide gives 0.5, so an exposed width of 600 reads 300 pixels.
    const double sx = m_image.width() / target.width();
    const double sy = m_image.height() / target.height();
    const QRectF source((exposed.x() - target.x()) * sx, (exposed.y() - target.y()) * sy, exposed.width() * sx,
                        exposed.height() * sy);
    if (std::abs(exposed.width() - source.width()) > 0.5 || std::abs(exposed.height() - source.height()) > 0.5)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(exposed, m_image, source);
}

void SimplePreviewRealSizeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_isDown = true;
    m_lastGlobal = event->globalPosition();
    setCursor(Qt::ClosedHandCursor);
    setFocus(Qt::MouseFocusReason);
}

void SimplePreviewRealSizeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    const QPointF delta = global - m_lastGlobal;
    // Updated even when the move is ignored, so that a drag coming back into the visible part does
    // not jump by the distance covered outside.
    m_lastGlobal = global;
    if (!m_isDown || !hasImage() || !visibleRect().contains(event->position().toPoint()))
        return;
    scrollTo(QPointF(visibleRect().topLeft()) - delta);
    update();
}

void SimplePreviewRealSizeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_isDown = false;
    setCursor(Qt::ArrowCursor);
}

void SimplePreviewRealSizeView::wheelEvent(QWheelEvent* event)
{
    // The wheel zooms and never scrolls; a mainly sideways swipe does nothing.
    event->accept();
    const QPoint delta = event->angleDelta().isNull() ? event->pixelDelta() : event->angleDelta();
    // Also returns for an empty or exactly diagonal movement. Otherwise one event is one zoom
    // step, however large its delta.
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        return;
    if (delta.y() > 0) {
        if (m_hooks.scaleUp)
            m_hooks.scaleUp();
    } else if (m_hooks.scaleDown) {
        m_hooks.scaleDown();
    }
}

// ---- the scroll view ----

SimplePreviewScrollView::SimplePreviewScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(black);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    follow(m_horizontal, horizontalScrollBar());
    follow(m_vertical, verticalScrollBar());
}

void SimplePreviewScrollView::follow(QScrollBar* shown, QScrollBar* own)
{
    shown->setFocusPolicy(Qt::NoFocus);
    shown->hide();
    // The range has to reach the shown bar before a value does: with an old, smaller range it
    // would clamp the value and send the clamped one back to own.
    connect(own, &QScrollBar::rangeChanged, shown, [shown, own](int minimum, int maximum) {
        shown->setRange(minimum, maximum);
        shown->setPageStep(own->pageStep());
        shown->setSingleStep(own->singleStep());
        shown->setVisible(maximum > minimum);
    });
    connect(own, &QScrollBar::valueChanged, shown, &QScrollBar::setValue);
    connect(shown, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

void SimplePreviewScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeScrollers();
}

void SimplePreviewScrollView::placeScrollers()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Each bar stops one extent short so that they do not overlap in the corner: at 1000 by 800
    // with an extent of 15, the horizontal one is 985 wide at y = 785.
    m_horizontal->setGeometry(0, height() - extent, width() - extent, extent);
    m_vertical->setGeometry(width() - extent, 0, extent, height() - extent);
    m_horizontal->raise();
    m_vertical->raise();
}
