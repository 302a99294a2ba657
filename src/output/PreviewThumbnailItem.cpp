/*
 * Holds a weak reference to a page and turns it into a scaled picture on request. setPicturePage
 * arms the item and makeSmallThumbnail draws once, fetching a copy of the page from the main
 * thread first; the atomic pending flag links the two.
 */
#include "output/PreviewThumbnailItem.h"

#include "model/book/TKRPageObject.h"
#include "platform/MainThread.h"

#include <new>

PreviewThumbnailItem::PreviewThumbnailItem(const PreviewThumbnailItem& other)
    : DockingPageThumbnailItem(other), m_page(other.m_page), m_pixels(other.m_pixels), m_pending(other.isPending())
{
}

void PreviewThumbnailItem::setPicturePage(const std::weak_ptr<TKRPageObject>& page, const QSize& pixels)
{
    m_page = page;
    m_pixels = pixels;
    m_pending = true;
}

void PreviewThumbnailItem::makeSmallThumbnail(bool force)
{
    if (!force && !isPending())
        return;
    QImage picture;
    try {
        std::shared_ptr<TKRPageObject> copy;
        QSizeF pictureSize;
        // The page is looked up on the main thread, so that a worker never
        // holds the last reference to a page the book let go of.
        platform::runOnMainThread(
            [&] {
                if (const std::shared_ptr<TKRPageObject> page = m_page.lock()) {
                    copy = page->drawingCopy();
                    pictureSize = page->getThumbnailSize();
                }
            },
            true);
        // The copy is null when the page is gone; picture then stays null.
        if (copy && !m_pixels.isEmpty()) {
            const QImage preview = copy->previewSmallThumbnailImageInRect(QRectF(QPointF(), pictureSize));
            if (!preview.isNull())
                picture = preview.scaled(m_pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    } catch (const std::bad_alloc&) {
        picture = QImage();
    }
    setThumbnailImage(picture);
    // Cleared last, so the cell keeps its placeholder until the picture is set. A failed drawing
    // clears it too and is repeated only with force.
    m_pending = false;
}
