#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class TKROrgThumbnailItem;
class TKRPageObject;

// One page of the organizer's page strip: the album page, its name, kind and
// preview, the photos allocated to it in page order, and its area in the strip.
class TKROrgPageThumbnailPageItem {
public:
    using ItemPtr = std::shared_ptr<TKROrgThumbnailItem>;
    using ItemList = QList<ItemPtr>;

    TKROrgPageThumbnailPageItem() { m_thumbItems.reserve(3); }

    const ItemList& thumbItems() const { return m_thumbItems; }
    void setThumbItems(const ItemList& items) { m_thumbItems = items; }
    void addThumbItem(const ItemPtr& item) { m_thumbItems.append(item); }
    // An index beyond the end appends.
    void insertThumbItem(const ItemPtr& item, qint64 index);
    // Nothing for an index outside the list.
    void removeThumbItemAtIndex(qint64 index);

    const QString& pageName() const { return m_pageName; }
    void setPageName(const QString& name) { m_pageName = name; }
    const QString& pageID() const { return m_pageID; }
    void setPageID(const QString& id) { m_pageID = id; }
    const QImage& pagePreview() const { return m_pagePreview; }
    void setPagePreview(const QImage& preview) { m_pagePreview = preview; }
    const std::shared_ptr<TKRPageObject>& pageObj() const { return m_pageObj; }
    void setPageObj(const std::shared_ptr<TKRPageObject>& page) { m_pageObj = page; }
    const QRectF& pageArea() const { return m_pageArea; }
    void setPageArea(const QRectF& area) { m_pageArea = area; }

private:
    ItemList m_thumbItems;
    QString m_pageName;
    QString m_pageID;
    QImage m_pagePreview;
    std::shared_ptr<TKRPageObject> m_pageObj;
    QRectF m_pageArea;
};
