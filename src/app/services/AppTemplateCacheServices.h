#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

// What the launch and quit need of the layout-box template cache.
class AppTemplateCacheServices : public platform::ServiceSlot<AppTemplateCacheServices> {
public:
    virtual ~AppTemplateCacheServices() = default;

    // Empties the cache.
    virtual void resetBoxTemplateArray() = 0;
    // Fills the cache from the cache file; a missing or malformed file leaves it as it was.
    virtual void readBoxTemplateDataXML(const QString& path) = 0;
    // Rebuilds the cache from the template folders in a progress window.
    virtual void readBoxTemplateData() = 0;
    // Writes the cache to "boxData.xml" of the user root.
    virtual void writeBoxTemplateDataXML() = 0;
};
