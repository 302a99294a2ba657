#pragma once

#include "autolayout/TKRAutolayoutPageThumbnailPageItem.h"
#include "organizer/TKROrgPagePhotos.h"

// One page of the organizer's layout pane: the page as the autolayout's page
// area holds it (album page, name, file id, preview, area, shuffle counter)
// and the photos the page strip allocated to it, in strip order. Photo items
// that came through the strip's notifications are the strip's own objects.
class TKROrgAutolayoutPageThumbnailPageItem : public TKRAutolayoutPageThumbnailPageItem, public TKROrgPagePhotos {};
