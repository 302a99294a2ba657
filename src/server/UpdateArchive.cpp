/*
 * Unpacks an update archive with minizip and compares dotted version numbers. extractUpdateArchive
 * walks the entries in order, maps each name to a path below the destination, writes files in
 * chunks and then sets their time and permissions. The first entry that can't be named, placed,
 * written or closed ends the run with false; what was unpacked before it stays on disk.
 */
#include "server/UpdateArchive.h"

#include "foundation/TextValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <unzip.h>

#include <array>
#include <memory>
#include <optional>

namespace server {

namespace {

constexpr int kExtractChunk = 4096;

// Closes the archive on each return path of extractUpdateArchive; unique_ptr does not call it for
// a null handle.
struct UnzClose {
    void operator()(void* archive) const { unzClose(archive); }
};
using ArchiveHandle = std::unique_ptr<void, UnzClose>;

// Compares the bare file name exactly, case included, whatever folder the entry is in.
bool isInstallerScript(const QString& fileName)
{
    static const QStringList scripts = {QStringLiteral("postflight"), QStringLiteral("preflight"),
                                        QStringLiteral("RemoveSystemDir"), QStringLiteral("checkBitNum.sh")};
    return scripts.contains(fileName);
}

// Longer entry names (a zip name may have 65,535 bytes) are no names of an
// update's files.
constexpr std::size_t kMaxEntryName = 4096;

// The entry's name from the bytes minizip copied: exactly its length, since
// minizip adds no terminator to a name that fills the buffer. None for a name
// that did not fit or holds a zero byte.
std::optional<QString> entryName(const std::array<char, kMaxEntryName>& raw, uLong length)
{
    // A name of exactly 4096 bytes still fits; from 4097 on the buffer holds only its beginning.
    if (length > raw.size())
        return std::nullopt;
    const QByteArray bytes(raw.data(), qsizetype(length));
    if (bytes.contains('\0'))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

// The entry's place below root, or a null string when it would lie elsewhere.
QString entryTarget(const QString& root, QString name)
{
    // Done first, so that cleanPath and the checks below treat backslashes as separators too.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || name.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The slash belongs to the test: with root /u/update, the name ../update2/a becomes
    // /u/update2/a, which starts with the root's text but lies outside it.
    if (!path.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}

void stampEntry(const QString& path, const unz_file_info& info)
{
    const tm_unz& date = info.tmu_date;
    // minizip counts months from 0 and QDate from 1, hence the added 1.
    const QDateTime when(QDate(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday)),
                         QTime(int(date.tm_hour), int(date.tm_min), int(date.tm_sec)), Qt::LocalTime);
    QFile file(path);
    // ReadWrite keeps the content just written. A bad date or a failed open leaves the file's time
    // as it is and does not fail the extraction.
    if (when.isValid() && file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
    // writeEntry creates files without execute permission, so the scripts are given 0755 here.
    if (isInstallerScript(QFileInfo(path).fileName()))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
}

// Writes the open entry to path; false on any read or write error.
bool writeEntry(void* archive, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::array<char, kExtractChunk> chunk;
    for (;;) {
        const int read = unzReadCurrentFile(archive, chunk.data(), unsigned(chunk.size()));
        // Negative is a read error, 0 the end of the entry, and a positive value the number of
        // bytes in the chunk.
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (out.write(chunk.data(), read) != read)
            return false;
    }
}

} // namespace

bool extractUpdateArchive(const QString& archivePath, const QString& destination)
{
    const ArchiveHandle archive(unzOpen64(QFile::encodeName(archivePath).constData()));
    if (!archive)
        return false;
    // entryTarget compares text prefixes, so the root must be absolute and already cleaned.
    const QString root = QDir::cleanPath(QDir(destination).absolutePath());
    if (!QDir().mkpath(root))
        return false;
    int status = unzGoToFirstFile(archive.get());
    if (status == UNZ_END_OF_LIST_OF_FILE)
        return true;
    while (status == UNZ_OK) {
        unz_file_info info;
        std::array<char, kMaxEntryName> rawName;
        if (unzGetCurrentFileInfo(archive.get(), &info, rawName.data(), unsigned(rawName.size()), nullptr, 0,
                                  nullptr, 0)
            != UNZ_OK)
            return false;
        const std::optional<QString> name = entryName(rawName, info.size_filename);
        if (!name)
            return false;
        // Read from the raw name, because cleanPath drops the trailing slash that marks a folder.
        const bool isFolder = name->endsWith(QLatin1Char('/')) || name->endsWith(QLatin1Char('\\'));
        const QString target = entryTarget(root, *name);
        if (target.isEmpty())
            return false;
        if (isFolder) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            // The parent folder is created here since an archive need not list a folder before its
            // files.
            if (!QDir().mkpath(QFileInfo(target).path()) || unzOpenCurrentFile(archive.get()) != UNZ_OK)
                return false;
            const bool written = writeEntry(archive.get(), target);
            // Closing checks the entry's CRC: a damaged entry fails here.
            const bool closed = unzCloseCurrentFile(archive.get()) == UNZ_OK;
            if (!written || !closed)
                return false;
            // Comes after writing, which would otherwise renew the modification time.
            stampEntry(target, info);
        }
        status = unzGoToNextFile(archive.get());
    }
    // The loop also ends on a read error; only reaching the end of the list is success.
    return status == UNZ_END_OF_LIST_OF_FILE;
}

int compareUpdateVersion(const QString& version, const QString& other)
{
    const QStringList a = version.split(QLatin1Char('.'));
    const QStringList b = other.split(QLatin1Char('.'));
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Parts compare as numbers and missing ones count as 0: 1.10 is above 1.9, and 2.0 equals
        // 2.0.0.
        const int x = i < a.size() ? foundation::intValue(a.at(i)) : 0;
        const int y = i < b.size() ? foundation::intValue(b.at(i)) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace server
