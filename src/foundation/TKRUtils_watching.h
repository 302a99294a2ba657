#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

// Modification dates, as the photo-folder watchers compare them.
//
//   TKRUtils::fileModificationDatesFromFolderPath("photos")
//       ->  {"a.jpg": 2024-05-01 10:00, "b.jpg": ...}
namespace TKRUtils {

// The modification date of what lies at path, a symbolic link being followed;
// none when nothing exists there.
std::optional<QDateTime> fileModificationDate(const QString& path);
// Entry name -> modification date for every entry of the folder (not
// recursive, hidden names included, links followed); entries without a date
// are left out. None when the folder does not exist.
std::optional<QMap<QString, QDateTime>> fileModificationDatesFromFolderPath(const QString& folder);

} // namespace TKRUtils
