#pragma once

#include "organizer/OrganizerAutolayoutServices.h"

namespace app {

// What the organizer window asks of the autolayout: its option window, run
// over the organizer, and the organizer's automatic layout pane.
class OrganizerAutolayoutShell : public OrganizerAutolayoutServices {
public:
    int runAutolayoutSetOptionWindow(QWidget* parent) override;
    std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) override;
};

} // namespace app
