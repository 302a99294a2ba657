#pragma once

#include "platform/ServiceSlot.h"

// What the launch needs of the application and definition-file updates.
class AppUpdateServices : public platform::ServiceSlot<AppUpdateServices> {
public:
    virtual ~AppUpdateServices() = default;

    // Offers a newer application: 0 none, 1 the user confirmed it, 2 the
    // installer was unpacked and opened, 3 declined, negative a reported failure.
    virtual int checkAppUpdate() = 0;
    // Renews the definition files: 1 files were replaced, 0 nothing to do,
    // negative a reported failure.
    virtual int checkDefineFileUpdate() = 0;
};
