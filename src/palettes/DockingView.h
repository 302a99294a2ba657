#pragma once

#include "model/book/TKRAlbumObject.h"

#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class BaseThumbnailView;
class DockingTabArrayController;
class QLabel;

// The pane of one palette tab: what the palette window and the palette manager
// ask of every pane. A pane belongs to its tab and travels with it between
// windows. Every hook does nothing (or answers the stored value) here; the
// panes of each material override what they answer.
//
// The manager reaches a pane's grid in two ways: what every grid answers
// through thumbnailView(), and the page-dependent refreshes through the pane
// hooks of the last section, which a pane passes on to its own grid.
class DockingView : public QWidget {
    Q_OBJECT
public:
    ~DockingView() override;

    // ---- identity ----
    int viewType() const { return m_viewType; }
    virtual void setViewType(int type) { m_viewType = type; }
    QString folderPath() const { return m_folderPath; }
    virtual void setFolderPath(const QString& path) { m_folderPath = path; }
    // The tab list of the window holding the pane; set whenever the pane moves.
    DockingTabArrayController* tabArrayController() const { return m_tabArrayController; }
    virtual void setTabArrayController(DockingTabArrayController* controller) { m_tabArrayController = controller; }
    // The thumbnail grid; none for a pane without one.
    virtual BaseThumbnailView* thumbnailView() const { return nullptr; }
    // The thumbnail size factor the tab was made or moved with; the grid's
    // own rate counts where there is a grid.
    double thumbRate() const { return m_thumbRate; }
    virtual void setThumbRate(double rate) { m_thumbRate = rate; }

    // ---- preparation by the window before the pane is shown in a new tab ----
    virtual void makeCategory() {}
    // Layout-box pane.
    virtual void makeSelectBoxNumber() {}
    // Folder pane.
    virtual void makeChildFolder() {}

    // ---- the pane's tab entered or left a window ----
    virtual void addedTabView() {}
    virtual void removedTabView() {}
    // The pane became the selected one of its window.
    virtual void adjustThumbnaiView() {}
    virtual void updateTumbnail() {}
    virtual void horizonScrollUpdate() {}
    // The size of one thumbnail cell and the margin around the cells; zero
    // sizes without a grid.
    virtual QSizeF getThumbnaiSize() const { return {}; }
    virtual QSizeF getMarginSize() const { return {}; }
    // The layout-box pane's chosen box count; 0 for other panes.
    virtual int boxNumber() const { return 0; }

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

private:
    int m_viewType = -1;
    QString m_folderPath;
    DockingTabArrayController* m_tabArrayController = nullptr;
    double m_thumbRate = 1.0;
};

// The pane of a material whose own pane is still to come: its palette's name
// on an empty area.
class PlaceholderDockingView : public DockingView {
    Q_OBJECT
public:
    explicit PlaceholderDockingView(QWidget* parent = nullptr);
    void setViewType(int type) override;

private:
    QLabel* m_title = nullptr;
};

namespace palettes {

// Makes the pane for a tab type: the material's own pane where it exists
// (each is added to the switch in DockingView.cpp), else the placeholder; null
// for a type outside the table.
DockingView* makeDockingView(int type);

// Makes panes by the given function while it lives (tests).
class ScopedDockingViewMaker {
public:
    using Maker = std::function<DockingView*(int type)>;
    explicit ScopedDockingViewMaker(Maker maker);
    ~ScopedDockingViewMaker();
    ScopedDockingViewMaker(const ScopedDockingViewMaker&) = delete;
    ScopedDockingViewMaker& operator=(const ScopedDockingViewMaker&) = delete;

private:
    Maker m_previous;
};

} // namespace palettes
