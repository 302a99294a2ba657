#pragma once

#include "model/book/BoxTemplateList.h"
#include "platform/ServiceSlot.h"

#include <QString>
#include <QStringList>

// The application's list of layout-box templates as the palettes use it: the
// layout-box grid lists it, adds favourites to it and drops deleted templates
// from it. The application installs it; with none installed the list is empty
// and adding or deleting does nothing.
class PalettesTemplateCacheServices : public platform::ServiceSlot<PalettesTemplateCacheServices> {
public:
    virtual ~PalettesTemplateCacheServices() = default;

    // A snapshot of the list; any thread.
    virtual book::BoxTemplateEntries readBoxTemplateArray() const = 0;
    // Main thread.
    virtual void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo) = 0;
    virtual void deleteBoxTemplateArray(const QStringList& paths) = 0;
};

namespace palettes {

inline book::BoxTemplateEntries readBoxTemplateArray()
{
    const PalettesTemplateCacheServices* cache = PalettesTemplateCacheServices::instance();
    return cache ? cache->readBoxTemplateArray() : book::BoxTemplateEntries();
}

inline void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo)
{
    if (PalettesTemplateCacheServices* cache = PalettesTemplateCacheServices::instance())
        cache->addBoxTemplateArray(path, boxInfo);
}

inline void deleteBoxTemplateArray(const QStringList& paths)
{
    if (PalettesTemplateCacheServices* cache = PalettesTemplateCacheServices::instance())
        cache->deleteBoxTemplateArray(paths);
}

} // namespace palettes
