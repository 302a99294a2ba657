#pragma once

#include "foundation/ui/GridModeView.h"
#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailModeView.h"

namespace organizer {

// The photo list's requests of a view whose photos are one grid, beyond the
// shared protocol, and the context menus' grid, handed to that grid
// (Base::listGrid()): the grid of the all, tag and folder views, and the
// expand view's strip.
template <class Base>
class OrgGridRequests : public Base, public OrgContextMenuGrid {
public:
    using typename Base::ItemList;

    ItemList thumbnailArray() const override { return requestGrid().orgThumbnailArray(); }
    void setThumbArray(const ItemList& items) override { requestGrid().setThumbArray(items); }
    void setActiveIndexFromFilePath(const QString& path) override { requestGrid().setActiveIndexFromFilePath(path); }
    bool hasThumbnail() const override { return requestGrid().hasThumbnail(); }
    ItemList selectedThumbnail() const override { return requestGrid().orgSelectedThumbnail(); }
    void selectThumbnail(const QStringList& paths) override { requestGrid().selectThumbnail(paths); }
    void rotateThumbnail(const QStringList& paths, int degrees) override { requestGrid().rotateThumbnail(paths, degrees); }
    void setUpDragOperation() override { requestGrid().setUpDragOperation(); }
    OrgContextMenuGrid* contextMenuGrid() override { return this; }
    void sortThumbnailArray(int sortType, bool ascending) override
    {
        requestGrid().sortThumbnailArray(sortType, ascending);
        requestGrid().setRelatedDispArg(false);
        requestGrid().update();
    }

    // ---- the context menus' grid ----
    QPointF gridPointFromGlobal(const QPoint& global) const override { return QPointF(requestGrid().mapFromGlobal(global)); }
    qint64 selectForContextMenu(const QPointF& point) override
    {
        requestGrid().selectThumbnailInContextMenu(point);
        return requestGrid().rightClickCount();
    }

protected:
    using Base::Base;

private:
    auto& requestGrid() const { return *this->listGrid(); }
};

// A photo grid of the photo list as the list reaches it (foundation::
// GridModeView). Grids with categories (viewCategoryArray()) also answer the
// category operations.
template <class Grid>
class OrgGridModeView final : public OrgGridRequests<foundation::GridModeView<TKROrgThumbnailModeView, Grid>> {
    using Base = foundation::GridModeView<TKROrgThumbnailModeView, Grid>;
    using Base::m_grid;

public:
    using typename Base::ItemPtr;

    void setDelegate(TKROrgThumbnailViewController* delegate) override
    {
        m_delegate = delegate;
        // The list is the grid's delegate too; instantiated where its class is known.
        m_grid->setDelegate(delegate);
    }
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    void doneReadImage(const ItemPtr& item) override { m_grid->doneReadImage(item); }
    void display() override { m_grid->update(); }

    // ---- the context menus' category operations ----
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
