#pragma once

#include "foundation/TKRUtils_folders.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// The settings store reads the shipped language and office lists when it is
// first made, whichever test of the process makes it, and alerts without them:
// a test that may be the first to reach the store puts them where it looks.
inline void placeDefinitionLists()
{
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    for (const char* name : {"language.xml", "office.xml"})
        QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + QLatin1Char('/') + QLatin1String(name),
                    TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + QLatin1String(name));
}

// The same, as a member that comes before those that reach the store.
struct DefinitionLists {
    DefinitionLists() { placeDefinitionLists(); }
};

} // namespace testsupport
