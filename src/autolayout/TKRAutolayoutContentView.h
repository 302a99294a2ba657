#pragma once

#include "organizer/TKROrgContentView.h"

// The autolayout window's background: the organizer window's, light grey
// over a bottom bar of 50 points.
class TKRAutolayoutContentView : public TKROrgContentView {
public:
    using TKROrgContentView::TKROrgContentView;
};
