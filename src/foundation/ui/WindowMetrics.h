#pragma once

class QWidget;

namespace foundation {

// Measures of a top-level window that the window system decides.
class WindowMetrics {
public:
    WindowMetrics() = delete;

    // The height the window's frame adds to its content: the title bar and the
    // frame's top and bottom edges; 0 before the window system has framed it.
    static int titleBarHeight(const QWidget* window);
};

} // namespace foundation
