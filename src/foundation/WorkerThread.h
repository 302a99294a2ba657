#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace foundation {

// One worker thread that never outlives its owner: joining happens at the latest
// when the WorkerThread is destroyed. A worker may hand steps to the main thread
// and wait for them (platform::runOnMainThread with wait); join() on the main thread
// therefore keeps serving those hand-offs (every event but user input) until the
// worker has returned, so that waiting for a worker can never deadlock.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    // Starts body on a new thread; false (and nothing started) while a previous
    // body still runs. A finished previous thread is joined first.
    bool start(std::function<void()> body);
    // Started and its body has not yet returned.
    bool isRunning() const;
    // Waits until the body has returned and the thread is gone.
    void join();

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_finished;
};

// On the main thread: serves hand-offs from workers (every event but user input)
// until done() answers true. A worker that changes what done() reads calls
// wakeMainThread() afterwards, so the wait returns at once. Elsewhere, or
// without an application, it only looks again every millisecond.
void serveMainThreadUntil(const std::function<bool()>& done);
void wakeMainThread();
// Gives the calling thread a lower scheduling priority, so that background work
// on every core leaves the main thread its turn to draw and take input.
void yieldToMainThread();

// A thumbnail pass's thread count: requested (0: one per core), never more
// than eight nor than there are items, at least one. More threads buy nothing
// but memory: a pass is bound by decoding and reading, and each thread holds a
// decoded image.
int thumbnailPassThreadCount(int requested, qsizetype items);
// Runs work on that many threads at once, the calling one among them, each at
// background priority; returns when every one has returned.
void runOnThreadPool(int threads, const std::function<void()>& work);

} // namespace foundation
