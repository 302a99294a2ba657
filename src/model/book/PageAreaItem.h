#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class TKRPageObject;

namespace book {

// What every strip of page areas keeps of one page of the book: the album
// page, its display name and file id (which says its kind), its preview, and
// where the strip draws it (empty until laid out).
class PageAreaItem {
public:
    virtual ~PageAreaItem() = default;

    // Shows the album page: its name resolved through the text table, its
    // file id, its preview as it is now; the area stays.
    void showPage(const std::shared_ptr<TKRPageObject>& page);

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
    QString m_pageName;
    QString m_pageID;
    QImage m_pagePreview;
    std::shared_ptr<TKRPageObject> m_pageObj;
    QRectF m_pageArea;
};

} // namespace book
