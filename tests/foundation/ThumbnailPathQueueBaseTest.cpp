#include "foundation/ThumbnailPathQueueBase.h"

#include "TestSupport.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace pathqueuebase {

// A list whose changes are numbers: a positive one is an add, worked in
// runs; any other is worked alone. What is read and worked is written down,
// with which run read what.
struct Record {
    std::mutex lock;
    std::condition_variable changed;
    QList<int> worked;
    QList<QList<int>> readRuns;
    // While set, the read of the run that holds it waits for release.
    int holdReadOf = 0;
    bool holding = false;
    bool released = false;
};

struct View {
    using ItemList = QList<std::shared_ptr<int>>;
    void doneReadImage(const std::shared_ptr<int>&) {}
    void refreshThumbnailItem(const std::shared_ptr<int>&) {}
};

class NumberQueue : public foundation::ThumbnailPathQueueBase<int, View> {
public:
    explicit NumberQueue(Record& record)
        : ThumbnailPathQueueBase([this] { return &m_view; }), m_record(record)
    {
    }
    ~NumberQueue() override { stopWorkerForDestruction(); }

    void add(int number) { enqueue(number); }
    // Each worked run's hand-off runs this on the main thread.
    std::function<void(const QList<int>&)> onHandOff;

protected:
    bool isCollaborating() const override { return false; }
    bool isRunOperation(const int& operation) const override { return operation > 0; }
    void workOperation(const int& operation, bool) override
    {
        const std::lock_guard lock(m_record.lock);
        m_record.worked.append(operation);
    }
    std::any readOperations(const QList<int>& run, bool) override
    {
        std::unique_lock lock(m_record.lock);
        m_record.readRuns.append(run);
        if (run.contains(m_record.holdReadOf)) {
            m_record.holding = true;
            m_record.changed.notify_all();
            m_record.changed.wait(lock, [this] { return m_record.released; });
        }
        return run;
    }
    void workOperations(const QList<int>& run, const std::any& read, bool) override
    {
        {
            const std::lock_guard lock(m_record.lock);
            // Worked from what was read for it, never from another run's read.
            EXPECT_EQ(std::any_cast<QList<int>>(read), run);
            m_record.worked.append(run);
        }
        requestModeView([this, run](View&) {
            if (onHandOff)
                onHandOff(run);
        });
    }
    void makeThumbnail(const std::shared_ptr<int>&) override {}

private:
    View m_view;
    Record& m_record;
};

QList<int> numbers(int from, int to)
{
    QList<int> list;
    for (int k = from; k <= to; ++k)
        list.append(k);
    return list;
}

} // namespace pathqueuebase

using pathqueuebase::NumberQueue;
using pathqueuebase::Record;

TEST(ThumbnailPathQueueBase, RunsReadAheadAreWorkedInTheOrderQueuedEachOnce)
{
    Record record;
    NumberQueue queue(record);
    // Runs broken by changes worked alone, and adds queued while the worker
    // runs: they go after everything queued before them.
    QList<int> queued = pathqueuebase::numbers(1, 5) + QList<int>{-1} + pathqueuebase::numbers(6, 12)
                        + QList<int>{-2, -3} + pathqueuebase::numbers(13, 60);
    for (const int number : queued)
        queue.add(number);
    bool addedLate = false;
    queue.onHandOff = [&](const QList<int>&) {
        if (addedLate)
            return;
        addedLate = true;
        for (const int number : pathqueuebase::numbers(100, 104))
            queue.add(number);
    };
    queued += pathqueuebase::numbers(100, 104);
    queue.operateThumbnailItem();
    ASSERT_TRUE(testsupport::waitUntil([&] { return queue.isCanOperateThumbnail(); }, 10000));

    const std::lock_guard lock(record.lock);
    EXPECT_EQ(record.worked, queued);
    // Every add was read once, in a run of its own neighbours.
    QList<int> read;
    for (const QList<int>& run : record.readRuns)
        read += run;
    QList<int> adds;
    for (const int number : queued)
        if (number > 0)
            adds.append(number);
    EXPECT_EQ(read, adds);
    EXPECT_TRUE(queue.thumbOperateArray().isEmpty());
}

TEST(ThumbnailPathQueueBase, AStopWhileTheNextRunIsReadPutsItBackAndTheNextWorkerWorksItOnce)
{
    Record record;
    NumberQueue queue(record);
    for (const int number : pathqueuebase::numbers(1, 20))
        queue.add(number);
    // Runs of 1, 2, 4, ...: the second run (2 and 3) is read while the first
    // waits for its hand-off, which the stop below serves.
    record.holdReadOf = 2;
    queue.onHandOff = [&](const QList<int>& run) {
        if (run != QList<int>{1})
            return;
        const std::lock_guard lock(record.lock);
        record.released = true;
        record.changed.notify_all();
    };
    queue.operateThumbnailItem();
    {
        std::unique_lock lock(record.lock);
        ASSERT_TRUE(record.changed.wait_for(lock, std::chrono::seconds(10), [&] { return record.holding; }))
            << "the next run is read while the first one waits for the main thread";
    }
    queue.cancelOperateThumbnailItemThread();
    {
        const std::lock_guard lock(record.lock);
        EXPECT_EQ(record.worked, QList<int>{1}) << "a run read ahead is not worked after a stop";
    }
    EXPECT_EQ(queue.thumbOperateArray(), pathqueuebase::numbers(2, 20)) << "it goes back at the head, in its order";

    record.holdReadOf = 0;
    queue.operateThumbnailItem();
    ASSERT_TRUE(testsupport::waitUntil([&] { return queue.isCanOperateThumbnail(); }, 10000));
    const std::lock_guard lock(record.lock);
    EXPECT_EQ(record.worked, pathqueuebase::numbers(1, 20)) << "nothing lost, nothing twice";
    EXPECT_TRUE(queue.thumbOperateArray().isEmpty());
}
