/*
 * Queues page files and writes them on one background thread, which the first post starts. One
 * mutex guards a writer's queue and flags, while a process-wide counter lets a caller wait for all
 * writers together. A request counts as pending from just before it is queued until its write has
 * ended or a newer request has replaced it.
 */
#include "model/book/PageCacheWriter.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace book {

namespace {

// Requests queued or being written by any writer.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 count = 0;
};

Pending& pending()
{
    static Pending p;
    return p;
}

void addPending(qint64 delta)
{
    Pending& p = pending();
    {
        std::lock_guard lock(p.mutex);
        p.count += delta;
    }
    p.changed.notify_all();
}

} // namespace

PageCacheWriter::~PageCacheWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so the thread cannot miss it between testing its condition and going
        // to sleep.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PageCacheWriter::post(qint64 page, const QString& path, Archiver archiver)
{
    // Counted before it is queued, so the count never falls below what waits.
    addPending(1);
    bool replaced = false;
    {
        std::lock_guard lock(m_mutex);
        const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                         [page](const Request& r) { return r.page == page; });
        // The newer request keeps the older one's place in the queue. A page already being written
        // has left the queue, so its new request is appended and written afterwards.
        if (queued != m_queue.end()) {
            queued->path = path;
            queued->archiver = std::move(archiver);
            replaced = true;
        } else {
            m_queue.push_back({page, path, std::move(archiver)});
        }
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
    if (replaced)
        addPending(-1);
}

void PageCacheWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Pending writes are finished before the writer stops.
        if (m_queue.empty())
            return;
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        // Set under the same lock as the pop; otherwise waitForPendingWrites could see an empty
        // queue while this file is still unwritten.
        m_writing = true;
        lock.unlock();
        const QByteArray bytes = request.archiver ? request.archiver() : QByteArray();
        // A failed write leaves the previous file; nobody is told.
        if (!bytes.isEmpty() && QDir().mkpath(QFileInfo(request.path).absolutePath()))
            platform::writeFileAtomically(request.path, bytes);
        // Frees the archiver and what it captured before the lock is taken again.
        request = {};
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
        addPending(-1);
    }
}

void PageCacheWriter::waitForPendingWrites()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

void PageCacheWriter::waitForAllPendingWrites()
{
    Pending& p = pending();
    std::unique_lock lock(p.mutex);
    p.changed.wait(lock, [&p] { return p.count <= 0; });
}

} // namespace book
