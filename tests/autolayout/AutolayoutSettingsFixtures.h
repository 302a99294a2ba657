#pragma once

#include "foundation/TKRUtils_folders.h"

#include <QDir>
#include <QFile>

namespace autolayoutfixtures {

// The settings store reads the shipped language and office lists when it is
// first made, whichever test makes it: they are put where it looks.
inline void placeDefinitionLists()
{
    QDir().mkpath(TKRUtils::xmlRootFolderPath());
    for (const char* name : {"language.xml", "office.xml"})
        QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + QLatin1Char('/') + QLatin1String(name),
                    TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + QLatin1String(name));
}

} // namespace autolayoutfixtures
