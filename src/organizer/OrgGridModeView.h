#pragma once

#include "foundation/ui/GridModeView.h"
#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailModeView.h"

namespace organizer {

// A photo grid of the photo list as the list reaches it: the list's
// mode-view protocol (foundation::GridModeView) and the context menus' grid.
// Grids with categories (viewCategoryArray()) also answer the category
// operations.
template <class Grid>
class OrgGridModeView final : public foundation::GridModeView<TKROrgThumbnailModeView, Grid>, public OrgContextMenuGrid {
    using Base = foundation::GridModeView<TKROrgThumbnailModeView, Grid>;
    using Base::m_grid;

public:
    using typename Base::ItemList;
    using typename Base::ItemPtr;

    void setDelegate(TKROrgThumbnailViewController* delegate) override
    {
        m_delegate = delegate;
        // The list is the grid's delegate too; instantiated where its class is known.
        m_grid->setDelegate(delegate);
    }
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    ItemList thumbnailArray() const override { return m_grid->orgThumbnailArray(); }
    void setThumbArray(const ItemList& items) override { m_grid->setThumbArray(items); }
    void setActiveIndexFromFilePath(const QString& path) override { m_grid->setActiveIndexFromFilePath(path); }
    bool hasThumbnail() const override { return m_grid->hasThumbnail(); }
    ItemList selectedThumbnail() const override { return m_grid->orgSelectedThumbnail(); }
    void selectThumbnail(const QStringList& paths) override { m_grid->selectThumbnail(paths); }
    void rotateThumbnail(const QStringList& paths, int degrees) override { m_grid->rotateThumbnail(paths, degrees); }
    void doneReadImage(const ItemPtr& item) override { m_grid->doneReadImage(item); }
    void display() override { m_grid->update(); }
    void setUpDragOperation() override { m_grid->setUpDragOperation(); }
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

    TKROrgThumbnailViewController* m_delegate = nullptr;
};

} // namespace organizer
