#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace book {

// Writes an album's recovery-cache files one after another on a thread of its
// own, in the order they were asked for. The caller hands over a way to make
// the file's bytes from a snapshot it took itself, so the writer never touches
// a page that is being edited. A newer request for a page still waiting in the
// queue takes the place of the older one. Files are written beside their
// target and renamed over it.
//
// The thread never hands work to the main thread, so waiting for it never
// needs to serve the main thread's events.
class PageCacheWriter {
public:
    // Runs on the writer thread; empty bytes write nothing.
    using Archiver = std::function<QByteArray()>;

    PageCacheWriter() = default;
    // Finishes every pending write first.
    ~PageCacheWriter();
    PageCacheWriter(const PageCacheWriter&) = delete;
    PageCacheWriter& operator=(const PageCacheWriter&) = delete;

    void post(qint64 page, const QString& path, Archiver archiver);
    // Returns when nothing is queued or being written by this writer.
    void waitForPendingWrites();
    // The same for every writer of the process.
    static void waitForAllPendingWrites();

private:
    struct Request {
        qint64 page = 0;
        QString path;
        Archiver archiver;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Request> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace book
