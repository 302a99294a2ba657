#pragma once

#include "foundation/ThumbnailPathQueueBase.h"
#include "organizer/TKROrgThumbnailModeView.h"
#include "organizer/TKROrgThumbnailPathOprator.h"

#include <QStringList>

#include <optional>

namespace organizer {

// The organizer photo list's path queue: the shared queue and worker
// (foundation::ThumbnailPathQueueBase, whose threads rules hold here) over the
// organizer's changes. Adds and inserts list a path once, except adds during a
// collaboration; the items carry the collaboration's keywords and category.
class ThumbnailPathQueue : public foundation::ThumbnailPathQueueBase<TKROrgThumbnailPathOprator,
                                                                    TKROrgThumbnailModeView> {
public:
    explicit ThumbnailPathQueue(ModeViewProvider currentModeView);
    // Stops and joins the worker and its thumbnail threads; the view changes
    // they handed over and that were not yet served are dropped.
    ~ThumbnailPathQueue() override;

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

protected:
    bool isCollaborating() const override;
    void workOperation(const TKROrgThumbnailPathOprator& operation, bool collaboration) override;
    void makeThumbnail(const ItemPtr& item) override;

private:
    ItemPtr listNewItem(const QString& path, const TKROrgThumbnailPathOprator& operation, bool collaboration,
                        bool listAgain);
};

} // namespace organizer
