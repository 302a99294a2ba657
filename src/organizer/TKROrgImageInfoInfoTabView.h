#pragma once

#include "foundation/ui/PhotoBasicInfoTab.h"
#include "organizer/TKROrgImageInfoBasicInfoView.h"

// The information tab: the basic facts of the active photo.
class TKROrgImageInfoInfoTabView : public PhotoBasicInfoTab {
public:
    explicit TKROrgImageInfoInfoTabView(QWidget* parent = nullptr)
        : PhotoBasicInfoTab(new TKROrgImageInfoBasicInfoView, parent)
    {
    }

    TKROrgImageInfoBasicInfoView* basicInfoView() const
    {
        return static_cast<TKROrgImageInfoBasicInfoView*>(photoBasicInfoView());
    }
};
