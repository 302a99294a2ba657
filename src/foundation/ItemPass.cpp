/*
 * Hands numbered items out to several threads and sizes the pool for page drawing. runItemPass
 * lets the pool's threads draw indices from one atomic counter until it runs out or the pass is
 * cancelled. runOrderedItemPass starts its own workers, which mark each item in a state table
 * under a mutex, while the calling thread walks the table in item order and delivers. The delivery
 * position in turn limits how far ahead the workers may draw.
 */
#include "foundation/ItemPass.h"

#include "foundation/WorkerThread.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace foundation {

qsizetype runItemPass(qsizetype count, int requestedThreads, const std::function<bool()>& cancelled,
                      const std::function<void(qsizetype)>& work)
{
    if (count <= 0 || cancelled())
        return 0;
    std::atomic<qsizetype> next{0};
    runOnThreadPool(thumbnailPassThreadCount(requestedThreads, count), [&] {
        for (;;) {
            // Asked before the counter moves: the other way round, a cancelled thread would have
            // taken an index that the answer counts as worked.
            if (cancelled())
                return;
            // A thread that finds the end still raises the counter, so four threads over 10 items
            // leave it at 14; the answer is cut back to count for that reason.
            const qsizetype k = next++;
            if (k >= count)
                return;
            work(k);
        }
    });
    // Every index handed out was worked.
    return std::min(next.load(), count);
}

qsizetype runOrderedItemPass(qsizetype count, int threads, const std::function<bool(qsizetype)>& work,
                             const std::function<bool(qsizetype, bool)>& deliver)
{
    if (count <= 0)
        return 0;
    enum : signed char { Pending, Worked, Failed };
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        qsizetype next = 0;
        // The item the calling thread waits for: no item is handed out this
        // far or farther beyond it, so that worked items never pile up.
        qsizetype taking = 0;
        bool stopped = false;
        std::vector<signed char> states;
    } shared;
    shared.states.assign(size_t(count), Pending);
    // A waiting main thread is woken by an event, a waiting worker by the condition.
    const bool onMainThread = platform::isMainThread() && QCoreApplication::instance();
    // Zero or negative threads become one. The early return for an empty pass keeps the bounds of
    // this clamp in order.
    const qsizetype workers = std::clamp<qsizetype>(threads, 1, count);
    const qsizetype window = 2 * workers;
    const auto body = [&] {
        yieldToMainThread();
        for (;;) {
            qsizetype k = 0;
            {
                std::unique_lock lock(shared.mutex);
                // With 2 workers the window is 4: while item 0 is awaited, items 0 to 3 go out and
                // item 4 waits until deliver has accepted item 0.
                shared.changed.wait(lock, [&] { return shared.stopped || shared.next < shared.taking + window; });
                if (shared.stopped || shared.next >= count)
                    return;
                k = shared.next++;
            }
            const bool ok = work(k);
            {
                // Written under the mutex the waiting side checks with, so the change cannot slip
                // in between its check and its sleep, and what work(k) stored is visible to
                // deliver(k).
                const std::lock_guard lock(shared.mutex);
                shared.states[size_t(k)] = ok ? Worked : Failed;
            }
            shared.changed.notify_all();
            if (onMainThread)
                wakeMainThread();
        }
    };
    std::vector<std::unique_ptr<WorkerThread>> pool;
    for (qsizetype w = 0; w < workers; ++w) {
        pool.push_back(std::make_unique<WorkerThread>());
        pool.back()->start(body);
    }
    qsizetype delivered = 0;
    for (qsizetype k = 0; k < count; ++k) {
        signed char state = Pending;
        if (onMainThread) {
            serveMainThreadUntil([&] {
                const std::lock_guard lock(shared.mutex);
                // Copied out under the lock, so that the result can be read after the wait without
                // taking the lock again.
                state = shared.states[size_t(k)];
                return state != Pending;
            });
        } else {
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&] { return shared.states[size_t(k)] != Pending; });
            state = shared.states[size_t(k)];
        }
        // Called with the mutex free, so the workers carry on during a slow delivery. The window
        // moves on afterwards, which lets that delivery hold them back in the end.
        if (!deliver(k, state == Worked))
            break;
        ++delivered;
        {
            const std::lock_guard lock(shared.mutex);
            shared.taking = k + 1;
        }
        shared.changed.notify_all();
    }
    {
        const std::lock_guard lock(shared.mutex);
        // Workers asleep at the window's edge would not wake after a broken-off delivery; the flag
        // with the notification lets them return, so that the join can finish.
        shared.stopped = true;
    }
    shared.changed.notify_all();
    // Joined here, before what the items work on may go.
    pool.clear();
    return delivered;
}

namespace {

// The kernel's estimate of the memory that can be had without swapping; -1
// when it gives none.
qint64 availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of 0, so the loop ends on an empty read and not on the
    // file's size. A blank line would still hold its line feed.
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

} // namespace

int pageWorkerCount(int requested, qsizetype pages, qint64 bytesPerPage)
{
    qsizetype workers = requested > 0 ? requested : QThread::idealThreadCount();
    const qint64 available = availableMemory();
    // The memory limit applies when the caller names no number. With 8 cores, 4 GiB available and
    // 512 MiB a page, half the memory holds 4 pages, hence 4 workers. A limit of 0 is lifted to
    // one below.
    if (requested <= 0 && available > 0 && bytesPerPage > 0)
        workers = std::min<qsizetype>(workers, available / 2 / bytesPerPage);
    return int(std::clamp<qsizetype>(std::min(workers, pages), 1, std::max<qsizetype>(1, pages)));
}

} // namespace foundation
