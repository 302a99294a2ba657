#pragma once

#include <QtGlobal>

class QWidget;

namespace foundation {

// The number of the top-level window that holds widget: positive, given by us
// the first time the window is asked for (the window system's own ids are not
// dependable under every platform plugin), and the same for the window's whole
// life. -1 for no widget. Main thread only.
qint64 windowNumber(const QWidget* widget);

} // namespace foundation
