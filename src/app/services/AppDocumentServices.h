#pragma once

#include "platform/ServiceSlot.h"

// What the application delegate needs of the document that owns the page windows.
class AppDocumentServices : public platform::ServiceSlot<AppDocumentServices> {
public:
    virtual ~AppDocumentServices() = default;

    // Hides (YES) or shows again (NO) every page window.
    virtual void setHideAllWindowControllers(bool hide) = 0;
};
