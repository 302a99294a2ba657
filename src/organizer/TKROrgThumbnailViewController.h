#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/TKRQueue.h"
#include "foundation/WorkerThread.h"
#include "foundation/ui/QueuedPhotoListPane.h"
#include "organizer/TKROrgBaseThumbnailViewDelegate.h"
#include "organizer/TKROrgThumbnailModeView.h"
#include "organizer/ThumbnailPathQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MouseOverButton;
class QAction;
class TKRAlbumObject;
class TKROrganizerData;

namespace organizer {
// Posted by the photo list with the list as sender.
inline const QString kOrgSelectThumbnailChanged = QStringLiteral("OrgSelectThumbnailChanged");
inline const QString kOrgActiveThumbnailChanged = QStringLiteral("OrgActiveThumbnailChanged");
// Posted on the preview's own thread, not the main thread, with the picture
// under kOrgImageKey and its file under kOrgFilePathKey.
inline const QString kOrgPreviewImageCreated = QStringLiteral("OrgPreviewImageCreated");
// Posted by the page strip; the list counts and marks the photos on pages.
inline const QString kOrgActivePageChanged = QStringLiteral("OrgActivePageChanged");
inline const QString kOrgPageThumbnailChanged = QStringLiteral("OrgPageThumbnailChanged");
// userInfo keys.
inline const QString& kOrgThumbnailItemsKey = foundation::kThumbnailItemsKey;
inline const QString& kOrgThumbnailItemKey = foundation::kThumbnailItemKey;
inline const QString& kOrgKeywordsKey = foundation::kKeywordsKey;
inline const QString& kOrgImageKey = foundation::kImageKey;
inline const QString& kOrgAddKey = foundation::kAddKey;
// Posted by the expand view's large picture with the part it shows, in the
// picture's pixels, under kOrgDrawRectKey (a QRectF; zero when fitted again).
inline const QString kOrgImageInfoStrokeRect = QStringLiteral("OrgImageInfoStrokeRect");
inline const QString& kOrgDrawRectKey = foundation::kDrawRectKey;
// Posted by the keyword pane after every write of a photo's keywords, with
// the file under kOrgFilePathKey and the new list under kOrgKeywordsKey.
inline const QString kOrgKeywordReplacedNotification = QStringLiteral("OrgKeywordReplacedNotification");
inline const QString& kOrgFilePathKey = foundation::kFilePathKey;
} // namespace organizer

// The organizer's photo list: one list of photos shown in one of four view
// modes (all, by keyword, by folder, expanded), or an empty pane while the list
// is empty, with the toolbar above and the status bar below. Changes reach the
// grids only through the path queue and its worker (pathQueue()).
//
// Everything runs on the main thread except the full-size previews, which are
// made one at a time on threads of their own and announced from there.
class TKROrgThumbnailViewController
    : public foundation::QueuedPhotoListPane<TKROrgThumbnailViewController, TKROrgThumbnailModeView,
                                             organizer::ThumbnailPathQueue, TKROrgBaseThumbnailViewDelegate>,
      public TKRQueueDelegate {
public:
    using ItemPtr = TKROrgThumbnailModeView::ItemPtr;
    using ItemList = TKROrgThumbnailModeView::ItemList;
    using RecordList = QList<std::shared_ptr<TKROrganizerData>>;
    enum ViewMode { kAllMode = 0, kTagMode = 1, kFolderMode = 2, kExpandMode = 3 };
    static constexpr int kInitialTab = 4;
    // By tab: all, tag, folder, expand, the empty pane. Owned; a missing view
    // is shown as an empty pane of its own.
    using ModeViews = std::array<std::unique_ptr<TKROrgThumbnailModeView>, 5>;

    explicit TKROrgThumbnailViewController(ModeViews views, QWidget* parent = nullptr);
    // Stops the worker, the thumbnail pool and every preview, dropping what
    // they had not yet delivered, before the views and lists go.
    ~TKROrgThumbnailViewController() override;

    // For the organizer window.
    void setInitialOrgData(TKRAlbumObject& album);
    RecordList currentThumbnailInfo() const;
    void changeViewMode(int mode);
    void changeViewModeWrap(int mode) { changeViewMode(mode); }
    void setThumbnailRate(int rate);
    void setDisplayFolderBtn(bool disable);
    void setUpDragOperation();

    // For the mode views.
    // 0 all, 1 tag, 2 folder, 3 expand; none for any other value.
    TKROrgThumbnailModeView* thumbnailModeView(int mode) const;
    void selectedThumbnails(const ItemList& items) override;
    bool containActivePageThumbnail(const QString& path) const override { return m_activePageThumbnail.contains(path); }
    int usedCountOnPageThumbnail(const QString& path) const override { return m_usedPageThumbDict.value(path, 0); }

    // Every IPTC keyword of the shown list, each once, sorted.
    QStringList allThumbnailKeywords() const;

    // Calls each of the four mode views (all, tag, folder, expand); with wait
    // before returning, else queued on the main thread.
    void runMethodToThumbnailViews(const std::function<void(TKROrgThumbnailModeView&)>& call, bool wait);

    // Adding photos. Every path a user hands in is checked for characters a
    // path may not hold; those that fail are left out with one warning.
    void showFolderSelectWindow() override;
    void addThumbnailFromDirectory(const QString& folderPath, bool isSubFolder) override;
    void addThumbnails(const QStringList& paths) override;
    // The image files among paths, folders opened by the sub-folder rule: with
    // subDir they are walked, with ask the user is asked about each one.
    // isOutChar is set when a file was refused for its characters.
    static QStringList imageFilePathsWithDirectory(const QStringList& paths, bool subDir, bool ask, bool& isOutChar);
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& isOutChar) override;
    void addImageFromPirolex();

    // Commands on the photos. Those that change the list stop the worker and
    // start a new one when done.
    void deleteThumbnail() override;
    void removeThumbnails(const QStringList& paths) override;
    // Every photo not used on a page, hidden by the search or not.
    void deleteAll();
    // Removes the selected photos whose files vanished; reloads the first one
    // changed since it was read.
    void updateFolder();
    void selectedSearchMenu(int searchType) override;
    void serchTextDidChange(const QString& text) override;
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override;
    std::optional<bool> isBackwordThumbnailItem(const TKROrgThumbnailItem& newItem,
                                                const TKROrgThumbnailItem& listed) const override;

    // Context menus: built once, enabled before each pop-up. The photo menu
    // when photos lie under the click, the category menu on a category's
    // header tag, else the grid menu.
    QMenu* makeMenu(QContextMenuEvent* event) override;
    QMenu* gridMenu() const { return m_gridMenu; }
    QMenu* categoryMenu() const { return m_categoryMenu; }
    int selectTabIndex() const { return m_selectTabIndex; }
    void deleteInCategory();
    void selectAll();
    void unselectAll();
    void openFolder();
    void openFileLocation();
    void openProperty();
    void openOtherApplication(QAction* item);

    // The folder watcher's reports are handled by the list's commands.
    void watcher(TKRQueue* kq, const QString& receivedNotification, const QString& path) override;

protected:
    void rotateSelection(int degrees) override;
    bool skipsHiddenFiles() const override { return true; }
    void sortCurrentView() override;
    void showInfoStrips(bool shown) override;
    void applySizeRate(double rate) override;

private:
    void observeNotifications();
    void activePageChanged(const platform::Notification& notification);
    void pageThumbnailChanged(const platform::Notification& notification);
    void addImageFromDirectory(const QString& folderPath, bool isSubFolder, bool& isOutChar,
                               QSet<QPair<quint64, quint64>>& visited);
    void createThumbnailFromPageStrip(const platform::Notification& notification);
    void keywordReplaced(const platform::Notification& notification);
    void connectCommands();
    void buildMenus();
    QStringList contextSelectedFiles() const;

    ModeViews m_views;
    QMenu* m_gridMenu = nullptr;
    QMenu* m_categoryMenu = nullptr;
    QAction* m_editWithItem = nullptr;
    QAction* m_openFileLocationItem = nullptr;
    std::array<QAction*, 4> m_viewModeItems{};
    QAction* m_gridDeleteInCategoryItem = nullptr;
    QAction* m_unselectAllItem = nullptr;
    QAction* m_openFolderSeparator = nullptr;
    QAction* m_openFolderItem = nullptr;
    QAction* m_categoryDeleteInCategoryItem = nullptr;
    std::unique_ptr<QMenu> m_editWithMenu;
    int m_selectTabIndex = -1;
    QStringList m_activePageThumbnail;
    QHash<QString, int> m_usedPageThumbDict;
};
