/*
 * Draws an arrow button from four images chosen by side and hover state. Entering and leaving flip
 * one flag and ask for a repaint, and the paint event then picks the matching set and lays it over
 * the whole button. The size hint measures images of the same kind, so the requested size follows
 * the artwork.
 */
#include "foundation/ui/MouseArrowButton.h"

#include "foundation/UiPictures.h"

#include <QPainter>

MouseArrowButton::MouseArrowButton(QWidget* parent)
    : MouseOverButton(parent)
{
}

void MouseArrowButton::setIsLeftButton(bool left)
{
    m_isLeftButton = left;
    update();
}

std::array<QPixmap, 4> MouseArrowButton::pieces(bool left, bool mouseOver)
{
    const QString prefix = (left ? QStringLiteral("l_") : QStringLiteral("r_"))
        + (mouseOver ? QStringLiteral("over_btn_0") : QStringLiteral("btn_0"));
    std::array<QPixmap, 4> result;
    for (int i = 0; i < 4; ++i)
        result[size_t(i)] = foundation::uiPixmap(prefix + QString::number(i + 1));
    return result;
}

// Target sizes are device-independent while source rectangles are in image pixels, so a piece of
// 16 by 32 pixels at pixel ratio 2 covers 8 by 16 units. The caller's opacity and composition mode
// come back with restore.
void MouseArrowButton::drawPieces(QPainter& painter, const QRect& bounds, const std::array<QPixmap, 4>& pieces)
{
    const QSizeF top = pieces[0].deviceIndependentSize();
    const QSizeF middle = pieces[1].deviceIndependentSize();
    const QSizeF arrow = pieces[2].deviceIndependentSize();
    const QSizeF bottom = pieces[3].deviceIndependentSize();
    const qreal x = bounds.left();
    const qreal y = bounds.top();
    const qreal h = bounds.height();
    painter.save();
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(QRectF(x, y + h - bottom.height(), bottom.width(), bottom.height()), pieces[3],
                       QRectF(pieces[3].rect()));
    painter.drawPixmap(QRectF(x, y, top.width(), top.height()), pieces[0], QRectF(pieces[0].rect()));
    // At height 60 with end pieces of 10 each the middle fills 40; when they leave no room it is
    // skipped.
    const qreal stretched = h - top.height() - bottom.height();
    if (stretched > 0)
        painter.drawPixmap(QRectF(x, y + top.height(), middle.width(), stretched), pieces[1],
                           QRectF(pieces[1].rect()));
    painter.drawPixmap(QRectF(x, y + (h - arrow.height()) / 2, arrow.width(), arrow.height()), pieces[2],
                       QRectF(pieces[2].rect()));
    painter.restore();
}

QSize MouseArrowButton::sizeHint() const
{
    const std::array<QPixmap, 4> p = pieces(m_isLeftButton, false);
    int width = 0;
    for (const QPixmap& piece : p)
        width = std::max(width, int(piece.deviceIndependentSize().width()));
    // The middle piece adds no height because it stretches; 8 by 16 is the floor when the images
    // are empty.
    const int height = int(p[0].deviceIndependentSize().height() + p[2].deviceIndependentSize().height()
                           + p[3].deviceIndependentSize().height());
    return {std::max(width, 8), std::max(height, 16)};
}

void MouseArrowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawPieces(painter, rect(), pieces(m_isLeftButton, m_isMouseOver));
}

// Calls QAbstractButton directly, since MouseOverButton's handler would swap a picture that this
// class does not draw.
void MouseArrowButton::enterEvent(QEnterEvent* event)
{
    m_isMouseOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MouseArrowButton::leaveEvent(QEvent* event)
{
    m_isMouseOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}
