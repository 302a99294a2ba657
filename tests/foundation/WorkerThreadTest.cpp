#include "foundation/WorkerThread.h"
#include "platform/MainThread.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

TEST(WorkerThread, JoinOnTheMainThreadServesTheWorkersHandOffs)
{
    std::atomic<int> served{0};
    {
        foundation::WorkerThread worker;
        ASSERT_TRUE(worker.start([&] {
            for (int i = 0; i < 20; ++i)
                platform::runOnMainThread([&] { ++served; }, true);
        }));
        EXPECT_FALSE(worker.start([] {})) << "one worker at a time";
        worker.join();   // would deadlock if it blocked the main thread
        EXPECT_EQ(served.load(), 20);
        EXPECT_FALSE(worker.isRunning());
        EXPECT_TRUE(worker.start([] {})) << "a finished worker makes room for the next";
    }
    // Destroying a WorkerThread whose worker waits for the main thread returns too.
    std::atomic<bool> ended{false};
    {
        foundation::WorkerThread worker;
        worker.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform::runOnMainThread([] {}, true);
            ended = true;
        });
    }
    EXPECT_TRUE(ended.load());
}

// A wait that runs inside a queued call must still serve the calls queued
// behind it in the same pass of the event loop: a worker's blocking hand-off
// posted just before that pass began is one of them.
TEST(WorkerThread, AWaitInsideAQueuedCallServesTheCallsQueuedBehindIt)
{
    auto* app = QCoreApplication::instance();
    bool behindRan = false;
    bool waitReturned = false;
    std::atomic<bool> gaveUp{false};
    QMetaObject::invokeMethod(app, [&] {
        foundation::serveMainThreadUntil([&] { return behindRan || gaveUp.load(); });
        waitReturned = true;
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(app, [&] { behindRan = true; }, Qt::QueuedConnection);

    // Without it a failing wait would hang the test program.
    std::atomic<bool> testDone{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!testDone.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!testDone.load()) {
            gaveUp = true;
            foundation::wakeMainThread();
        }
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return waitReturned; }, 10000));
    testDone = true;
    watchdog.join();
    EXPECT_TRUE(behindRan);
    EXPECT_FALSE(gaveUp.load()) << "the call queued behind was served only after the wait gave up";
}

// A call served while the main thread joins may itself join the worker and
// start it anew (a photo list that restarts its queue from a queued call): the
// outer join then waits for the new body, serving it, rather than blocking on
// a thread that waits for the main thread.
TEST(WorkerThread, AJoinServesTheBodyThatACallItServedStartedAnew)
{
    foundation::WorkerThread worker;
    std::promise<void> restartRunning;
    std::future<void> restartSeen = restartRunning.get_future();
    std::promise<void> served;
    std::future<void> servedSeen = served.get_future();
    bool servedInTime = false;
    ASSERT_TRUE(worker.start([&] {
        platform::runOnMainThread(
            [&] {
                restartRunning.set_value();
                worker.join();
                worker.start([&] {
                    platform::runOnMainThread([&] { served.set_value(); }, false);
                    // Bounded, so that a join that does not serve fails here
                    // instead of hanging the test program.
                    servedInTime = servedSeen.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
                });
            },
            false);
        // The call is running on the main thread before this body ends.
        restartSeen.wait();
    }));
    worker.join();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_TRUE(servedInTime) << "the restarted body was left waiting for the main thread";
}
