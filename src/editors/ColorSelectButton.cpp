/*
 * Keeps a colour as plain RGB values beside the colour space they are read in, and joins the two
 * at each paint. Changing either one schedules a repaint. A new album may replace the space but
 * leaves the values, so the same numbers can then show as another shade.
 */
#include "editors/ColorSelectButton.h"

#include "editors/ColorSelectWindowController.h"
#include "foundation/TKRUtils_colour.h"
#include "project/ui/ProjectFlowKeys.h"

#include <QPainter>
#include <QStyleOptionButton>

ColorSelectButton::ColorSelectButton(QWidget* parent)
    : QAbstractButton(parent), m_workingColorSpace(TKRUtils::newSRGBColorSpace())
{
    // The callback captures this, so the registration must not outlive the button; holding the
    // guard as a member ties the two lifetimes together.
    auto& center = platform::NotificationCenter::defaultCenter();
    m_newAlbumObserver = platform::ObserverGuard(
        center, center.addObserver(project::kCreateNewAlbum, nullptr,
                                   [this](const platform::Notification&) { newAlbumCreated(); }));
}

void ColorSelectButton::setSelectColorRGB(const ColorRGB& color)
{
    m_selectColorRGB = color;
    update();
}

void ColorSelectButton::setSelectRGBColor(const RGBColor& color)
{
    setSelectColorRGB(TKRUtils::colorRGBFromRGBColor(color));
}

void ColorSelectButton::newAlbumCreated()
{
    // A null answer keeps the space already held, at first the sRGB one from the constructor.
    if (platform::ColorSpaceRef space = ColorSelectWindowController::bookWorkingColorSpace())
        m_workingColorSpace = std::move(space);
    update();
}

void ColorSelectButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QColor ink = isEnabled() ? QColor(Qt::black) : QColor(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.4));
    painter.drawRect(bounds);
    painter.setPen(QPen(ink, 0.3));
    painter.drawRect(bounds.adjusted(3.5, 3.5, -3.5, -3.5));
    const QColor fill = TKRUtils::colorWithColorSpace(m_workingColorSpace, m_selectColorRGB).toQColor();
    // An invalid colour leaves the inside of the frame unpainted.
    if (fill.isValid())
        painter.fillRect(bounds.adjusted(3.8, 3.8, -3.8, -3.8), fill);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(bounds, Qt::AlignCenter, text());
    }
}
