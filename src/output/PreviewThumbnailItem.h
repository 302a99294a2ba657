#pragma once

#include "palettes/DockingPageThumbnailItem.h"

#include <QSize>

#include <atomic>
#include <memory>

class TKRPageObject;

// One page of the preview's page list: the page item with the page's small
// preview, scaled to the page's box in the list, as its image. The picture is
// drawn by the grid's thumbnail pass on a worker, from a drawing copy of the
// page; until then the item is pending and its cell shows a placeholder.
class PreviewThumbnailItem : public DockingPageThumbnailItem {
public:
    PreviewThumbnailItem() = default;
    PreviewThumbnailItem(const PreviewThumbnailItem& other);

    std::shared_ptr<BaseThumbnailItem> copy() const override { return std::make_shared<PreviewThumbnailItem>(*this); }

    // The page the picture is drawn from and the picture's size in pixels;
    // the item is pending from here on (main thread, before the pass).
    void setPicturePage(const std::weak_ptr<TKRPageObject>& page, const QSize& pixels);
    // Draws the picture when it is pending (any thread): the page is copied on
    // the main thread, which a worker waits for, and drawn here. A page that is
    // gone, gives no picture or runs out of memory leaves the item without one.
    void makeSmallThumbnail(bool force) override;
    using DockingPageThumbnailItem::makeSmallThumbnail;
    // Whether the picture is still to be drawn.
    bool isPending() const { return m_pending.load(); }

private:
    // Only the main thread touches the page itself: it may be edited or freed there.
    std::weak_ptr<TKRPageObject> m_page;
    QSize m_pixels;
    std::atomic<bool> m_pending{false};
};
