#pragma once

#include "canvas/CanvasSliderDelegate.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingThumbnailView.h"
#include "platform/HookSlot.h"
#include "platform/NotificationCenter.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class BaseThumbnailView;
class DockingTabArrayController;
class MouseOverButton;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QScrollBar;
class QSlider;
class QToolButton;

// The pane of one palette tab: what the palette window and the palette manager
// ask of every pane. A pane belongs to its tab and travels with it between
// windows. The base keeps what every pane shares: the toolbar lines with the
// category pop-up, the size button and the menu button, the grid in its scroll
// area, the status line and the pane's own horizontal scroller, the thumbnail
// size and the window's minimum size. Without a grid (setThumbnailGrid) the
// grid hooks do nothing; the panes of each material override what they answer.
//
// The manager reaches a pane's grid in two ways: what every grid answers
// through thumbnailView(), and the page-dependent refreshes through the pane
// hooks of the last section, which a pane passes on to its own grid.
class DockingView : public QWidget, public CanvasSliderDelegate, public DockingGridOwner {
    Q_OBJECT
public:
    ~DockingView() override;

    // Layout of the pane, in points.
    static constexpr int kWidthStatusLabel = 190;
    static constexpr int kStatusLabelHeight = 15;
    static constexpr int kHeightMargin = 94;
    static constexpr int kStartAdjustH = 28;
    static constexpr int kMarginR = 40;
    static constexpr int kHeaderH = 40;
    static constexpr int kToolbarH = 30;
    // The scroller's page step, and its line step.
    static constexpr int kScrollPageStep = 200;
    static constexpr int kScrollLineStep = 50;

    // ---- identity ----
    int viewType() const { return m_viewType; }
    // Also the grid's type.
    virtual void setViewType(int type);
    QString folderPath() const { return m_folderPath; }
    // A new path is stored and listed by the grid; the shown path does nothing.
    virtual void setFolderPath(const QString& path);
    // The tab list of the window holding the pane; set whenever the pane moves.
    DockingTabArrayController* tabArrayController() const { return m_tabArrayController; }
    virtual void setTabArrayController(DockingTabArrayController* controller) { m_tabArrayController = controller; }
    // The thumbnail grid; none for a pane without one.
    virtual BaseThumbnailView* thumbnailView() const;
    DockingThumbnailView* dockingThumbnailView() const { return m_thumbnailView; }
    // The thumbnail size factor: the grid's where there is a grid.
    double thumbRate() const;
    // Sets the grid's factor, lays it out again and keeps the window's minimum.
    virtual void setThumbRate(double rate);
    // The legacy size index: stored in the grid and applied.
    void setThumbSize(qint64 index);
    void changeThumbnailSize(qint64 index);
    // The factor of the grid's size index: 1 -> 1.0, 2 -> 1.2, else 0.8.
    double getThumbnailSizeRate() const;
    static double getThumbnailSizeRateMax() { return 0.8; }
    int widthOfMinSize() const;
    int heightOfMinSize() const;
    static int widthOfMinSizeMax();
    static int heightOfMinSizeMax();
    // The slider's factor of a value 0 … 100, in single precision as stored.
    static double thumbnailRateOfSliderValue(double value);
    // The factor a slider value gives this pane and the slider value of a
    // factor: the mapping above; a pane with a range of its own replaces both.
    virtual double sliderThumbRate(double value) const { return thumbnailRateOfSliderValue(value); }
    virtual double sliderValueOfThumbRate(double rate) const;

    // ---- preparation by the window before the pane is shown in a new tab ----
    // The sub-folders of the material's root as categories, the root first.
    virtual void makeCategory();
    // Layout-box pane.
    virtual void makeSelectBoxNumber() {}
    // Folder pane.
    virtual void makeChildFolder() {}

    // ---- the pane's tab entered or left a window ----
    // While in a tab the pane follows its grid's folder watcher.
    virtual void addedTabView();
    virtual void removedTabView();
    // The pane became the selected one of its window.
    virtual void adjustThumbnaiView();
    // The status line: the number of shown items.
    void updateTumbnail() override;
    // The status line: the listing notice.
    void waitTumbnail() override;
    bool isUpdateNow() const { return m_isUpdateNow; }
    // Shows the pane's scroller while the grid is wider than its visible part.
    void horizonScrollUpdate() override;
    // The size of one thumbnail cell and the margin around the cells; zero
    // sizes without a grid.
    virtual QSizeF getThumbnaiSize() const;
    virtual QSizeF getMarginSize() const;
    // The layout-box pane's chosen box count; 0 for other panes.
    virtual int boxNumber() const { return 0; }

    // ---- the status bar and the pane's scroller ----
    // Makes the status label and the scroller once; ends a pane's set-up.
    void createStatusBar();
    QLabel* statusLabel() const { return m_statusLabel; }
    QScrollBar* scrollerHorizon() const { return m_scrollerHorizon; }
    QScrollArea* scrollView() const { return m_scrollView; }
    bool isHorizontalScrollerHidden() const override;
    // The scroller's position, 0 at the left end and 1 at the right end.
    double horizontalScrollerValue() const override;
    // Scrolls the grid to x (clamped to its ends) and moves the scroller with it.
    void scrollHorizontallyTo(double x) override;
    // The scroller's action.
    void horizontalScroll(int action);

    // ---- a grid's own horizontal scroller, for any view around a grid ----
    // Shown while the grid is wider than its scroll area's visible part, its
    // knob that part, its value the area's; hidden otherwise.
    static void updateGridScroller(QScrollBar* scroller, const QScrollArea* area, const BaseThumbnailView* grid);
    static double gridScrollerValue(const QScrollBar* scroller);
    static void scrollGridTo(QScrollArea* area, const BaseThumbnailView* grid, double x);
    // A page action moves by the page step from the area's position; others
    // leave the scroller where the user put it.
    static void gridScrollerAction(QScrollBar* scroller, const QScrollArea* area, int action, int pageStep);
    // The window's minimum size from the cell size and the toolbar lines; a
    // window below it grows, its top edge staying.
    void updateWindowSize();
    // Places the grid under the toolbar lines and sets the minimum height.
    virtual void setToolBarFrame();
    int lineCount() const { return m_lineCount; }
    void setLineCount(int lines) { m_lineCount = std::max(1, lines); }
    // Places the controls line by line, side by side from the left, the menu
    // button in the right margin of the first line; then the base layout.
    void layoutToolbarLines(const std::vector<std::vector<QWidget*>>& lines);
    // The sort-order button's images and the ticks of the order menu.
    static void showSortOrder(MouseOverButton* button, QMenu* orderMenu, bool ascending);
    // A tool button's pictures: normal, under the mouse and (when given)
    // disabled; the button keeps its text while the normal one is missing.
    static void setToolButtonPictures(QToolButton* button, const QString& normal, const QString& hover,
                                      const QString& disabled = {});
    QWidget* toolView() const { return m_toolView; }
    QToolButton* menuButton() const { return m_menuButton; }

    // ---- categories ----
    QStringList categoryList() const { return m_categoryList; }
    QComboBox* categoryListPopUp() const { return m_categoryListPopUp; }
    // Shows the category at the index, listing it unless it is shown already.
    virtual void selectCategory(int index);
    // Lists the folder again and rebuilds the categories.
    virtual void updateFolder();
    // Called first when the folder is listed again by the update action or
    // the watcher; panes whose grid keeps a cache of the folder drop it here.
    virtual void willListFolderAgain() {}
    // The grid's watcher saw its folder change.
    void updateThumbnailFolder(const void* sender);

    // ---- size slider ----
    virtual void openThumbnailSliderWnd();
    // A slider value 0 … 100 becomes the grid's factor and the tab's record.
    virtual void selectThumbnailRate(double value);
    void movedThumbnailSlider(QSlider* slider) override;
    // The older size action: the tab's record takes size code 1 and the grid
    // its factor.
    void selectThumbnailSize();
    QToolButton* thumbnailSliderButton() const { return m_thumbnailSliderBtn; }

    // ---- the pane menu and its shared actions ----
    QMenu* myMenu() const { return m_myMenu; }
    // The pane menu's item whose data is the title key, submenus included;
    // none when there is none.
    QAction* menuAction(const QString& titleKey) const;
    // Enables every item of the menu and of its submenus.
    static void enableAllMenuItems(QMenu* menu);
    virtual void showMenu();
    void deleteSelectedFile();
    // Creates the folder and shows it in the file manager.
    void openReferenceFolder();
    // item->data() holds {"url": the application}.
    void openOtherApplication(const QAction* item);
    void openProperty();
    static void clearSubMenuItem(QMenu* menu);

    // ---- book changes, passed on to the pane's grid ----
    // The page pane's grid rebuilds one item per page; none empties it.
    virtual void createAllPageImageMaking(const TKRAlbumObject::PageList* pages) { Q_UNUSED(pages); }
    // One page was drawn again.
    virtual void createPageImageMaking(const TKRAlbumObject::PageRef& page) { Q_UNUSED(page); }
    // The page whose materials the guide-line, page-template and organizer
    // grids filter by; -1 for none.
    virtual void setActivePageNum(int page) { Q_UNUSED(page); }
    // The layout-box grid filters by page and box count.
    virtual void setActivePageNum(int page, int boxNumber)
    {
        Q_UNUSED(page);
        Q_UNUSED(boxNumber);
    }
    // The organizer grid forgets its photos.
    virtual void allImageRemoving() {}

protected:
    explicit DockingView(QWidget* parent = nullptr);

    // Makes the grid the pane's own, in a scroll area under the toolbar; a
    // concrete pane calls it once, then createStatusBar().
    void setThumbnailGrid(DockingThumbnailView* grid);
    // Panes with categories of their own: the folders and their titles; the
    // shown folder (else the first) becomes the pop-up's choice.
    void setCategories(const QStringList& paths, const QStringList& titles);
    void resizeEvent(QResizeEvent* event) override;

    void handleDockingTabChanged();
    void handleFrameChangeSize();

private:
    void followScrollArea();
    // The selected tab's record becomes this pane's with the factor; the
    // window shows it.
    void replaceOwnTabRecord(double rate);

    int m_viewType = -1;
    QString m_folderPath;
    DockingTabArrayController* m_tabArrayController = nullptr;
    double m_thumbRate = 1.0;

    DockingThumbnailView* m_thumbnailView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_toolView = nullptr;
    QLabel* m_statusLabel = nullptr;
    QScrollBar* m_scrollerHorizon = nullptr;
    QStringList m_categoryList;
    QComboBox* m_categoryListPopUp = nullptr;
    QToolButton* m_thumbnailSliderBtn = nullptr;
    QToolButton* m_menuButton = nullptr;
    QMenu* m_myMenu = nullptr;
    int m_lineCount = 1;
    bool m_isUpdateNow = false;
    bool m_followingScroll = false;
    std::vector<platform::ObserverGuard> m_observers;
    platform::ObserverGuard m_folderObserver;
};

// The pane of a tab whose type has no pane of its own (outside the palette
// table, or a test's maker made none): its palette's name, if any, on an
// empty area.
class PlaceholderDockingView : public DockingView {
    Q_OBJECT
public:
    explicit PlaceholderDockingView(QWidget* parent = nullptr);
    void setViewType(int type) override;

private:
    QLabel* m_title = nullptr;
};

namespace palettes {

// Makes the pane for a tab type: every type of the palette table has its own
// (the switch in DockingView.cpp); null for a type outside the table.
DockingView* makeDockingView(int type);

// Makes panes by the installed function instead of the table's (tests).
using DockingViewMaker = std::function<DockingView*(int type)>;
struct DockingViewMakerHook : platform::HookSlot<DockingViewMakerHook, DockingViewMaker> {};

} // namespace palettes
