/*
 * Hands the shared tab a TKRAutolayoutImageInfoBasicInfoView at construction; the static_cast in
 * the getter depends on the base returning that same view, so both types must change together.
 */
#pragma once

#include "autolayout/TKRAutolayoutImageInfoBasicInfoView.h"
#include "foundation/ui/PhotoBasicInfoTab.h"

// The information tab: the basic facts of the active photo.
class TKRAutolayoutImageInfoInfoTabView : public PhotoBasicInfoTab {
public:
    explicit TKRAutolayoutImageInfoInfoTabView(QWidget* parent = nullptr)
        : PhotoBasicInfoTab(new TKRAutolayoutImageInfoBasicInfoView, parent)
    {
    }

    TKRAutolayoutImageInfoBasicInfoView* basicInfoView() const
    {
        return static_cast<TKRAutolayoutImageInfoBasicInfoView*>(photoBasicInfoView());
    }
};
