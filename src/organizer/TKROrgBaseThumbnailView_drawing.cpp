#include "organizer/TKROrgBaseThumbnailView.h"

#include "foundation/PhotoGridCells.h"

namespace {

namespace Cells = foundation::photogrid;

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

// ---- tool tips ----

BaseThumbnailView::ItemList TKROrgBaseThumbnailView::itemsMeetingRect(const QRectF& rect) const
{
    const ItemList items = viewArray();
    ItemList meeting;
    for (const qint64 k : indexesOfThumbnailsInRect(rect))
        if (k >= 0 && k < items.size())
            meeting.append(items[k]);
    return meeting;
}

void TKROrgBaseThumbnailView::makeToolTip()
{
    removeAllToolTips();
    for (const ItemPtr& shown : itemsMeetingRect(visibleRect())) {
        const BaseThumbnailItem& item = *shown;
        // The size is read as a single-precision number, as the tips always showed it.
        const auto bytes = quint64(float(item.fileSize()));
        addToolTip(item.thumbnailDisps().backRect, Cells::toolTipText(infoString(item), item.imageOrgSize(), bytes,
                                                                      item.updataDate(), photoKeywords(item)));
    }
}

