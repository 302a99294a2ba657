#pragma once

#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "autolayout/TKRAutolayoutThumbnailPathOprator.h"
#include "foundation/ThumbnailPathQueueBase.h"

#include <QSet>
#include <QStringList>

#include <atomic>
#include <optional>

class TKRAutoLayoutThumbnailCache;

// The autolayout photo pane's queue of list changes and its one worker: the
// shared queue and worker (foundation::ThumbnailPathQueueBase, whose threads
// rules hold here) over the pane's records. The worker also registers the
// files with the thumbnail cache, announces the complete list with
// "AutoSetThumbnailsNotification" before it takes the thumbnails, and keeps
// the fixed photos (locked or with a description) in a path list of their own.
class TKRAutolayoutThumbnailPathQueue
    : public foundation::ThumbnailPathQueueBase<TKRAutolayoutThumbnailPathOprator, TKRAutolayoutThumbnailModeView> {
public:
    using ItemRef = ItemPtr;

    // sender: the object the list notification names (the pane).
    TKRAutolayoutThumbnailPathQueue(ModeViewProvider currentModeView, const void* sender);
    // Stops and joins the worker; its view changes not yet served are dropped.
    ~TKRAutolayoutThumbnailPathQueue() override;

    // Not owned; none: nothing is registered there.
    void setThumbnailCache(TKRAutoLayoutThumbnailCache* cache) { m_thumbCache = cache; }
    // On: an added photo whose path the list holds already is dropped. A
    // worker that empties the queue and takes every thumbnail turns it on.
    void setSameFileCheckFlag(bool check) { m_isSameFileCheck = check; }
    bool isSameFileCheck() const { return m_isSameFileCheck.load(); }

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

    // The worker's list of the fixed photos' paths; read it only while no worker runs.
    const QStringList& thumbFilePathArrayWithDescription() const { return m_thumbFilePathArrayWithDescription; }

protected:
    bool isCollaborating() const override;
    void workOperation(const TKRAutolayoutThumbnailPathOprator& operation, bool collaboration) override;
    // Adds and inserts: their files are read side by side on the pool, then
    // listed in queue order and handed to the view at once.
    bool isRunOperation(const TKRAutolayoutThumbnailPathOprator& operation) const override;
    std::any readOperations(const QList<TKRAutolayoutThumbnailPathOprator>& run, bool collaboration) override;
    void workOperations(const QList<TKRAutolayoutThumbnailPathOprator>& run, const std::any& read,
                        bool collaboration) override;
    void queueWorked(bool queueDone) override;
    void makeThumbnail(const ItemPtr& item) override;
    void workerDone(bool allDone) override;

private:
    // An add or insert of the path: nothing for a hidden name.
    void enqueueImage(TKRAutolayoutThumbnailPathOprator operation, const QString& path, qint64 rotation);
    // An add's or insert's file, read: on any thread, touching no list.
    struct ReadPhoto {
        QString path;  // the alias resolved
        ItemRef item;  // none: no usable image
    };
    static ReadPhoto readPhoto(const TKRAutolayoutThumbnailPathOprator& operation, bool collaboration);
    // What listing a run keeps: the lists' paths as sets, and the files it
    // listed, to be registered with the folder watcher at once.
    struct RunListing {
        QSet<QString> paths;
        QSet<QString> fixedPaths;
        QStringList toRegister;
    };
    // The photo listed, or none when the list refuses it (a repeat, no image).
    // With listing, within a run: the file is registered by the run.
    ItemRef listPhoto(const TKRAutolayoutThumbnailPathOprator& operation, const ReadPhoto& photo,
                      RunListing* listing = nullptr);
    void forgetPath(const QString& path);

    const void* m_sender = nullptr;
    TKRAutoLayoutThumbnailCache* m_thumbCache = nullptr;
    std::atomic<bool> m_isSameFileCheck{true};
    // Set on the main thread while no worker runs.
    std::optional<bool> m_showProgressIndicator;
    QStringList m_thumbFilePathArrayWithDescription;
};
