/*
 * Paints a slider's bar and knob by stretching two pictures, loaded once at construction, into
 * fixed places within the rectangles the caller passes.
 */
#include "foundation/ui/TKRSliderCell.h"

#include "foundation/UiPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

TKRSliderCell::TKRSliderCell()
    : m_bgColor(QGuiApplication::palette().color(QPalette::Button))
    , m_barImage(foundation::uiPixmap(QStringLiteral("thum_control_step_bg")))
    , m_knobImage(foundation::uiPixmap(QStringLiteral("thum_control_step_btn")))
{
}

void TKRSliderCell::drawBarInside(QPainter& painter, const QRectF& bar) const
{
    painter.fillRect(bar, m_bgColor);
    // A bar 100 wide at x 0 gets a track from 5 to 97, leaving 3 free at the right.
    const QRectF track(bar.x() + 5, bar.y() + 4, bar.width() - 8, 8);
    // A bar 8 wide or narrower leaves no room for a track and shows just the fill.
    if (track.width() > 0)
        painter.drawPixmap(track, m_barImage, QRectF(m_barImage.rect()));
}

void TKRSliderCell::drawKnob(QPainter& painter, const QRectF& knob) const
{
    painter.drawPixmap(QRectF(knob.x() + 4, knob.y() + 2, 8, 12), m_knobImage, QRectF(m_knobImage.rect()));
}
