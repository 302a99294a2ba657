/*
 * Answers what the shared cell painting asks about an item, and paints this grid's cells. Items
 * arrive as the base type, so photo facts are reached through a dynamic_cast, and an item of
 * another type falls back to its plain file name or to empty lists. Facts about pages come from
 * the delegate; without one the used count is 0 and no photo counts as being on the active page.
 */
#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "autolayout/TKRAutolayoutGridGeometry.h"

#include <QPainter>

namespace Geo = TKRAutolayoutGridGeometry;

// ---- what the shared cell drawing asks ----

QString TKRAutolayoutBaseThumbnailView::shownFileName(const BaseThumbnailItem& item) const
{
    const auto* photo = dynamic_cast<const Item*>(&item);
    return photo ? photo->originalFileName() : item.fileName();
}

QStringList TKRAutolayoutBaseThumbnailView::photoKeywords(const BaseThumbnailItem& item) const
{
    const auto* photo = dynamic_cast<const Item*>(&item);
    return photo ? photo->propertyIPTCKeywords() : QStringList();
}

QStringList TKRAutolayoutBaseThumbnailView::photoPirolexKeywords(const BaseThumbnailItem& item) const
{
    const auto* photo = dynamic_cast<const Item*>(&item);
    return photo ? photo->pirolexKeywords() : QStringList();
}

qint64 TKRAutolayoutBaseThumbnailView::usedCountOf(const BaseThumbnailItem& item) const
{
    return m_delegate ? m_delegate->usedCountOnPageThumbnail(item.filePath()) : 0;
}

bool TKRAutolayoutBaseThumbnailView::isOnActivePage(qint64 index, const BaseThumbnailItem& item) const
{
    (void)item;
    return m_delegate
        && (m_delegate->containActivePageThumbnail(index) || m_delegate->containSelectThumbnailInPageThumbnail(index));
}

void TKRAutolayoutBaseThumbnailView::drawThumbnail(QPainter& painter, BaseThumbnailItem& item)
{
    // Cells are only drawn by paint events, so every draw asks for the mask;
    // a photo's cell redrawn once its thumbnail is made keeps it.
    const auto* photo = dynamic_cast<const Item*>(&item);
    const bool isMask = m_delegate && photo && m_delegate->isCanDrawMaskThumbnail(*photo);
    // The photo is drawn first and the mask goes over it. Swapping the two operands would leave
    // the photo undrawn wherever no mask is wanted.
    if (drawFramedPhoto(painter, item) && isMask)
        painter.drawImage(Geo::maskRect(item.thumbnailDisps().backRect, isCollaboration()), maskImage());
}
