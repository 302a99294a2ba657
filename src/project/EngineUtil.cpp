/*
 * Cuts and compares path texts, replaces files on disk and packs colours, in functions that keep
 * no state between calls. WithoutUserRoot strips the user root from a path and linkedImagePath
 * puts it back, checking the disk to choose between the joined path and the given one. CopyFile
 * and CreateFile both clear their target through removeExisting before a new file takes the name.
 */
#include "project/EngineUtil.h"

#include "foundation/ColorRGB.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_text.h"
#include "model/objects/ObjectsAlbumServices.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace project {

namespace {

QString qtPath(const std::string& path)
{
    return QString::fromStdString(path);
}

bool existsOrIsLink(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, so the link itself is tested
    // too; a dangling link still occupies the name.
    return info.exists() || info.isSymLink();
}

// A read-only item or one inside read-only folders goes too.
bool removeExisting(const QString& path)
{
    return !existsOrIsLink(path) || TKRFileManager::removeItemAtPath(path, true);
}

char asciiLower(char c)
{
    // Bytes outside A-Z pass unchanged, so the bytes of a multi-byte UTF-8 character must match
    // exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string Util::GetProjectName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The folder part is already cut off, so a dot in a folder name does not count: "/a.b/c" gives
    // "c". A name such as ".x" gives an empty text.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name);
}

std::string Util::GetFolderPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // A file directly under "/" gives an empty text, since nothing stands before its only slash.
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

std::string Util::LastPathComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Util::PathExtension(std::string_view path)
{
    const std::string name = LastPathComponent(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Util::WithoutUserRoot(const std::string& path)
{
    const std::string root = TKRUtils::appUserRootFolderPath().toStdString();
    // The size test comes first so that path[root.size()] is a valid index, and it leaves the root
    // itself unchanged. With the root "/u/M", "/u/M/a.png" becomes "/a.png", while "/u/Mask/a.png"
    // stays whole because the character after the root is not a slash.
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0
        && path[root.size()] == '/')
        return path.substr(root.size());
    return path;
}

size_t Util::PositionInPathList(std::vector<std::string>& list, const std::string& path)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (CompareNoCase(list[i], path))
            return i;
    }
    // The list grows here, so the position returned stays valid only while the caller keeps the
    // order of the list.
    list.push_back(path);
    return list.size() - 1;
}

int Util::OpenAlbumSaveMode()
{
    const ObjectsAlbumServices* album = ObjectsAlbumServices::instance();
    return album ? album->saveMode() : -1;
}

bool Util::CompareNoCase(std::string_view text, std::string_view other)
{
    if (text.size() != other.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (asciiLower(text[i]) != asciiLower(other[i]))
            return false;
    }
    return true;
}

bool Util::CopyFile(const std::string& source, const std::string& target, bool /*flag*/)
{
    const QString from = qtPath(source);
    const QString to = qtPath(target);
    QFile input(from);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // The copy is made beside the target and renamed over it: copying a file
    // onto itself keeps it, and a failed copy loses nothing.
    QTemporaryFile copy(QFileInfo(to).absolutePath() + QStringLiteral("/.vzcopy-XXXXXX"));
    if (!copy.open())
        return false;
    QByteArray block;
    while (!(block = input.read(1 << 20)).isEmpty()) {
        if (copy.write(block) != block.size())
            return false;
    }
    // read() returns an empty block both at the end of the file and on an error, so the error
    // state tells them apart. flush() brings out write failures still hidden in the buffer.
    if (input.error() != QFileDevice::NoError || !copy.flush())
        return false;
    // A temporary file starts out readable by its owner only, so the permissions of the source are
    // carried over.
    copy.setPermissions(input.permissions());
    copy.close();
    // QFile's rename does not overwrite an existing file, so the name has to be free first.
    if (!removeExisting(to))
        return false;
    if (!copy.rename(to))
        return false;
    // Auto-removal follows the file to its new name; left on, it would delete the finished target
    // when copy goes out of scope. Until this point it clears up after the early returns.
    copy.setAutoRemove(false);
    return true;
}

bool Util::CreateFile(const std::string& path)
{
    const QString to = qtPath(path);
    if (!removeExisting(to))
        return false;
    // NewOnly makes the open fail if something has appeared at the path since the removal.
    QFile file(to);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

quint32 Util::ConvColor2COLORREF(std::string_view text)
{
    if (text.size() != 6)
        return 0;
    const auto channel = [&](size_t at) {
        quint32 value = 0;
        for (size_t i = at; i < at + 2; ++i) {
            const int digit = TKRUtils::hexCharToValue(text[i]);
            if (digit < 0)
                break;
            value = value * 16 + quint32(digit);
        }
        return value & 0xFF;
    };
    // The first pair lands in the lowest byte: "0A1z03" reads as 0x0A, 0x01 (stopped at "z") and
    // 0x03, giving 0x03010A.
    return channel(0) | channel(2) << 8 | channel(4) << 16;
}

bool UsesOldCoverNumbers(int formatVersion, std::string_view bookTypeCode)
{
    constexpr int kLastOldCoverVersion = 8;
    return formatVersion <= kLastOldCoverVersion && bookTypeCode == "bdp";
}

std::string RenumberedOldCover(std::string_view sizeCode, const std::string& pageFileId)
{
    struct Cover {
        const char* size;
        const char* from;
        const char* to;
    };
    static constexpr Cover kCovers[] = {
        {"a3q", "cover10", "cover20"}, {"a3q", "cover20", "cover30"}, {"a3q", "cover30", "cover40"},
        {"a4", "cover40", "cover20"},  {"a4", "cover50", "cover30"},  {"a4", "cover60", "cover40"},
    };
    // Returning at the first match keeps the renumbering to one step: for "a3q", "cover10" becomes
    // "cover20" and does not go on to "cover30". Applying it again to its own result would shift
    // the number once more, so each ID must pass through once. The size code is compared exactly,
    // unlike the ID.
    for (const Cover& cover : kCovers) {
        if (sizeCode == cover.size && Util::CompareNoCase(pageFileId, cover.from))
            return cover.to;
    }
    return pageFileId;
}

std::string GetUserDirectory(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 4:
        return TKRCacheData::cacheFolderPath().toStdString();
    case 3:
        return TKRUtils::sloppyBorderRootFolderPath().toStdString();
    default:
        return {};
    }
}

quint32 getColorRef(const ColorRGB& color)
{
    // Each channel is masked before its shift, so a value above 255 cannot spill into its
    // neighbour.
    return quint32(color.selectColorRed() & 0xFF) | quint32(color.selectColorGreen() & 0xFF) << 8
        | quint32(color.selectColorBlue() & 0xFF) << 16;
}

std::string packagedImagePath(std::string_view folderPath, std::string_view value)
{
    if (value.empty() || value.front() != '/')
        return {};
    // Whole components are compared, so "/a..b/c.jpg" passes while "/p/.." is refused: "p" spans 1
    // to 2, then ".." spans 3 to the end. After the last component start is beyond the size, which
    // ends the loop.
    for (size_t start = 1; start <= value.size();) {
        size_t end = value.find('/', start);
        if (end == std::string_view::npos)
            end = value.size();
        if (value.substr(start, end - start) == "..")
            return {};
        start = end + 1;
    }
    return std::string(folderPath) + std::string(value);
}

std::string linkedImagePath(std::string_view value)
{
    if (value.empty())
        return {};
    std::string joined = TKRUtils::appUserRootFolderPath().toStdString() + std::string(value);
    // The joined path wins whenever something stands there, even a dangling link. It is also the
    // result when neither place has the file, so a missing image still gets a path below the user
    // root.
    if (!existsOrIsLink(qtPath(joined))) {
        const QString asGiven = QString::fromUtf8(value.data(), qsizetype(value.size()));
        if (QFileInfo(asGiven).isAbsolute() && QFileInfo::exists(asGiven))
            return std::string(value);
    }
    return joined;
}

} // namespace project
