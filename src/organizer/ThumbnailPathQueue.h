#pragma once

#include "foundation/WorkerThread.h"
#include "organizer/TKROrgThumbnailModeView.h"
#include "organizer/TKROrgThumbnailPathOprator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TKRQueue;

namespace organizer {

// The organizer photo list's path queue and its worker. The list never changes
// its grids directly: every change is queued here, and one worker thread works
// the queue in order (checks and resolves the paths, makes the items, registers
// the files with the folder watcher), then makes the small thumbnails. Whatever
// touches a grid is handed to the main thread, without waiting, as a request to
// the list's current mode view.
//
// Threads: everything here is called on the main thread. The lists are changed
// by the main thread only while no worker runs and by the worker only while it
// runs: queueing stops and joins a running worker first
// (cancelOperateThumbnailItemThread), and the caller starts a new one when it
// has queued everything (operateThumbnailItem). The worker looks at a cancel request only between
// two operations and between two thumbnails; a cancelled worker leaves what it
// did not reach queued, and the next worker goes on with it.
class ThumbnailPathQueue {
public:
    using ItemPtr = TKROrgThumbnailModeView::ItemPtr;
    using ItemList = TKROrgThumbnailModeView::ItemList;
    // The list's current mode view, asked on the main thread when a request is
    // served; none drops the request.
    using ModeViewProvider = std::function<TKROrgThumbnailModeView*()>;

    explicit ThumbnailPathQueue(ModeViewProvider currentModeView);
    // Stops and joins the worker and its thumbnail threads; requests they
    // posted and that were not yet served are dropped.
    ~ThumbnailPathQueue();
    ThumbnailPathQueue(const ThumbnailPathQueue&) = delete;
    ThumbnailPathQueue& operator=(const ThumbnailPathQueue&) = delete;

    // The folder watcher the listed files are registered with (not owned; none:
    // nothing is registered).
    void setFileObserver(TKRQueue* observer) { m_fileObserver = observer; }
    TKRQueue* fileObserver() const { return m_fileObserver; }
    // Handed to every queued add and insert as its EXIF-orientation flag.
    void setShowExif(bool show) { m_showExif = show; }
    bool showExif() const { return m_showExif; }
    // Threads that make thumbnails at once; 0 (the default): one per core, at
    // most eight.
    void setThumbnailThreadCount(int count) { m_thumbnailThreadCount = count; }

    // Queueing: none of these starts the worker. A path whose name begins with
    // "." is never added nor inserted. Every queued change marks the list edited.
    void addImage(const QString& path) { addImage(path, QString(), 0); }
    void addImages(const QStringList& paths);
    // The user's path is not carried further.
    void addImage(const QString& path, const QString& originalPath, int rotation);
    void addImageOfPirolex(const QString& path, const QString& originalPath, int rotation,
                           const std::optional<QStringList>& prxKeywords, const QString& prxCategoryName);
    // Inserts at index, index + 1, ... in list order.
    void insertImages(const QStringList& paths, int index);
    void insertImage(const QString& path, int index, int rotation = 0);
    void removeImage(const QString& path);
    void removeImages(const QStringList& paths);
    void removeAllImages();
    void reloadImage(const QString& path);

    // Stops a running worker, then starts a new one on the queue.
    void operateThumbnailItem();
    // Asks the worker to stop and waits for it, serving the requests it
    // already posted (but no user input) meanwhile. At once without a worker.
    void cancelOperateThumbnailItemThread();
    // No worker runs: the list is settled.
    bool isCanOperateThumbnail() const;

    // A file the list takes: not hidden, an image by type (JPEG, PNG, TIFF, BMP,
    // Photoshop) and in an RGB colour model the readers accept.
    static bool isValidImageFile(const QString& path);

    // The worker's lists; read them only while no worker runs.
    const QList<TKROrgThumbnailPathOprator>& thumbOperateArray() const { return m_thumbOperateArray; }
    const QStringList& thumbFilePathArray() const { return m_thumbFilePathArray; }
    const ItemList& readImageItemArray() const { return m_readImageItemArray; }

    bool isEdited() const { return m_isEdited; }
    void setEdited() { m_isEdited = true; }
    void cancelEdited() { m_isEdited = false; }

private:
    void enqueue(TKROrgThumbnailPathOprator operation);
    void operateThumbnailItemByThread(bool collaboration);
    void workOperation(const TKROrgThumbnailPathOprator& operation, bool collaboration);
    ItemPtr listNewItem(const QString& path, const TKROrgThumbnailPathOprator& operation, bool collaboration,
                        bool listAgain);
    void makePendingThumbnails();
    // Hands a request for the current mode view to the main thread.
    void requestModeView(std::function<void(TKROrgThumbnailModeView&)> request);

    ModeViewProvider m_currentModeView;
    TKRQueue* m_fileObserver = nullptr;
    bool m_showExif = true;
    bool m_isEdited = false;
    int m_thumbnailThreadCount = 0;

    QList<TKROrgThumbnailPathOprator> m_thumbOperateArray;
    QStringList m_thumbFilePathArray;
    ItemList m_readImageItemArray;

    std::atomic<bool> m_cancelled{false};
    // Read and cleared on the main thread only; the requests posted by the
    // worker look at it before they touch the mode view.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    foundation::WorkerThread m_operateThumbItemThread;
};

} // namespace organizer
