#pragma once

#include "platform/NotificationCenter.h"

#include <QStackedWidget>

#include <memory>

class DockingTabArrayController;
class DockingView;

// The panes of a palette window, one per tab in tab order, showing the pane of
// the selected tab. It follows the bar's "DockingTabChanged" for its own window.
class DockingTabView : public QStackedWidget {
    Q_OBJECT
public:
    explicit DockingTabView(QWidget* parent = nullptr);
    ~DockingTabView() override;

    void setTabArrayController(DockingTabArrayController* controller) { m_tabArrayController = controller; }

    // A new pane for the last tab-list entry, appended.
    DockingView* addDockingTabViewItem();
    // A new pane for the tab-list entry at index, inserted there.
    DockingView* insertDockingTabViewItem(qsizetype index);
    // A pane from another window, the view's child from here; only for
    // 0 <= index < count (else it ends).
    bool insertDockingTabViewItem(std::unique_ptr<DockingView> pane, qsizetype index);
    void insertDockingTabViewItemLast(std::unique_ptr<DockingView> pane);
    // Removes the pane at index without deleting it (told removedTabView first);
    // null outside the panes.
    std::unique_ptr<DockingView> takeDockingTabViewItem(qsizetype index);
    // The same, deleting the pane; false outside the panes.
    bool delDockingTabViewItem(qsizetype index);

    qsizetype paneCount() const { return count(); }
    DockingView* paneAt(qsizetype index) const;
    DockingView* selectedPane() const;

    // Shows the pane at the tab list's selection and adjusts it.
    void followSelection();

private:
    DockingView* makePane(qsizetype index);

    DockingTabArrayController* m_tabArrayController = nullptr;
    platform::ObserverGuard m_tabChanged;
};
