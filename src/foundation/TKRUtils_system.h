#pragma once

#include <QString>
#include <QStringList>

// The running system and its desktop: default applications, the file
// manager, programs, the system's version and the display.
//
//   TKRUtils::getOSProductVersion()  ->  "12" on a system whose os-release says VERSION_ID="12"
//   TKRUtils::getSystemVersionString()  ->  "12.0"
namespace TKRUtils {

// The desktop entry of the file's default application; empty when it has none.
QString getDefaultApplicationPath(const QString& filePath);
// Nothing here takes focus away from the application, so the flag changes nothing.
bool openFileWithDefaultApplication(const QString& filePath, bool andDeactivate);
// Shows the file manager's properties window of every existing path; true
// when that worked or nothing exists.
bool openInformationWindow(const QStringList& paths);
// Runs the program directly (no shell) and answers its standard output split
// at every newline; empty when it cannot be started.
QStringList CommandResultsWithCmdPath(const QString& cmdPath, const QStringList& args);
int getOSBitNum();
void showAlertMessage(const QString& text);
// The VERSION_ID of the running system's /etc/os-release.
QString getOSProductVersion();
QString getSystemVersionString();
QString getOSVersionMajor();
QString getOSVersionMinor();
// true when version is not newer than the running system.
bool isOSVersionOrderedAscending(const QString& version);
double screenScale();
// 0 with all four values set, or 1000 when the display reports no physical size.
int getDisplayDpi(int* horzPixel, int* vertPixel, double* horz, double* vert);
qint64 currentUsingMemory();

} // namespace TKRUtils
