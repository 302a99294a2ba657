#pragma once

#include "platform/HookSlot.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKRAlbumObject;
class TKRDocumentView;
class TKRPageObject;
class TKRWindowController;

namespace foundation {
class DockingTabNotifyInfo;
}

// The open book's page windows: in which window and tab a page opens, the
// open-page limit, tab moves between windows, cascade and tile, and closing
// the book. One exists while a book is open; it is made on first use.
class TKRDocument {
public:
    // Where the document finds the open book and the window-system facts it
    // cannot ask Qt for offscreen; the application installs them at start-up.
    struct Environment {
        std::function<std::shared_ptr<TKRAlbumObject>()> album;
        // Releases the open book (the application's own hold on it).
        std::function<void()> releaseAlbum;
        // The property window's frame, y up; none before it exists.
        std::function<std::optional<QRectF>()> propertyWindowFrame;
        // The frames to keep clear of (palette windows, tool and align palettes).
        std::function<QList<QRectF>()> paletteFrames;
        // The free display area for tiling, y up.
        std::function<QRectF()> freeDisplaySpace;
        // The application's drag cursors (0 arrow, 1 new window, 2 add, 3 refused).
        std::function<void(int)> setDragCursor;
        // The title-bar height to use instead of the window system's (0: its own).
        int titleBarHeight = 0;
    };
    struct EnvironmentHook : platform::HookSlot<EnvironmentHook, Environment> {};
    // The environment's answers; none where nothing was installed.
    static std::shared_ptr<TKRAlbumObject> environmentAlbum();
    static std::optional<QRectF> propertyWindowFrame();

    // The document of the open book, made on demand; none without a book.
    static TKRDocument* currentDocument();
    // The document, if one was made.
    static TKRDocument* existingDocument();
    // Closes the document: every page window runs its closing steps.
    static void closeDocument();

    static void decideToolButtonsEnabled();
    static void decideAlignButtonsEnabled();

    explicit TKRDocument(std::shared_ptr<TKRAlbumObject> album);
    ~TKRDocument();
    TKRDocument(const TKRDocument&) = delete;
    TKRDocument& operator=(const TKRDocument&) = delete;

    const std::shared_ptr<TKRAlbumObject>& albumObject() const { return m_albumObj; }
    const QList<TKRWindowController*>& windowControllers() const { return m_windowControllers; }

    void makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>& page);
    // Brings the window showing the page forward with its tab selected; false
    // when no window shows it.
    bool selectPage(qint64 pageNumber);
    bool isOpendWindowControllersWithPage(qint64 pageNumber) const;
    TKRDocumentView* documentViewWithPage(qint64 pageNumber) const;
    void closeWindowControllersWithPage(qint64 pageNumber);
    void setHideAllWindowControllers(bool hide);
    void updateWindowControllers();
    bool isOpendWindowController() const { return !m_windowControllers.isEmpty(); }
    TKRWindowController* activeWndCtrl() const;
    TKRWindowController* inactiveWndCtrl() const;
    qint64 activePage() const;
    qint64 inactivePage() const;
    QList<qint64> openedPageArray() const;
    void setActiveWndCtrl(TKRWindowController* controller);
    void updateAllTabIndex();
    bool isRectInWindow(const QPointF& globalPoint) const;
    TKRWindowController* windowControllerAt(const QPointF& globalPoint) const;
    void moveWindowPosWithoutLapOver(const QList<QRectF>& avoid);
    void moveTabToWin(const foundation::DockingTabNotifyInfo& info);
    void nextTab();
    void previousTab();
    void showStack();
    void showArrange();

    void closeAlbumObj();
    void closeAlbumObjFromAutolayout();

    // The tab-move requests (also reachable without a notification).
    void handleTabMoving(const foundation::DockingTabNotifyInfo& info);
    void handleTabAddition(const foundation::DockingTabNotifyInfo& info);
    void handleTabClose(const foundation::DockingTabNotifyInfo& info);
    void handleChangeValueFromOption();

    // A page window left the document (its closing steps).
    void removeWindowController(TKRWindowController* controller);

private:
    TKRWindowController* makeWindowController();
    TKRWindowController* lastWindowWithNumber(qint64 number) const;
    qint64 openTabCount() const;
    QList<qint64> recencyNumbers() const;
    void stepTab(int (*step)(int current, int count));
    QList<QRectF> framesToAvoid() const;
    void closeWindowControllers();
    void closeAlbum(bool completely);
    void moveTab(TKRWindowController* source, qint64 fromTabIndex, TKRWindowController* target, qint64 position);

    std::shared_ptr<TKRAlbumObject> m_albumObj;
    qint64 m_winContNo = 1;
    QList<TKRWindowController*> m_windowControllers;
    std::vector<platform::ObserverGuard> m_observers;
};
