#pragma once

#include <QList>

#include <memory>

class TKROrgThumbnailItem;

// The photos allocated to one page, in page order: what a page of the page
// strip and a page of the automatic layout pane both hold.
class TKROrgPagePhotos {
public:
    using ItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using ItemList = QList<ItemPtr>;

    TKROrgPagePhotos() { m_thumbItems.reserve(3); }

    const ItemList& thumbItems() const { return m_thumbItems; }
    void setThumbItems(const ItemList& items) { m_thumbItems = items; }
    void addThumbItem(const ItemPtr& item) { m_thumbItems.append(item); }
    // An index beyond the end appends; a negative one inserts first.
    void insertThumbItem(const ItemPtr& item, qint64 index);
    // Nothing for an index outside the list.
    void removeThumbItemAtIndex(qint64 index);

private:
    ItemList m_thumbItems;
};
