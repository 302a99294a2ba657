#include "foundation/TKRQueue.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_watching.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries of the folder appeared, went, were renamed or finished being written.
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;

uint32_t inotifyMask(unsigned notifyingAbout)
{
    uint32_t mask = IN_ONLYDIR;
    if (notifyingAbout & TKRQueue::NotifyAboutWrite)
        mask |= kEntryEvents;
    if (notifyingAbout & TKRQueue::NotifyAboutRename)
        mask |= IN_MOVE_SELF;
    if (notifyingAbout & TKRQueue::NotifyAboutDelete)
        mask |= IN_DELETE_SELF;
    if (notifyingAbout & TKRQueue::NotifyAboutAttributeChange)
        mask |= IN_ATTRIB;
    return mask;
}

QString parentFolder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

void logCloseFailure(const char* context, int error)
{
    qWarning().noquote() << QStringLiteral("%1: Couldn't close file descriptor (%2)")
                                .arg(QLatin1String(context))
                                .arg(error);
}

} // namespace

TKRQueue::TKRQueue()
{
    m_inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_inotifyFd < 0 || m_wakeFd < 0) {
        qWarning().noquote() << QStringLiteral("TKRQueue: no file-system notifications (%1)").arg(errno);
        return;
    }
    m_thread.start([this] { watcherLoop(); });
}

TKRQueue::~TKRQueue()
{
    {
        std::unique_lock lock(m_delivery->mutex);
        m_delivery->delegate = nullptr;
        m_delivery->stopping = true;
        m_delivery->changed.notify_all();
        // A report being handed to the delegate on the main thread still uses this
        // watcher; on the main thread itself that is the caller, which is done with it.
        if (!platform::isMainThread())
            m_delivery->changed.wait(lock, [this] { return !m_delivery->inDelegate; });
    }
    m_stop = true;
    wakeWatcher();
    m_thread.join();
    removeAllPathsFromQueue();
    if (m_inotifyFd >= 0)
        ::close(m_inotifyFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void TKRQueue::wakeWatcher()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void TKRQueue::pauseComparing() { m_paused = true; }

void TKRQueue::resumeComparing()
{
    m_paused = false;
    // Always woken: a round the thread is leaving for the resume right now
    // is compared then too.
    wakeWatcher();
}

void TKRQueue::setDelegate(TKRQueueDelegate* delegate)
{
    std::lock_guard lock(m_delivery->mutex);
    m_delivery->delegate = delegate;
}

TKRQueueDelegate* TKRQueue::delegate() const
{
    std::lock_guard lock(m_delivery->mutex);
    return m_delivery->delegate;
}

void TKRQueue::setAlwaysNotify(bool alwaysNotify)
{
    std::lock_guard lock(m_delivery->mutex);
    m_delivery->alwaysNotify = alwaysNotify;
}

bool TKRQueue::alwaysNotify() const
{
    std::lock_guard lock(m_delivery->mutex);
    return m_delivery->alwaysNotify;
}

void TKRQueue::addPathToQueue(const QString& path, unsigned notifyingAbout)
{
    if (path.isEmpty())
        return;
    // The date is read outside the lock; an invalid date marks a missing file.
    const QDateTime date = TKRUtils::fileModificationDate(path).value_or(QDateTime());
    const QString folder = parentFolder(path);

    std::lock_guard lock(m_lock);
    m_addPathCnt[path] += 1;
    auto entry = std::find_if(m_folders.begin(), m_folders.end(),
                              [&](const WatchedFolder& f) { return f.path == folder; });
    if (m_inotifyFd >= 0 && QFileInfo(folder).isDir()) {
        // Asking again for a watched folder answers its watch unchanged; a folder
        // that was deleted and made again gets a new one in place of the watch the
        // kernel dropped.
        const uint32_t mask = entry != m_folders.end() ? entry->mask : inotifyMask(notifyingAbout);
        const int wd = inotify_add_watch(m_inotifyFd, QFile::encodeName(folder).constData(), mask);
        // A folder that cannot be watched stays unwatched; its files still take
        // part in every comparison.
        if (wd >= 0 && entry != m_folders.end())
            entry->wd = wd;
        else if (wd >= 0)
            m_folders.push_back({folder, wd, mask});
    }
    m_watchingFileDic.insert(path, date);
}

void TKRQueue::removePathFromQueue(const QString& path)
{
    std::lock_guard lock(m_lock);
    auto count = m_addPathCnt.find(path);
    if (count != m_addPathCnt.end() && *count > 0) {
        if (--*count > 0)
            return;
        m_addPathCnt.erase(count);
    }
    const QString folder = m_watchingFileDic.contains(path) ? parentFolder(path) : QDir::cleanPath(path);
    m_watchingFileDic.remove(path);
    if (isFileUnder(folder))
        return;
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        if (m_folders[i].path == folder) {
            closeFolder(i, "removePathFromQueue");
            m_folders.erase(m_folders.begin() + std::ptrdiff_t(i));
            break;
        }
    }
}

void TKRQueue::removeAllPathsFromQueue()
{
    std::lock_guard lock(m_lock);
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        closeFolder(i, "dealloc");
    m_folders.clear();
    m_watchingFileDic.clear();
    m_addPathCnt.clear();
}

QStringList TKRQueue::watchedFolders() const
{
    std::lock_guard lock(m_lock);
    QStringList folders;
    for (const auto& f : m_folders)
        folders << f.path;
    return folders;
}

int TKRQueue::requestCount(const QString& path) const
{
    std::lock_guard lock(m_lock);
    return m_addPathCnt.value(path, 0);
}

bool TKRQueue::isFileUnder(const QString& folder) const
{
    // The file's own folder must match exactly: "/a/bc/x.jpg" does not keep "/a/b".
    for (auto it = m_watchingFileDic.keyBegin(); it != m_watchingFileDic.keyEnd(); ++it) {
        if (parentFolder(*it) == folder)
            return true;
    }
    return false;
}

void TKRQueue::closeFolder(std::size_t index, const char* context)
{
    const int wd = m_folders[index].wd;
    if (wd < 0)
        return;   // the kernel has already dropped the watch with its folder
    // Two paths of one folder (through a link) share the kernel's watch.
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        if (i != index && m_folders[i].wd == wd)
            return;
    }
    if (inotify_rm_watch(m_inotifyFd, wd) == 0)
        return;
    const int error = errno;
    // The kernel drops the watch of a folder that is deleted (the image cache
    // when a book closes) before the watcher thread reads that it did; the
    // watch is gone then, which is all the removal asked for.
    if (error == EINVAL && !QFileInfo(m_folders[index].path).isDir())
        return;
    logCloseFailure(context, error);
}

bool TKRQueue::isPlainFile(const inotify_event* event) const
{
    QString folder;
    {
        std::lock_guard lock(m_lock);
        for (const auto& f : m_folders) {
            if (f.wd == event->wd)
                folder = f.path;
        }
    }
    if (folder.isEmpty() || event->len == 0)
        return false;
    const QByteArray path = QFile::encodeName(folder) + '/' + QByteArray(event->name);
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void TKRQueue::compareWatchedFiles(QStringList& deleted, QStringList& added, QStringList& renewed)
{
    for (auto it = m_watchingFileDic.begin(); it != m_watchingFileDic.end(); ++it) {
        const auto date = TKRUtils::fileModificationDate(it.key());
        if (!date) {
            deleted << it.key();
            *it = QDateTime();
        } else if (!it->isValid()) {
            added << it.key();
            *it = *date;
        } else if (*it != *date) {
            renewed << it.key();
            *it = *date;
        }
    }
}

void TKRQueue::watcherLoop()
{
    alignas(inotify_event) char buffer[16 * 1024];
    pollfd fds[2] = {{m_inotifyFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, 5000);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0)
            continue;
        bool compare = false;
        if (fds[1].revents) {
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t drained = ::read(m_wakeFd, &wakes, sizeof wakes);
            if (m_stop)
                return;
            // Resumed: the rounds left during the pause are compared now.
            compare = m_comparePending.exchange(false);
        }

        // Everything queued up to now counts as one round, as a kernel queue
        // coalesces the events of a watched folder.
        while (fds[0].revents & POLLIN) {
            const ssize_t length = ::read(m_inotifyFd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW)
                    compare = true;   // events were lost: anything may have changed
                if (event->mask & IN_IGNORED) {
                    std::lock_guard lock(m_lock);
                    for (auto& f : m_folders) {
                        if (f.wd == event->wd)
                            f.wd = -1;
                    }
                }
                // Only entry changes and a move of the folder itself can change
                // what the watched files' dates say; attribute changes cannot. A
                // new plain file counts once its writer closes it, so that a photo
                // being copied in is reported once, complete.
                if (event->mask & (kEntryEvents | IN_MOVE_SELF) & ~IN_CREATE)
                    compare = true;
                else if ((event->mask & IN_CREATE) && !isPlainFile(event))
                    compare = true;
            }
        }
        // Desktop file managers here watch the folders they show themselves, so
        // there is no one to tell that a folder changed.
        if (!compare)
            continue;
        if (m_paused) {
            m_comparePending = true;
            continue;
        }

        QStringList deleted, added, renewed;
        {
            std::lock_guard lock(m_lock);
            compareWatchedFiles(deleted, added, renewed);
        }
        for (const QString& path : std::as_const(deleted))
            deliver(foundation::kWatchingDeleteFile, path);
        for (const QString& path : std::as_const(added))
            deliver(foundation::kWatchingAddFile, path);
        for (const QString& path : std::as_const(renewed))
            deliver(foundation::kWatchingRenewFile, path);
    }
}

void TKRQueue::deliver(const QString& name, const QString& path)
{
    const std::shared_ptr<Delivery> delivery = m_delivery;
    {
        std::lock_guard lock(delivery->mutex);
        if (delivery->stopping)
            return;
        delivery->reportDone = false;
    }
    // Runs on the main thread. It touches the watcher only while the watcher
    // cannot be gone: its destructor waits for inDelegate or (on the main thread)
    // is the delegate itself, after which only the shared block is used.
    auto report = [delivery, queue = this, name, path] {
        TKRQueueDelegate* delegate = nullptr;
        bool alwaysNotify = false;
        bool live = false;
        {
            std::lock_guard lock(delivery->mutex);
            live = !delivery->stopping;
            if (live) {
                delegate = delivery->delegate;
                alwaysNotify = delivery->alwaysNotify;
                delivery->inDelegate = true;
            }
        }
        if (live) {
            if (delegate)
                delegate->watcher(queue, name, path);
            if (!delegate || alwaysNotify)
                platform::NotificationCenter::defaultCenter().post(name, queue, {{foundation::kWatchingPathKey, path}});
        }
        std::lock_guard lock(delivery->mutex);
        delivery->inDelegate = false;
        delivery->reportDone = true;
        delivery->changed.notify_all();
    };
    platform::runOnMainThread(std::move(report), false);
    ++m_postedReports;

    std::unique_lock lock(delivery->mutex);
    delivery->changed.wait(lock, [&] { return delivery->reportDone || delivery->stopping; });
}
