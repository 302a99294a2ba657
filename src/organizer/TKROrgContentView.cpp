/*
 * Paints the background from the current size, so the bar and its lines keep to the bottom edge:
 * at a height of 300 the bar starts at y 250, with the white line on 250 and the grey one on 251.
 */
#include "organizer/TKROrgContentView.h"

#include <QPainter>

void TKROrgContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int barTop = height() - kBottomBarHeight;
    painter.fillRect(QRect(0, 0, width(), barTop), QColor(240, 240, 240));
    painter.fillRect(QRect(0, barTop, width(), kBottomBarHeight), QColor(238, 238, 238));
    // y 49 and 48 counted up from the bottom.
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1 - 49, width(), height() - 1 - 49);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    painter.drawLine(0, height() - 1 - 48, width(), height() - 1 - 48);
}
