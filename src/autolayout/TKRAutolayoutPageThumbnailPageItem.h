#pragma once

#include "model/book/PageAreaItem.h"

// One page of the autolayout's page area: the album page with its display
// name (the page's name resolved through the text table), file id, rendered
// preview, where the area view draws it, and which of the page's photo orders
// it shows.
class TKRAutolayoutPageThumbnailPageItem : public book::PageAreaItem {
public:
    // The index of the photo order the page shows; 0 again whenever the
    // page's layout changes.
    qint64 sortThumbCnt() const { return m_sortThumbCnt; }
    void setSortThumbCnt(qint64 index) { m_sortThumbCnt = index; }

private:
    qint64 m_sortThumbCnt = 0;
};
