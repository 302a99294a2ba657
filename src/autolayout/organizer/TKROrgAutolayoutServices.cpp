/*
 * Hands the organizer window its option window and a new layout pane, which the caller owns.
 */
#include "autolayout/organizer/TKROrgAutolayoutServices.h"

#include "autolayout/TKRAutolayoutChoiceWindows.h"
#include "autolayout/organizer/TKROrgAutolayoutPageViewController.h"

int TKROrgAutolayoutServices::runAutolayoutSetOptionWindow(QWidget* parent)
{
    // Lives only for this call, so it is destroyed once the option window has given its result.
    const std::unique_ptr<TKRAutolayoutChoiceWindows> windows = TKRAutolayoutChoiceWindows::make();
    return windows ? windows->runOptionWindow(parent) : 0;
}

std::unique_ptr<OrganizerAutolayoutServices::LayoutPane>
TKROrgAutolayoutServices::makeOrgAutolayoutPageViewController(QWidget* parent)
{
    return std::make_unique<TKROrgAutolayoutPageViewController>(parent);
}
