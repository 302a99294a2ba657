/*
 * Binds the shared preview view to the autolayout's stroke rectangle notification.
 */
#include "autolayout/TKRAutolayoutImageInfoMainView.h"

#include "autolayout/AutolayoutKeys.h"

TKRAutolayoutImageInfoMainView::TKRAutolayoutImageInfoMainView(QWidget* parent)
    : PhotoInfoPreviewView(autolayout::kAutoImageInfoStrokeRect, parent)
{
}
