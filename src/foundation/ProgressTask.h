#pragma once

#include "foundation/WorkerThread.h"

#include <QtGlobal>

#include <atomic>

namespace foundation {

// The worker's side of a progress task: the thread state a job polls, the cancel,
// stop and run flags, and the progress requests a worker sends to the main thread.
// The progress window (foundation/ui/PIController) derives from it; model code
// that works for a task (page rendering, the project engine) is handed this part.
//
// The flags are atomics without a lock: the main thread writes them; the worker
// reads them and sets nothing but the cancel flag.
class ProgressTask {
public:
    // Values of the thread state.
    static constexpr qint32 kThreadRun = 0;
    static constexpr qint32 kThreadPause = 1;   // the cancel question is open
    static constexpr qint32 kThreadStop = 2;
    static constexpr qint32 kThreadEnded = -1;

    ProgressTask() = default;
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;
    virtual ~ProgressTask();

    qint32 threadStateFlag() const { return m_threadStateFlag.load(); }
    // For code that only gets to poll the state (page rendering).
    const std::atomic<qint32>* threadStateFlagAddress() const { return &m_threadStateFlag; }
    bool isCancel() const { return m_cancelFlag.load(); }
    // A job that fails or obeys the stop state calls it, so that the end takes the
    // cancel path.
    void setCanselFlag() { m_cancelFlag.store(true); }

    // The bar's maximum; jobs compute their steps as fractions of it.
    static constexpr double piMaxValue() { return 100.0; }

    // Worker: has incrementPI / setValuePI performed on the main thread and waits
    // for it, while the job runs and no cancel question is open; otherwise the
    // request is dropped, not queued.
    void requestIncrementPI(double amount);
    void requestSetValuePI(double value);

    // Main thread: the bar. The base only keeps the value; the window shows it.
    virtual void incrementPI(double amount);
    virtual void setValuePI(double value);
    virtual double valuePI() const { return m_value; }

    // The step every job takes between two pieces of work: while the state is
    // "pause" it sleeps and looks again; answers the state it then finds (a job
    // abandons its work at kThreadStop).
    static qint32 waitWhilePaused(const std::atomic<qint32>* state);
    qint32 waitWhilePaused() const { return waitWhilePaused(&m_threadStateFlag); }

    // Whether the worker of any task of the process is running its job: the
    // main thread then leaves alone what such a job may be changing.
    static bool isAnyJobRunning() { return s_runningJobs.load() > 0; }

protected:
    void setThreadStateFlag(qint32 state) { m_threadStateFlag.store(state); }
    // Starts the task's one worker; false while a worker still runs.
    bool startWorker(std::function<void()> body);
    bool isWorkerRunning() const { return m_worker.isRunning(); }
    // Stops a running job (thread state "stop") and waits for its worker, serving
    // its main-thread hand-offs meanwhile. Every task class whose worker uses the
    // task's own fields calls it first in its destructor.
    void stopWorker();

    std::atomic<bool> m_cancelFlag{false};
    std::atomic<bool> m_stopPIFlag{false};
    std::atomic<bool> m_runThreadFlag{false};
    std::atomic<qint32> m_threadStateFlag{kThreadRun};

private:
    bool acceptsProgress() const { return m_runThreadFlag.load() && !m_stopPIFlag.load(); }
    void request(void (ProgressTask::*change)(double), double number);

    double m_value = 0.0;
    WorkerThread m_worker;
    inline static std::atomic<int> s_runningJobs{0};
};

} // namespace foundation
