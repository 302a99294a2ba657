#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/TKRQueue.h"
#include "foundation/WorkerThread.h"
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
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MouseOverButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TKRAlbumObject;
class TKROrganizerData;
namespace foundation {
class ImageSlider;
} // namespace foundation

namespace organizer {
// Sets the four state pictures of a toolbar button from
// ":/images/<stem>_def.png" ("_pus", "_hov", "_dis").
void setOrgListButtonPictures(MouseOverButton* button, const QString& stem);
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
inline const QString kOrgThumbnailItemsKey = QStringLiteral("ThumbnailItems");
inline const QString kOrgThumbnailItemKey = QStringLiteral("ThumbnailItem");
inline const QString kOrgKeywordsKey = QStringLiteral("keywords");
inline const QString kOrgImageKey = QStringLiteral("image");
inline const QString kOrgAddKey = QStringLiteral("add");
// Posted by the expand view's large picture with the part it shows, in the
// picture's pixels, under kOrgDrawRectKey (a QRectF; zero when fitted again).
inline const QString kOrgImageInfoStrokeRect = QStringLiteral("OrgImageInfoStrokeRect");
inline const QString& kOrgDrawRectKey = foundation::kDrawRectKey;
// Posted by the keyword pane after every write of a photo's keywords, with
// the file under kOrgFilePathKey and the new list under kOrgKeywordsKey.
inline const QString kOrgKeywordReplacedNotification = QStringLiteral("OrgKeywordReplacedNotification");
inline const QString kOrgFilePathKey = QStringLiteral("filePath");
} // namespace organizer

// The organizer's photo list: one list of photos shown in one of four view
// modes (all, by keyword, by folder, expanded), or an empty pane while the list
// is empty, with the toolbar above and the status bar below. Changes reach the
// grids only through the path queue and its worker (pathQueue()).
//
// Everything runs on the main thread except the full-size previews, which are
// made one at a time on threads of their own and announced from there.
class TKROrgThumbnailViewController : public QWidget, public TKRQueueDelegate, public TKROrgBaseThumbnailViewDelegate {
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

    organizer::ThumbnailPathQueue& pathQueue() { return *m_queue; }
    TKRQueue& fileObserver() { return m_fileObserver; }
    // Queues a reload; the preview is made again when it shows this photo.
    void reloadImage(const QString& path);

    // For the organizer window.
    void setInitialOrgData(TKRAlbumObject& album);
    RecordList currentThumbnailInfo() const;
    void changeViewMode(int mode);
    void changeViewModeWrap(int mode) { changeViewMode(mode); }
    int selectedThumbnailViewMode() const { return m_viewMode; }
    int oldViewMode() const { return m_oldViewMode; }
    bool isShowInitial() const { return m_isShowInitial; }
    // The thumbnail-size slider's value.
    int thumbnailRate() const;
    void setThumbnailRate(int rate);
    void setDisplayFolderBtn(bool disable);
    bool isEdited() const { return m_queue->isEdited(); }
    void setEdited() { m_queue->setEdited(); }
    void cancelEdited() { m_queue->cancelEdited(); }
    void setUpDragOperation();
    bool isCanOperateThumbnail() const { return m_queue->isCanOperateThumbnail(); }

    // For the mode views.
    TKROrgThumbnailModeView* selectedThumbnailModeView() const { return thumbnailModeView(m_viewMode); }
    // 0 all, 1 tag, 2 folder, 3 expand; none for any other value.
    TKROrgThumbnailModeView* thumbnailModeView(int mode) const;
    void selectedThumbnails(const ItemList& items) override;
    void changedThumbnailCount() override;
    bool containActivePageThumbnail(const QString& path) const override { return m_activePageThumbnail.contains(path); }
    int usedCountOnPageThumbnail(const QString& path) const override { return m_usedPageThumbDict.value(path, 0); }
    void changeViewModeOfDoubleClick() override;

    void updateStatusBar();
    void setToolbarEnabled();
    // Announces the active photo (none: no photo) unless its preview was the
    // last one asked for; force asks again.
    void postChangedActiveThumbnail(const ItemPtr& item, bool force);
    // Every IPTC keyword of the shown list, each once, sorted.
    QStringList allThumbnailKeywords() const;
    void createFullSizeImage(const ItemPtr& item);
    // The file whose full-size preview was asked for last; empty when none.
    QString createdImagePath() const;

    // Calls each of the four mode views (all, tag, folder, expand); with wait
    // before returning, else queued on the main thread.
    void runMethodToThumbnailViews(const std::function<void(TKROrgThumbnailModeView&)>& call, bool wait);

    // Adding photos. Every path a user hands in is checked for characters a
    // path may not hold; those that fail are left out with one warning.
    void folderRefer();
    void showFolderSelectWindow() override;
    void addThumbnailFromDirectory(const QString& folderPath, bool isSubFolder);
    void fileRefer();
    void addThumbnails(const QStringList& paths) override;
    // The image files among paths, folders opened by the sub-folder rule: with
    // subDir they are walked, with ask the user is asked about each one.
    // isOutChar is set when a file was refused for its characters.
    static QStringList imageFilePathsWithDirectory(const QStringList& paths, bool subDir, bool ask, bool& isOutChar);
    QStringList imageFilePathsOfDrop(const QStringList& paths, bool& hasUnusableNames) override;
    void addImageFromPirolex();
    static void showSpecialCharacterWarning();

    // Commands on the photos. Those that change the list stop the worker and
    // start a new one when done.
    void turnLeft() { rotateSelection(270); }
    void turnRight() { rotateSelection(90); }
    void deleteThumbnail();
    void removeThumbnails(const QStringList& paths) override;
    // Every photo not used on a page, hidden by the search or not.
    void deleteAll();
    // Removes the selected photos whose files vanished; reloads the first one
    // changed since it was read.
    void updateFolder();
    void selectedSortMenu(int sortType);
    void changeSortOrder();
    void selectedSearchMenu(int searchType);
    void serchTextDidChange(const QString& text);
    void showInfo();
    void showExif();
    void movethumbnailSlider(int value);
    void expandThumbnail();
    void reduceThumbnail();
    int thumbSortType() const { return m_thumbSortType; }
    int thumbSearchType() const { return m_thumbSearchType; }
    bool isAscend() const { return m_isAscend; }
    bool isShowInfo() const { return m_showInfo; }
    // Search types.
    enum SearchType { kSearchFileName = 0, kSearchKeyword = 1, kSearchBoth = 2 };
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override;
    std::optional<bool> isBackwordThumbnailItem(const TKROrgThumbnailItem& newItem,
                                                const TKROrgThumbnailItem& listed) const override;
    QLineEdit* filterTextField() const { return m_filterTextField; }
    QComboBox* sortPopUpButton() const { return m_sortPopUpButton; }
    // The search field's menu of search types.
    QMenu* searchMenu() const { return m_searchMenu; }
    MouseOverButton* changeSortOrderButton() const { return m_changeSortOrderBtn; }
    MouseOverButton* showInfoButton() const { return m_showInfoBtn; }

    // Context menus: built once, enabled before each pop-up. The photo menu
    // when photos lie under the click, the category menu on a category's
    // header tag, else the grid menu.
    QMenu* makeMenu(QContextMenuEvent* event) override;
    QMenu* photoMenu() const { return m_photoMenu; }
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

    // Controls, for the organizer window and tests.
    MouseOverButton* viewModeButton(int mode) const;
    MouseOverButton* turnLeftButton() const { return m_turnLeftBtn; }
    MouseOverButton* turnRightButton() const { return m_turnRightBtn; }
    MouseOverButton* deleteButton() const { return m_deleteBtn; }
    MouseOverButton* folderReferButton() const { return m_folderReferBtn; }
    MouseOverButton* fileReferButton() const { return m_fileReferBtn; }
    foundation::ImageSlider* thumbnailSlider() const { return m_thumbnailSlider; }
    MouseOverButton* expandThumbnailButton() const { return m_expandThumbnailBtn; }
    MouseOverButton* reduceThumbnailButton() const { return m_reduceThumbnailBtn; }
    QLabel* statusBar() const { return m_statusBar; }
    int shownTab() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void observeNotifications();
    void activePageChanged(const platform::Notification& notification);
    void pageThumbnailChanged(const platform::Notification& notification);
    void makeFullSizeImage(const ItemPtr& item, const QString& path);
    void addImageFromDirectory(const QString& folderPath, bool isSubFolder, bool& isOutChar,
                               QSet<QPair<quint64, quint64>>& visited);
    void createThumbnailFromPageStrip(const platform::Notification& notification);
    void rotateSelection(int degrees);
    void applyThumbnailSizeRate();
    void keywordReplaced(const platform::Notification& notification);
    void connectCommands();
    void buildMenus();
    QStringList contextSelectedFiles() const;

    ModeViews m_views;
    QStackedWidget* m_thumbnailVew = nullptr;
    std::array<MouseOverButton*, 4> m_viewButtons{};
    MouseOverButton* m_folderReferBtn = nullptr;
    MouseOverButton* m_fileReferBtn = nullptr;
    MouseOverButton* m_turnLeftBtn = nullptr;
    MouseOverButton* m_turnRightBtn = nullptr;
    MouseOverButton* m_deleteBtn = nullptr;
    QLineEdit* m_filterTextField = nullptr;
    QComboBox* m_sortPopUpButton = nullptr;
    QMenu* m_searchMenu = nullptr;
    QMenu* m_photoMenu = nullptr;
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
    MouseOverButton* m_changeSortOrderBtn = nullptr;
    MouseOverButton* m_showInfoBtn = nullptr;
    MouseOverButton* m_showExifBtn = nullptr;
    foundation::ImageSlider* m_thumbnailSlider = nullptr;
    MouseOverButton* m_expandThumbnailBtn = nullptr;
    MouseOverButton* m_reduceThumbnailBtn = nullptr;
    QLabel* m_statusBar = nullptr;

    bool m_isAscend = true;
    int m_thumbSortType = 0;
    int m_thumbSearchType = 1;
    QString m_filterString;
    bool m_showInfo = true;
    int m_viewMode = kAllMode;
    int m_oldViewMode = kAllMode;
    bool m_isShowInitial = false;
    bool m_tearingDown = false;
    QStringList m_activePageThumbnail;
    QHash<QString, int> m_usedPageThumbDict;

    // Replaced whole by the main thread, compared by the preview threads, under
    // a lock of its own that is held for nothing else (libstdc++'s atomic
    // shared pointer spins on a bit the thread sanitizer cannot follow).
    class CreatedImagePath {
    public:
        std::shared_ptr<const QString> load() const
        {
            std::lock_guard lock(m_mutex);
            return m_path;
        }
        // The path let go is freed after the lock.
        void store(std::shared_ptr<const QString> path)
        {
            std::lock_guard lock(m_mutex);
            m_path.swap(path);
        }

    private:
        mutable std::mutex m_mutex;
        std::shared_ptr<const QString> m_path;
    };
    CreatedImagePath m_createdImagePath;
    // One preview is made at a time.
    std::mutex m_previewMutex;
    std::vector<std::unique_ptr<foundation::WorkerThread>> m_previewThreads;

    TKRQueue m_fileObserver;
    std::unique_ptr<organizer::ThumbnailPathQueue> m_queue;
    std::vector<platform::ObserverGuard> m_observers;
};
