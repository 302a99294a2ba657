#include "foundation/ui/WindowMetrics.h"

#include <QMargins>
#include <QWidget>
#include <QWindow>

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

} // namespace foundation
