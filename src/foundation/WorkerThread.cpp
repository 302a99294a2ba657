#include "foundation/WorkerThread.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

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
        // Wakes a main thread that waits for us in join(); an empty queued call is
        // enough to make its blocking event processing return.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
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
    if (platform::isMainThread() && QCoreApplication::instance()) {
        while (!m_finished->load())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                            | QEventLoop::WaitForMoreEvents);
    }
    m_thread.join();
}

} // namespace foundation
