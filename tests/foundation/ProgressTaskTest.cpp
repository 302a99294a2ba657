/*
 * Tests the worker side of a progress task without its window. BareTask opens up the protected
 * controls, so a test can set the flags itself, start a worker and stop it. One group checks when
 * progress requests from the worker count, the other how the thread state flag pauses, releases
 * and ends a worker, including when the task is destroyed.
 */
#include "foundation/ProgressTask.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A task without a window: the worker side with the flags the window would set.
class BareTask : public foundation::ProgressTask {
public:
    // Stops the worker while the whole object still exists, since its code may be calling into the
    // task.
    ~BareTask() override { stopWorker(); }
    using foundation::ProgressTask::isWorkerRunning;
    using foundation::ProgressTask::setThreadStateFlag;
    using foundation::ProgressTask::startWorker;
    using foundation::ProgressTask::stopWorker;
    void setRunning(bool run) { m_runThreadFlag = run; }
    void setQuestionOpen(bool open) { m_stopPIFlag = open; }
};

} // namespace

TEST(ProgressTask, ProgressOnlyWhileRunningAndNoQuestionIsOpen)
{
    BareTask task;
    struct Case {
        bool running;
        bool questionOpen;
        double expected;
    };
    // Only the last case lets requests through, and there 5 and 2.5 add up to 7.5. The value is
    // set back to 0 for each case, so nothing carries over.
    for (const Case c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 7.5}}) {
        task.setValuePI(0);
        task.setRunning(c.running);
        task.setQuestionOpen(c.questionOpen);
        task.startWorker([&] {
            task.requestIncrementPI(5);
            task.requestIncrementPI(2.5);
        });
        // The worker is stopped before the value is read, so both requests have been made by then.
        task.stopWorker();
        EXPECT_DOUBLE_EQ(task.valuePI(), c.expected) << c.running << c.questionOpen;
    }
    // Set-value requests obey the same rule; the bar stays within 0 to 100.
    task.setRunning(true);
    task.setQuestionOpen(false);
    task.startWorker([&] { task.requestSetValuePI(140); });
    task.stopWorker();
    EXPECT_DOUBLE_EQ(task.valuePI(), foundation::ProgressTask::piMaxValue());
}

TEST(ProgressTask, WorkerPausesAtOneAndStopsAtTwo)
{
    BareTask task;
    // Set before the start, so the worker finds the pause at its first look.
    task.setThreadStateFlag(foundation::ProgressTask::kThreadPause);
    // The value -100 means that the wait has not returned yet.
    std::atomic<qint32> seen{-100};
    task.startWorker([&] { seen = task.waitWhilePaused(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(seen.load(), -100) << "still paused";
    task.setThreadStateFlag(foundation::ProgressTask::kThreadRun);
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.load() == foundation::ProgressTask::kThreadRun; }));

    // Code handed only the flag's address honours it the same way.
    task.setThreadStateFlag(foundation::ProgressTask::kThreadPause);
    seen = -100;
    const std::atomic<qint32>* flag = task.threadStateFlagAddress();
    task.startWorker([&] { seen = foundation::ProgressTask::waitWhilePaused(flag); });
    // A stop also ends a pause: the wait returns kThreadStop without passing through the run
    // state.
    task.setThreadStateFlag(foundation::ProgressTask::kThreadStop);
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.load() == foundation::ProgressTask::kThreadStop; }));
    // Without a flag there is nothing to wait for, and the caller is told to run.
    EXPECT_EQ(foundation::ProgressTask::waitWhilePaused(nullptr), foundation::ProgressTask::kThreadRun);
}

TEST(ProgressTask, DestroyingATaskStopsAndJoinsItsWorker)
{
    // Declared outside the block so that it outlives the task and can be read after the
    // destructor.
    std::atomic<bool> stopped{false};
    {
        BareTask task;
        // The loop ends only on the stop state, so a true flag after the block shows that the
        // destructor both raised the stop and waited for the worker to finish.
        task.startWorker([&] {
            while (task.waitWhilePaused() != foundation::ProgressTask::kThreadStop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stopped = true;
        });
        ASSERT_TRUE(task.isWorkerRunning());
    }
    EXPECT_TRUE(stopped.load());
}
