#pragma once

#include <QRectF>

#include <optional>

class QWidget;

namespace foundation {

// Measures of the screen and of top-level windows that the window system decides.
// Screen frames of the layout logic have their origin at the bottom left of the
// main screen with y growing upwards; Qt's have it at the top left, y down.
class WindowMetrics {
public:
    WindowMetrics() = delete;

    // The height the window's frame adds to its content: the title bar and the
    // frame's top and bottom edges; 0 before the window system has framed it.
    static int titleBarHeight(const QWidget* window);

    // The main screen's area not taken by panels and docks, y up; none without a screen.
    static std::optional<QRectF> mainScreenVisibleFrame();
    // A screen rectangle turned between Qt's y-down and the layout's y-up
    // coordinates (the same turn both ways).
    static QRectF flippedScreenRect(const QRectF& rect);
    // The width of a regular vertical scroll bar of the application's style.
    static int scrollerWidth();

    // Window coordinates of the window system are 16-bit.
    static constexpr qint64 kCoordinateMin = -32768;
    static constexpr qint64 kCoordinateMax = 32767;
    // A coordinate or size read from outside within those bounds; 0 for what
    // is no number.
    static double boundedCoordinate(double value);
};

} // namespace foundation
