#include "app/OrganizerAutolayoutShell.h"

#include "autolayout/TKRAutolayoutSetOptionWindowController.h"

namespace app {

int OrganizerAutolayoutShell::runAutolayoutSetOptionWindow(QWidget* parent)
{
    TKRAutolayoutSetOptionWindowController window(parent);
    return window.exec();
}

std::unique_ptr<OrganizerAutolayoutServices::LayoutPane>
OrganizerAutolayoutShell::makeOrgAutolayoutPageViewController(QWidget*)
{
    return nullptr;
}

} // namespace app
