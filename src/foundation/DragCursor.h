#pragma once

namespace foundation {

// The cursors a tab dragged out of its bar asks the application for, page and
// palette tabs alike; any other value shows the arrow.
enum DragCursor { kArrowCursor = 0, kNewDropCursor = 1, kSameDropCursor = 2, kNoDropCursor = 3 };

} // namespace foundation
