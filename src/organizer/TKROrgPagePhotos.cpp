/*
 * Changes a page's photo list with indexes that may lie outside it: insertion clamps them, removal
 * ignores them.
 */
#include "organizer/TKROrgPagePhotos.h"

#include "organizer/TKROrgThumbnailItem.h"

#include <algorithm>

void TKROrgPagePhotos::insertThumbItem(const ItemPtr& item, qint64 index)
{
    // The size itself is a valid position: with three photos, index 7 becomes 3 and appends.
    m_thumbItems.insert(std::clamp<qint64>(index, 0, m_thumbItems.size()), item);
}

void TKROrgPagePhotos::removeThumbItemAtIndex(qint64 index)
{
    if (index >= 0 && index < m_thumbItems.size())
        m_thumbItems.removeAt(index);
}
