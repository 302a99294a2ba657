#include "app/OrganizerAutolayoutShell.h"

#include "autolayout/AutolayoutChoiceDialogs.h"

namespace app {

int OrganizerAutolayoutShell::runAutolayoutSetOptionWindow(QWidget* parent)
{
    return autolayout::AutolayoutChoiceDialogs().runOptionWindow(parent);
}

std::unique_ptr<OrganizerAutolayoutServices::LayoutPane>
OrganizerAutolayoutShell::makeOrgAutolayoutPageViewController(QWidget*)
{
    return nullptr;
}

} // namespace app
