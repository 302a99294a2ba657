/*
 * Archives a page item and restores it, with the base class handling its own keys. The encoder and
 * the decoding constructor must use the same three keys and value types, or a restored item loses
 * its index, name or unread flag.
 */
#include "palettes/DockingPageThumbnailItem.h"

#include "platform/KeyedArchive.h"

namespace {

const QString kPageItemThumbIndexKey = QStringLiteral("_thumbIndex");
const QString kPageItemPageNameKey = QStringLiteral("_pageName");
const QString kPageItemIsMaskKey = QStringLiteral("_isMask");

} // namespace

DockingPageThumbnailItem::DockingPageThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    m_thumbIndex = coder.decodeInt64(kPageItemThumbIndexKey);
    m_pageName = coder.decodeValue(kPageItemPageNameKey).toString();
    m_isMask = coder.decodeBool(kPageItemIsMaskKey);
}

std::shared_ptr<BaseThumbnailItem> DockingPageThumbnailItem::copy() const
{
    // Copies the complete page item, so a dynamic cast to this class still succeeds on the result
    // behind its base pointer.
    return std::make_shared<DockingPageThumbnailItem>(*this);
}

void DockingPageThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeInt64(kPageItemThumbIndexKey, m_thumbIndex);
    coder.encodeValue(kPageItemPageNameKey, m_pageName);
    coder.encodeBool(kPageItemIsMaskKey, m_isMask);
}

std::shared_ptr<DockingPageThumbnailItem> DockingPageThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<DockingPageThumbnailItem>(coder);
}
