#include "foundation/TKRBase64.h"

#include "platform/FileDescriptors.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

constexpr qint64 kMaxReadBlock = 49152;
constexpr qsizetype kDecodeReadBlock = 65536;

// Values of the characters: 0-63 for the alphabet, kPad for "=", kForeign
// for any other.
constexpr quint8 kPad = 64;
constexpr quint8 kForeign = 255;

struct DecodeTables {
    quint8 value[256];
    // A character's value placed for its position in a group of four; any
    // character outside the alphabet ("=" included) sets kNotPlain, so one
    // test of the four ORed entries checks the whole group.
    quint32 placed[4][256];
};
constexpr quint32 kNotPlain = 0x01000000;

constexpr DecodeTables makeDecodeTables()
{
    DecodeTables t{};
    for (int c = 0; c < 256; ++c) {
        int v = kForeign;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            v = kPad;
        t.value[c] = quint8(v);
        for (int position = 0; position < 4; ++position)
            t.placed[position][c] = v < 64 ? quint32(v) << (18 - 6 * position) : kNotPlain;
    }
    return t;
}
constexpr DecodeTables kDecode = makeDecodeTables();

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two characters for each twelve bits.
struct EncodeTable {
    char pair[4096][2];
};

constexpr EncodeTable makeEncodeTable()
{
    EncodeTable t{};
    for (int i = 0; i < 4096; ++i) {
        t.pair[i][0] = kAlphabet[i >> 6];
        t.pair[i][1] = kAlphabet[i & 63];
    }
    return t;
}
constexpr EncodeTable kEncode = makeEncodeTable();

// Decoded bytes gathered before a write.
constexpr qsizetype kDecodeOutBlock = qsizetype(1) << 20;

} // namespace

// Groups of four are decoded as they complete, wherever the pieces of text
// split them. Characters outside the alphabet (line breaks, blanks, ...) are
// skipped before grouping, so they neither count towards a group nor depend
// on where a piece ends. A group holding "=" is decoded alone from its other
// characters, so padding only ever shortens its own group.
struct Base64FileDecoder::State {
    QString path;
    QByteArray temporary;
    int fd = -1;
    bool ok = false;
    bool seen = false;
    bool existed = false;
    mode_t mode = 0;
    char carry[4] = {};
    int carried = 0;
    std::unique_ptr<char[]> out{new char[kDecodeOutBlock]};
    qsizetype used = 0;

    void flush()
    {
        if (ok && used > 0 && !platform::writeAll(fd, out.get(), size_t(used)))
            ok = false;
        used = 0;
    }

    // A whole group of alphabet characters and "=".
    void group(const char* g)
    {
        if (kDecode.value[quint8(g[0])] < 64 && kDecode.value[quint8(g[1])] < 64 && kDecode.value[quint8(g[2])] < 64
            && kDecode.value[quint8(g[3])] < 64) {
            const quint32 v = kDecode.placed[0][quint8(g[0])] | kDecode.placed[1][quint8(g[1])]
                | kDecode.placed[2][quint8(g[2])] | kDecode.placed[3][quint8(g[3])];
            put3(v);
            return;
        }
        // The other characters' bits, in order; whole bytes only.
        quint32 bits = 0;
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            const quint8 v = kDecode.value[quint8(g[i])];
            if (v < 64) {
                bits = (bits << 6) | v;
                ++count;
            }
        }
        if (used + 3 > kDecodeOutBlock)
            flush();
        if (count == 3) {
            out[used++] = char(bits >> 10);
            out[used++] = char(bits >> 2);
        } else if (count == 2) {
            out[used++] = char(bits >> 4);
        }
    }

    void put3(quint32 v)
    {
        if (used + 3 > kDecodeOutBlock)
            flush();
        out[used++] = char(v >> 16);
        out[used++] = char(v >> 8);
        out[used++] = char(v);
    }

    // One character at a time, until no group is open.
    const char* slow(const char* p, const char* end)
    {
        while (p < end) {
            const char c = *p++;
            if (kDecode.value[quint8(c)] == kForeign)
                continue;
            carry[carried++] = c;
            if (carried == 4) {
                group(carry);
                carried = 0;
                return p;
            }
        }
        return p;
    }

    void feed(const char* p, const char* end)
    {
        while (p < end && ok) {
            if (carried > 0) {
                p = slow(p, end);
                continue;
            }
            // Four characters at a time while they are all of the alphabet.
            while (end - p >= 4) {
                const qsizetype room = (kDecodeOutBlock - used) / 3;
                if (room == 0) {
                    flush();
                    if (!ok)
                        return;
                    continue;
                }
                const char* stop = p + 4 * std::min<qsizetype>(room, (end - p) / 4);
                char* o = out.get() + used;
                while (p < stop) {
                    const quint32 v = kDecode.placed[0][quint8(p[0])] | kDecode.placed[1][quint8(p[1])]
                        | kDecode.placed[2][quint8(p[2])] | kDecode.placed[3][quint8(p[3])];
                    if (v & kNotPlain)
                        break;
                    o[0] = char(v >> 16);
                    o[1] = char(v >> 8);
                    o[2] = char(v);
                    o += 3;
                    p += 4;
                }
                used = o - out.get();
                if (p < stop)
                    break;
            }
            if (p < end)
                p = slow(p, end);
        }
    }

    void discard()
    {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.constData());
        }
        fd = -1;
        ok = false;
    }
};

Base64FileDecoder::Base64FileDecoder(const QString& outputPath) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.path = outputPath;
    const QByteArray target = QFile::encodeName(outputPath);
    struct stat status {};
    s.existed = ::stat(target.constData(), &status) == 0;
    s.mode = status.st_mode & 07777;
    // Beside the target, so that the finished file is renamed into place.
    for (int attempt = 0; attempt < 8 && s.fd < 0; ++attempt) {
        s.temporary = target + '.' + QByteArray::number(quint64(::getpid())) + '-'
            + QByteArray::number(quint64(reinterpret_cast<quintptr>(this)), 16) + '-' + QByteArray::number(attempt)
            + ".part";
        do
            s.fd = ::open(s.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
        while (s.fd < 0 && errno == EINTR);
        if (s.fd < 0 && errno != EEXIST)
            break;
    }
    s.ok = s.fd >= 0;
    // A replaced file keeps its mode, as when it is truncated in place; a new
    // one gets 0664 less what the user's umask takes away, as open(2) gives it.
    if (s.ok && s.existed && ::fchmod(s.fd, s.mode) != 0)
        s.discard();
}

Base64FileDecoder::~Base64FileDecoder()
{
    cancel();
}

void Base64FileDecoder::feed(const char* text, qsizetype length)
{
    State& s = *m_state;
    if (!s.ok || length <= 0)
        return;
    s.seen = true;
    s.feed(text, text + length);
}

bool Base64FileDecoder::finish()
{
    State& s = *m_state;
    if (!s.ok || !s.seen) {
        s.discard();
        return false;
    }
    // The characters of an unfinished last group are dropped.
    s.flush();
    const bool closed = ::close(s.fd) == 0;
    s.fd = -1;
    if (!s.ok || !closed || ::rename(s.temporary.constData(), QFile::encodeName(s.path).constData()) != 0) {
        ::unlink(s.temporary.constData());
        s.ok = false;
        return false;
    }
    s.ok = false;
    return true;
}

void Base64FileDecoder::cancel()
{
    m_state->discard();
}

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

std::vector<qint64> Base64ChunkEnds(qint64 size, quint32 limit)
{
    std::vector<qint64> ends;
    if (limit == 0 || size <= 0)
        return ends;
    // The list writer's loop over full reads: every block is a multiple of
    // three bytes, so only the last read leaves a rest of one or two bytes.
    const qint64 chunkLimit = qint64(limit) * 1024;
    const qint64 blockSize = std::min<qint64>(qint64(limit) * 768, kMaxReadBlock);
    const qint64 blockChars = blockSize / 3 * 4;
    const qint64 wholeBlocks = size / blockSize;
    // Blocks per chunk while whole blocks come.
    const qint64 perChunk = std::max<qint64>(1, chunkLimit / blockChars);
    qint64 current = 0;
    qint64 position = 0;
    ends.reserve(size_t(wholeBlocks / perChunk + 2));
    for (qint64 left = wholeBlocks; left > 0;) {
        const qint64 take = std::min(left, perChunk - current / blockChars);
        if (take == 0) {
            ends.push_back(position);
            current = 0;
            continue;
        }
        position += take * blockSize;
        current += take * blockChars;
        left -= take;
    }
    const qint64 rest = size - position;
    const qint64 restWhole = rest / 3 * 3;
    if (restWhole > 0) {
        if (current + restWhole / 3 * 4 > chunkLimit) {
            ends.push_back(position);
            current = 0;
        }
        current += restWhole / 3 * 4;
        position += restWhole;
    }
    if (rest > restWhole) {
        if (current + 4 > chunkLimit) {
            ends.push_back(position);
            current = 0;
        }
        current += 4;
        position = size;
    }
    if (current > 0)
        ends.push_back(position);
    return ends;
}

void EncodeBase64Block(const char* bytes, qsizetype length, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* wholeEnd = in + length / 3 * 3;
    while (in < wholeEnd) {
        const quint32 v = (quint32(in[0]) << 16) | (quint32(in[1]) << 8) | in[2];
        std::memcpy(out, kEncode.pair[v >> 12], 2);
        std::memcpy(out + 2, kEncode.pair[v & 0xFFF], 2);
        in += 3;
        out += 4;
    }
    const qsizetype rest = length % 3;
    if (rest > 0) {
        const quint32 v = (quint32(in[0]) << 16) | (rest == 2 ? quint32(in[1]) << 8 : 0);
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
    }
}

bool DecodeBase64(const QByteArray& text, const QString& outputPath)
{
    if (text.isEmpty())
        return false;
    Base64FileDecoder decoder(outputPath);
    decoder.feed(text.constData(), text.size());
    return decoder.finish();
}

bool DecodeBase64FromList(const QByteArrayList& list, const QString& outputPath)
{
    if (list.isEmpty())
        return false;
    Base64FileDecoder decoder(outputPath);
    for (const QByteArray& chunk : list)
        decoder.feed(chunk.constData(), chunk.size());
    return decoder.finish();
}

bool DecodeBase64FromFile(const QString& inputPath, const QString& outputPath)
{
    QFile in(inputPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    Base64FileDecoder decoder(outputPath);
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
