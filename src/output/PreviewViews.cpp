/*
 * Paints the preview's button, its two bars and its two page views. Skin pictures are looked up by
 * name on each repaint, with plain colours standing in for missing ones. The fitted view works out
 * its target rectangle when the image or its own size changes, and painting only reads it. The
 * full-size view takes the image's pixel size instead; dragging moves the surrounding area's
 * scroll bars, while hooks tell the owner to pause and to hide or show its bars.
 */
#include "output/PreviewViews.h"

#include "foundation/TKRUtils_geometry.h"
#include "foundation/UiPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QPixmap previewSkinImage(const QString& name) { return foundation::uiPixmap(name); }

// Left cap, stretched centre, right cap across the rectangle, each its full
// height; false when one of the three is not shipped.
bool drawPreviewThreePart(QPainter& painter, const QRect& bounds, const QString& prefix)
{
    const QPixmap left = previewSkinImage(prefix + QStringLiteral("left"));
    const QPixmap center = previewSkinImage(prefix + QStringLiteral("center"));
    const QPixmap right = previewSkinImage(prefix + QStringLiteral("right"));
    if (left.isNull() || center.isNull() || right.isNull())
        return false;
    const int h = bounds.height();
    // Each cap keeps its proportions at the new height: a 10 by 20 picture in a 26 pixel high
    // rectangle becomes 10 * 26 / 20 = 13 pixels wide.
    const int leftWidth = left.width() * h / std::max(1, left.height());
    const int rightWidth = right.width() * h / std::max(1, right.height());
    painter.drawPixmap(QRect(bounds.left(), bounds.top(), leftWidth, h), left);
    painter.drawPixmap(QRect(bounds.left() + leftWidth, bounds.top(), bounds.width() - leftWidth - rightWidth, h), center);
    // QRect::right() is left + width - 1, so the 1 is added back to make the cap end flush with
    // the edge and meet the centre without a gap.
    painter.drawPixmap(QRect(bounds.right() + 1 - rightWidth, bounds.top(), rightWidth, h), right);
    return true;
}

} // namespace

// ---- PreviewMouseOverButton ----

PreviewMouseOverButton::PreviewMouseOverButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

QSize PreviewMouseOverButton::sizeHint() const
{
    // The 24 pixels leave room beside the text: a 100 pixel title gives 124, a 50 pixel one 74 and
    // so the minimum of 96.
    return QSize(std::max(96, fontMetrics().horizontalAdvance(text()) + 24), 26);
}

void PreviewMouseOverButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled())
        m_isMouseOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PreviewMouseOverButton::leaveEvent(QEvent* event)
{
    m_isMouseOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PreviewMouseOverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QString prefix;
    QColor fallback;
    if (!isEnabled()) {
        prefix = QStringLiteral("preview_top_bt_dis_");
        fallback = QColor(60, 60, 60);
    } else if (isDown()) {
        prefix = QStringLiteral("preview_top_bt_pus_");
        fallback = QColor(20, 20, 20);
    } else if (!m_isMouseOver) {
        prefix = QStringLiteral("preview_top_bt_hov_");
        fallback = QColor(45, 45, 45);
    } else {
        prefix = QStringLiteral("preview_top_bt_");
        fallback = QColor(90, 90, 90);
    }
    if (!drawPreviewThreePart(painter, rect(), prefix)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(fallback);
        painter.setPen(QColor(120, 120, 120));
        // Half a pixel inwards puts the one pixel outline on pixel centres, so that its outer half
        // is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? Qt::white : QColor(150, 150, 150));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}

// ---- bars ----

PreviewModeChangeView::PreviewModeChangeView(QWidget* parent)
    : QWidget(parent)
{
}

void PreviewModeChangeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!drawPreviewThreePart(painter, rect(), QStringLiteral("preview_top_bg_")))
        painter.fillRect(rect(), QColor(30, 30, 30, 220));
}

PreviewControlView::PreviewControlView(QWidget* parent)
    : QWidget(parent)
{
}

void PreviewControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap background = previewSkinImage(QStringLiteral("preview_btm_bg"));
    if (background.isNull())
        painter.fillRect(rect(), QColor(30, 30, 30, 220));
    else
        painter.drawPixmap(rect(), background);
}

// ---- PreviewImageView ----

PreviewImageView::PreviewImageView(QWidget* parent)
    : QWidget(parent)
{
}

void PreviewImageView::setImage(const QImage& image, const QSizeF& pageSize)
{
    m_image = image;
    m_pageSize = pageSize;
    // Worked out here and again in resizeEvent(), as the result depends on both the page's shape
    // and the view's size; updating it in one place alone would leave it stale.
    m_drawRect = TKRUtils::CalcFittingRect(QRectF(rect()), QRectF(QPointF(), pageSize));
    update();
}

void PreviewImageView::resizeEvent(QResizeEvent* event)
{
    m_drawRect = TKRUtils::CalcFittingRect(QRectF(rect()), QRectF(QPointF(), m_pageSize));
    QWidget::resizeEvent(event);
}

void PreviewImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(m_drawRect, Qt::blue);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_drawRect, m_image);
    }
}

// ---- PreviewRealSizeView ----

PreviewRealSizeView::PreviewRealSizeView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

void PreviewRealSizeView::setRealImage(const QImage& image)
{
    m_image = image;
    // The scroll area takes its ranges from this size, so without the resize an image of another
    // size would be cut off or leave empty space.
    resize(image.isNull() ? QSize(0, 0) : image.size());
    update();
}

void PreviewRealSizeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_image.isNull())
        painter.drawImage(QPointF(0, 0), m_image);
}

void PreviewRealSizeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isDown = true;
    // Global positions are kept because scrolling moves this widget under the pointer: local ones
    // would count each scroll step as a further movement.
    m_lastGlobal = event->globalPosition();
    setCursor(Qt::ClosedHandCursor);
    // An empty std::function throws when called, so unset hooks are passed over.
    if (m_hooks.setIsPause)
        m_hooks.setIsPause(true);
    if (m_hooks.setHiddenChangeView)
        m_hooks.setHiddenChangeView(true);
}

void PreviewRealSizeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_isDown || !m_scrollArea) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF delta = event->globalPosition() - m_lastGlobal;
    // Updated before the test below, so that movement outside the shown part is dropped and the
    // page does not jump when the pointer returns.
    m_lastGlobal = event->globalPosition();
    // The page follows the hand while the hand is over the shown part of it.
    if (!visibleRegion().contains(event->position().toPoint()))
        return;
    QScrollBar* horizontal = m_scrollArea->horizontalScrollBar();
    QScrollBar* vertical = m_scrollArea->verticalScrollBar();
    // Subtracted so that the page goes with the hand: 12 pixels to the right take the value from
    // 100 to 88. setValue() keeps it within the bar's range.
    horizontal->setValue(horizontal->value() - qRound(delta.x()));
    vertical->setValue(vertical->value() - qRound(delta.y()));
}

void PreviewRealSizeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_isDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_isDown = false;
    setCursor(Qt::OpenHandCursor);
    if (m_hooks.setIsPause)
        m_hooks.setIsPause(false);
    if (m_hooks.setHiddenChangeView)
        m_hooks.setHiddenChangeView(false);
}

void PreviewRealSizeView::wheelEvent(QWheelEvent* event)
{
    if (m_hooks.hideControlButtonView)
        m_hooks.hideControlButtonView();
    // The scroll area scrolls.
    event->ignore();
}
