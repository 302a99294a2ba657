#pragma once

#include "organizer/OrganizerAutolayoutServices.h"

namespace app {

// What the organizer window asks of the autolayout: its option window, run
// over the organizer. The organizer's automatic layout pane is not made here
// yet: the organizer then has none.
class OrganizerAutolayoutShell : public OrganizerAutolayoutServices {
public:
    int runAutolayoutSetOptionWindow(QWidget* parent) override;
    std::unique_ptr<LayoutPane> makeOrgAutolayoutPageViewController(QWidget* parent) override;
};

} // namespace app
