/*
 * Lays out photos grouped in categories, one below the other, and answers questions about position
 * on that layout. placeCells() stores the rectangles in the categories and items, and the drawing
 * and hit-test functions read them back, so it must run first and again after a change of items or
 * layout. A photo has two addresses: category with local index, and its index in the flat shown
 * list. ItemPlaces translates between them with cached maps that are checked against the real
 * lists on each hit.
 */
#include "foundation/ui/CategoryGrid.h"

#include <algorithm>

namespace foundation::categorygrid {

// Stacks the categories downwards from y 0: the tag, then rows of cells, then the gap. A category
// without items gets a frame as high as its tag.
void placeCells(Categories& categories, const CellLayout& layout,
                const std::function<QRectF(const QRectF& cell, const BaseThumbnailItem& item)>& imageRect)
{
    double y = 0;
    for (TKRCategory& category : categories) {
        category.setTagRect(QRectF(0, y, layout.width, TKRCategory::kTagHeight));
        const double top = y + TKRCategory::kTagHeight;
        double bottom = top;
        const TKRCategory::ItemList& items = category.viewArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            BaseThumbnailItem& item = *items.at(i);
            // With 3 columns, item 4 falls in row 1, column 1. A column count of 0 or less puts
            // each item in a row of its own.
            const qint64 row = layout.columns > 0 ? i / layout.columns : i;
            const qint64 column = layout.columns > 0 ? i % layout.columns : 0;
            const QRectF cell(double(column) * layout.slotWidth + kCellInset,
                              top + double(row) * layout.slotHeight + kCellInset, layout.slotWidth - 2 * kCellInset,
                              layout.slotHeight - layout.heightLoss);
            if (imageRect) {
                ThumbDisps disps = item.thumbnailDisps();
                disps.backRect = cell;
                disps.thumbRect = imageRect(cell, item);
                item.setThumbDisps(disps);
            } else {
                item.setBackRect(cell);
            }
            bottom = cell.bottom() + kCellInset;
        }
        category.setFrameRect(QRectF(0, y, layout.width, bottom - y));
        // The gap is added after the frame is set, so it belongs to no category and a point in it
        // hits nothing.
        y = bottom + layout.gap;
    }
}

// Calls back for what a rectangle touches, each tag before its photos. The frame test skips a
// whole category without looking at its items. tag may be empty, but photo must be callable.
void forEachMeeting(const Categories& categories, const QRectF& rect,
                    const std::function<void(const TKRCategory& category)>& tag,
                    const std::function<void(const ItemPtr& photo)>& photo)
{
    if (rect.isEmpty())
        return;
    for (const TKRCategory& category : categories) {
        if (!category.frameRect().intersects(rect))
            continue;
        if (tag && category.tagRect().intersects(rect))
            tag(category);
        for (const ItemPtr& item : category.viewArray())
            if (item->thumbnailDisps().backRect.intersects(rect))
                photo(item);
    }
}

// Keyed by the item's address; an item listed twice keeps its last place.
void ItemPlaces::makePlaces(const Categories& categories) const
{
    m_placeOf.clear();
    for (qsizetype c = 0; c < categories.size(); ++c) {
        const TKRCategory::ItemList& items = categories.at(c).viewArray();
        for (qsizetype l = 0; l < items.size(); ++l)
            m_placeOf.insert(items.at(l).get(), qMakePair(qint64(c), qint64(l)));
    }
    m_placesValid = true;
}

void ItemPlaces::makeViewIndexes(const TKRCategory::ItemList& shown) const
{
    m_viewIndexOf.clear();
    m_viewIndexOf.reserve(shown.size());
    for (qsizetype k = 0; k < shown.size(); ++k)
        m_viewIndexOf.insert(shown.at(k).get(), k);
    m_viewIndexesValid = true;
}

// Returns the category and, if asked, the local index, or -1 for an unknown item.
qint64 ItemPlaces::categoryOfItem(const Categories& categories, const BaseThumbnailItem* item, qint64* local) const
{
    if (!item)
        return -1;
    // A cached place may be out of date after items moved or lists shrank, so both bounds are
    // tested before the item there is compared.
    const auto holds = [&categories, item](const QPair<qint64, qint64>& place) {
        return place.first < categories.size() && place.second < categories.at(place.first).count()
               && categories.at(place.first).viewArray().at(place.second).get() == item;
    };
    if (!m_placesValid)
        makePlaces(categories);
    auto found = m_placeOf.constFind(item);
    // Only a wrong place causes a rebuild. An item absent from a map marked valid gives -1
    // straight away, so m_placesValid must be cleared when items are added.
    if (found != m_placeOf.cend() && !holds(*found)) {
        makePlaces(categories);
        found = m_placeOf.constFind(item);
    }
    if (found == m_placeOf.cend())
        return -1;
    if (local)
        *local = found->second;
    return found->first;
}

// Translates category and local index to the index in the shown list, or -1 if the photo is not
// shown there.
qint64 ItemPlaces::viewIndexOf(const Categories& categories, const TKRCategory::ItemList& shown, qint64 category,
                               qint64 local) const
{
    if (category < 0 || category >= categories.size() || local < 0 || local >= categories.at(category).count())
        return -1;
    const BaseThumbnailItem* item = categories.at(category).viewArray().at(local).get();
    const auto at = [this, &shown, item]() -> qint64 {
        const qint64 k = m_viewIndexOf.value(item, -1);
        return k >= 0 && k < shown.size() && shown.at(k).get() == item ? k : -1;
    };
    if (!m_viewIndexesValid)
        makeViewIndexes(shown);
    qint64 k = at();
    // Unlike categoryOfItem(), a missing item also causes a rebuild, so each query for a photo
    // that is not shown walks the whole list.
    if (k < 0) {
        makeViewIndexes(shown);
        k = at();
    }
    return k;
}

// The first cell containing the point decides. If its photo is not in the shown list the result is
// -1 and the search ends; other negative answers become -1 too.
qint64 indexAtPoint(const Categories& categories, const QPointF& point, const ViewIndexOf& viewIndexOf)
{
    for (qsizetype c = 0; c < categories.size(); ++c) {
        const TKRCategory& category = categories.at(c);
        if (!category.frameRect().contains(point))
            continue;
        for (qsizetype l = 0; l < category.count(); ++l)
            if (category.viewArray().at(l)->thumbnailDisps().backRect.contains(point))
                return std::max<qint64>(-1, viewIndexOf(c, l));
    }
    return -1;
}

QList<qint64> indexesInRect(const Categories& categories, const QRectF& rect, const ViewIndexOf& viewIndexOf)
{
    QList<qint64> indexes;
    if (rect.isEmpty())
        return indexes;
    for (qsizetype c = 0; c < categories.size(); ++c) {
        const TKRCategory& category = categories.at(c);
        if (!category.frameRect().intersects(rect))
            continue;
        for (qsizetype l = 0; l < category.count(); ++l)
            if (category.viewArray().at(l)->thumbnailDisps().backRect.intersects(rect))
                if (const qint64 k = viewIndexOf(c, l); k >= 0)
                    indexes.append(k);
    }
    // The shown list may order photos differently from the categories, so the collected indexes
    // are sorted.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// Finds where to insert a category so that the given order is kept: right after its nearest
// predecessor that is present. With order A, B, C, D and categories A, C, the name D gives 2 and B
// gives 1; with no predecessor present it is 0.
qsizetype collaborationIndex(const Categories& categories, const QStringList& order, const QString& name,
                             qsizetype notListed)
{
    const qsizetype at = order.indexOf(name);
    if (at < 0)
        return notListed;
    for (qsizetype j = at - 1; j >= 0; --j)
        for (qsizetype c = 0; c < categories.size(); ++c)
            if (categories.at(c).category().compare(order.at(j), Qt::CaseInsensitive) == 0)
                return c + 1;
    return 0;
}

} // namespace foundation::categorygrid
