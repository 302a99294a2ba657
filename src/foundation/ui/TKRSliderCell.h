#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

// Draws a slider from the interface images: the bar filled with the background
// colour under "thum_control_step_bg", the knob "thum_control_step_btn". A
// slider that wants this look paints through it (foundation::ImageSlider).
class TKRSliderCell {
public:
    // The background colour is the palette's button colour.
    TKRSliderCell();
    virtual ~TKRSliderCell() = default;

    void setBackgroundColor(const QColor& color) { m_bgColor = color; }
    const QColor& backgroundColor() const { return m_bgColor; }

    // The bar's rectangle filled, then the track image 5 in from the left and 4
    // down, 8 narrower than the bar and 8 high.
    virtual void drawBarInside(QPainter& painter, const QRectF& bar) const;
    // The knob image, 8 x 12, 4 in from the knob's left and 2 down.
    virtual void drawKnob(QPainter& painter, const QRectF& knob) const;

private:
    QColor m_bgColor;
    QPixmap m_barImage;
    QPixmap m_knobImage;
};
