/*
 * Joins the header's fixed names into preference paths; it neither creates the folder nor checks
 * that anything exists there.
 */
#include "platform/ApplicationIdentity.h"

#include <QStandardPaths>

namespace platform {

QString preferencesFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kMakerName;
}

QString preferenceFilePath(const QString& folder, const QString& ending)
{
    return folder + QLatin1Char('/') + kPreferencePrefix + ending;
}

} // namespace platform
