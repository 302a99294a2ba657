#pragma once

#include <functional>

class QObject;

namespace platform {

bool isMainThread();

// Runs fn on the main thread: directly when already there, otherwise queued to the
// main event loop; with wait, blocks until it ran. Never call with wait while
// holding a lock the main thread may need.
void runOnMainThread(std::function<void()> fn, bool wait);
// Queues fn to the main event loop from any thread, the main thread included,
// without waiting; it is dropped when context (an object of the main thread)
// is destroyed first. What a worker queues reaches the main thread this way,
// never through a queued QMetaObject::invokeMethod (platform/HandOver.h).
void queueOnMainThread(const QObject* context, std::function<void()> fn);

} // namespace platform
