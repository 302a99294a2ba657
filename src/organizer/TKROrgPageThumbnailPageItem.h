#pragma once

#include "organizer/TKROrgPagePhotos.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class TKRPageObject;

// One page of the organizer's page strip: the album page, its name, kind and
// preview, the photos allocated to it in page order, and its area in the strip.
class TKROrgPageThumbnailPageItem : public TKROrgPagePhotos {
public:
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
