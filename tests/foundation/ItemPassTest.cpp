/*
 * Exercises the ordered item pass, in which work runs on several threads while results reach the
 * deliver callback in item order, and the worker count chosen for pages. The first test blocks
 * item 0 on item 3, so it completes only if later items are worked while earlier ones wait. The
 * second stops the pass from its deliver callback, calling it once on the main thread and once on
 * a worker, and counts what was begun and finished. The last checks the limits on the worker
 * count.
 */
#include "foundation/ItemPass.h"
#include "foundation/WorkerThread.h"
#include "platform/MainThread.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

TEST(OrderedItemPass, DeliversInItemOrderWhileLaterItemsAreWorkedAtOnce)
{
    // Item 0 is only done once item 3 is: a pass that worked one item at a
    // time, or delivered in the order of finishing, would hang or misorder.
    std::mutex mutex;
    std::condition_variable changed;
    bool thirdDone = false;
    std::vector<qsizetype> delivered;
    std::vector<bool> okays;
    const qsizetype n = foundation::runOrderedItemPass(
        8, 4,
        [&](qsizetype k) {
            // The wait gives the mutex up while item 0 sleeps, so item 3 can enter and set the
            // flag.
            std::unique_lock lock(mutex);
            if (k == 0)
                changed.wait(lock, [&] { return thirdDone; });
            if (k == 3) {
                thirdDone = true;
                changed.notify_all();
            }
            // A false from the work does not end the pass: item 5 is still delivered, with ok
            // false, and items 6 and 7 follow it.
            return k != 5;
        },
        [&](qsizetype k, bool ok) {
            EXPECT_TRUE(platform::isMainThread());
            delivered.push_back(k);
            okays.push_back(ok);
            return true;
        });
    EXPECT_EQ(n, 8);
    EXPECT_EQ(delivered, (std::vector<qsizetype>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(okays, (std::vector<bool>{true, true, true, true, true, false, true, true}));
}

TEST(OrderedItemPass, AStopHandsOutNothingMoreAndEveryBegunItemEndsBeforeTheReturn)
{
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "called on a worker" : "called on the main thread");
        std::atomic<int> worked{0};
        std::atomic<int> running{0};
        std::atomic<int> handOffs{0};
        // Starts at -1 so that a pass that never ran cannot be taken for a count.
        qsizetype n = -1;
        const auto pass = [&] {
            n = foundation::runOrderedItemPass(
                100, 3,
                [&](qsizetype) {
                    ++running;
                    // A step on the main thread, as a page's drawing copy is made.
                    platform::runOnMainThread([&] { ++handOffs; }, true);
                    ++worked;
                    --running;
                    return true;
                },
                [](qsizetype k, bool) { return k < 4; });
        };
        if (onWorker) {
            // Its join serves the hand-offs until the pass is over.
            foundation::WorkerThread worker;
            ASSERT_TRUE(worker.start(pass));
            worker.join();
        } else {
            pass();
        }
        EXPECT_EQ(n, 4) << "items 0 to 3 went on, item 4 stopped the pass";
        EXPECT_EQ(running.load(), 0);
        const int atReturn = worked.load();
        // Items 0 to 4 must have been worked before they could be delivered, hence at least five.
        EXPECT_GE(atReturn, 5);
        EXPECT_LE(atReturn, 4 + 2 * 3) << "nothing handed out beyond the window of the item stopped at";
        // One hand-off for each worked item: none was dropped or left waiting when the pass
        // returned.
        EXPECT_EQ(handOffs.load(), atReturn);
    }
}

TEST(PageWorkerCount, CoresPagesAndMemoryBoundIt)
{
    EXPECT_EQ(foundation::pageWorkerCount(3, 10, 1), 3);
    EXPECT_EQ(foundation::pageWorkerCount(3, 2, 1), 2);
    // No pages at all still gives one worker.
    EXPECT_EQ(foundation::pageWorkerCount(0, 0, 1), 1);
    EXPECT_EQ(foundation::pageWorkerCount(0, 1000, 1), std::max(1, QThread::idealThreadCount()));
    EXPECT_EQ(foundation::pageWorkerCount(0, 1000, qint64(1) << 50), 1) << "a page larger than the memory";
}
