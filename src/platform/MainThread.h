#pragma once

#include <functional>

namespace platform {

bool isMainThread();

// Runs fn on the main thread: directly when already there, otherwise queued to the
// main event loop; with wait, blocks until it ran. Never call with wait while
// holding a lock the main thread may need.
void runOnMainThread(std::function<void()> fn, bool wait);

} // namespace platform
