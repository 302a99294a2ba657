#pragma once

#include "palettes/DockingView.h"

#include <memory>
#include <vector>

class DockingOrgThumbnailView;
class MouseOverButton;
class QAction;
class QComboBox;
class QMenu;
class TKRAlbumObject;

// The pane of the organizer tab: the organizer photos of the active page,
// with a page list, quarter turns, sorting and the way to the organizer
// window. It follows the book: rebuilt when the album's organizer data may
// have changed, re-filtered when the active page changes.
class DockingOrgView : public DockingView {
    Q_OBJECT
public:
    explicit DockingOrgView(QWidget* parent = nullptr);
    ~DockingOrgView() override;

    DockingOrgThumbnailView* orgGrid() const { return m_grid; }

    static constexpr int kButtonWidth = 26;
    static constexpr int kPagePopupWidth = 150;
    static constexpr int kSortPopupWidth = 130;
    static constexpr int kControlHeight = 24;

    // ---- tab and toolbar ----
    void addedTabView() override;
    void removedTabView() override;
    void setToolBarFrame() override;
    void adjustThumbnaiView() override;
    void showMenu() override;
    void updateFolder() override;

    // The palette manager's calls when the book closes: no page, no photos,
    // an empty page list and the organizer button off.
    void setActivePageNum(int page) override;
    void allImageRemoving() override;

    // ---- pages ----
    // The shown pages of the album in the page list; none empties it.
    void makeCategoryMenu(const std::shared_ptr<TKRAlbumObject>& album);
    // Shows page index; a page whose data is not read yet is refused.
    void selectCategory(int index) override;
    void createOrganizerDataNotification();
    void activeDocumentWindowNotification(qint64 page);
    void closeDocumentViewNotification();

    // ---- buttons ----
    void turnLeft();
    void turnRight();
    void transitionOrg();
    void setEnabledOfTransitionOrgBtn(bool enabled);
    void setEnabledOfTurnBtn(bool enabled);
    MouseOverButton* transitionOrgButton() const { return m_transitionOrgBtn; }
    MouseOverButton* turnLeftButton() const { return m_turnLeftBtn; }
    MouseOverButton* turnRightButton() const { return m_turnRightBtn; }

    // ---- sorting ----
    // Entry 0 name, 1 file type, 2 size; the entry already chosen reverses.
    void changeSortType(int index);
    // From the menu: 0 ascending, 1 descending; from the button (-1): reversed.
    void changeSortOrder(int menuIndex);
    void executionSort();
    QComboBox* sortTypePopup() const { return m_sortTypePopUp; }
    QMenu* sortTypeMenu() const { return m_sortTypeMenu; }
    QMenu* sortOrderMenu() const { return m_sortOrderMenu; }
    MouseOverButton* sortOrderButton() const { return m_sortOrderBtn; }

private:
    void buildMenu();
    void observe(const QString& name, std::function<void(const platform::Notification&)> handler);

    DockingOrgThumbnailView* m_grid = nullptr;
    MouseOverButton* m_transitionOrgBtn = nullptr;
    MouseOverButton* m_turnLeftBtn = nullptr;
    MouseOverButton* m_turnRightBtn = nullptr;
    MouseOverButton* m_sortOrderBtn = nullptr;
    QComboBox* m_sortTypePopUp = nullptr;
    QMenu* m_pageMenu = nullptr;
    QMenu* m_sortTypeMenu = nullptr;
    QMenu* m_sortOrderMenu = nullptr;
    QMenu* m_otherApplications = nullptr;
    QList<QAction*> m_menuItems; // the pane menu's items 1-9 in order
    std::vector<platform::ObserverGuard> m_tabObservers;
};
