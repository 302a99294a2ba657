#pragma once

#include "foundation/ui/TabStripBar.h"

#include <memory>
#include <vector>

class DockingManager;
class DockingTabArrayController;
class DockingTabItem;
class DockingWindowController;

// The tab bar of a palette window: the tabs laid out from the first shown one,
// and two arrows at the right end that scroll a row too long for the bar.
// While the folder display is off, folder tabs are neither shown nor placed.
class DockingTab : public TabStripBar {
    Q_OBJECT
public:
    explicit DockingTab(QWidget* parent = nullptr);
    ~DockingTab() override;

    // The window holding the bar (none for a bar on its own) and its tab list.
    void setDockingWindow(DockingWindowController* window) { m_window = window; }
    DockingWindowController* dockingWindow() const { return m_window; }
    DockingManager* dockingManager() const;
    void setTabArrayController(DockingTabArrayController* controller) { m_tabArrayController = controller; }

    // A new tab for the last entry of the tab list, appended and selected.
    DockingTabItem* addDockingTabItem();
    // A new tab for the tab-list entry at index, inserted there and selected.
    DockingTabItem* insertDockingTabItem(qsizetype index);
    // An existing tab from another window, the bar's child from here; only
    // for 0 <= index < count (else it ends).
    bool insertDockingTabItem(std::unique_ptr<DockingTabItem> item, qsizetype index);
    void insertDockingTabItemLast(std::unique_ptr<DockingTabItem> item);
    // Removes the tab at index from the bar without deleting it and selects the
    // tab now at that index (the first when it was the last); null outside the
    // bar.
    std::unique_ptr<DockingTabItem> takeDockingTabItem(qsizetype index);
    // The same, deleting the tab; false outside the bar.
    bool delDockingTabItem(qsizetype index);

    // Makes the tab the only active one, selects its entry and posts
    // "DockingTabChanged"; an index that matches no tab leaves every tab
    // inactive and posts nothing.
    void selectDockingTabItem(DockingTabItem* item);
    void selectDockingTabItemAtIndex(qsizetype index);

    qsizetype countDockingTabItem() const { return qsizetype(m_dockingTabItemArray.size()); }
    const std::vector<DockingTabItem*>& dockingTabItemArray() const { return m_dockingTabItemArray; }
    DockingTabItem* tabItemAt(qsizetype index) const;
    // -1 for a tab not in the bar.
    qsizetype indexOfTabItem(const DockingTabItem* item) const;
    // The position a tab dropped at x (bar coordinates) goes to.
    qsizetype getInsertIndex(double x) const;

    void updateDockingTab();
    void updateFirstTabIndexOfHiddenWindow();
    qsizetype currentFirstTabIndexWithoutHiddenFolderReferenceTab() const;
    void actionArrowLeft() override;
    void actionArrowRight() override;
    // Re-titles the selected tab from its tab-list entry.
    void dockingTabUpdate();

    qsizetype firstTabIndex() const { return m_firstTabIndex; }
    void setFirstTabIndex(qsizetype index) { m_firstTabIndex = index; }
    qint64 tabWidthSum() const { return m_tabWidthSum; }

protected:
    void layoutTabs() override { updateDockingTab(); }

private:
    DockingTabItem* makeTabItem(qsizetype index);
    bool isFolderTabHidden(qsizetype index) const;
    void controlArrow();
    void scrollBackOne();

    DockingWindowController* m_window = nullptr;
    DockingTabArrayController* m_tabArrayController = nullptr;
    std::vector<DockingTabItem*> m_dockingTabItemArray;
    qint64 m_tabWidthSum = 0;
    qsizetype m_firstTabIndex = 0;
    bool m_inLayout = false;
};
