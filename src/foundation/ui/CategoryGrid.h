#pragma once

#include "foundation/ui/TKRCategory.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

// How the grouped photo grids (the organizer's keyword and folder views, the
// palettes' collaboration folder grid) lay out, hit and walk their
// categories: each category begins with its tag across the grid and its
// photos follow in rows of their own, a cell 10 points in from the left and
// top of its slot. Main thread.
namespace foundation::categorygrid {

using Categories = QList<TKRCategory>;
using ItemPtr = TKRCategory::ItemPtr;

inline constexpr double kCellInset = 10;

struct CellLayout {
    // The slot of a cell.
    double slotWidth = 0;
    double slotHeight = 0;
    // Slots per row; 0 lays one photo per row.
    qint64 columns = 0;
    // The width of the tags and frames.
    double width = 0;
    // A cell is 2 x kCellInset narrower than its slot and this much lower.
    double heightLoss = 2 * kCellInset;
    // Between two categories.
    double gap = 0;
};

// Tags, cells and frames, category by category; a frame ends kCellInset
// below its last cell. With imageRect each photo's image rectangle is made
// too, else only its cell is set.
void placeCells(Categories& categories, const CellLayout& layout,
                const std::function<QRectF(const QRectF& cell, const BaseThumbnailItem& item)>& imageRect);

// Every category whose frame meets the rectangle: its tag when the tag meets
// it (none without tag), then each of its photos whose cell meets it.
void forEachMeeting(const Categories& categories, const QRectF& rect,
                    const std::function<void(const TKRCategory& category)>& tag,
                    const std::function<void(const ItemPtr& photo)>& photo);

// Where the photos of a category list stand, in their category and in the
// grid's shown list: found on demand and checked against the lists at each
// use, so that a list changed without notice is found anew.
class ItemPlaces {
public:
    // What changed: the categories' lists, the shown list.
    void categoriesChanged() { m_placesValid = false; }
    void shownListChanged() { m_viewIndexesValid = false; }
    // The category holding the item object and its position there; -1 (the
    // position untouched) when none holds it.
    qint64 categoryOfItem(const Categories& categories, const BaseThumbnailItem* item, qint64* local) const;
    // The shown-list index of a category's photo; -1 for none.
    qint64 viewIndexOf(const Categories& categories, const TKRCategory::ItemList& shown, qint64 category,
                       qint64 local) const;

private:
    void makePlaces(const Categories& categories) const;
    void makeViewIndexes(const TKRCategory::ItemList& shown) const;

    mutable QHash<const BaseThumbnailItem*, QPair<qint64, qint64>> m_placeOf;
    mutable QHash<const BaseThumbnailItem*, qint64> m_viewIndexOf;
    mutable bool m_placesValid = false;
    mutable bool m_viewIndexesValid = false;
};

// The shown-list index of a category's photo; negative when it is not shown.
using ViewIndexOf = std::function<qint64(qint64 category, qint64 local)>;
// The shown photo whose cell holds the point; -1 for none.
qint64 indexAtPoint(const Categories& categories, const QPointF& point, const ViewIndexOf& viewIndexOf);
// The shown photos whose cells meet the rectangle, in shown-list order.
QList<qint64> indexesInRect(const Categories& categories, const QRectF& rect, const ViewIndexOf& viewIndexOf);

// Where the category of a collaboration folder not shown yet goes: right
// after the category of the nearest folder before it in the file's order
// (names equal but for case count), at the front when none of those has
// one; notListed for a name the order does not hold.
qsizetype collaborationIndex(const Categories& categories, const QStringList& order, const QString& name,
                             qsizetype notListed);

} // namespace foundation::categorygrid
