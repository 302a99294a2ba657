#pragma once

#include "foundation/ItemPass.h"
#include "foundation/WorkerThread.h"
#include "platform/MainThread.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TKRQueue;

namespace foundation {

// A name beginning with "." is never listed.
bool isHiddenThumbnailPath(const QString& path);
// A file a photo list takes: not hidden, an image by type (JPEG, PNG, TIFF,
// BMP, Photoshop) and of an RGB colour model the readers accept (no 16-bit
// Photoshop file).
bool isValidThumbnailImageFile(const QString& path);
// The same check on what a photo item read of the file (its type name, as
// iconTypeName(), and its imageProperties()), for a list that reads them
// anyway: the file is read, and the type database asked, once.
bool isValidThumbnailImage(const QString& path, const QString& mimeType, const QVariantMap& imageProperties);

// A photo list's queue of list changes and its one worker, shared by the
// organizer's photo list and the autolayout's photo pane. The list never
// changes its grids directly: every change is queued here, and the worker
// works the queue in order (workOperation: checks and resolves the paths,
// makes the items, registers the files), then makes the small thumbnails of
// the items it listed (makeThumbnail), each handed to the list's current mode
// view when it is done.
//
// Threads: everything public is called on the main thread. The queue of
// changes is shared with the worker under one lock, so a change may be queued
// while a worker runs (it works it, or the next worker does). The path and
// item lists are changed by the main thread only while no worker runs and by
// the worker only while it runs. The worker hands every view change to the
// main thread and waits for it, so the main thread is never flooded and a
// stopped worker has shown exactly what it did; stopping serves those
// hand-offs (WorkerThread::join). The worker looks at the cancel flag between
// two changes and between two thumbnails; a cancelled worker leaves what it
// did not reach for the next one.
//
// A derived queue calls stopWorkerForDestruction() first in its destructor:
// the worker runs the derived steps until it is joined.
template <typename Operation, typename ModeView>
class ThumbnailPathQueueBase {
public:
    using ItemList = typename ModeView::ItemList;
    using ItemPtr = typename ItemList::value_type;
    // The list's current mode view, asked on the main thread when a hand-off
    // is served; none drops the view change.
    using ModeViewProvider = std::function<ModeView*()>;

    ThumbnailPathQueueBase(const ThumbnailPathQueueBase&) = delete;
    ThumbnailPathQueueBase& operator=(const ThumbnailPathQueueBase&) = delete;

    // The folder watcher the listed files are registered with (not owned;
    // none: nothing is registered).
    void setFileObserver(TKRQueue* observer) { m_fileObserver = observer; }
    TKRQueue* fileObserver() const { return m_fileObserver; }
    // Handed to every queued add and insert as its EXIF-orientation flag.
    void setShowExif(bool show) { m_showExif = show; }
    bool showExif() const { return m_showExif; }
    // Threads that make thumbnails at once; 0 (the default): one per core, at
    // most eight.
    void setThumbnailThreadCount(int count) { m_thumbnailThreadCount = count; }
    // The longest run of changes a worker takes at once (see isRunOperation);
    // 1: one change after the other.
    void setLongestRun(qsizetype changes) { m_longestRun = std::max<qsizetype>(1, changes); }

    // Stops a running worker, then starts a new one on the queue.
    void operateThumbnailItem()
    {
        cancelOperateThumbnailItemThread();
        m_cancelled = false;
        // Asked here, on the main thread, once per worker.
        const bool collaboration = isCollaborating();
        m_operateThumbItemThread.start([this, collaboration] { operateThumbnailItemByThread(collaboration); });
    }
    // Asks the worker to stop and waits for it, serving its hand-offs (but no
    // user input) meanwhile. At once without a worker.
    void cancelOperateThumbnailItemThread()
    {
        if (m_operateThumbItemThread.isRunning())
            m_cancelled = true;
        m_operateThumbItemThread.join();
    }
    // No worker runs: the list is settled.
    bool isCanOperateThumbnail() const { return !m_operateThumbItemThread.isRunning(); }

    static bool isValidImageFile(const QString& path) { return isValidThumbnailImageFile(path); }

    // The changes not yet worked, oldest first.
    QList<Operation> thumbOperateArray() const
    {
        const std::lock_guard lock(m_queueLock);
        return m_thumbOperateArray;
    }
    // The worker's lists; read them only while no worker runs.
    const QStringList& thumbFilePathArray() const { return m_thumbFilePathArray; }
    const ItemList& readImageItemArray() const { return m_readImageItemArray; }

    bool isEdited() const { return m_isEdited; }
    void setEdited() { m_isEdited = true; }
    void cancelEdited() { m_isEdited = false; }

protected:
    explicit ThumbnailPathQueueBase(ModeViewProvider currentModeView)
        : m_currentModeView(std::move(currentModeView))
    {
    }
    virtual ~ThumbnailPathQueueBase() { stopWorkerForDestruction(); }

    // Hand-offs served while the worker is joined would reach views that are
    // being torn down with the list: they are dropped from here on.
    void stopWorkerForDestruction()
    {
        *m_alive = false;
        cancelOperateThumbnailItemThread();
    }

    // Queues a change and marks the list edited.
    void enqueue(Operation operation)
    {
        {
            const std::lock_guard lock(m_queueLock);
            m_thumbOperateArray.append(std::move(operation));
        }
        setEdited();
    }

    // On the main thread, when a worker starts.
    virtual bool isCollaborating() const = 0;
    // On the worker: one queued change.
    virtual void workOperation(const Operation& operation, bool collaboration) = 0;
    // On the worker: whether the change may be worked in one run with the
    // queued changes next to it that answer true too. A run is worked in two
    // steps: readOperations, the part that touches no list (reading its
    // files), then workOperations with what it read, which takes the run,
    // oldest first, as if each change were worked in turn. While the worker
    // works one run, the next one queued is taken and read beside it; a stop
    // puts that run back at the head of the queue, in its order.
    virtual bool isRunOperation(const Operation& operation) const
    {
        Q_UNUSED(operation);
        return false;
    }
    // On the worker or on a thread beside it; never touches the lists.
    virtual std::any readOperations(const QList<Operation>& run, bool collaboration)
    {
        Q_UNUSED(run);
        Q_UNUSED(collaboration);
        return {};
    }
    virtual void workOperations(const QList<Operation>& run, const std::any& read, bool collaboration)
    {
        Q_UNUSED(read);
        for (const Operation& operation : run)
            workOperation(operation, collaboration);
    }
    // On the worker, once the queue was worked or the worker was cancelled;
    // queueDone: nothing is left queued.
    virtual void queueWorked(bool queueDone) { Q_UNUSED(queueDone); }
    // On a thumbnail thread: the small thumbnail of a listed item.
    virtual void makeThumbnail(const ItemPtr& item) = 0;
    // On the worker, last; allDone: every change and every thumbnail was made.
    virtual void workerDone(bool allDone) { Q_UNUSED(allDone); }

    // Runs a change of the current mode view on the main thread, the worker
    // waiting for it.
    void requestModeView(std::function<void(ModeView&)> request)
    {
        platform::runOnMainThread(
            [this, alive = m_alive, request = std::move(request)] {
                if (!*alive)
                    return;
                if (ModeView* view = currentModeView())
                    request(*view);
            },
            true);
    }
    // On the main thread only.
    ModeView* currentModeView() const { return m_currentModeView ? m_currentModeView() : nullptr; }
    // Read on the main thread only; hand-offs look at it before they touch a view.
    const std::shared_ptr<bool>& aliveFlag() const { return m_alive; }

    TKRQueue* m_fileObserver = nullptr;
    QStringList m_thumbFilePathArray;
    ItemList m_readImageItemArray;

private:
    // The head of the queue; with it, up to limit changes in all of a run
    // that begins there. runOnly: nothing unless the head begins a run.
    QList<Operation> takeOperations(qsizetype limit, bool runOnly = false)
    {
        const std::lock_guard lock(m_queueLock);
        if (m_thumbOperateArray.isEmpty())
            return {};
        qsizetype count = 1;
        if (isRunOperation(m_thumbOperateArray.first()))
            while (count < limit && count < m_thumbOperateArray.size()
                   && isRunOperation(m_thumbOperateArray.at(count)))
                ++count;
        else if (runOnly)
            return {};
        QList<Operation> taken = m_thumbOperateArray.first(count);
        m_thumbOperateArray.remove(0, count);
        return taken;
    }
    // Taken changes not worked go back before everything queued since.
    void putBack(const QList<Operation>& operations)
    {
        const std::lock_guard lock(m_queueLock);
        m_thumbOperateArray = operations + m_thumbOperateArray;
    }

    // A run taken and read (or being read, by reader).
    struct TakenRun {
        QList<Operation> operations;
        std::any read;
        WorkerThread reader;
    };

    void operateThumbnailItemByThread(bool collaboration)
    {
        // Runs start at one change and grow, so that a worker stopped at once
        // leaves nearly everything queued, and a long list reaches the view
        // in a few hand-offs instead of one per photo.
        const qsizetype longestRun = m_longestRun;
        qsizetype runLimit = 1;
        const auto grow = [&] { runLimit = std::min(runLimit * 2, longestRun); };
        bool queueDone = true;
        // The cancel is seen before each change or run; what is taken is worked,
        // but for a run taken ahead, which goes back.
        std::unique_ptr<TakenRun> current;
        while (true) {
            if (!current) {
                if (m_cancelled.load()) {
                    queueDone = thumbOperateArray().isEmpty();
                    break;
                }
                QList<Operation> taken = takeOperations(runLimit);
                if (taken.isEmpty())
                    break;
                if (taken.size() == 1 && !isRunOperation(taken.first())) {
                    workOperation(taken.first(), collaboration);
                    continue;
                }
                grow();
                current = std::make_unique<TakenRun>();
                current->operations = std::move(taken);
                current->read = readOperations(current->operations, collaboration);
            }
            // The next run is read while this one is listed and handed over.
            std::unique_ptr<TakenRun> ahead;
            if (!m_cancelled.load()) {
                QList<Operation> next = takeOperations(runLimit, true);
                if (!next.isEmpty()) {
                    grow();
                    ahead = std::make_unique<TakenRun>();
                    ahead->operations = std::move(next);
                    TakenRun* const run = ahead.get();
                    run->reader.start(
                        [this, run, collaboration] { run->read = readOperations(run->operations, collaboration); });
                }
            }
            workOperations(current->operations, current->read, collaboration);
            current.reset();
            if (!ahead)
                continue;
            ahead->reader.join();
            if (m_cancelled.load()) {
                putBack(ahead->operations);
                queueDone = false;
                break;
            }
            current = std::move(ahead);
        }
        queueWorked(queueDone);
        const bool thumbnailsDone = makePendingThumbnails();
        workerDone(queueDone && thumbnailsDone);
    }

    // True when every pending thumbnail was made.
    bool makePendingThumbnails()
    {
        const ItemList items = m_readImageItemArray;
        const qsizetype done = runItemPass(
            items.size(), m_thumbnailThreadCount, [this] { return m_cancelled.load(); },
            [&](qsizetype k) {
                const ItemPtr& item = items[k];
                makeThumbnail(item);
                requestModeView([item](ModeView& view) {
                    view.doneReadImage(item);
                    view.refreshThumbnailItem(item);
                });
            });
        // What is left stays for the next worker.
        m_readImageItemArray.remove(0, done);
        return done == items.size();
    }

    ModeViewProvider m_currentModeView;
    bool m_showExif = true;
    bool m_isEdited = false;
    int m_thumbnailThreadCount = 0;
    qsizetype m_longestRun = 256;

    mutable std::mutex m_queueLock;
    QList<Operation> m_thumbOperateArray;

    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    WorkerThread m_operateThumbItemThread;
};

} // namespace foundation
