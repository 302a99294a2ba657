/*
 * Keeps a page's photo list valid for places out of range: place 9 on three photos appends, while
 * removing there does nothing.
 */
#include "organizer/TKROrgPageThumbnailPageItem.h"

#include "organizer/TKROrgThumbnailItem.h"

#include <algorithm>

void TKROrgPageThumbnailPageItem::insertThumbItem(const ItemPtr& item, qint64 index)
{
    m_thumbItems.insert(std::clamp<qint64>(index, 0, m_thumbItems.size()), item);
}

void TKROrgPageThumbnailPageItem::removeThumbItemAtIndex(qint64 index)
{
    if (index >= 0 && index < m_thumbItems.size())
        m_thumbItems.removeAt(index);
}
