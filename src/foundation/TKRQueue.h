#pragma once

#include "foundation/WorkerThread.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class TKRQueue;
struct inotify_event;

// Told on the main thread of a watched file that appeared ("WatchingAddFile"),
// disappeared ("WatchingDeleteFile") or changed ("WatchingRenewFile"). The watcher
// thread waits for each call, so a delegate never waits for the watcher thread.
class TKRQueueDelegate {
public:
    virtual ~TKRQueueDelegate() = default;
    virtual void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) = 0;
};

// Tells its owner when photo files it uses appear, disappear or change on disk.
// It watches the folders holding the files through the kernel's file-system
// notifications on a watcher thread of its own and, whenever a folder's entries
// change, compares every watched file's modification date with the one it
// remembered. Each owner makes its own watcher.
//
// Reports go to the delegate on the main thread; without a delegate, or with
// setAlwaysNotify(true), they are also posted on the default notification centre
// with the watcher as sender and the path under "path".
//
// All operations may be called on any thread. Destroying the watcher stops and
// joins its thread; reports still on their way are dropped. A delegate may
// destroy its watcher while being told.
class TKRQueue {
public:
    // What a folder is watched for.
    enum Notify : unsigned {
        NotifyAboutRename = 0x1,   // the folder itself was renamed or moved
        NotifyAboutWrite = 0x2,    // entries appeared, went, were renamed or written
        NotifyAboutDelete = 0x4,   // the folder itself was deleted
        NotifyAboutAttributeChange = 0x8,
        NotifyDefault = NotifyAboutRename | NotifyAboutWrite | NotifyAboutDelete
                        | NotifyAboutAttributeChange,
    };

    TKRQueue();
    TKRQueue(const TKRQueue&) = delete;
    TKRQueue& operator=(const TKRQueue&) = delete;
    ~TKRQueue();

    // Not owned.
    void setDelegate(TKRQueueDelegate* delegate);
    TKRQueueDelegate* delegate() const;
    void setAlwaysNotify(bool alwaysNotify);
    bool alwaysNotify() const;

    // Counts one more request to watch the file, remembers its modification date
    // (or that it is missing) and watches its folder when that exists and is not
    // yet watched.
    void addPathToQueue(const QString& path) { addPathToQueue(path, NotifyDefault); }
    void addPathToQueue(const QString& path, unsigned notifyingAbout);
    // Drops one request; at the last one forgets the file and stops watching its
    // folder when no other watched file lies directly in it. A path that is no
    // watched file is taken as a folder to stop watching.
    void removePathFromQueue(const QString& path);
    void removeAllPathsFromQueue();

    // While paused the watched files are not compared: what their folders do
    // meanwhile is looked at once, when the watching resumes, against the dates
    // known before the pause. Files moved away and back unchanged (a folder
    // set aside and put back) are then reported as nothing.
    void pauseComparing();
    void resumeComparing();

    // The folders watched now, oldest first.
    QStringList watchedFolders() const;
    // Outstanding requests for the file (0 when none).
    int requestCount(const QString& path) const;
    // Reports handed to the main thread so far; each is in its queue from
    // then on until the main thread serves it.
    int postedReports() const { return m_postedReports.load(); }

private:
    // What the watcher thread and a report on its way to the main thread share; it
    // outlives the watcher, so that a delegate may destroy the watcher it is told by.
    struct Delivery {
        std::mutex mutex;
        std::condition_variable changed;
        TKRQueueDelegate* delegate = nullptr;
        bool alwaysNotify = false;
        bool stopping = false;
        bool reportDone = true;
        bool inDelegate = false;
    };

    struct WatchedFolder {
        QString path;
        int wd;   // -1 once the kernel dropped the watch (the folder went)
        uint32_t mask;
    };

    void watcherLoop();
    void wakeWatcher();
    // Under m_lock.
    void closeFolder(std::size_t index, const char* context);
    bool isFileUnder(const QString& folder) const;
    // The entry an event names is a plain file (not a link or folder).
    bool isPlainFile(const inotify_event* event) const;
    void compareWatchedFiles(QStringList& deleted, QStringList& added, QStringList& renewed);
    void deliver(const QString& name, const QString& path);

    mutable std::mutex m_lock;
    // The file's last known modification date; an invalid date marks a missing file.
    QMap<QString, QDateTime> m_watchingFileDic;
    QMap<QString, int> m_addPathCnt;
    std::vector<WatchedFolder> m_folders;

    int m_inotifyFd = -1;
    // Written to stop the watcher thread (m_stop) or to have it compare what
    // it left for a resume (m_comparePending).
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_comparePending{false};
    std::atomic<int> m_postedReports{0};
    std::shared_ptr<Delivery> m_delivery = std::make_shared<Delivery>();
    foundation::WorkerThread m_thread;
};
