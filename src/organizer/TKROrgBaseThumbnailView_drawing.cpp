/*
 * Answers what the shared cell drawing asks about one photo. Keywords come from the item itself,
 * page usage from the delegate by file path, and the tool tip's size from the item. An item of
 * another class gives empty keyword lists, and a grid without a delegate reports no use and no
 * active page.
 */
#include "organizer/TKROrgBaseThumbnailView.h"

namespace {

// Null when the item is not a TKROrgThumbnailItem, so callers must test the result before use.
const TKROrgThumbnailItem* orgGridPhoto(const BaseThumbnailItem& item)
{
    return dynamic_cast<const TKROrgThumbnailItem*>(&item);
}

QStringList orgGridKeywords(const std::optional<QStringList>& keywords)
{
    return keywords.value_or(QStringList());
}

} // namespace

// ---- what the shared cell drawing asks ----

QStringList TKROrgBaseThumbnailView::photoKeywords(const BaseThumbnailItem& item) const
{
    const TKROrgThumbnailItem* photo = orgGridPhoto(item);
    return photo ? orgGridKeywords(photo->propertyIPTCKeywords()) : QStringList();
}

QStringList TKROrgBaseThumbnailView::photoPirolexKeywords(const BaseThumbnailItem& item) const
{
    const TKROrgThumbnailItem* photo = orgGridPhoto(item);
    return photo ? orgGridKeywords(photo->pirolexKeywords()) : QStringList();
}

qint64 TKROrgBaseThumbnailView::usedCountOf(const BaseThumbnailItem& item) const
{
    return m_delegate ? m_delegate->usedCountOnPageThumbnail(item.filePath()) : 0;
}

bool TKROrgBaseThumbnailView::isOnActivePage(qint64 index, const BaseThumbnailItem& item) const
{
    (void)index;
    return m_delegate && m_delegate->containActivePageThumbnail(item.filePath());
}

// A float holds 24 significant bits, so sizes above 16777216 bytes may be rounded: 16777217
// becomes 16777216.
quint64 TKROrgBaseThumbnailView::toolTipFileSize(const BaseThumbnailItem& item) const
{
    // Read as a single-precision number, as the tips always showed it.
    return quint64(float(item.fileSize()));
}
