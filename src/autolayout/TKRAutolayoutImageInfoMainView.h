#pragma once

#include "foundation/ui/PhotoInfoPreviewView.h"

// The image information pane's preview of the active photo; its red frame
// follows "AutoImageInfoStrokeRect" of the expand mode's large picture.
class TKRAutolayoutImageInfoMainView : public PhotoInfoPreviewView {
public:
    explicit TKRAutolayoutImageInfoMainView(QWidget* parent = nullptr);
};
