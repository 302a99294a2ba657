#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/FileDescriptors.h"
#include "project/ProjectKeys.h"

#include <algorithm>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

CProject::CProject() = default;

CProject::~CProject() = default;

std::string CProject::GetFileID(const TKRUtils::IniSection* options) const
{
    if (options) {
        const auto it = options->constFind(project::kIdSetFileId);
        if (it != options->constEnd())
            return it->toStdString();
    }
    return m_album ? m_album->getFileId().toStdString() : std::string();
}

qint64 CProject::PaddingProc(int fileDescriptor, qint64 count)
{
    if (count <= 0)
        return 0;
    if (::lseek(fileDescriptor, 0, SEEK_END) < 0)
        return -1;
    // Written in blocks rather than byte by byte: the result is the same, a
    // write that fails or takes nothing fails the whole padding.
    static const char zeros[4096] = {};
    for (qint64 left = count; left > 0;) {
        const size_t piece = size_t(std::min<qint64>(left, qint64(sizeof zeros)));
        if (!platform::writeAll(fileDescriptor, zeros, piece))
            return -1;
        left -= qint64(piece);
    }
    return count;
}

void CProject::PushStringData(std::string_view text, SHA256& context)
{
    // The digest takes 32-bit lengths; longer texts go in pieces.
    constexpr size_t kPiece = 1u << 30;
    for (size_t offset = 0; offset < text.size(); offset += kPiece)
        context.Push(text.data() + offset, quint32(std::min(kPiece, text.size() - offset)));
}

std::optional<QByteArray> CProject::ReadSectionData(int fileDescriptor, quint64 size)
{
    // A size taken from a damaged or hostile header must not decide how much
    // memory is asked for: the file has to hold the bytes.
    struct stat status {};
    const off_t position = ::lseek(fileDescriptor, 0, SEEK_CUR);
    if (position < 0 || ::fstat(fileDescriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size < position || size > quint64(status.st_size - position)
        || size > quint64(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!platform::readFull(fileDescriptor, bytes.data(), size_t(size)))
        return std::nullopt;
    return bytes;
}
