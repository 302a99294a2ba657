#include "foundation/WorkerThread.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace foundation {

WorkerThread::~WorkerThread()
{
    join();
}

bool WorkerThread::start(std::function<void()> body)
{
    if (isRunning())
        return false;
    join();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    m_finished = finished;
    m_thread = std::thread([body = std::move(body), finished] {
        body();
        finished->store(true);
        wakeMainThread();
    });
    return true;
}

bool WorkerThread::isRunning() const
{
    return m_thread.joinable() && m_finished && !m_finished->load();
}

void WorkerThread::join()
{
    if (!m_thread.joinable())
        return;
    if (platform::isMainThread() && QCoreApplication::instance())
        serveMainThreadUntil([finished = m_finished] { return finished->load(); });
    m_thread.join();
}

void serveMainThreadUntil(const std::function<bool()>& done)
{
    if (!platform::isMainThread() || !QCoreApplication::instance()) {
        while (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    while (!done()) {
        // Called from inside a queued call, the wait must first deliver what is
        // queued behind that call: the event dispatcher counts those as already
        // handled by the pass that is still busy with ours, so blocking for more
        // events would never deliver them (a worker's blocking hand-off among
        // them would never return).
        QCoreApplication::sendPostedEvents();
        if (done())
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}

void yieldToMainThread()
{
    // A nice value of its own for this thread (Linux schedules threads alone).
    constexpr int kBackgroundNice = 5;
    if (!platform::isMainThread())
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), kBackgroundNice);
}

int thumbnailPassThreadCount(int requested, qsizetype items)
{
    constexpr int kMaxThumbnailPassThreads = 8;
    int threads = requested > 0 ? requested : QThread::idealThreadCount();
    return int(std::clamp<qsizetype>(std::min<qsizetype>(threads, items), 1, kMaxThumbnailPassThreads));
}

void runOnThreadPool(int threads, const std::function<void()>& work)
{
    const auto background = [&work] {
        yieldToMainThread();
        work();
    };
    std::vector<std::unique_ptr<WorkerThread>> helpers;
    for (int k = 1; k < threads; ++k) {
        helpers.push_back(std::make_unique<WorkerThread>());
        helpers.back()->start(background);
    }
    background();
    // The helpers are joined here, before what they work on may go.
    helpers.clear();
}

void wakeMainThread()
{
    // An empty queued call is enough to make a blocking event processing return.
    platform::runOnMainThread([] {}, false);
}

} // namespace foundation
