#pragma once

#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "autolayout/TKRAutolayoutThumbnailPathOprator.h"
#include "foundation/WorkerThread.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class TKRAutoLayoutThumbnailCache;
class TKRQueue;

// The autolayout photo pane's queue of list changes and its one worker. The
// pane never changes its views directly: every change is queued here, and the
// worker works the queue in order (checks and resolves the paths, makes the
// photo records, registers the files with the folder watcher and the
// thumbnail cache), announces the complete list with
// "AutoSetThumbnailsNotification", then takes the small thumbnails on a
// bounded pool, each shown when it is done.
//
// Threads: everything here is called on the main thread. The queue itself is
// shared with the worker under one lock. The path and photo lists are changed
// by the main thread only while no worker runs and by the worker only while it
// runs, so a caller that queues stops the worker first
// (cancelOperateThumbnailItemThread), queues, then starts a new one
// (operateThumbnailItem). The worker hands every view change to the main
// thread and waits for it; stopping serves those hand-offs. It looks at the
// cancel flag between two records and between two thumbnails; a cancelled
// worker leaves what it did not reach for the next one.
class TKRAutolayoutThumbnailPathQueue {
public:
    using ItemRef = TKRAutolayoutThumbnailModeView::ItemRef;
    using ItemList = TKRAutolayoutThumbnailModeView::ItemList;
    // The pane's current mode view, asked on the main thread; none drops the
    // view change.
    using ModeViewProvider = std::function<TKRAutolayoutThumbnailModeView*()>;

    // sender: the object the list notification names (the pane).
    TKRAutolayoutThumbnailPathQueue(ModeViewProvider currentModeView, const void* sender);
    // Stops and joins the worker; its view changes not yet served are dropped.
    ~TKRAutolayoutThumbnailPathQueue();
    TKRAutolayoutThumbnailPathQueue(const TKRAutolayoutThumbnailPathQueue&) = delete;
    TKRAutolayoutThumbnailPathQueue& operator=(const TKRAutolayoutThumbnailPathQueue&) = delete;

    // Neither is owned; none: nothing is registered there.
    void setFileObserver(TKRQueue* observer) { m_fileObserver = observer; }
    void setThumbnailCache(TKRAutoLayoutThumbnailCache* cache) { m_thumbCache = cache; }
    // Handed to every queued add and insert as its EXIF-orientation flag.
    void setShowExif(bool show) { m_showExif = show; }
    bool showExif() const { return m_showExif; }
    // On: an added photo whose path the list holds already is dropped. A
    // worker that empties the queue and takes every thumbnail turns it on.
    void setSameFileCheckFlag(bool check) { m_isSameFileCheck = check; }
    bool isSameFileCheck() const { return m_isSameFileCheck.load(); }
    // Threads that make thumbnails at once; 0 (the default): one per core, at most eight.
    void setThumbnailThreadCount(int count) { m_thumbnailThreadCount = count; }

    // Queueing: none of these starts the worker, each marks the list edited.
    // A path whose name begins with "." is never added nor inserted.
    void addImage(const QString& path) { addImage(path, path); }
    void addImage(const QString& path, const QString& originalPath, qint64 rotation = 0, bool isLocked = false,
                  bool isDescription = false);
    void addImageOfPirolex(const QString& path, qint64 rotation, const QStringList& keywords);
    void addImages(const QStringList& paths);
    void insertImage(const QString& path, qint64 index, qint64 rotation = 0);
    // At index, index + 1, ... so that the paths keep their order.
    void insertImages(const QStringList& paths, qint64 index);
    void removeAllImages();
    void removeImage(const QString& path);
    void removeImageIndex(const QString& path, qint64 index);
    // From the last pair to the first.
    void removeImages(const QStringList& paths, const QList<qint64>& indexes);
    void reloadImage(const QString& path);
    // Queues the files of the folder (and, with isSubFolder, of its
    // sub-folders, each read once however many links lead to it); names
    // beginning with "." are passed over, a name the names check refuses
    // sets isOutChar. Whether a file is an image is left to the worker.
    void addImageFromDirectory(const QString& folder, bool isSubFolder, bool& isOutChar);

    // Stops a running worker, then starts a new one on the queue. The value,
    // when given, travels as "ShowProgressIndicator" with the list.
    void operateThumbnailItem(std::optional<bool> showProgressIndicator = std::nullopt);
    // Asks the worker to stop and waits for it, serving its hand-offs.
    void cancelOperateThumbnailItemThread();
    // No worker runs: the list is settled.
    bool isCanOperateThumbnail() const { return !m_operateThumbItemThread.isRunning(); }

    // Not hidden, an image by type (JPEG, PNG, TIFF, BMP, Photoshop) and of an
    // RGB colour model the readers accept (no 16-bit Photoshop file).
    static bool isValidImageFile(const QString& path);

    // The records not yet worked, oldest first.
    QList<TKRAutolayoutThumbnailPathOprator> thumbOperateArray() const;
    // The worker's lists; read them only while no worker runs.
    const QStringList& thumbFilePathArray() const { return m_thumbFilePathArray; }
    const QStringList& thumbFilePathArrayWithDescription() const { return m_thumbFilePathArrayWithDescription; }
    const ItemList& readImageItemArray() const { return m_readImageItemArray; }

    bool isEdited() const { return m_isEdited; }
    void setEdited() { m_isEdited = true; }
    void cancelEdited() { m_isEdited = false; }

private:
    void enqueue(TKRAutolayoutThumbnailPathOprator operation);
    // The head of the queue, taken off it; none when the queue is empty.
    std::optional<TKRAutolayoutThumbnailPathOprator> takeFirstOperation();
    // An add or insert of the path: nothing for a hidden name.
    void enqueueImage(TKRAutolayoutThumbnailPathOprator operation, const QString& path, qint64 rotation);
    void operateThumbnailItemByThread(std::optional<bool> showProgressIndicator, bool collaboration);
    void workOperation(const TKRAutolayoutThumbnailPathOprator& operation, bool collaboration);
    ItemRef listNewItem(const TKRAutolayoutThumbnailPathOprator& operation, bool collaboration);
    void forgetPath(const QString& path);
    // True when every pending thumbnail was taken.
    bool makePendingThumbnails();
    // Runs a change of the current mode view on the main thread.
    void requestModeView(std::function<void(TKRAutolayoutThumbnailModeView&)> request, bool wait);

    ModeViewProvider m_currentModeView;
    const void* m_sender = nullptr;
    TKRQueue* m_fileObserver = nullptr;
    TKRAutoLayoutThumbnailCache* m_thumbCache = nullptr;
    bool m_showExif = true;
    bool m_isEdited = false;
    std::atomic<bool> m_isSameFileCheck{true};
    int m_thumbnailThreadCount = 0;

    mutable std::mutex m_queueLock;
    QList<TKRAutolayoutThumbnailPathOprator> m_thumbOperateArray;
    QStringList m_thumbFilePathArray;
    QStringList m_thumbFilePathArrayWithDescription;
    ItemList m_readImageItemArray;

    std::atomic<bool> m_cancelled{false};
    // Read and cleared on the main thread only; the hand-offs look at it
    // before they touch a view.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    foundation::WorkerThread m_operateThumbItemThread;
};
