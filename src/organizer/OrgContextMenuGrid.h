#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>

namespace organizer {

// What the photo list's context menus ask of the grid a mode view shows.
// The keyword and folder grids also answer the category operations; the
// others keep the defaults (no categories).
class OrgContextMenuGrid {
public:
    virtual ~OrgContextMenuGrid() = default;

    // A screen point in the grid's coordinates.
    virtual QPointF gridPointFromGlobal(const QPoint& global) const = 0;
    // Selects under the point for a context menu; how many photos that took.
    virtual qint64 selectForContextMenu(const QPointF& point) = 0;

    virtual bool hasCategories() const { return false; }
    // The category whose frame holds the point, else the last one.
    virtual int categoryFrameIndexOfPoint(const QPointF& point) const
    {
        (void)point;
        return -1;
    }
    // The category whose header tag holds the point; -1 for none.
    virtual int categoryTabIndexOfPoint(const QPointF& point) const
    {
        (void)point;
        return -1;
    }
    // For the folder grid the name is the folder's path.
    virtual QString categoryNameOfIndex(int index) const
    {
        (void)index;
        return {};
    }
    virtual int selectThumbnailCountForCategoryIndex(int index) const
    {
        (void)index;
        return 0;
    }
    // Removes the category's photos that no page uses.
    virtual void deleteThumbnailOfIndex(int index) { (void)index; }
    virtual void selectAllThumbnails(int index) { (void)index; }
    virtual void unselectAllThumbnails(int index) { (void)index; }
};

} // namespace organizer
