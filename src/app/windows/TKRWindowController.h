#pragma once

#include "app/windows/PageTabWindowLink.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>

class QMimeData;
class TKRDocument;
class TKRDocumentView;
class TKRMainView;
class TKRPageObject;
class TKRTab;
class TKRTabItem;
class TKRTabView;
class TKRWindow;

// Keeps one page window's tab strip and page views in step, answers the
// document's questions about the pages it shows, remembers the page-window
// frame between runs, keeps the window clear of the palettes and below the
// property window, takes page tabs dropped on it and runs the closing steps.
// The controller owns its window.
class TKRWindowController : public QObject, public PageTabWindowLink {
    Q_OBJECT
public:
    // A hidden window placed from the frame memory (or under the property
    // window), with recency -1.
    explicit TKRWindowController(TKRDocument& document);
    ~TKRWindowController() override;

    TKRDocument& document() const { return m_document; }
    TKRWindow* window() const { return m_window; }
    TKRTab* tkrTab() const;
    TKRTabView* tabView() const;

    int winContNo() const override { return int(m_winContNo); }
    void setWinContNo(qint64 number) { m_winContNo = number; }
    qint64 activeWndNo() const { return m_activeWndNo; }
    void setActiveWndNo(qint64 number) { m_activeWndNo = number; }

    // The window's first page, in the page view the window brings along.
    void addTkrTabItem(const std::shared_ptr<TKRPageObject>& page);
    // A tab moved in from another window; a position outside the strip appends.
    void insertTkrTabItem(TKRTabItem* item, TKRMainView* view, qint64 index);
    // Takes the tab at the position out, with its page view, without asking for
    // the page's recovery cache; the caller owns both. False outside the strip.
    bool takeTkrTabItem(qint64 index, TKRTabItem** item, TKRMainView** view);
    // Removes the page's tab, asking for its recovery cache first.
    void delTkrTabItem(qint64 pageNumber);
    // The same, then closes the window once it has no tab left (also when the
    // page had none here).
    void closePage(qint64 pageNumber);

    qint64 tabCount() const;
    bool checkWindowClose() const { return tabCount() == 0; }
    bool havePage(qint64 pageNumber) const;
    TKRDocumentView* documentView(qint64 pageNumber) const;
    QList<qint64> pageNumbers() const;
    void selectPage(qint64 pageNumber);
    void selectTabAtIndex(qint64 index);
    qint64 activePage() const;
    qint64 inactivePage() const;
    qint64 activeTabIndex() const;
    void updatePageObject();
    // Window mode: the strip gives its place to the page view.
    void hideTKRTab();
    void moveWindowPosWithoutLapOver(const QList<QRectF>& avoid);

    // The frame on the screen, y up.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    // Qt gives no frame offscreen: the height is passed in then.
    qint64 titleBarHeight() const;

    // Runs the closing steps and lets the window go (later, when asked from
    // inside its own event handling).
    void close();
    bool isClosing() const { return m_closing; }

    // PageTabWindowLink
    bool isRectInWindow(const QPointF& globalPoint) const override;
    void dropTabPayload(const QPointF& globalPoint, const QMimeData& payload) override;
    void setDragCursor(int type) override;

    // A tab payload dropped at a global point (Qt, y down) on this window.
    void acceptTabDrop(const QPointF& globalPoint, const QMimeData& payload);

    // What the window tells its controller.
    void windowWillClose();
    void windowDidMove();
    void windowDidResize();
    void windowDidResignKey();
    QRectF windowWillUseStandardFrame(const QRectF& defaultFrame) const;

private:
    void handleTabChanged(const QVariantMap& userInfo);
    void placeFromFrameMemory();

    TKRDocument& m_document;
    TKRWindow* m_window;
    qint64 m_winContNo = 0;
    qint64 m_activeWndNo = -1;
    bool m_closing = false;
    platform::ObserverGuard m_tabChanged;
};
