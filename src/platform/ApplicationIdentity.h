#pragma once

#include <QString>

namespace platform {

// The names the application is known by on disk: its folders, its preference
// files and its identity towards the system. Stored data depends on them.
inline const QString kMakerName = QStringLiteral("Veldonet");
inline const QString kApplicationName = QStringLiteral("VuzavuzodZoriv");
// The product's folder below the maker's, in the user's and the installed tree.
inline const QString kProductFolderName = QStringLiteral("VuzavuzodZoriv2");
// The maker's reverse-DNS prefix of every preference file name.
inline const QString kPreferencePrefix = QStringLiteral("com.veldonet");

// The user's preferences folder: $XDG_CONFIG_HOME/Veldonet.
QString preferencesFolderPath();
// A preference file of the user or of the installed tree:
// preferenceFilePath(folder, ".X.plist") is folder/com.veldonet.X.plist.
QString preferenceFilePath(const QString& folder, const QString& ending);

} // namespace platform
