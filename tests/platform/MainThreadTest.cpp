/*
 * Checks how work is handed to the main thread, either directly, queued, or queued with a QObject
 * as its context. The tests themselves run on the main thread, so queued calls get their turn
 * during testsupport::waitUntil. Workers and callbacks report through atomics, because writer and
 * checker may be on different threads.
 */
#include "platform/MainThread.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
    // Joining before this wait would deadlock: the worker is blocked until the main thread serves
    // its call, and the main thread would be blocked in join.
    ASSERT_TRUE(testsupport::waitUntil([&] { return workerDone.load(); }));
    waiting.join();
    EXPECT_TRUE(waitedOnMain);

    std::atomic<bool> queuedRan{false};
    std::thread queued([&] { platform::runOnMainThread([&] { queuedRan = true; }, false); });
    queued.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return queuedRan.load(); }));
}

TEST(MainThread, QueuedCallsWaitForTheEventLoopAndDieWithTheirContext)
{
    struct Case {
        const char* name;
        bool fromWorker;
        bool contextGoes;
    };
    for (const Case& c : {Case{"from the main thread: later, not at once", false, false},
                          Case{"from a worker", true, false},
                          Case{"the context goes first: dropped", true, true}}) {
        SCOPED_TRACE(c.name);
        auto context = std::make_unique<QObject>();
        std::atomic<bool> ran{false};
        std::atomic<bool> onMain{false};
        const auto queue = [&] {
            platform::queueOnMainThread(context.get(), [&] {
                onMain = platform::isMainThread();
                ran = true;
            });
        };
        if (c.fromWorker)
            std::thread(queue).join();
        else
            queue();
        // The call is already queued here, even from the worker, which has been joined. It has not
        // run because the main thread has not gone back to its event loop.
        EXPECT_FALSE(ran.load());
        if (c.contextGoes)
            context.reset();
        // A call queued after it comes out after it.
        std::atomic<bool> marker{false};
        platform::queueOnMainThread(qApp, [&] { marker = true; });
        // Once the marker has run, the earlier call has had its turn, so a false ran means it was
        // dropped and not merely late.
        ASSERT_TRUE(testsupport::waitUntil([&] { return marker.load(); }));
        EXPECT_EQ(ran.load(), !c.contextGoes);
        EXPECT_EQ(onMain.load(), !c.contextGoes);
    }
}
