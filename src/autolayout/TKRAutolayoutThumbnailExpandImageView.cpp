/*
 * Adapts the shared large-picture view to the autolayout by giving it the names and keys it works
 * with and a function that takes the photo out of a variant.
 */
#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutThumbnailItem.h"

TKRAutolayoutThumbnailExpandImageView::TKRAutolayoutThumbnailExpandImageView(QWidget* parent)
    : ExpandPictureView({autolayout::kAutoActiveThumbnailChanged, autolayout::kThumbnailItemKey,
                         autolayout::kAutoPreviewImageCreated, autolayout::kImageKey, autolayout::kFilePathKey,
                         autolayout::kAutoImageInfoStrokeRect},
                        [](const QVariant& item) -> std::shared_ptr<BaseThumbnailItem> {
                            // A variant that holds no such item yields an empty reference.
                            return item.value<TKRAutolayoutThumbnailItem::ItemRef>();
                        },
                        parent)
{
}

TKRAutolayoutThumbnailExpandImageView::~TKRAutolayoutThumbnailExpandImageView() = default;
