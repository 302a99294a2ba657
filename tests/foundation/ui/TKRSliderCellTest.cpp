/*
 * Checks where TKRSliderCell draws its bar and knob by sampling pixels of a small canvas, inside
 * and just outside the expected places, and that ImageSlider moves its knob with the value.
 */
#include "foundation/ui/ImageSlider.h"
#include "foundation/ui/TKRSliderCell.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(TKRSliderCell, BarAndKnobImagesSitWhereTheCellPutsThem)
{
    TKRSliderCell cell;
    // A colour that stands out, so a pixel that differs from it was painted by the track image.
    cell.setBackgroundColor(Qt::magenta);
    QImage canvas(100, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read and filled again.
        QPainter painter(&canvas);
        cell.drawBarInside(painter, QRectF(canvas.rect()));
    }
    const QRgb background = QColor(Qt::magenta).rgba();
    // The track image covers x 5 ... 96 and y 4 ... 11; its groove is opaque.
    EXPECT_EQ(canvas.pixel(50, 1), background);
    EXPECT_EQ(canvas.pixel(50, 14), background);
    EXPECT_NE(canvas.pixel(50, 7), background);
    EXPECT_EQ(canvas.pixel(3, 7), background);
    EXPECT_EQ(canvas.pixel(98, 7), background);

    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        cell.drawKnob(painter, QRectF(20, 0, 16, 16));
    }
    // The knob image, 8 x 12, at x 24 and y 2.
    EXPECT_EQ(qAlpha(canvas.pixel(27, 8)), 255);
    // The knob is centred in its 16 x 16 cell: 20 + (16 - 8) / 2 = 24. It covers x 24 to 31 and y
    // 2 to 13, and these samples lie one pixel outside.
    EXPECT_EQ(qAlpha(canvas.pixel(23, 8)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(32, 8)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(27, 1)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(27, 14)), 0);
}

TEST(TKRSliderCell, SliderDrawsItsKnobAtTheHandle)
{
    foundation::ImageSlider slider;
    slider.resize(120, 16);
    slider.setRange(0, 10);
    slider.setValue(0);
    const QRect atMinimum = slider.knobRect();
    slider.setValue(10);
    EXPECT_GT(slider.knobRect().left(), atMinimum.left());
    EXPECT_FALSE(slider.grab().isNull());
}
