/*
 * Draws the hue and saturation field and turns pointer positions into colours. One shared picture
 * holds the cells, and painting lays the cross over it. A press, drag or release goes through
 * pick, which moves the cross, reads the cell's colour back from an off-screen rendering and
 * passes it to the bar view. A colour set from outside only moves the cross and hands nothing on.
 */
#include "editors/ColorPaletteView.h"

#include "editors/ColorBarView.h"
#include "editors/ColorPicking.h"
#include "foundation/TKRUtils_colour.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

QImage makePaletteImage()
{
    QImage image(ColorPaletteView::kWidth, ColorPaletteView::kHeight, QImage::Format_RGB32);
    for (int row = 0; row < ColorPaletteView::kHeight; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(ColorPaletteView::kHeight - 1 - row));
        for (int hue = 0; hue < ColorPaletteView::kWidth; ++hue) {
            double r = 0, g = 0, b = 0;
            TKRUtils::HLStoRGB(hue, 0.5, row / 160.0, &r, &g, &b);
            line[hue] = QColor::fromRgbF(float(r), float(g), float(b)).rgb();
        }
    }
    return image;
}

} // namespace

const QImage& ColorPaletteView::paletteImage()
{
    // The cells never change: every dialog shares one picture.
    static const QImage image = makePaletteImage();
    return image;
}

ColorPaletteView::ColorPaletteView(QWidget* parent) : QWidget(parent)
{
    // One widget point must stay one cell, because pick uses pointer positions as cell numbers
    // without scaling them.
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::CrossCursor);
}

void ColorPaletteView::setColorPaletteColor(const platform::Color& color)
{
    if (color.isValid()) {
        double c[3];
        editors::firstThreeComponents(color, c);
        const ColorRGB rgb = ColorRGB::colorRGBWithRed(c[0] * 255, c[1] * 255, c[2] * 255);
        // An equal colour leaves before the cross is moved or turned grey, so a picked cell keeps
        // its exact place.
        if (rgb == m_selectedColorRGB)
            return;
        m_selectedColorRGB = rgb;
        int hue = 0;
        double lightness = 0, saturation = 0;
        TKRUtils::RGBtoHLS(c[0], c[1], c[2], &hue, &lightness, &saturation);
        // Saturation runs from 0 to 1 over rows 0 to 160, so 0.5 puts the cross at y 80.
        m_mousePoint = QPointF(hue, saturation * 160);
    }
    m_isActive = false;
    update();
}

void ColorPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), paletteImage());
    // The cross: a ring with its centre left clear, so the picked cell shows.
    const QPointF centre(m_mousePoint.x() + 0.5, kHeight - m_mousePoint.y() - 0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outer = m_isActive ? Qt::white : QColor(160, 160, 160);
    // The wide black pass goes first and the narrow one over it, leaving a dark edge that keeps
    // the cross visible on light cells.
    for (const auto& [color, width] : {std::pair{QColor(Qt::black), 3.0}, std::pair{outer, 1.4}}) {
        painter.setPen(QPen(color, width));
        painter.drawEllipse(centre, 5, 5);
        painter.drawLine(centre + QPointF(-9, 0), centre + QPointF(-6, 0));
        painter.drawLine(centre + QPointF(6, 0), centre + QPointF(9, 0));
        painter.drawLine(centre + QPointF(0, -9), centre + QPointF(0, -6));
        painter.drawLine(centre + QPointF(0, 6), centre + QPointF(0, 9));
    }
}

void ColorPaletteView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position());
}

void ColorPaletteView::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always NoButton, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        pick(event->position());
}

void ColorPaletteView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pick(event->position());
}

void ColorPaletteView::pick(const QPointF& qtPosition)
{
    // A Qt position is the top-left corner of the pixel it names; y-up, that
    // pixel's row is height - 1 - y.
    double x = qtPosition.x();
    double y = kHeight - 1 - qtPosition.y();
    // Drags go on reporting positions outside the widget; they stick to the nearest edge, so x 400
    // becomes 359.
    x = x < 0 ? 0 : (x >= kWidth ? kWidth - 1 : x);
    y = y < 0 ? 0 : (y >= kHeight ? kHeight - 1 : y);
    m_mousePoint = QPointF(x, y);
    m_isActive = true;
    // Paints at once, so the cross has moved before the bar view starts its own work.
    repaint();

    // The pick is read from a rendering of the field without its cross, at
    // the screen's scale, so what is handed on is what the user sees.
    const int scale = editors::pickRenderScale(m_renderScale);
    QImage rendering(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    rendering.setDevicePixelRatio(scale);
    {
        QPainter painter(&rendering);
        painter.drawImage(QPoint(0, 0), paletteImage());
    }
    // The floor comes before the scaling, so the pixel read is the cell's top-left one: at scale
    // 2, x 10.6 and y 40.2 give column 20 and row 240.
    const int column = int(std::floor(x)) * scale;
    const int row = (kHeight - 1 - int(std::floor(y))) * scale;
    if (!rendering.valid(column, row))
        return;
    const QColor picked = rendering.pixelColor(column, row);
    if (m_colorBarView)
        m_colorBarView->setColorBarColorFromPalette(
            platform::Color::sRGB(picked.red() / 255.0, picked.green() / 255.0, picked.blue() / 255.0));
}
