#include "app/windows/TKRAppllicationDelegate.h"

#include "server/TKRConfigurationController.h"

int TKRAppllicationDelegate::openPreferneces()
{
    // The window centres itself on the screen once it is sized for its first pane.
    TKRConfigurationController controller;
    return controller.exec();
}
