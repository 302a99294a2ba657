/*
 * Sets up the shared picture view with the organizer's notification names and keys, and with a
 * function that unpacks the photo item from a notification.
 */
#include "organizer/TKROrgThumbnailExpandImageView.h"

#include "organizer/TKROrgThumbnailViewController.h"

TKROrgThumbnailExpandImageView::TKROrgThumbnailExpandImageView(QWidget* parent)
    : ExpandPictureView({organizer::kOrgActiveThumbnailChanged, organizer::kOrgThumbnailItemKey,
                         organizer::kOrgPreviewImageCreated, organizer::kOrgImageKey, organizer::kOrgFilePathKey,
                         organizer::kOrgImageInfoStrokeRect},
                        [](const QVariant& item) -> std::shared_ptr<BaseThumbnailItem> {
                            // A variant of another type yields a null pointer, not a wrongly cast
                            // item.
                            return item.value<std::shared_ptr<TKROrgThumbnailItem>>();
                        },
                        parent)
{
}

TKROrgThumbnailExpandImageView::~TKROrgThumbnailExpandImageView() = default;
