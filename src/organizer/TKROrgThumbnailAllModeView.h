#pragma once

#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgBaseThumbnailView.h"
#include "organizer/TKROrgThumbnailModeView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QScrollArea;

// Every photo of the organizer's photo list in one grid, in the list's sort
// order: the list's view mode 0. It lays its columns out from the width of
// its pane, takes Space (full-screen preview) and Delete, and shows the photo
// list's context menu.
//
// The photo list reaches it through its Mode (the list's mode-view
// protocol), which owns the scroll area the grid sits in: the protocol's
// selectedThumbnail answers organizer items where the grid base's answers
// grid items, so one class cannot be both.
class TKROrgThumbnailAllModeView : public TKROrgBaseThumbnailView {
public:
    class Mode;

    explicit TKROrgThumbnailAllModeView(QWidget* parent = nullptr);
    ~TKROrgThumbnailAllModeView() override;

    // The view in its scroll area, as the photo list takes it; grid, when
    // given, receives the view.
    static std::unique_ptr<TKROrgThumbnailModeView> makeModeView(TKROrgThumbnailAllModeView** grid = nullptr);

    // While set (the list's current view), removals report to the delegate
    // and post "SelectThumbnail".
    void setActiveModeView(bool active) { m_isActiveView = active; }
    bool isActiveView() const { return m_isActiveView; }

    QStringList allFilePathArray() const;
    // The paths of the context-menu selection while there is one, else of
    // the selection, the current photo last.
    QStringList selectedFilePathArray() const;
    int selectedFilePathCnt() const { return int(selectedFilePathArray().size()); }
    using TKROrgBaseThumbnailView::selectThumbnail;
    // Selects exactly the shown photos of the paths; the one shown last among
    // them becomes current. Nothing is posted or drawn.
    void selectThumbnail(const QStringList& paths);
    void rotateThumbnail(const QStringList& paths, int degrees);
    void addThumbnailItem(const OrgItemPtr& item);
    void insertThumbnailItem(const OrgItemPtr& item, int index);
    void reloadThumbnail(const QString& path);
    void removeAllThumbnailItems();
    void removeThumbnailItemFromFilePath(const QString& path);
    void applyFilter();
    void refreshThumbnailItem(const OrgItemPtr& item);
    void calcThumbnailViewFrame();
    void setInfoViewShowed(bool shown) { setIsInfoView(shown); }
    void setScrollPointOfActiveThumbnail();

    // Columns from the pane's width less 15, rows, frame and cells.
    void setRelatedDispArg(bool withImageRects) override;
    // "SimplePreview" with the selected photos, or with every photo from the
    // one selected.
    void SimplePreView();

protected:
    bool performKeyEquivalent(QKeyEvent* event) override;
    QMenu* menuForEvent(QContextMenuEvent* event) override;

private:
    void afterRemoval();

    bool m_isActiveView = false;
};

class TKROrgThumbnailAllModeView::Mode final : public TKROrgThumbnailModeView, public organizer::OrgContextMenuGrid {
public:
    Mode();
    ~Mode() override;

    TKROrgThumbnailAllModeView& grid() const { return *m_grid; }

    QWidget* modeWidget() override;
    void setDelegate(TKROrgThumbnailViewController* delegate) override;
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    void setActiveModeView(bool active) override { m_grid->setActiveModeView(active); }
    ItemList thumbnailArray() const override { return m_grid->orgThumbnailArray(); }
    void setThumbArray(const ItemList& items) override { m_grid->setThumbArray(items); }
    void setActiveIndexFromFilePath(const QString& path) override { m_grid->setActiveIndexFromFilePath(path); }
    bool hasThumbnail() const override { return m_grid->hasThumbnail(); }
    QStringList allFilePathArray() const override { return m_grid->allFilePathArray(); }
    QStringList selectedFilePathArray() const override { return m_grid->selectedFilePathArray(); }
    int selectedFilePathCnt() const override { return m_grid->selectedFilePathCnt(); }
    ItemList selectedThumbnail() const override { return m_grid->orgSelectedThumbnail(); }
    bool isSelectedThumbnail() const override { return m_grid->isSelectedThumbnail(); }
    void selectThumbnail(const QStringList& paths) override { m_grid->selectThumbnail(paths); }
    void rotateThumbnail(const QStringList& paths, int degrees) override { m_grid->rotateThumbnail(paths, degrees); }
    void addThumbnailItem(const ItemPtr& item) override { m_grid->addThumbnailItem(item); }
    void insertThumbnailItem(const ItemPtr& item, int index) override { m_grid->insertThumbnailItem(item, index); }
    void reloadThumbnail(const QString& path) override { m_grid->reloadThumbnail(path); }
    void removeAllThumbnailItems() override { m_grid->removeAllThumbnailItems(); }
    void removeThumbnailItemFromFilePath(const QString& path) override
    {
        m_grid->removeThumbnailItemFromFilePath(path);
    }
    void applyFilter() override { m_grid->applyFilter(); }
    void doneReadImage(const ItemPtr&) override {}
    void refreshThumbnailItem(const ItemPtr& item) override { m_grid->refreshThumbnailItem(item); }
    void calcThumbnailViewFrame() override { m_grid->calcThumbnailViewFrame(); }
    void setInfoViewShowed(bool shown) override { m_grid->setInfoViewShowed(shown); }
    void setScrollPointOfActiveThumbnail() override { m_grid->setScrollPointOfActiveThumbnail(); }
    void display() override;
    void setUpDragOperation() override { m_grid->setUpDragOperation(); }
    void setThumbnailSizeRateWrap(double rate) override { m_grid->setThumbnailSizeRateWrap(rate); }
    void makeThumbnailViewArray() override { m_grid->makeThumbnailViewArray(); }
    organizer::OrgContextMenuGrid* contextMenuGrid() override { return this; }
    QPointF gridPointFromGlobal(const QPoint& global) const override { return QPointF(m_grid->mapFromGlobal(global)); }
    qint64 selectForContextMenu(const QPointF& point) override
    {
        m_grid->selectThumbnailInContextMenu(point);
        return m_grid->rightClickCount();
    }
    void sortThumbnailArray(int sortType, bool ascending) override
    {
        m_grid->sortThumbnailArray(sortType, ascending);
        m_grid->setRelatedDispArg(false);
        m_grid->update();
    }

private:
    std::unique_ptr<QScrollArea> m_area;
    TKROrgThumbnailAllModeView* m_grid = nullptr;
    TKROrgThumbnailViewController* m_delegate = nullptr;
};
