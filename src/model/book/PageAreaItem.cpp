/*
 * Fills an item from an album page; a null page replaces only the page pointer, and the earlier
 * name, preview and id stay.
 */
#include "model/book/PageAreaItem.h"

#include "model/book/TKRPageObject.h"
#include "settings/TKRSystemValues.h"

namespace book {

void PageAreaItem::showPage(const std::shared_ptr<TKRPageObject>& page)
{
    m_pageObj = page;
    if (!page)
        return;
    m_pageName = TKRSystemValues::sharedInstance().stringFromCharset(page->getPageName());
    m_pagePreview = page->thumbnailData();
    m_pageID = page->getPageFileId();
}

} // namespace book
