#pragma once

#include "palettes/DockingThumbnailView.h"

#include "foundation/TKRQueue.h"
#include "foundation/WorkerThread.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

class TKRAlbumObject;
class DockingOrganizerThumbnailItem;
class QMenu;

// The grid of the organizer tab: the photos the organizer allocated to the
// page active in the page windows. The item list holds the photos of every
// shown page in book order; the shown list only those of the active page, so
// a page switch re-filters without rebuilding anything.
//
// Page switches and reloads run on a worker the grid owns. The worker holds
// the grid's worker mutex and waits for the main thread whenever it touches
// the pane, so the main thread never takes that mutex: turning and removing
// edit the records and the item lists directly, and when a job is running a
// follow-up job re-filters from the edited lists so its result cannot bring
// back what was removed.
class DockingOrgThumbnailView : public DockingThumbnailView, public TKRQueueDelegate {
public:
    explicit DockingOrgThumbnailView(QWidget* parent = nullptr);
    ~DockingOrgThumbnailView() override;

    // Rebuilds the item list from the organizer lists of the album's shown
    // pages (main thread); none empties it.
    void makeThumbnailData(const std::shared_ptr<TKRAlbumObject>& album);
    // Appends one item; 0 when appended, 1 when it could not be made.
    int createOrgThumbnailItem(const QString& originalPath, const QString& cachePath, qint64 pageNumber,
                               qint64 rotation, bool isUsedExifRotation);

    qint64 activePageNum() const { return m_activePageNum.load(); }
    void setActivePageNum(qint64 page) { m_activePageNum = page; }

    // The page-switch job: shows the photos of the active page and makes
    // their thumbnails on the grid's worker.
    void drawPageThumbnailData();
    // The reload job: re-checks every shown photo's cache copy (a regular
    // RGB image file) and remakes the thumbnails of the accepted ones.
    void reloadThumbnail();
    // Whether a job runs or waits (main thread).
    bool isJobRunning() const;
    // Waits for the jobs, serving their hand-offs (main thread; tests and teardown).
    void waitForJobs();
    // How many reload jobs were started since creation.
    int reloadJobCount() const { return m_reloadJobCount.load(); }

    // Turns the photos with these cache paths on the active page by a number
    // of degrees, in the album's records and in the items.
    void rotateThumbnail(const QStringList& paths, qint64 degrees);
    // Removes the active page's items with this cache path from both lists.
    void removeThumbnailItemFromFilePath(const QString& path);
    // Empties the grid after the book closed.
    void AllImageRemoving();

    // The sort entries of the pane are the grid's own keys (name, extension,
    // size), set as they are: the palettes' menu numbering has no extension.
    void setSortKey(qint64 key) { m_sortedBy = key; }

    // The display preferences changed: names with or without extension.
    void handleChangeValueFromShow();
    bool isFileExtension() const { return m_isFileExtension; }

    // Where the use-count badge of a thumbnail drawn in rect at rotation goes.
    static QPointF badgeOrigin(const QRectF& rect, qint64 rotation, const QSizeF& badge);
    // The "ApplyImage" entries of the selected photos, in selection order.
    QVariantList applyEntries() const;

    QString infoString(const BaseThumbnailItem& item) const override;

    // ---- overrides of the grid bases ----
    void makeThumbnailViewArray() override;
    void apply() override;
    // Removes the selected photos from the page's organizer list after asking.
    void deleteSelectedFile() override;
    void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) override;
    // The context menu for the current selection: the remove item, and in a
    // book that links its images also "open with" and the properties.
    QMenu* contextMenuForSelection();
    // The watcher of the shown photos' cache copies; none while nothing is shown.
    TKRQueue* fileObserver() const { return m_fileObserver.get(); }

protected:
    // The grid lists no folder.
    void threadSub_BackgroundImageArray(const QString&, bool) override {}
    void sortShownItems(ItemList& items) const override;
    QString originalPathOfItem(const BaseThumbnailItem& item) const override;
    QString toolTipOfItem(const BaseThumbnailItem& item) const override;
    void drawThumbnail(QPainter& painter, BaseThumbnailItem& item) override;
    void drawInfoString(QPainter& painter, const BaseThumbnailItem& item) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;

private:
    enum class OrgJob { None = 0, PageSwitch = 1, Reload = 2 };
    void requestJob(OrgJob job);
    void runJobs();
    void runPageSwitch();
    void runReload();
    void updatePaneWaiting();
    void readFileExtensionSetting();
    std::shared_ptr<TKRAlbumObject> currentAlbum() const;

    std::atomic<qint64> m_activePageNum{-1};
    std::unique_ptr<TKRQueue> m_fileObserver;
    // Set when destruction begins (main thread only).
    bool m_tearingDown = false;
    bool m_isFileExtension = false;
    foundation::WorkerThread m_jobWorker;
    std::mutex m_jobMutex; // guards m_pendingJob only; never held while waiting
    OrgJob m_pendingJob = OrgJob::None;
    std::atomic<bool> m_jobCancelled{false};
    std::atomic<int> m_reloadJobCount{0};
    std::vector<platform::ObserverGuard> m_orgObservers;
    std::unique_ptr<QMenu> m_contextMenu;
};
