#pragma once

#include "foundation/ColorRGB.h"
#include "platform/Color.h"

#include <QColor>
#include <QWidget>

#include <array>

class ColorPaletteView;
class ColorSelectWindowController;

// The lightness bar of the full-colour tab: 161 bands of the hue and
// saturation last given to it, black at the bottom, white at the top, and an
// arrow at the chosen band. Heights are kept y-up (band i at y 7 + i) and
// mapped to Qt's y-down only at the widget boundary. Every pick is read back
// from a rendering of the bar and handed to the dialog.
class ColorBarView : public QWidget {
public:
    static constexpr int kBandCount = 161;
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 175;
    static constexpr int kLowestHeight = 7;
    static constexpr int kHighestHeight = 167;

    explicit ColorBarView(QWidget* parent = nullptr);

    void setPaletteView(ColorPaletteView* palette) { m_paletteView = palette; }
    void setColorSelectWinCont(ColorSelectWindowController* dialog) { m_colorSelectWinCont = dialog; }

    // A colour from outside: the bands take its hue and saturation and the
    // arrow its lightness; the colour last given or picked changes nothing.
    void setColorBarColor(const platform::Color& color);
    // A colour picked in the field: new bands, the arrow stays, and the band
    // under the arrow is handed on.
    void setColorBarColorFromPalette(const platform::Color& color);
    // Reads the band under the arrow from a rendering and hands it on.
    void postSelectedColor();

    // The arrow's height, y-up, 7-167.
    qint64 selectedHeight() const { return m_selectedHeight; }
    QColor bandColor(int band) const { return m_barColors[size_t(band)]; }
    // The scale picks are rendered at; 0 (the default) follows the screen.
    void setRenderScale(int scale) { m_renderScale = scale; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBarColorList();
    void setBarColorListFromTF();
    void takeComponents(const platform::Color& color);
    void paintBar(QPainter& painter) const;
    void pick(const QPointF& qtPosition);

    std::array<QColor, kBandCount> m_barColors;
    double m_selectColorRed = 0;
    double m_selectColorGreen = 0;
    double m_selectColorBlue = 0;
    qint64 m_selectedHeight = kLowestHeight;
    ColorRGB m_selectedColorRGB;
    ColorPaletteView* m_paletteView = nullptr;
    ColorSelectWindowController* m_colorSelectWinCont = nullptr;
    int m_renderScale = 0;
};
