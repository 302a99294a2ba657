#include "../FuzzEnvironment.h"
#include "../FuzzTargets.h"

#include "project/CProject.h"
#include "project/CTKRXmlPageData.h"
#include "project/EngineUtil.h"

#include <QDir>

namespace fuzz {

// A page document of a project, read as an opening reads it (the engine's
// operation code says so): a document that does not parse whole is refused,
// never taken for the page.
int pageDocument(const std::uint8_t* data, std::size_t size)
{
    QDir().mkpath(QString::fromStdString(project::GetUserDirectory(4)));
    const QString folder = scratchFolder(QStringLiteral("page-document"));
    CProject::m_nEventType = CProject::kEventOpenProject;
    for (const int mode : {1, 3, 4}) {
        CTKRXmlPageData page;
        page.folderPath = folder.toStdString();
        page.version = 28;
        page.payloadMode = mode;
        page.ReadXMLFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    }
    return 0;
}

} // namespace fuzz
