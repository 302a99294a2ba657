#include "platform/MainThread.h"

#include "TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

#include <thread>

TEST(MainThread, RunsDirectlyOnMainAndQueuesFromWorkers)
{
    bool ran = false;
    platform::runOnMainThread([&] { ran = true; }, true);
    EXPECT_TRUE(ran) << "on the main thread the call is direct, with or without waiting";

    // Waiting from a worker: the main thread must serve the call while we wait for the worker.
    std::atomic<bool> waitedRan{false}, waitedOnMain{false}, workerDone{false};
    std::thread waiting([&] {
        platform::runOnMainThread([&] {
            waitedOnMain = platform::isMainThread();
            waitedRan = true;
        }, true);
        EXPECT_TRUE(waitedRan.load()) << "wait returns only after the call ran";
        workerDone = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return workerDone.load(); }));
    waiting.join();
    EXPECT_TRUE(waitedOnMain);

    std::atomic<bool> queuedRan{false};
    std::thread queued([&] { platform::runOnMainThread([&] { queuedRan = true; }, false); });
    queued.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return queuedRan.load(); }));
}
