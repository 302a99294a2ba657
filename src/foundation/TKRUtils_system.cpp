/*
 * Connects the program to the desktop and the operating system: default applications, the file
 * manager's properties window, helper commands, alerts, OS version, screen and memory figures.
 * Requests to the desktop fall back or report failure instead of stopping the program. The version
 * functions all start from getOSProductVersion, which reads the os-release file once and keeps the
 * answer, so they agree with each other for the whole run.
 */
#include "foundation/TKRUtils_system.h"
#include "foundation/TKRUtils_text.h"

#include "foundation/DesktopApplications.h"
#include "foundation/SystemInfo.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <unistd.h>

namespace {

// Asks the file manager on the session bus for its properties window. The bus
// address is read at the time of the request; a connection that failed is
// dropped so that a later request tries again.
bool showItemProperties(const QStringList& uris)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // Qt keeps connections by name, so putting the address into the name gives a changed bus
    // address a connection of its own instead of the old one.
    const QString name = QStringLiteral("vz-file-manager ") + address;
    QDBusConnection bus = address.isEmpty() ? QDBusConnection::sessionBus()
                                            : QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        if (!address.isEmpty())
            QDBusConnection::disconnectFromBus(name);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    call << uris << QString();
    // Blocks the caller for up to ten seconds. An error reply or a timeout counts as failure,
    // which lets openInformationWindow turn to its fallback.
    return bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString TKRUtils::getDefaultApplicationPath(const QString& filePath)
{
    const std::optional<AppEntry> app = foundation::DesktopApplications::defaultApplication(filePath);
    return app ? app->url.toLocalFile() : QString();
}

// The second parameter has no effect. False also covers a file for which no default application is
// known.
bool TKRUtils::openFileWithDefaultApplication(const QString& filePath, bool /*andDeactivate*/)
{
    const QString application = getDefaultApplicationPath(filePath);
    if (application.isEmpty())
        return false;
    return foundation::DesktopApplications::openFiles(application, {filePath});
}

bool TKRUtils::openInformationWindow(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        // Paths are made absolute because the file manager runs in its own working directory and
        // could not resolve relative ones.
        if (QFileInfo::exists(path))
            existing << QFileInfo(path).absoluteFilePath();
    }
    // With no item left there is nothing to show, which counts as success.
    if (existing.isEmpty())
        return true;

    // Paths travel as file URLs in a string array, so no path can change the request.
    QStringList uris;
    for (const QString& path : std::as_const(existing))
        uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (showItemProperties(uris))
        return true;

    // Without a file manager on the bus, the folders holding the items are opened.
    QStringList folders;
    for (const QString& path : std::as_const(existing)) {
        const QString folder = QFileInfo(path).absolutePath();
        // Items sharing a folder open it once: /a/1, /a/2 and /b/3 lead to /a and /b.
        if (!folders.contains(folder))
            folders << folder;
    }
    bool ok = true;
    for (const QString& folder : std::as_const(folders))
        ok = openFileWithDefaultApplication(folder, false) && ok;
    return ok;
}

// Runs the program directly, without a shell, so arguments need no quoting. It waits without a
// time limit and ignores the exit code. The text after the last line break is a line too: "64\n"
// gives {"64", ""}. A program that does not start gives an empty list.
QStringList TKRUtils::CommandResultsWithCmdPath(const QString& cmdPath, const QStringList& args)
{
    QProcess process;
    process.setProgram(cmdPath);
    process.setArguments(args);
    // A program that reads its input meets the end of file at once instead of waiting forever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return {};
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
}

int TKRUtils::getOSBitNum()
{
    const QStringList lines
        = CommandResultsWithCmdPath(QStringLiteral("/usr/bin/getconf"), {QStringLiteral("LONG_BIT")});
    // value(0) gives an empty text instead of failing when the command did not start and the list
    // has no lines.
    return foundation::intValue(lines.value(0));
}

void TKRUtils::showAlertMessage(const QString& text)
{
    // Without a UI service the message is dropped silently, so callers need no check of their own.
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_WARNING_TITLE"));
    request.message = text;
    request.buttons = {platform::LocalizedStrings::localized(QStringLiteral("STR_ERROR_PROJECT_OK_BTN"))};
    request.style = platform::AlertStyle::Warning;
    ui->alert(request);
}

QString TKRUtils::getOSProductVersion()
{
    // The running system does not change its version while we run.
    static const QString version = [] {
        QFile file(QStringLiteral("/etc/os-release"));
        if (!file.open(QIODevice::ReadOnly))
            file.setFileName(QStringLiteral("/usr/lib/os-release"));
        // isOpen is true when the first path worked, and the second open is then skipped;
        // otherwise this opens the fallback path set above.
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            return QString();
        return foundation::SystemInfo::productVersionFromOsRelease(file.read(64 * 1024));
    }();
    return version;
}

QString TKRUtils::getSystemVersionString()
{
    static const QString version = foundation::SystemInfo::systemVersionString(getOSProductVersion());
    return version;
}

QString TKRUtils::getOSVersionMajor()
{
    return foundation::SystemInfo::versionComponent(getOSProductVersion(), 0);
}

QString TKRUtils::getOSVersionMinor()
{
    return foundation::SystemInfo::versionComponent(getOSProductVersion(), 1);
}

bool TKRUtils::isOSVersionOrderedAscending(const QString& version)
{
    // True when compareVersion places the given version at or before the running system's, so an
    // equal version passes.
    return compareVersion(version, getSystemVersionString()) <= 0;
}

double TKRUtils::screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

int TKRUtils::getDisplayDpi(int* horzPixel, int* vertPixel, double* horz, double* vert)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the result is a fixed 1000 and the four out parameters stay unwritten.
    if (!screen)
        return 1000;
    return foundation::SystemInfo::displayDpi(screen->physicalSize(), screen->geometry().size(), horzPixel, vertPixel, horz,
                                  vert);
}

qint64 TKRUtils::currentUsingMemory()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm is the total size of the address space in pages, not the part
    // resident in memory. With 4096-byte pages, a count of 25000 gives 102400000 bytes.
    const QByteArray pages = statm.read(256).split(' ').value(0);
    bool ok = false;
    const qint64 count = pages.toLongLong(&ok);
    return ok ? count * qint64(::sysconf(_SC_PAGESIZE)) : 0;
}
