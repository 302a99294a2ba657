/*
 * Draws a vertical lightness bar for one hue and saturation, with an arrow at the chosen height,
 * and reports the colour under the arrow. A colour set from outside rebuilds the bar and moves the
 * arrow without reporting back. A colour from the palette rebuilds the bar but keeps the arrow,
 * and a mouse pick moves the arrow but keeps the bar; both end in postSelectedColor(), which
 * informs the palette and the colour window if they are set.
 */
#include "editors/ColorBarView.h"

#include "editors/ColorPaletteView.h"
#include "editors/ColorPicking.h"
#include "editors/ColorSelectWindowController.h"
#include "foundation/TKRUtils_colour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kBandWidth = 25;

} // namespace

ColorBarView::ColorBarView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setBarColorList();
}

void ColorBarView::takeComponents(const platform::Color& color)
{
    double c[3];
    editors::firstThreeComponents(color, c);
    m_selectColorRed = c[0];
    m_selectColorGreen = c[1];
    m_selectColorBlue = c[2];
}

void ColorBarView::setColorBarColor(const platform::Color& color)
{
    if (color.isValid()) {
        takeComponents(color);
        const ColorRGB rgb = ColorRGB::colorRGBWithRed(m_selectColorRed * 255, m_selectColorGreen * 255,
                                                       m_selectColorBlue * 255);
        // A colour equal to the current one leaves bar and arrow alone. Rebuilding from a picked
        // black or white would lose the hue and turn the bar grey.
        if (rgb == m_selectedColorRGB)
            return;
        m_selectedColorRGB = rgb;
        setBarColorListFromTF();
    }
    repaint();
}

// Takes hue and saturation from the palette while the arrow keeps its height, so the posted colour
// is the palette's hue at the bar's lightness. An invalid colour leaves the bar as it is, but the
// current colour is still posted.
void ColorBarView::setColorBarColorFromPalette(const platform::Color& color)
{
    if (color.isValid()) {
        takeComponents(color);
        setBarColorList();
    }
    repaint();
    postSelectedColor();
}

void ColorBarView::setBarColorList()
{
    int hue = 0;
    double lightness = 0, saturation = 0;
    TKRUtils::RGBtoHLS(m_selectColorRed, m_selectColorGreen, m_selectColorBlue, &hue, &lightness, &saturation);
    // Band 0 is black and each step adds 1/160 of lightness, so band 80 has lightness 0.5.
    for (int band = 0; band < kBandCount; ++band) {
        double r = 0, g = 0, b = 0;
        TKRUtils::HLStoRGB(hue, band / 160.0, saturation, &r, &g, &b);
        m_barColors[size_t(band)] = QColor::fromRgbF(float(r), float(g), float(b));
    }
}

void ColorBarView::setBarColorListFromTF()
{
    setBarColorList();
    int hue = 0;
    double lightness = 0, saturation = 0;
    TKRUtils::RGBtoHLS(m_selectColorRed, m_selectColorGreen, m_selectColorBlue, &hue, &lightness, &saturation);
    // The inverse of the band formula: lightness 0.5 puts the arrow 80 above kLowestHeight, level
    // with band 80.
    m_selectedHeight = kLowestHeight + std::lround(160 * lightness);
}

void ColorBarView::paintBar(QPainter& painter) const
{
    // Heights count upwards and rows downwards, so band 0 gets the lowest row and higher bands go
    // above it.
    for (int band = 0; band < kBandCount; ++band)
        painter.fillRect(QRect(0, kHeight - kLowestHeight - 1 - band, kBandWidth, 1), m_barColors[size_t(band)]);
    // The arrow, 10 x 10 with its lower edge 5 below the chosen height,
    // pointing at the bar.
    const double top = kHeight - (m_selectedHeight - 5) - 10;
    QPainterPath arrow;
    arrow.moveTo(28, top + 5);
    arrow.lineTo(38, top);
    arrow.lineTo(38, top + 10);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, QColor(60, 60, 60));
    painter.restore();
}

void ColorBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBar(painter);
}

// Reads the colour back from an off-screen drawing of the bar, so the reported value is the 8-bit
// colour that was painted.
void ColorBarView::postSelectedColor()
{
    const int scale = editors::pickRenderScale(m_renderScale);
    QImage rendering(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    rendering.setDevicePixelRatio(scale);
    rendering.fill(Qt::white);
    {
        QPainter painter(&rendering);
        paintBar(painter);
    }
    const int band = int(m_selectedHeight) - kLowestHeight;
    // Pixel coordinates are unscaled, so the row is multiplied by the scale: row 10 at scale 2 is
    // read at pixel row 20. Column 1 lies within the bar, clear of the arrow, which starts at 28.
    const QColor picked = rendering.pixelColor(1, (kHeight - kLowestHeight - 1 - band) * scale);
    m_selectedColorRGB = ColorRGB(picked.red(), picked.green(), picked.blue());
    if (m_paletteView)
        m_paletteView->setSelectedColorRGB(m_selectedColorRGB);
    if (m_colorSelectWinCont)
        m_colorSelectWinCont->handleFullColorSelect(
            platform::Color::sRGB(picked.red() / 255.0, picked.green() / 255.0, picked.blue() / 255.0));
}

void ColorBarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position());
}

void ColorBarView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pick(event->position());
}

void ColorBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position());
}

void ColorBarView::pick(const QPointF& qtPosition)
{
    // A Qt position is the top-left corner of the pixel it names; y-up, that
    // pixel's row is height - 1 - y.
    double y = kHeight - 1 - qtPosition.y();
    y = y < 0 ? 0 : (y >= kHeight ? kHeight - 1 : y);
    // Positions above or below the bar snap to its ends, which keeps the band index derived from
    // the height within the bar while dragging outside.
    m_selectedHeight = std::clamp<qint64>(qint64(y), kLowestHeight, kHighestHeight);
    // Comes before postSelectedColor(), which then gives the palette the newly picked colour.
    if (m_paletteView)
        m_paletteView->setColorPaletteColor(platform::Color());
    postSelectedColor();
    update();
}
