/*
 * Builds the concrete option dialog and layout pane of the autolayout behind the organizer's
 * service interface, so that code using the interface needs none of the autolayout headers.
 */
#include "app/OrganizerAutolayoutShell.h"

#include "autolayout/AutolayoutChoiceDialogs.h"
#include "autolayout/organizer/TKROrgAutolayoutPageViewController.h"

namespace app {

int OrganizerAutolayoutShell::runAutolayoutSetOptionWindow(QWidget* parent)
{
    return autolayout::AutolayoutChoiceDialogs().runOptionWindow(parent);
}

std::unique_ptr<OrganizerAutolayoutServices::LayoutPane>
OrganizerAutolayoutShell::makeOrgAutolayoutPageViewController(QWidget* parent)
{
    return std::make_unique<TKROrgAutolayoutPageViewController>(parent);
}

} // namespace app
