#include "foundation/TKRBase64.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace foundation {

namespace {

constexpr qint64 kMaxReadBlock = 49152;
constexpr qsizetype kDecodeReadBlock = 65536;
// Characters decoded per write: 87380 characters give 65535 bytes.
constexpr qsizetype kDecodeSlice = 87380;

// Streams base64 characters into a file. Groups of four are decoded as they
// complete, wherever the pieces of text split them. Characters outside the
// alphabet (line breaks, blanks, ...) are skipped before grouping, so they
// neither count towards a group nor depend on where a piece ends.
class GroupDecoder {
public:
    explicit GroupDecoder(const QString& path)
        : m_out(path)
        , m_existed(QFileInfo::exists(path))
    {
        m_ok = m_out.open(QIODevice::WriteOnly);
    }

    void feed(const char* p, qsizetype n)
    {
        if (!m_ok || n <= 0)
            return;
        m_seen = true;
        const auto foreign = [](char c) { return FindIndexInB64(c) < 0; };
        if (std::none_of(p, p + n, foreign)) {
            feedGroupCharacters(p, n);
            return;
        }
        QByteArray kept;
        kept.reserve(n);
        std::copy_if(p, p + n, std::back_inserter(kept), [&](char c) { return !foreign(c); });
        feedGroupCharacters(kept.constData(), kept.size());
    }

    bool finish()
    {
        if (!m_ok || !m_seen) {
            m_out.cancelWriting();
            return false;
        }
        if (!m_out.commit())
            return false;
        // A replaced file keeps its mode, as when it is truncated in place; a new
        // one gets 0664 less what the user's umask takes away, as open(2) gives it.
        if (!m_existed) {
            const QString name = m_out.fileName();
            QFile::setPermissions(name, QFile::permissions(name)
                                      & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                         | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                         | QFileDevice::ReadOther));
        }
        return true;
    }

private:
    // Only characters of the alphabet and "=" come here.
    void feedGroupCharacters(const char* p, qsizetype n)
    {
        if (n <= 0)
            return;
        if (!m_carry.isEmpty()) {
            const qsizetype take = std::min<qsizetype>(4 - m_carry.size(), n);
            m_carry.append(p, take);
            p += take;
            n -= take;
            if (m_carry.size() < 4)
                return;
            decodeGroups(m_carry.constData(), 4);
            m_carry.clear();
        }
        const qsizetype whole = n / 4 * 4;
        decodeGroups(p, whole);
        m_carry = QByteArray(p + whole, n - whole);
    }

    // n is a multiple of 4. A group holding "=" is decoded alone, so padding
    // only ever shortens its own group.
    void decodeGroups(const char* p, qsizetype n)
    {
        qsizetype at = 0;
        while (at < n && m_ok) {
            const void* eq = std::memchr(p + at, '=', size_t(n - at));
            const qsizetype plainEnd = eq ? (static_cast<const char*>(eq) - p) / 4 * 4 : n;
            while (at < plainEnd && m_ok) {
                const qsizetype slice = std::min(kDecodeSlice, plainEnd - at);
                write(QByteArray::fromBase64(QByteArray::fromRawData(p + at, slice)));
                at += slice;
            }
            if (eq && at < n) {
                write(QByteArray::fromBase64(QByteArray::fromRawData(p + at, 4)));
                at += 4;
            }
        }
    }

    void write(const QByteArray& bytes)
    {
        if (m_out.write(bytes) != bytes.size())
            m_ok = false;
    }

    QSaveFile m_out;
    bool m_existed = false;
    QByteArray m_carry;
    bool m_ok = false;
    bool m_seen = false;
};

} // namespace

void DivisionBuffer(QByteArray& current, QByteArrayList& list)
{
    list.append(current);
    current.clear();
}

bool EncodeBase64ToList(const QString& inputPath, QByteArrayList& list, quint32 limit)
{
    if (limit == 0)
        return false;
    QFile file(inputPath);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 chunkLimit = qint64(limit) * 1024;
    const qint64 blockSize = std::min<qint64>(qint64(limit) * 768, kMaxReadBlock);
    QByteArray block(blockSize, Qt::Uninitialized);
    QByteArray current;
    qint64 filled = 0; // bytes carried over from the previous block
    for (;;) {
        const qint64 got = file.read(block.data() + filled, blockSize - filled);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += got;
        const qint64 whole = filled / 3 * 3;
        if (whole > 0) {
            const QByteArray chars = QByteArray::fromRawData(block.constData(), whole).toBase64();
            if (current.size() + chars.size() > chunkLimit)
                DivisionBuffer(current, list);
            current.append(chars);
            std::memmove(block.data(), block.constData() + whole, size_t(filled - whole));
            filled -= whole;
        }
    }
    if (filled > 0) {
        if (current.size() + 4 > chunkLimit)
            DivisionBuffer(current, list);
        current.append(QByteArray::fromRawData(block.constData(), filled).toBase64());
    }
    if (!current.isEmpty())
        DivisionBuffer(current, list);
    return true;
}

bool DecodeBase64(const QByteArray& text, const QString& outputPath)
{
    if (text.isEmpty())
        return false;
    GroupDecoder decoder(outputPath);
    decoder.feed(text.constData(), text.size());
    return decoder.finish();
}

bool DecodeBase64FromList(const QByteArrayList& list, const QString& outputPath)
{
    if (list.isEmpty())
        return false;
    GroupDecoder decoder(outputPath);
    for (const QByteArray& chunk : list)
        decoder.feed(chunk.constData(), chunk.size());
    return decoder.finish();
}

bool DecodeBase64FromFile(const QString& inputPath, const QString& outputPath)
{
    QFile in(inputPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    GroupDecoder decoder(outputPath);
    QByteArray block(kDecodeReadBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), kDecodeReadBlock);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        decoder.feed(block.constData(), got);
    }
    return decoder.finish();
}

int FindIndexInB64(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    switch (c) {
    case '+':
        return 62;
    case '/':
        return 63;
    case '=':
        return 64;
    default:
        return -1;
    }
}

QByteArray base64Encode(const char* bytes, qint64 length)
{
    if (!bytes || length <= 0)
        return QByteArray("");
    return QByteArray::fromRawData(bytes, length).toBase64();
}

QByteArray base64Decode(const char* text, qint64 length)
{
    if (!text)
        return {};
    if (length < 0)
        length = qint64(std::strlen(text));
    // Qt's lenient decoding skips every character outside the alphabet, "=" included.
    return QByteArray::fromBase64(QByteArray::fromRawData(text, length));
}

} // namespace foundation

bool TKRBase64::DecodeBase64(const QString& input, const QString& output)
{
    return foundation::DecodeBase64FromFile(input, output);
}

QString TKRBase64::getDecodingPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file; it starts no extension.
    if (dot <= slash + 1)
        return path;
    return path.left(dot);
}
