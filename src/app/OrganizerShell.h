#pragma once

#include "app/AppOrganizerServices.h"

namespace app {

// Makes the organizer windows the delegate opens.
class OrganizerShell : public AppOrganizerServices {
public:
    std::unique_ptr<Window> makeOrgWindowController() override;
};

} // namespace app
