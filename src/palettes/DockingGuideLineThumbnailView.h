#pragma once

#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingMaterialThumbnailView.h"

#include <QSet>
#include <QSizeF>

#include <atomic>

class DockingGuideLineThumbnailItem;

// The grid of the guide-line palette: the guide-line sets of the shown folder
// (every category below the root, the favourites last and without the sets
// a category already shows) that belong to the active page's box area, each
// drawn as the page's outline with its lines. Nothing is shown without an
// active page.
//
// Threads: the listing worker reads the sets for a snapshot of the active
// page taken on the main thread when it starts; drawing, apply, favourites
// and delete run on the main thread.
class DockingGuideLineThumbnailView : public DockingMaterialThumbnailView {
public:
    explicit DockingGuideLineThumbnailView(QWidget* parent = nullptr);
    ~DockingGuideLineThumbnailView() override;

    // The index of the page whose window is active; -1 for none.
    qint64 activePageNum() const { return m_activePageNum.load(); }
    // A new index lists the shown folder again for that page.
    void setActivePageNum(qint64 page);
    // Lists the shown folder again (a set was saved).
    void reloadGuideLine();

    // Posts "ApplyGuideLine" with the current item's set (page pixels) as
    // user info; nothing without a selection.
    void apply() override;
    // Copies the selected sets into the favourites; the grid is not listed
    // again (the folder watch does that).
    void addSelectedFileToFavorites() override;
    // The current item's drawn set, at most 100 pixels on a side.
    QImage draggImage() const override;
    // The sets draw themselves; no pass reads the files.
    void makeSmallThumbnails() override {}

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    int createThumbnailItem(const QString& path, qint64 index) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;

private:
    // Lists one folder into the items; false once the listing ended early.
    bool listFolder(const QString& folder, QStringList& visited, QSet<QString>& seen);

    std::atomic<qint64> m_activePageNum{-1};
    // What the running listing reads, taken when it starts (listing worker only).
    std::shared_ptr<TKRAlbumObject> m_listingAlbum;
    TKRAlbumObject::PageRef m_listingPage;
    QSizeF m_listingMaxPageSize;
    QSet<QString> m_listedNames;
};
