#pragma once

#include "foundation/AppEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace foundation {

// Which applications open a file, and starting them, from the XDG desktop
// entries and mimeapps lists of the data and configuration folders the
// environment names (XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME, XDG_CONFIG_DIRS).
class DesktopApplications {
public:
    DesktopApplications() = delete;

    // The file's default application: the first installed entry the mimeapps
    // lists name as default for its type (or a parent type), else the most
    // preferred one that can open it.
    static std::optional<AppEntry> defaultApplication(const QString& filePath);
    // Every application that can open the file, in order of preference,
    // the default one included.
    static QList<AppEntry> applicationsForFile(const QString& filePath);
    // Starts the application of the desktop entry at applicationPath with the
    // files, straight from its command line without a shell.
    static bool openFiles(const QString& applicationPath, const QStringList& filePaths);
};

} // namespace foundation
