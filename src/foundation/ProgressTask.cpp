#include "foundation/ProgressTask.h"

#include "platform/MainThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace foundation {

ProgressTask::~ProgressTask()
{
    stopWorker();
}

bool ProgressTask::startWorker(std::function<void()> body)
{
    // Counted from before the thread starts until its body has returned.
    s_runningJobs.fetch_add(1);
    struct Counted {
        ~Counted() { s_runningJobs.fetch_sub(1); }
    };
    const bool started = m_worker.start([body = std::move(body)] {
        const Counted counted;
        body();
    });
    if (!started)
        s_runningJobs.fetch_sub(1);
    return started;
}

void ProgressTask::stopWorker()
{
    if (m_worker.isRunning() && m_threadStateFlag.load() != kThreadEnded)
        m_threadStateFlag.store(kThreadStop);
    m_worker.join();
}

void ProgressTask::requestIncrementPI(double amount)
{
    request(&ProgressTask::incrementPI, amount);
}

void ProgressTask::requestSetValuePI(double value)
{
    request(&ProgressTask::setValuePI, value);
}

void ProgressTask::request(void (ProgressTask::*change)(double), double number)
{
    if (!acceptsProgress())
        return;
    // Checked again on the main thread: the cancel question may have opened
    // between the check above and the moment the main thread takes the request.
    platform::runOnMainThread([this, change, number] {
        if (acceptsProgress())
            (this->*change)(number);
    }, true);
}

void ProgressTask::incrementPI(double amount)
{
    m_value = std::clamp(m_value + amount, 0.0, piMaxValue());
}

void ProgressTask::setValuePI(double value)
{
    m_value = std::clamp(value, 0.0, piMaxValue());
}

qint32 ProgressTask::waitWhilePaused(const std::atomic<qint32>* state)
{
    if (!state)
        return kThreadRun;
    qint32 value = state->load();
    // Short looks keep a resumed job from idling; the flag's writer needs no way
    // to wake us.
    while (value == kThreadPause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        value = state->load();
    }
    return value;
}

} // namespace foundation
