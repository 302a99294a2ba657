/*
 * Reads measures of screens, window frames and scroll bars from Qt's current state, and turns
 * rectangles between y-down and y-up coordinates.
 */
#include "foundation/ui/WindowMetrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace foundation {

int WindowMetrics::titleBarHeight(const QWidget* window)
{
    if (!window)
        return 0;
    const QWindow* handle = window->window()->windowHandle();
    if (!handle)
        return 0;
    const QMargins frame = handle->frameMargins();
    return frame.top() + frame.bottom();
}

std::optional<QRectF> WindowMetrics::mainScreenVisibleFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return flippedScreenRect(QRectF(screen->availableGeometry()));
}

QRectF WindowMetrics::flippedScreenRect(const QRectF& rect)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF main = screen ? QRectF(screen->geometry()) : QRectF();
    // The new y runs from the main screen's bottom edge up to the rectangle's bottom edge: on a
    // screen 1080 high at y 0, y 100 with height 200 gives 1080 - 300 = 780, and 780 turns back
    // into 100.
    return QRectF(rect.x(), main.y() + main.height() - (rect.y() + rect.height()), rect.width(), rect.height());
}

int WindowMetrics::scrollerWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

double WindowMetrics::boundedCoordinate(double value)
{
    // NaN fails both comparisons of std::clamp and would come out unchanged; infinities end at the
    // bounds.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, double(kCoordinateMin), double(kCoordinateMax));
}

} // namespace foundation
