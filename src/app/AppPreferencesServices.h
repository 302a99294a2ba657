#pragma once

#include "platform/ServiceSlot.h"

// What the main menu needs of the preferences window; its item stays disabled
// until the window is installed.
class AppPreferencesServices : public platform::ServiceSlot<AppPreferencesServices> {
public:
    virtual ~AppPreferencesServices() = default;
    // Runs the preferences window modally, centred.
    virtual void runConfigurationWindow() = 0;
};
