#pragma once

#include "palettes/DockingMaterialThumbnailView.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class DockingPageTemplateThumbnailItem;

// The grid of the page-template palette. It reads every template under the
// root folder once into a cache (thumbnails and product codes), and each
// listing filters that cache for the active page and the shown category:
// the templates saved from a page of the active page's data-file ID, or from
// a page that their product's conversion rules map onto it. The root view
// shows every category's templates and, after them, the favourites no
// category holds by the same name.
//
// Threads: the cache is changed on the main thread only. A listing filters a
// snapshot of it taken on the main thread when it starts, with an engine and
// a book-index reader of its own, and skips the filtering when the page's
// data-file ID, the folder and the cache are those of the last filtering
// that ran to its end.
class DockingPageTemplateThumbnailView : public DockingMaterialThumbnailView {
public:
    using TemplateItemPtr = std::shared_ptr<DockingPageTemplateThumbnailItem>;

    explicit DockingPageTemplateThumbnailView(QWidget* parent = nullptr);
    ~DockingPageTemplateThumbnailView() override;

    // ---- the cache (main thread) ----
    // Replaces the cache with an item for every readable template below the
    // root folder, at any depth, in the file system's order; unreadable files
    // are left out. A rebuild started while this one reads wins.
    void createThumbnailItemALL();
    QList<TemplateItemPtr> cache() const { return m_thumbnailBaseArray; }
    // With YES the cache is rebuilt at once and the next listing filters
    // whatever else it finds unchanged.
    void setForcedUpdate(bool forced);
    bool isForcedUpdate() const { return m_isForcedUpdate.load(); }
    // A template was saved at path (none: only list again): its old cache
    // item goes, the file is read anew, and the shown folder is listed again.
    void reloadPageTemaplte(const QString& path);

    // ---- the active page ----
    qint64 activePageNum() const { return m_activePageNum.load(); }
    // A new index lists the shown folder again; -1 also forgets what the last
    // filtering was for, so the next page always filters.
    void setActivePageNum(qint64 page);
    // The data-file ID and the folder of the last filtering that ran to its
    // end; empty while none counts.
    QString getActivePageID() const;
    QString getActiveThumbPath() const;
    // Filterings started so far.
    qint64 filterRunCount() const { return m_filterRunCount.load(); }

    // ---- actions ----
    // Posts "ApplyPageTemplate" with {"filePath": the current item's file}.
    void apply() override;
    // Copies the selected templates into the favourites and adds what is not
    // cached yet to the cache; the grid is not listed again.
    void addSelectedFileToFavorites() override;
    // The current template's thumbnail, at most 100 pixels on a side.
    QImage draggImage() const override;
    // The cache holds the thumbnails; no pass reads the files.
    void makeSmallThumbnails() override {}

protected:
    void threadSub_BackgroundImageArray(const QString& path, bool isParent) override;
    QRectF calcThumbnailRect(const QRectF& cell, const BaseThumbnailItem& item) const override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    // The trashed templates leave the cache.
    void didTrashFiles(const QStringList& files) override;
    // Posts "kUpdatePageTemplate": every page-template pane rebuilds its cache.
    void droppedFilesCopied() override;

private:
    // What a filtering was for.
    struct Filtered {
        QString pageId;
        QString folder;
        quint64 cacheGeneration = 0;
    };
    // The cache changed: the next listing filters.
    void cacheChanged() { ++m_cacheGeneration; }
    // Removes the first cache item of the path; answers whether there was one.
    bool removeCacheItem(const QString& path);
    bool hasCacheItem(const QString& path) const;

    QList<TemplateItemPtr> m_thumbnailBaseArray;
    quint64 m_cacheGeneration = 0; // main thread; snapshots carry a copy
    quint64 m_cacheRebuilds = 0;   // main thread: rebuilds started
    std::atomic<qint64> m_activePageNum{-1};
    std::atomic<bool> m_isForcedUpdate{false};
    std::atomic<qint64> m_filterRunCount{0};
    mutable std::mutex m_filteredMutex;
    std::optional<Filtered> m_filtered;
};
