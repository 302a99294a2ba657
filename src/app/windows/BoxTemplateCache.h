#pragma once

#include "app/services/AppTemplateCacheServices.h"
#include "model/book/BoxTemplateList.h"
#include "palettes/PalettesTemplateCacheServices.h"

#include <QStringList>

namespace app {

// The application's list of layout-box templates and its cache file
// "boxData.xml" in the user root: read at launch, rebuilt in a progress window
// when there is no cache or the palette asks, written at quit. The delegate owns
// it; it is installed as the launch's AppTemplateCacheServices and as the
// palettes' PalettesTemplateCacheServices.
class BoxTemplateCache : public AppTemplateCacheServices, public PalettesTemplateCacheServices {
public:
    BoxTemplateCache() = default;

    book::BoxTemplateEntries readBoxTemplateArray() const override { return m_boxTemplateArray.readBoxTemplateArray(); }
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo) override
    {
        m_boxTemplateArray.addBoxTemplateArray(path, boxInfo);
    }
    void deleteBoxTemplateArray(const QStringList& paths) override { m_boxTemplateArray.deleteBoxTemplateArray(paths); }
    // The list itself, for readers on other threads (they take snapshots).
    const book::BoxTemplateList& list() const { return m_boxTemplateArray; }

    void resetBoxTemplateArray() override { m_boxTemplateArray.clear(); }
    void readBoxTemplateDataXML(const QString& path) override { m_boxTemplateArray.readBoxTemplateDataXML(path); }
    // Empties the list, runs the rebuild window modally and takes its result.
    void readBoxTemplateData() override;
    void writeBoxTemplateDataXML() override;

private:
    book::BoxTemplateList m_boxTemplateArray;
};

} // namespace app
