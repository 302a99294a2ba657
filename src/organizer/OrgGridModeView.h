#pragma once

#include "foundation/ui/BaseThumbnailView.h"
#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailModeView.h"

#include <QScrollArea>

#include <memory>

namespace organizer {

// A photo grid of the photo list as the list reaches it: the list's
// mode-view protocol and the context menus' grid, forwarded to the grid in
// its scroll area, which this object owns. (A grid cannot itself be the mode
// view: the two selectedThumbnail()s answer different item types.) Grids with
// categories (viewCategoryArray()) also answer the category operations.
template <class Grid>
class OrgGridModeView final : public TKROrgThumbnailModeView, public OrgContextMenuGrid {
public:
    OrgGridModeView()
    {
        m_grid = new Grid;
        m_area.reset(BaseThumbnailView::makeScrollArea(m_grid));
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    ~OrgGridModeView() override { m_grid->setDelegate(nullptr); }

    Grid& grid() const { return *m_grid; }

    QWidget* modeWidget() override { return m_area.get(); }
    void setDelegate(TKROrgThumbnailViewController* delegate) override
    {
        m_delegate = delegate;
        // The list is the grid's delegate too; instantiated where its class is known.
        m_grid->setDelegate(delegate);
    }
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
    void doneReadImage(const ItemPtr& item) override { m_grid->doneReadImage(item); }
    void refreshThumbnailItem(const ItemPtr& item) override { m_grid->refreshThumbnailItem(item); }
    void calcThumbnailViewFrame() override { m_grid->calcThumbnailViewFrame(); }
    void setInfoViewShowed(bool shown) override { m_grid->setIsInfoView(shown); }
    void setScrollPointOfActiveThumbnail() override { m_grid->setScrollPointOfActiveThumbnail(); }
    void display() override { m_grid->update(); }
    void setUpDragOperation() override { m_grid->setUpDragOperation(); }
    void setThumbnailSizeRateWrap(double rate) override { m_grid->setThumbnailSizeRateWrap(rate); }
    void makeThumbnailViewArray() override { m_grid->makeThumbnailViewArray(); }
    OrgContextMenuGrid* contextMenuGrid() override { return this; }
    void sortThumbnailArray(int sortType, bool ascending) override
    {
        m_grid->sortThumbnailArray(sortType, ascending);
        m_grid->setRelatedDispArg(false);
        m_grid->update();
    }

    // ---- the context menus' grid ----
    QPointF gridPointFromGlobal(const QPoint& global) const override { return QPointF(m_grid->mapFromGlobal(global)); }
    qint64 selectForContextMenu(const QPointF& point) override
    {
        m_grid->selectThumbnailInContextMenu(point);
        return m_grid->rightClickCount();
    }
    bool hasCategories() const override { return kHasCategories; }
    int categoryFrameIndexOfPoint(const QPointF& point) const override
    {
        if constexpr (kHasCategories)
            return int(m_grid->categoryFrameIndexOfPoint(point));
        return OrgContextMenuGrid::categoryFrameIndexOfPoint(point);
    }
    int categoryTabIndexOfPoint(const QPointF& point) const override
    {
        if constexpr (kHasCategories)
            return int(m_grid->categoryTabIndexOfPoint(point));
        return OrgContextMenuGrid::categoryTabIndexOfPoint(point);
    }
    QString categoryNameOfIndex(int index) const override
    {
        if constexpr (kHasCategories)
            return m_grid->categoryNameOfIndex(index);
        return OrgContextMenuGrid::categoryNameOfIndex(index);
    }
    int selectThumbnailCountForCategoryIndex(int index) const override
    {
        if constexpr (kHasCategories)
            return int(m_grid->selectThumbnailCountForCategoryIndex(index));
        return OrgContextMenuGrid::selectThumbnailCountForCategoryIndex(index);
    }
    void deleteThumbnailOfIndex(int index) override
    {
        if constexpr (kHasCategories)
            m_grid->deleteThumbnailOfIndex(index);
    }
    void selectAllThumbnails(int index) override
    {
        if constexpr (kHasCategories)
            m_grid->selectAllThumbnails(index);
    }
    void unselectAllThumbnails(int index) override
    {
        if constexpr (kHasCategories)
            m_grid->unselectAllThumbnails(index);
    }

private:
    static constexpr bool kHasCategories = requires(const Grid& g) { g.viewCategoryArray(); };

    std::unique_ptr<QScrollArea> m_area;
    Grid* m_grid = nullptr;
    TKROrgThumbnailViewController* m_delegate = nullptr;
};

} // namespace organizer
