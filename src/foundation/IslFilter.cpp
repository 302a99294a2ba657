#include "foundation/IslFilter.h"

#include "foundation/CodePages.h"
#include "foundation/IptcCodec.h"
#include "foundation/IptcFiles.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Reads a file through a window, so the many small reads of a header walk
// cost one system call per window.
class FileByteSource : public foundation::ByteSource {
public:
    explicit FileByteSource(QFile& file) : m_file(file), m_size(file.size()) {}
    qint64 size() const override { return m_size; }

    QByteArray read(qint64 position, qint64 length) const override
    {
        if (position < 0 || length <= 0 || position >= m_size)
            return {};
        length = qMin(length, m_size - position);
        if (position < m_windowStart || position + length > m_windowStart + m_window.size()) {
            if (!m_file.seek(position))
                return {};
            m_window = m_file.read(qMax(length, kWindow));
            m_windowStart = position;
        }
        return m_window.mid(position - m_windowStart, length);
    }

private:
    static constexpr qint64 kWindow = 16 * 1024;
    QFile& m_file;
    qint64 m_size;
    mutable QByteArray m_window;
    mutable qint64 m_windowStart = 0;
};

enum class Kind { None, Jpeg, Tiff };

// The signatures the type database knows JPEG and TIFF content by.
Kind kindOfSignature(const QByteArray& head)
{
    if (head.startsWith("\xff\xd8\xff"))
        return Kind::Jpeg;
    if (head == QByteArrayLiteral("II*\0") || head == QByteArrayLiteral("MM\0*"))
        return Kind::Tiff;
    return Kind::None;
}

Kind kindOfName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return Kind::Jpeg;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return Kind::Tiff;
    return Kind::None;
}

foundation::IptcStream iptcStream(Kind kind, const foundation::ByteSource& source)
{
    return kind == Kind::Jpeg ? foundation::jpegIptcStream(source) : foundation::tiffIptcStream(source);
}

} // namespace

std::optional<QStringList> IslFilter::IPTCRecord(const QString& path)
{
    // Photo lists ask this of every photo they take, on many threads at once:
    // the content is told by its signature, read from the file opened once,
    // instead of by the type database, which serialises its callers.
    QFile file(TKRFileManager::resolveAliasPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QStringList();
    const Kind kind = kindOfSignature(file.read(4));
    if (kind == Kind::None)
        return QStringList();
    const foundation::IptcStream stream = iptcStream(kind, FileByteSource(file));
    if (stream.state != foundation::IptcStream::Found)
        return std::nullopt;
    const std::optional<QList<foundation::IptcEntry>> record = foundation::decodeIptcRecord(stream.bytes);
    if (!record)
        return std::nullopt;
    return foundation::keywordsOfRecord(*record, foundation::defaultCStringEncoding());
}

bool IslFilter::setIPTCRecord(const QString& path, const QStringList& keywords)
{
    // The name decides the format; the content must be of that format too.
    const Kind kind = kindOfName(path);
    if (kind == Kind::None)
        return false;
    if (!(kind == Kind::Jpeg ? TKRUtils::isJpegFileWithUti(path) : TKRUtils::isTiffFileWithUti(path)))
        return false;
    // The link stays; its target is the photo.
    const QString photo = TKRFileManager::resolveAliasPath(path);
    const QByteArray encodedPath = QFile::encodeName(photo);
    struct stat before {};
    if (::stat(encodedPath.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    QFile file(photo);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        return false;
    file.close();

    const foundation::IptcStream old = iptcStream(kind, foundation::MemoryByteSource(bytes));
    if (old.state == foundation::IptcStream::Malformed)
        return false;
    std::optional<QList<foundation::IptcEntry>> record = QList<foundation::IptcEntry>();
    if (old.state == foundation::IptcStream::Found)
        record = foundation::decodeIptcRecord(old.bytes);
    if (!record)
        return false;
    const std::optional<QList<foundation::IptcEntry>> edited =
        foundation::recordWithKeywords(*record, keywords, foundation::defaultCStringEncoding());
    if (!edited)
        return false;
    const QByteArray stream = foundation::encodeIptcRecord(*edited);
    const std::optional<QByteArray> rewritten = kind == Kind::Jpeg ? foundation::jpegWithIptcStream(bytes, stream)
                                                                   : foundation::tiffWithIptcStream(bytes, stream);
    if (!rewritten)
        return false;
    if (*rewritten == bytes)
        return true;
    if (!platform::writeFileAtomically(photo, *rewritten))
        return false;
    // The photo keeps the times it had: only its keywords changed.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, encodedPath.constData(), times, 0);
    return true;
}
