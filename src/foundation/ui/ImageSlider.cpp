/*
 * Paints a QSlider through a replaceable cell, leaving value and mouse handling to QSlider.
 */
#include "foundation/ui/ImageSlider.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace foundation {

ImageSlider::ImageSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
    , m_cell(std::make_unique<TKRSliderCell>())
{
}

ImageSlider::~ImageSlider() = default;

void ImageSlider::setCell(std::unique_ptr<TKRSliderCell> cell)
{
    // Ignoring null keeps m_cell set, which painting relies on. A background colour given to the
    // old cell is not carried over.
    if (cell) {
        m_cell = std::move(cell);
        update();
    }
}

void ImageSlider::setBackgroundColor(const QColor& color)
{
    m_cell->setBackgroundColor(color);
    update();
}

QRect ImageSlider::knobRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void ImageSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The bar goes first, so the knob lies on top.
    m_cell->drawBarInside(painter, QRectF(rect()));
    m_cell->drawKnob(painter, QRectF(knobRect()));
}

} // namespace foundation
