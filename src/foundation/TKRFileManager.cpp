/*
 * Works on files and folder trees through Qt and POSIX calls: setting modes, removing, copying and
 * following links. The mode change descends through open folder descriptors, each level opening a
 * child and handing it to the next call, which closes it. Forced removal runs that mode change
 * first, and a folder copy that breaks off ends in a forced removal of its target. Failures travel
 * up as false, with a message on most paths when the caller gave a place for it.
 */
#include "foundation/TKRFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// st_mode holds the file type as well: a plain file's 0100644 masked with 07777 leaves 0644, which
// can be compared with the mode asked for.
constexpr mode_t kPermissionBits = 07777;

// Sets the mode of the entry name inside the open folder dirFd when it differs.
bool setModeAt(int dirFd, const char* name, const struct stat& status, unsigned mode)
{
    if ((status.st_mode & kPermissionBits) == (mode & kPermissionBits))
        return true;
    // With flags 0 a link would be followed, so callers pass only names whose status, read without
    // following, showed a folder or plain file.
    return ::fchmodat(dirFd, name, static_cast<mode_t>(mode), 0) == 0;
}

// The entries of the open folder folderFd, relative to it: folders get dirMode and
// the same treatment, plain files fileMode, links and other files nothing.
// Takes ownership of folderFd.
bool changeEntries(int folderFd, unsigned dirMode, unsigned fileMode)
{
    // On success the stream owns folderFd and closedir closes it; only the failure branch closes
    // it by hand.
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        // Following ".." would lead the walk up out of the tree. Other dot names, such as ".x" or
        // "..a", are handled like any entry.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        struct stat status;
        if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // The folder's own mode first, so that a folder nobody may read opens.
            ok = setModeAt(folderFd, name, status, dirMode) && ok;
            const int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursive call stands before ok, so an earlier failure does not keep this
            // subtree from being handled.
            ok = child >= 0 && changeEntries(child, dirMode, fileMode) && ok;
        } else if (S_ISREG(status.st_mode)) {
            ok = setModeAt(folderFd, name, status, fileMode) && ok;
        }
    }
    ::closedir(folder);
    return ok;
}

// The link's own text, relative targets staying relative.
bool copyLink(const QString& link, const QString& to)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target.data(), size_t(target.size()));
    // readlink neither reports a cut-off target nor ends it with a NUL. A full buffer therefore
    // counts as failure, 4095 bytes being the longest target taken, and the truncation below sets
    // the end.
    if (length <= 0 || length >= target.size())
        return false;
    target.truncate(length);
    return ::symlink(target.constData(), QFile::encodeName(to).constData()) == 0;
}

// Stops at the first failure and leaves what was copied so far for copyItemAtPath to remove. The
// permissions come last, because a folder made read-only earlier could refuse its own entries.
bool copyFolder(const QString& from, const QString& to, QString* error)
{
    if (!QDir().mkdir(to)) {
        if (error)
            *error = QStringLiteral("Could not create %1").arg(to);
        return false;
    }
    // Without QDir::System, links whose target is missing would not be listed and would be lost
    // from the copy.
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // Must be asked first: isDir and isFile answer for a link's target.
        if (entry.isSymLink()) {
            if (!copyLink(entry.filePath(), target)) {
                if (error)
                    *error = QStringLiteral("Could not copy the link %1").arg(entry.filePath());
                return false;
            }
        } else if (entry.isDir()) {
            if (!copyFolder(entry.filePath(), target, error))
                return false;
        } else if (entry.isFile()) {
            QFile file(entry.filePath());
            if (!file.copy(target)) {
                if (error)
                    *error = file.errorString();
                return false;
            }
        }
    }
    // The folder's own permissions, as a file copy keeps a file's.
    QFile::setPermissions(to, QFileInfo(from).permissions());
    return true;
}

} // namespace

bool TKRFileManager::changeDirAttributesByRecursive(unsigned dirMode, unsigned fileMode, const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status;
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    bool ok = setModeAt(AT_FDCWD, encoded.constData(), status, dirMode);
    const int folder = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // ok comes last, so the entries are still visited when the folder's own mode could not be set.
    return folder >= 0 && changeEntries(folder, dirMode, fileMode) && ok;
}

bool TKRFileManager::removeItemAtPath(const QString& path, bool byComplusion, QString* error)
{
    const QFileInfo info(path);
    // exists() looks through links, so a dangling link needs the second test to be removable.
    if (!info.exists() && !info.isSymLink()) {
        if (error)
            *error = QStringLiteral("No such file or directory: %1").arg(path);
        return false;
    }
    // For a plain file or a link this returns false without changing anything, so its result is
    // not used.
    if (byComplusion)
        changeDirAttributesByRecursive(0777, 0777, path);
    bool ok = false;
    // A link to a folder takes the other branch, which removes the link and leaves the folder it
    // points to.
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

bool TKRFileManager::copyItemAtPath(const QString& path, const QString& toPath, QString* error)
{
    const QFileInfo source(path);
    if (QFileInfo::exists(toPath) || QFileInfo(toPath).isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 exists already").arg(toPath);
        return false;
    }
    if (source.isSymLink())
        return copyLink(path, toPath);
    if (source.isFile()) {
        QFile file(path);
        if (file.copy(toPath))
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!source.isDir()) {
        if (error)
            *error = QStringLiteral("No such file or directory: %1").arg(path);
        return false;
    }
    if (copyFolder(path, toPath, error))
        return true;
    // Forced, since folders already copied may carry read-only permissions. No error pointer is
    // passed, so copyFolder's message stays.
    removeItemAtPath(toPath, true);
    return false;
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
    // Still a link after 40 hops means a loop or a longer chain; both give an empty path, as a
    // missing end does.
    if (info.isSymLink() || !info.exists())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}

bool TKRFileManager::isAliasPath(const QString& path)
{
    // A dangling link is therefore no alias, and resolveAliasPath returns it unchanged.
    return !pathResolved(path).isEmpty();
}

QString TKRFileManager::resolveAliasPath(const QString& path)
{
    const QString target = pathResolved(path);
    return target.isEmpty() ? path : target;
}
