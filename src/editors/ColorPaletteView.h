#pragma once

#include "foundation/ColorRGB.h"
#include "platform/Color.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class ColorBarView;

// The hue (across) by saturation (up) field of the full-colour tab, at
// lightness 0.5: 360 x 161 cells of one point. Positions are kept y-up (row 0,
// grey, at the bottom) and mapped to Qt's y-down only at the widget boundary.
// A press or drag picks the cell under the pointer and hands it to the bar.
class ColorPaletteView : public QWidget {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 161;

    explicit ColorPaletteView(QWidget* parent = nullptr);

    void setColorBarView(ColorBarView* bar) { m_colorBarView = bar; }
    // Moves the cross to the colour's hue and saturation; an invalid colour
    // only turns the cross off. The colour last given or picked is ignored.
    void setColorPaletteColor(const platform::Color& color);
    // Remembers a colour without moving the cross.
    void setSelectedColorRGB(const ColorRGB& color) { m_selectedColorRGB = color; }

    // The cross's centre, y-up: x = hue, y = saturation x 160.
    QPointF mousePoint() const { return m_mousePoint; }
    bool isActive() const { return m_isActive; }
    // The scale picks are rendered at; 0 (the default) follows the screen.
    void setRenderScale(int scale) { m_renderScale = scale; }

    // The field's picture, top row first: cell (h, r) is pixel (h, 160 - r).
    static const QImage& paletteImage();

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pick(const QPointF& qtPosition);

    ColorRGB m_selectedColorRGB;
    bool m_isActive = false;
    QPointF m_mousePoint;
    ColorBarView* m_colorBarView = nullptr;
    int m_renderScale = 0;
};
