#pragma once

#include "foundation/DockingTabNotifyInfo.h"
#include "model/book/BookPaletteServices.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingTabArrayController.h"
#include "palettes/DockingWindowController.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <vector>

class BaseThumbnailView;
class DockingTabItem;
class DockingView;
class QMenu;
class QWidget;

// The owner of every material palette window and every tab in them, one per
// run. Whatever makes, moves, closes, hides or restores a palette tab goes
// through it, mostly as the notifications the tab bar, the window drop target
// and the panes post ("MakeDockingWindow", "MoveTabForExistWindow",
// "MoveTabForNewWindow", "CloseTab"). It remembers where a closed tab stood,
// keeps the folder tabs within their limit, pushes book changes into the panes
// and caches the open book's page list for every page list of the application.
//
// Window numbers are the window system's (DockingWindowController::windowNumber);
// uniqNo is the manager's own count. Frames are y-up screen rectangles. Main
// thread only; "UpdateThumbnailNotification" from a worker is handled there.
class DockingManager : public BookPaletteServices {
public:
    DockingManager();
    ~DockingManager() override;
    DockingManager(const DockingManager&) = delete;
    DockingManager& operator=(const DockingManager&) = delete;

    // ---- windows and tabs ----
    // Makes one palette window from a window description (the object of
    // "MakeDockingWindow"); null when the description makes none.
    DockingWindowController* handleMakeDockingWindow(const QVariantMap& description);
    void handleTabMoving(const foundation::DockingTabNotifyInfo& info);
    void handleTabAddition(const foundation::DockingTabNotifyInfo& info);
    void handleTabClose(const foundation::DockingTabNotifyInfo& info);
    // Posts "MoveTabForExistWindow" with the record.
    void moveTabToWin(const foundation::DockingTabNotifyInfo& info);
    // Inserts one new tab per entry at index (an index out of range appends),
    // then selects the tab at index when it lies within the tabs.
    void handleInsertTabDockingWindow(DockingWindowController* window, const QList<DockingTabEntry>& tabArray,
                                      qsizetype index);
    // Shows the tab of the type, making or restoring it when needed; an empty
    // path is none; folderIndex -1 matches any folder tab.
    void displayTab(int type, const QString& path, int folderIndex);
    // Closes the first tab of the type (a folder tab: the one with the path).
    void closeTab(int type, const QString& path);
    bool isVisibleTab(int type, const QString& path) const;
    // Records where the tab stood; a closed tab's pane and tab, when given,
    // are kept for reopening.
    void tabHidePosSave(DockingWindowController* window, const DockingTabEntry& entry, qsizetype tabIndex,
                        DetachedDockingTab kept);
    bool tabHidePosLoad(int type);
    void tabHidePosAllRemove();
    void setHideAllDockingWindow(bool hide);
    void updateAllTabIndex();
    void updateCloseButton();
    void paletteFix() { updateCloseButton(); }
    void prepareAppResignActive();
    void prepareAppBecomeActive();
    void adjustThumbnaiView(DockingWindowController* window, qsizetype tabIndex);
    // The palette window holding the widget; null for none.
    DockingWindowController* getDockingWindowController(const QWidget* widget) const;
    DockingWindowController* dockingWindowWithNumber(qint64 windowNumber) const;
    DockingWindowController* dockingWindowWithUniqNo(qint64 uniqNo) const;
    // Moves the frame 18 right and down while a palette window's top-left
    // corner is the frame's.
    QRectF getArrangingRect(const QRectF& frame) const;
    bool existDockingWindow(const QPointF& topLeft) const;
    // Whether a y-up screen point lies over a palette window on the screen.
    bool isRectInWindow(const QPointF& screenPoint) const;
    DockingWindowController* dockingWindowAtPoint(const QPointF& screenPoint) const;
    QList<QRectF> getWndPosArray() const;
    BaseThumbnailView* thumbnailView(int type) const;
    QSizeF getThumbnaiSize(const DockingWindowController* window) const;
    QSizeF getMarginSize(const DockingWindowController* window) const;
    QSizeF thumbnailSize() const;

    // The palette windows in creation order, and back to front as they were
    // last raised or activated. The manager owns them; a list taken stays
    // valid while the windows it names are closed (they end after the event).
    std::vector<DockingWindowController*> dockingWindows() const;
    std::vector<DockingWindowController*> dockingWindowsBackToFront() const;
    // A window was raised or activated.
    void windowCameToFront(DockingWindowController* window);
    QVariantMap tabHidePosDict() const { return m_tabHidePosDict; }
    const std::vector<DetachedDockingTab>& hiddenTabs() const { return m_hiddenTabs; }

    // ---- layout ----
    QRectF defaultWinRect() const { return m_defaultWinRect; }
    // The first-start window at the default frame with the default tabs.
    void defaultData();
    // Makes the palette windows of a stored layout ("win1", "win2", ... each
    // with "tab1", "tab2", ...), each in front of the one before; true when
    // the layout has a window "win1" and made a palette window.
    bool loadDockingWindow(const QVariantMap& layout);
    // The palettes as a layout: "win1" is the backmost window, frames are cut
    // to whole numbers.
    QVariantMap getDockingWindowInfo() const;
    // Rearranges the running palettes to the layout, keeping the open folders
    // and reusing the panes; the layout itself is only read. A layout without
    // "win1" changes nothing.
    void changeDockingWindowPosFromDic(const QVariantMap& layout);
    // To the delegate's registered layout, and to the first-start layout of
    // the system settings.
    void returnDockingWindow();
    void initDockingWindow();

    // ---- folder tabs ----
    int folderTabCount() const;
    // Inserts a folder tab for the path (blank: home + "Pictures") at index of
    // the window; nothing at the limit or without the window.
    void addBlankFolderTab(qint64 windowNumber, qsizetype index);
    void addFolderTab(qint64 windowNumber, qsizetype index, const QString& path);
    // Puts a path first in the folder history (at most 10, stored).
    void setHistoryList(const QString& path);
    QStringList historyList() const { return m_historyList; }
    // Closes folder tabs until one is left: the first of the last window that
    // holds any. Each closed folder enters the history.
    void closeFolderTab();
    // Opens the folder at the position of a project's folder list: position 0
    // in the surviving folder tab, later ones right after the selected tab of
    // the first window holding a folder tab, else in a new window.
    void projectOpenFolderTab(const QString& path, qsizetype position);
    // Replaces the folder tabs by one per path (an empty list keeps them), then
    // applies the folder display switch.
    void closeAndOpenAtFolderTab(const QStringList& paths);
    // The folders of all folder tabs, windows in creation order, tabs in
    // order. Any thread: off the main thread the list as the tabs last
    // changed, never a half-changed one.
    QStringList folderPathList() const;
    // Takes the current folder tabs into what workers read (main thread).
    void refreshFolderPathList();
    // Every folder grid renews its used-in-book marks and tips.
    void updateFolderTab();
    // Hides (true) or shows the folder tabs; the selection of a hidden active
    // tab passes on, and windows of folder tabs only are ordered out and in.
    void setHideFolderTab(bool hide);
    // Fills the menu with the history, newest first; each item's data is its
    // path.
    void makeHistory(QMenu* menu) const;

    // ---- book information ----
    void setBookInfo(const TKRAlbumObject* album);
    void updatePageObject();
    void allPageImageMaking(const TKRAlbumObject::PageList& pages);
    void handleAllPageImageMaking(const TKRAlbumObject* album);
    void handleAllPageImageRemoving();
    void handlePageImageMaking(const TKRAlbumObject::PageRef& page);
    const TKRAlbumObject::PageList& pageArray() const { return m_pageArray; }
    QSizeF maxPageSize() const override { return m_maxPageSize; }
    int pageNum() const { return m_pageNum; }
    const QStringList& docNameArray() const { return m_docNameArray; }
    const QVariantList& fileIdArray() const { return m_fileIdArray; }

private:
    DockingWindowController* makeWindow(bool staging);
    void closeWindow(DockingWindowController* window);
    void closeEmptyWindow(DockingWindowController* window);
    void moveTab(DockingWindowController* source, DockingWindowController* target,
                 const foundation::DockingTabNotifyInfo& info);
    DockingWindowController* postMakeDockingWindow(const QVariantMap& description);
    void insertKeptTab(DockingWindowController* window, DetachedDockingTab kept, const DockingTabEntry& entry,
                       qsizetype index);
    bool holdsWindow(const DockingWindowController* window) const;
    void postSortImageToPage();
    // The new-tab button clicked stays lit in the pane it left; the new pane's
    // lights when the pointer is over it.
    void fixNewTabButtonHover(DockingWindowController* window, qsizetype index);
    void forEachPane(const std::function<void(DockingView&)>& each) const;

    qint64 m_winUniqno = 1;
    using WindowList = std::vector<std::unique_ptr<DockingWindowController>>;
    WindowList m_dockingWinArray;
    std::vector<DockingWindowController*> m_stackOrder;
    QRectF m_defaultWinRect;
    QVariantMap m_tabHidePosDict;
    std::vector<DetachedDockingTab> m_hiddenTabs;
    QStringList m_historyList;
    mutable std::mutex m_folderPathsMutex;
    QStringList m_folderPaths;
    TKRAlbumObject::PageList m_pageArray;
    QSizeF m_maxPageSize;
    int m_pageNum = 0;
    QStringList m_docNameArray;
    QVariantList m_fileIdArray;
    int m_windowLevel = 3;
    std::vector<platform::ObserverGuard> m_observers;
};
