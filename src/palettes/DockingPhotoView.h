#pragma once

#include "palettes/DockingView.h"

class DockingPhotoThumbnailView;
class MouseOverButton;
class QAction;
class QComboBox;
class QMenu;

// What the two photo panes share, the folder tab's and the collaboration
// folder's: the sort pop-up whose last two entries filter the photos by their
// use in the book, the sort-order button, the size and menu buttons, the two
// sort submenus of the pane menu and its items that open the first selected
// photo in another application and show the file information.
class DockingPhotoView : public DockingView {
    Q_OBJECT
public:
    ~DockingPhotoView() override;

    // The control sizes, in points; the toolbar's rows follow from them.
    static constexpr int kButtonWidth = 26;
    static constexpr int kSortPopupWidth = 130;
    static constexpr int kControlHeight = 24;

    // index of the sort-type entry: the same entry again turns the direction,
    // the two filter entries filter.
    void changeSortType(int index);
    // From the menu: 0 ascending, 1 descending; from the button (-1): reversed.
    void changeSortOrder(int menuIndex);
    void executionSort();
    QComboBox* sortTypePopup() const { return m_sortTypePopUp; }
    QMenu* sortTypeMenu() const { return m_sortTypeMenu; }
    QMenu* sortOrderMenu() const { return m_sortOrderMenu; }
    MouseOverButton* sortOrderButton() const { return m_sortOrderButton; }

protected:
    // Makes the shared controls; the concrete pane builds its menu, makes the
    // grid its own (setThumbnailGrid) and calls createStatusBar() and
    // executionSort().
    DockingPhotoView(DockingPhotoThumbnailView* grid, QWidget* parent);

    DockingPhotoThumbnailView* photoGrid() const { return m_photoGrid; }
    // An image button of a photo pane; a short title stands in while the
    // image is missing.
    static MouseOverButton* imageButton(QWidget* parent, const QString& image, const QString& hover,
                                        const QString& title);
    // The pane menu's entries, each added where the concrete pane wants it.
    void addSortMenus(QMenu* menu);
    void addOtherApplicationsItem(QMenu* menu);
    void addPropertiesItem(QMenu* menu);
    // Before the pane menu opens: without a selection the two file items are
    // off, else the first selected photo's applications are offered.
    void prepareFileMenuItems();

private:
    DockingPhotoThumbnailView* m_photoGrid = nullptr;
    QComboBox* m_sortTypePopUp = nullptr;
    MouseOverButton* m_sortOrderButton = nullptr;
    QMenu* m_sortTypeMenu = nullptr;
    QMenu* m_sortOrderMenu = nullptr;
    QMenu* m_otherApplications = nullptr;
    QAction* m_otherApplicationsItem = nullptr;
    QAction* m_propertiesItem = nullptr;
};
