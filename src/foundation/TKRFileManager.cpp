#include "foundation/TKRFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool setMode(const QString& path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

} // namespace

bool TKRFileManager::changeDirAttributesByRecursive(unsigned dirMode, unsigned fileMode, const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    bool ok = setMode(path, dirMode);
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = changeDirAttributesByRecursive(dirMode, fileMode, entry.filePath()) && ok;
        else if (entry.isFile())
            ok = setMode(entry.filePath(), fileMode) && ok;
    }
    return ok;
}

bool TKRFileManager::removeItemAtPath(const QString& path, bool byComplusion, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (error)
            *error = QStringLiteral("No such file or directory: %1").arg(path);
        return false;
    }
    if (byComplusion)
        changeDirAttributesByRecursive(0777, 0777, path);
    bool ok = false;
    if (info.isDir() && !info.isSymLink()) {
        ok = QDir(path).removeRecursively();
        if (!ok && error)
            *error = QStringLiteral("Could not remove every item of %1").arg(path);
    } else {
        QFile file(path);
        ok = file.remove();
        if (!ok && error)
            *error = file.errorString();
    }
    return ok;
}

QString TKRFileManager::pathResolved(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFileInfo info(path);
    if (!info.isSymLink())
        return {};
    // A bounded walk: a loop of links resolves to nothing.
    for (int hop = 0; hop < 40 && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink() || !info.exists())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}

bool TKRFileManager::isAliasPath(const QString& path)
{
    return !pathResolved(path).isEmpty();
}

QString TKRFileManager::resolveAliasPath(const QString& path)
{
    const QString target = pathResolved(path);
    return target.isEmpty() ? path : target;
}
