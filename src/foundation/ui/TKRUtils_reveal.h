#pragma once

#include <QString>

namespace TKRUtils {

// Shows the folder in a file-manager window: through the desktop's
// org.freedesktop.FileManager1 service, else by opening the folder with the
// desktop's default handler. False when neither worked.
bool revealFolder(const QString& path);
// Shows the file selected in its folder: the service's ShowItems, else the
// folder opened by the default handler. False when neither worked.
bool revealFile(const QString& path);

} // namespace TKRUtils
