#pragma once

#include "platform/ServiceSlot.h"

// What the main menu needs of the preferences: the Preferences item is
// enabled while this is installed and runs the window.
class AppPreferencesServices : public platform::ServiceSlot<AppPreferencesServices> {
public:
    virtual ~AppPreferencesServices() = default;
    // Runs the preferences window modally; 1 after OK, 0 otherwise.
    virtual int openPreferneces() = 0;
};
