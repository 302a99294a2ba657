/*
 * Rebuilds the template list through a modal task and saves it under the user root.
 */
#include "app/windows/BoxTemplateCache.h"

#include "app/windows/AppKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/ui/RebuildCacheOfBoxDataPIController.h"

namespace app {

void BoxTemplateCache::readBoxTemplateData()
{
    // Emptied before the task's window runs, so the old templates are not served meanwhile; the
    // result goes in only after exec returns.
    m_boxTemplateArray.clear();
    RebuildCacheOfBoxDataPIController task;
    task.exec();
    m_boxTemplateArray.replaceBoxTemplateArray(task.boxDataArrray());
}

void BoxTemplateCache::writeBoxTemplateDataXML()
{
    m_boxTemplateArray.writeBoxTemplateDataXML(TKRUtils::appUserRootFolderPath() + QLatin1Char('/')
                                               + appkeys::kBoxDataXml);
}

} // namespace app
