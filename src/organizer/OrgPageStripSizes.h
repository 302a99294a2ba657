#pragma once

#include "organizer/OrgPageStripGeometry.h"
#include "organizer/TKROrgPagePhotos.h"

// The cells and page areas of a strip of the organizer's pages, each page's
// photos in rows of cells (OrgPageStripGeometry.h), at the strip's size rate:
// the organizer's page strip and its automatic layout pane. Base is the
// strip's page-strip base.
namespace organizer {

template <class Base>
class OrgPageStripSizes : public Base {
public:
    using Base::Base;

    double widthOfThumbnail() const override
    {
        return pageStripCellWidth(this->thumbnailSizeRate(), this->pageMetrics());
    }
    double heightOfThumbnail() const override
    {
        return pageStripCellHeight(this->thumbnailSizeRate(), this->pageMetrics());
    }
    double widthOfPageArea(const TKROrgPagePhotos& page) const
    {
        return pageStripAreaWidth(page.thumbItems().size(), this->thumbnailSizeRate(), this->pageMetrics());
    }
    double heightOfPageArea(const TKROrgPagePhotos&) const
    {
        return pageStripAreaHeight(this->thumbnailSizeRate(), this->pageMetrics());
    }
};

} // namespace organizer
