#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/ui/ExpandPictureView.h"

namespace organizer {
// Posted by the expand mode's large picture when Space is pressed on it.
inline const QString& kSimplePreviewDispModeNotification = foundation::kSimplePreviewDispModeNotification;
} // namespace organizer

// The large picture of the organizer's expand mode: the photo list's active
// photo ("OrgActiveThumbnailChanged", "OrgPreviewImageCreated"), the part
// shown at full size posted as "OrgImageInfoStrokeRect"; the wheel, the arrow
// keys and a double click go to the expand view and its strip.
class TKROrgThumbnailExpandImageView : public ExpandPictureView {
public:
    explicit TKROrgThumbnailExpandImageView(QWidget* parent = nullptr);
    ~TKROrgThumbnailExpandImageView() override;
};
