#pragma once

#include "foundation/ui/ExpandPictureView.h"

// The large picture of the autolayout expand mode: the photo pane's active
// photo ("AutoActiveThumbnailChanged") and its full-size preview
// ("AutoPreviewImageCreated", a QImage), fitted with 20-point margins and a
// shadow, at one pixel per point while the mouse is down, the part shown
// posted as "AutoImageInfoStrokeRect". The wheel, the arrow keys and a double
// click go to the expand view and its strip.
class TKRAutolayoutThumbnailExpandImageView : public ExpandPictureView {
public:
    explicit TKRAutolayoutThumbnailExpandImageView(QWidget* parent = nullptr);
    ~TKRAutolayoutThumbnailExpandImageView() override;
};
