#include "foundation/WorkerThread.h"
#include "platform/MainThread.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
