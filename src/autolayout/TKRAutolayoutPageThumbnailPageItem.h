#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class TKRPageObject;

// One page of the autolayout's page area: the album page with its display
// name, file id, rendered preview, where the area view draws it, and which of
// the page's photo orders it shows.
class TKRAutolayoutPageThumbnailPageItem {
public:
    // The display name: the page's name resolved through the text table.
    QString pageName() const { return m_pageName; }
    void setPageName(const QString& name) { m_pageName = name; }
    // The page's file id.
    QString pageID() const { return m_pageID; }
    void setPageID(const QString& pageId) { m_pageID = pageId; }
    QImage pagePreview() const { return m_pagePreview; }
    void setPagePreview(const QImage& preview) { m_pagePreview = preview; }
    std::shared_ptr<TKRPageObject> pageObj() const { return m_pageObj; }
    void setPageObj(const std::shared_ptr<TKRPageObject>& page) { m_pageObj = page; }
    // Where the page is drawn in the area view; empty until laid out.
    QRectF pageArea() const { return m_pageArea; }
    void setPageArea(const QRectF& area) { m_pageArea = area; }
    // The index of the photo order the page shows; 0 again whenever the
    // page's layout changes.
    qint64 sortThumbCnt() const { return m_sortThumbCnt; }
    void setSortThumbCnt(qint64 index) { m_sortThumbCnt = index; }

private:
    QString m_pageName;
    QString m_pageID;
    QImage m_pagePreview;
    std::shared_ptr<TKRPageObject> m_pageObj;
    QRectF m_pageArea;
    qint64 m_sortThumbCnt = 0;
};
