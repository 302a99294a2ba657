#pragma once

#include "autolayout/TKRAutolayoutBaseThumbnailViewDelegate.h"
#include "autolayout/TKRAutolayoutThumbnailModeView.h"
#include "autolayout/TKRAutolayoutThumbnailPathQueue.h"
#include "foundation/TKRQueue.h"
#include "foundation/WorkerThread.h"
#include "foundation/ui/QueuedPhotoListPane.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MouseOverButton;
class QAction;
class QMenu;
class TKRAlbumObject;
class TKRAutoLayoutThumbnailCache;
class TKRAutolayoutThumbnailAllModeView;
class TKRAutolayoutThumbnailInitialModeView;
class TKRBoxObject;
class TKROrganizerData;

// One photo of the organizer's pages, as the photo pane takes it: the file the
// organizer shows, the user's file behind a placed photo (empty for a photo of
// the user's folders) and its rotation in degrees.
struct TKRAutolayoutOrganizerPhoto {
    QString filePath;
    QString originalPath;
    qint64 rotation = 0;
};

// The autolayout window's photo pane: the photo list that the autolayout pours
// into the pages, shown through one of its mode views (all photos, one photo
// expanded, or the empty pane while no normal photo is listed), with its
// toolbar above and its status line below. Every change of the list goes
// through the path queue and its one worker (pathQueue()), which ends by
// posting the list to the page area ("AutoSetThumbnailsNotification").
//
// The pane also keeps how the pages use the photos (counts, the active page's
// photos, the photos of the boxes selected there, the photos the last fill
// left out) for the grids to draw, watches the listed files, and makes the
// full-size preview of the active photo on a thread of its own.
//
// Main thread, except the full-size previews (foundation::FullSizePreviews:
// a thread each, one at a time); "AutoPreviewImageCreated" reaches observers
// on the main thread.
class TKRAutolayoutThumbnailViewController
    : public foundation::QueuedPhotoListPane<TKRAutolayoutThumbnailViewController, TKRAutolayoutThumbnailModeView,
                                             TKRAutolayoutThumbnailPathQueue, TKRAutolayoutBaseThumbnailViewDelegate>,
      public TKRQueueDelegate {
public:
    using ItemRef = TKRAutolayoutThumbnailModeView::ItemRef;
    using ItemList = TKRAutolayoutThumbnailModeView::ItemList;
    using RecordList = QList<std::shared_ptr<TKROrganizerData>>;
    enum ViewMode { kAllMode = 0, kExpandMode = 1 };
    // The tab of the empty pane.
    static constexpr int kInitialTab = 2;
    // The sort type that keeps the list's order (0-3 sort it).
    static constexpr int kSortNone = 4;
    // The bands of the toolbar above the photos and of the status line below.
    static constexpr int kToolbarBand = 35;
    static constexpr int kStatusBand = 29;

    // expandModeView: the view of one photo expanded; without one the pane
    // offers the all-photos view only.
    explicit TKRAutolayoutThumbnailViewController(std::unique_ptr<TKRAutolayoutThumbnailModeView> expandModeView = nullptr,
                                                  QWidget* parent = nullptr);
    // Stops the worker and every preview, dropping what they had not yet
    // delivered, before the views and lists go.
    ~TKRAutolayoutThumbnailViewController() override;

    // The window's thumbnail cache (not owned), which the worker fills; none
    // leaves the photos uncached.
    void setThumbCacheManager(TKRAutoLayoutThumbnailCache* cache);
    TKRAutoLayoutThumbnailCache* thumbCacheManager() const { return m_thumbCache; }

    // ---- for the autolayout window ----
    // The album's fixed photos (locked or description boxes) replace the list.
    void setInitialOrgData(const TKRAlbumObject& album);
    // Photos of the document's photo boxes and of the organizer's pages, added
    // to the list (repeats listed again).
    void setThumbnailsOfDocWnd(const QList<std::shared_ptr<TKRBoxObject>>& boxes);
    void setThumbnailsOfOrganizer(const QList<QList<TKRAutolayoutOrganizerPhoto>>& pages);
    // Queues the Pirolex selection's photos; the worker started next works them.
    void addImageFromPirolex();
    // One record per normal photo of the list, hidden ones included, in order.
    RecordList currentThumbnailInfo() const;
    void setEnableWatcher(bool enable) { m_enableWatcher = enable; }
    bool enableWatcher() const { return m_enableWatcher; }
    void cancelOperateThumbnailItemThread() { m_queue->cancelOperateThumbnailItemThread(); }
    void setSameFileCheckFlag(bool check) { m_queue->setSameFileCheckFlag(check); }
    bool isSameFileCheck() const { return m_queue->isSameFileCheck(); }
    void setEditedKeywordFlag(bool edited) { m_editedKeyword = edited; }
    bool isEditedKeyword() const { return m_editedKeyword; }
    void setUpDragOperation();

    // ---- view modes ----
    // 0 all, 1 expand (when the pane has one); none for any other value.
    TKRAutolayoutThumbnailModeView* thumbnailModeView(int mode) const;
    void changeViewMode(int mode);
    void changeViewModeWrap(int mode) { changeViewMode(mode); }
    TKRAutolayoutThumbnailAllModeView* allModeView() const { return m_allGrid; }
    TKRAutolayoutThumbnailInitialModeView* initialModeView() const { return m_initialModeView; }

    // ---- list changes: each stops the worker, queues and starts it again ----
    void addThumbnail(const QString& path) { addThumbnails({path}); }
    void addThumbnails(const QStringList& paths) override;
    void insertThumbnails(const QStringList& paths, qint64 index) override;
    void addThumbnailFromDirectory(const QString& folder, bool isSubFolder) override;
    void removeThumbnails(const QStringList& paths, const QList<qint64>& indexes) override;
    // The image files among paths, folders opened by the sub-folder rule
    // (foundation::expandPhotoPaths).
    static QStringList imageFilePathsWithDirectory(const QStringList& paths, bool subDir, bool ask, bool& isOutChar);
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;

    // ---- the grids' questions ----
    void selectedThumbnails(const ItemList& items) override;
    void showFolderSelectWindow() override { folderRefer(); }
    bool containActivePageThumbnail(qint64 index) override { return m_activePageThumbnailIndex.contains(index); }
    bool containSelectThumbnailInPageThumbnail(qint64 index) override;
    qint64 usedCountOnPageThumbnail(const QString& path) override { return m_usedPageThumbDict.value(path, 0); }
    bool isCanDrawMaskThumbnail(const Item& item) override;
    bool isVisibleThumbnail(const Item& item) override;
    std::optional<bool> isBackwordThumbnailItem(const Item& newItem, const Item& listed) override;
    void setSortPopupMenuAtSortInvalid() override;
    QMenu* makeMenu(QContextMenuEvent* event) override;

    // ---- the active photo ----
    // Every IPTC keyword of the list, each once, sorted.
    QStringList allThumbnailKeywords() const;
    // Posts the list to the page area again.
    void redrawPageThumbnails();

    // ---- commands (TKRAutolayoutThumbnailViewController_commands.cpp) ----
    // Each does nothing while the worker runs (openFileLocation aside).
    void changeThumbnailView();
    void changeExpandView();
    void deleteThumbnail() override;
    void deleteCommand();
    void updateFolder();
    void openOtherApplication(QAction* item);
    void openFileLocation();
    void openProperty();
    void selectedSearchMenu(int searchType) override;
    void serchTextDidChange(const QString& text) override;
    // The window's stored slider value, clamped into the slider's range.
    void setThumbnailRate(double value);
    // "delete:" with selected photos; the sort, search and open-with items
    // always; nothing else.
    bool validateMenuItem(const QString& action) const;

    // ---- controls, for the window and tests ----
    QMenu* viewMenu() const { return m_viewMenu; }

    // The folder watcher's reports.
    void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) override;

protected:
    void rotateSelection(int degrees) override;
    // Every command waits while the worker runs.
    bool canRunCommand() const override { return isCanOperateThumbnail(); }
    bool skipsHiddenFiles() const override { return false; }
    void sortCurrentView() override;
    void showInfoStrips(bool shown) override;
    void applySizeRate(double rate) override;

private:
    void buildControls();
    void connectCommands();
    void buildMenus();
    void observeNotifications();
    // The entry points' end: the marks of the last fill go, the worker starts.
    void startAfterListChange(std::optional<bool> showProgressIndicator);
    void applySearch();
    // Calls each grid view (all, expand) on the main thread, waiting.
    void runOnGridViews(const std::function<void(TKRAutolayoutThumbnailModeView&)>& call);
    // The selected files outside the cache folder.
    QStringList selectedFilesOutsideCache() const;
    void redisplayCurrentView();

    std::unique_ptr<TKRAutolayoutThumbnailModeView> m_allMode;
    std::unique_ptr<TKRAutolayoutThumbnailModeView> m_expandMode;
    TKRAutolayoutThumbnailAllModeView* m_allGrid = nullptr;
    TKRAutolayoutThumbnailInitialModeView* m_initialModeView = nullptr;

    QMenu* m_viewMenu = nullptr;
    QAction* m_editWithSeparator = nullptr;
    QAction* m_editWithItem = nullptr;
    QAction* m_openFileLocationItem = nullptr;
    QAction* m_refreshItem = nullptr;
    QAction* m_getInfoItem = nullptr;
    std::array<QAction*, 2> m_viewModeItems{};
    std::unique_ptr<QMenu> m_editWithMenu;

    bool m_enableWatcher = true;
    bool m_editedKeyword = false;

    QStringList m_activePageThumbnail;
    QList<qint64> m_activePageThumbnailIndex;
    QStringList m_selectThumbnailInPageThumbnail;
    QList<qint64> m_selectThumbnailInPageIndexArray;
    QHash<QString, qint64> m_usedPageThumbDict;
    // None: no fill reported since the list last changed.
    std::optional<ItemList> m_usedThumbArray;

    // Read and cleared on the main thread only: a preview handed over to the
    // main thread looks at it before it is announced for this pane.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    TKRAutoLayoutThumbnailCache* m_thumbCache = nullptr;
};
