#pragma once

#include "palettes/DockingTabArrayController.h"

#include <QRectF>
#include <QWidget>

#include <memory>

class DockingManager;
class DockingTab;
class DockingTabItem;
class DockingTabView;
class DockingView;
class QMimeData;

// A tab and its pane out of every window (moving between windows, or kept
// by the palette manager for reopening): whoever holds it owns both.
struct DetachedDockingTab {
    std::unique_ptr<DockingView> pane;
    std::unique_ptr<DockingTabItem> item;

    DetachedDockingTab();
    DetachedDockingTab(DetachedDockingTab&&) noexcept;
    DetachedDockingTab& operator=(DetachedDockingTab&&) noexcept;
    ~DetachedDockingTab();
    explicit operator bool() const { return item && pane; }
    // Ends both once the event in progress is over: the tab may be inside
    // its own close button's click.
    void deleteLater();
};

// A palette window: a tab bar on top, the selected tab's pane below, and the
// window's tab list. The palette manager makes it (hidden until its frame is
// set), numbers it (uniqNo) and closes it when its last tab leaves. Entry i of
// the tab list, tab i of the bar and pane i of the tab view are one tab.
// Frames are y-up screen rectangles; the Qt geometry is turned here only.
class DockingWindowController : public QWidget {
    Q_OBJECT
public:
    explicit DockingWindowController(DockingManager* manager);
    ~DockingWindowController() override;

    DockingManager* dockingManager() const { return m_manager; }
    DockingTab* dockingTab() const { return m_dockingTab; }
    DockingTabView* tabView() const { return m_tabView; }
    DockingTabArrayController* tabArrayController() { return &m_tabArrayController; }
    const DockingTabArrayController* tabArrayController() const { return &m_tabArrayController; }
    qint64 uniqNo() const { return m_uniqNo; }
    void setUniqNo(qint64 number) { m_uniqNo = number; }
    // The window system's number of this window (foundation::windowNumber).
    qint64 windowNumber() const;

    QRectF frame() const;
    void setFrame(const QRectF& frame);
    // 3 floats above the application's windows, 0 is a normal window.
    void setWindowLevel(int level);
    int windowLevel() const { return m_level; }

    // Appends a tab with a new pane; the new tab becomes selected.
    void addDockingTabItem(int type, const QString& folderPath, double thumbRate);
    // The same at index; an index that is negative or not below the tab count appends.
    void insertDockingTabItem(int type, const QString& folderPath, double thumbRate, qsizetype index);
    // Inserts a tab and its pane from another window or the hidden-tab store
    // with a fresh entry (the tab's type and path, the rate), appending when the
    // index is out of range, and selects it. The window owns them from here.
    void insertDockingTabItem(DetachedDockingTab tab, double thumbRate, qsizetype index);
    // Removes the entry, pane and tab at index without deleting them; empty
    // outside the tabs.
    DetachedDockingTab takeDockingTabItem(qsizetype index);
    // The same, deleting tab and pane; nothing outside the tabs.
    void delDockingTabItem(qsizetype index);
    qsizetype tabCount() const { return m_tabArrayController.count(); }
    DockingTabItem* tabItemAt(qsizetype index) const;
    DockingView* paneAt(qsizetype index) const;
    // Whether the window holds no tab.
    bool checkWindowClose() const { return tabCount() == 0; }
    // A pane replaced its entry in the tab list: nothing is copied, the list is
    // the window's own; an index outside it is ignored.
    void updateTabArrayController(qsizetype index);

    void setEnabledCloseButton(bool enabled);
    bool isCloseButtonEnabled() const { return m_closeEnabled; }
    // Closes every tab from the last to the first through its close operation.
    bool windowShouldClose();

    // A tab released over this window: a palette tab's payload from another
    // window moves that tab here at the insert index under the point (appended
    // outside the bar). Points are Qt global.
    void dropTabPayload(const QPointF& globalPoint, const QMimeData& payload);
    // Whether a dragged payload may drop here: a tab payload not of this window.
    bool acceptsTabPayload(const QMimeData& payload) const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void changeWindowFlag(Qt::WindowType flag, bool on);

    DockingManager* m_manager;
    DockingTab* m_dockingTab = nullptr;
    DockingTabView* m_tabView = nullptr;
    DockingTabArrayController m_tabArrayController;
    qint64 m_uniqNo = 0;
    int m_level = 3;
    bool m_closeEnabled = true;
};
