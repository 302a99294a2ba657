/*
 * Makes one QTemporaryDir for the process on first use and builds paths inside it; path() ends the
 * program if the folder could not be created, and the other two methods get their base from it.
 */
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <mutex>

namespace platform {

namespace {
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/VuzavuzodZoriv-XXXXXX"));
    return dir;
}
} // namespace

QString TemporaryFolder::path()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!folder().isValid())
            qFatal("cannot create the private temporary folder: %s", qPrintable(folder().errorString()));
    });
    return folder().path();
}

QString TemporaryFolder::uniqueFilePath(const QString& prefix, const QString& suffix)
{
    for (;;) {
        const QString candidate = path() + QLatin1Char('/') + prefix
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString TemporaryFolder::filePath(const QString& name)
{
    const QString full = path() + QLatin1Char('/') + name;
    // A name may hold subfolders: for "a/b.txt" this creates "a" and leaves b.txt itself to the
    // caller.
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
}

} // namespace platform
