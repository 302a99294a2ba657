/*
 * Runs each update check on a controller local to the call and hands back the result of
 * checkUpdate() unchanged.
 */
#include "app/windows/UpdateChecks.h"

#include "server/DefineFileUpdateWindowController.h"
#include "server/TKRUpdateWindowController.h"

namespace app {

int UpdateChecks::checkAppUpdate()
{
    TKRUpdateWindowController controller;
    return controller.checkUpdate();
}

int UpdateChecks::checkDefineFileUpdate()
{
    DefineFileUpdateWindowController controller;
    return controller.checkUpdate();
}

} // namespace app
