#pragma once

#include "app/services/AppUpdateServices.h"

namespace app {

// The launch's and the menu's two update checks, each run in a fresh window
// controller that is discarded afterwards.
class UpdateChecks : public AppUpdateServices {
public:
    int checkAppUpdate() override;
    int checkDefineFileUpdate() override;
};

} // namespace app
