/*
 * Paints the indicator image stretched over the whole widget, with a bold, word-wrapped caption on
 * top whose height is measured at each paint.
 */
#include "canvas/TKRDropBox.h"

#include "canvas/TKRBoxOperation.h"
#include "platform/LocalizedStrings.h"

#include <QFontMetricsF>
#include <QPainter>

TKRDropBox::TKRDropBox(QWidget* parent)
    : QWidget(parent)
    , m_caption(platform::localized(QStringLiteral("STR_MENU_C_DROP")))
{
    setGeometry(0, 0, kSize, kSize);
    setAcceptDrops(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    TKRBoxOperation::pointerImage(QStringLiteral("imgDrop"));
}

bool TKRDropBox::containsPoint(const QPointF& canvasPoint) const
{
    // geometry() is in the parent's coordinates, so the point must be too.
    return QRectF(geometry()).contains(canvasPoint);
}

void TKRDropBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bounds, TKRBoxOperation::pointerImage(QStringLiteral("imgDrop")));

    // The caption is centred in the square, 2 points in from either side.
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF textArea(bounds.x() + 2, bounds.y(), bounds.width() - 4, bounds.height());
    // Measured with the width and flags used for drawing, so the wrapping agrees.
    const double textHeight =
        QFontMetricsF(font).boundingRect(textArea, Qt::AlignHCenter | Qt::TextWordWrap, m_caption).height();
    // Centred, then raised by 2: a 30 point text in the 75 point square starts at 37.5 - 15 - 2 =
    // 20.5.
    const QRectF line(textArea.x(), bounds.y() + bounds.height() / 2 - textHeight / 2 - 2, textArea.width(),
                      textHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::TextWordWrap, m_caption);
}
