#pragma once

#include "organizer/OrganizerAutolayoutServices.h"

// What the autolayout gives the organizer window: its option window (through
// the autolayout's choice windows; 0 while they are not installed) and the
// automatic layout pane. The application installs one.
class TKROrgAutolayoutServices : public OrganizerAutolayoutServices {
public:
    int runAutolayoutSetOptionWindow(QWidget* parent) override;
    std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) override;
};
