#pragma once

#include "model/book/PageAreaItem.h"
#include "organizer/TKROrgPagePhotos.h"

// One page of the organizer's page strip: the album page, its name, kind and
// preview, the photos allocated to it in page order, and its area in the strip.
class TKROrgPageThumbnailPageItem : public TKROrgPagePhotos, public book::PageAreaItem {};
