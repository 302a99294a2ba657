#pragma once

#include "palettes/DockingPageThumbnailItem.h"

// One page of the preview's page list: the page item with the page's small
// preview, scaled to the page's box in the list, as its image.
class PreviewThumbnailItem : public DockingPageThumbnailItem {
public:
    PreviewThumbnailItem() = default;
    PreviewThumbnailItem(const PreviewThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override { return std::make_shared<PreviewThumbnailItem>(*this); }
};
