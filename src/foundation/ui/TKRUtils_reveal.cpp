/*
 * Shows a folder or a file in the file manager by asking the session bus service first and falling
 * back to the desktop's URL handler. Both functions refuse an empty path, and both block the
 * calling thread while they wait for the service.
 */
#include "foundation/ui/TKRUtils_reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

bool TKRUtils::revealFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString uri = QUrl::fromLocalFile(path).toString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
        call << QStringList{uri} << QString();
        // The wait lasts at most 10 seconds. An error reply, such as for a missing service, or a
        // timeout falls through to the URL handler.
        if (bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TKRUtils::revealFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        if (bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // The fallback opens the containing folder without selecting the file: "/home/a/photo.png"
    // opens "/home/a".
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
