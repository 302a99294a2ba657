/*
 * Reads modification dates from the file system; the folder scan asks fileModificationDate about
 * each entry, so links and missing items are treated alike in both functions.
 */
#include "foundation/TKRUtils_watching.h"

#include <QDir>
#include <QFileInfo>

std::optional<QDateTime> TKRUtils::fileModificationDate(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // QFileInfo follows a symbolic link; a dangling link has no date.
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

std::optional<QMap<QString, QDateTime>> TKRUtils::fileModificationDatesFromFolderPath(const QString& folder)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        return std::nullopt;
    QMap<QString, QDateTime> dates;
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // An entry may be a dangling link or vanish after the listing; it is then skipped, not
        // stored with an invalid date.
        if (auto date = fileModificationDate(entry.absoluteFilePath()))
            dates.insert(entry.fileName(), *date);
    }
    return dates;
}
