/*
 * Computes SHA-256 digests and verifies or writes the checksum that an XML document carries inside
 * itself. Plain file and string digests go straight through SHA256 and come out as hex text. The
 * XML checks and the stamping share one scanner, which hashes the document with its checksum value
 * swapped for the constant and remembers the value and where it starts. Checking compares the
 * remembered value with the digest, while stamping writes the digest over it. A scanner serves one
 * document: feed the pieces in order, then take the digest once, since that finalises the hash.
 */
#include "foundation/TKRSha256.h"

#include "platform/AtomicFile.h"

#include "foundation/SHA256.h"
#include "foundation/TKRUtils_text.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

using foundation::kXmlChecksumConstant;
using foundation::kXmlChecksumLength;

constexpr qint64 kFileDigestBlock = 8192;
constexpr qint64 kChecksumBlock = 4096;

// Finalises the hash, so the caller must have pushed all its data. Validity is asked only after
// Final, and an invalid hash gives a null string.
QString hexDigest(SHA256& sha)
{
    unsigned char digest[SHA256::kDigestLength];
    sha.Final(digest);
    if (!sha.isValid())
        return {};
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), SHA256::kDigestLength).toHex());
}

// Feeds a document through SHA-256 with the value of its first "checksum"
// attribute replaced by the constant. The document may arrive in pieces of any
// size: the word, the quotes and the value are found wherever the pieces split
// them, and every byte from the first one on is part of the digest.
class ChecksumScanner {
public:
    void feed(const char* p, qint64 n)
    {
        // Start of the bytes in this piece that are not yet hashed. Each state pushes or skips up
        // to its own boundary, and the push after the loop takes the rest.
        qint64 spanStart = 0;
        qint64 i = 0;
        while (i < n && m_state != State::Failed && m_state != State::Rest) {
            switch (m_state) {
            case State::Word:
                for (; i < n; ++i) {
                    if (matchWord(p[i])) {
                        ++i;
                        m_state = State::OpenQuote;
                        break;
                    }
                }
                break;
            case State::OpenQuote: {
                const void* q = std::memchr(p + i, '"', size_t(n - i));
                if (!q) {
                    i = n;
                    break;
                }
                i = static_cast<const char*>(q) - p + 1;
                // The opening quote is hashed with everything before it, so the value begins on a
                // clean boundary even if the next piece starts there.
                push(p + spanStart, i - spanStart);
                // m_consumed still counts only earlier pieces here. With 4096 bytes consumed and
                // the quote at index 9, i is 10 and the value starts at 4106.
                m_valueOffset = m_consumed + i;
                m_state = State::Value;
                break;
            }
            case State::Value:
                for (; i < n; ++i) {
                    if (p[i] == '"') {
                        // Catches a value that is too short; one that is too long already fails at
                        // its 65th character below.
                        if (m_value.size() != kXmlChecksumLength) {
                            m_state = State::Failed;
                            break;
                        }
                        push(kXmlChecksumConstant, kXmlChecksumLength);
                        // The next span starts at the closing quote, which leaves the original
                        // value out of the digest.
                        spanStart = i;
                        m_state = State::Rest;
                        break;
                    }
                    if (m_value.size() == kXmlChecksumLength) {
                        m_state = State::Failed;
                        break;
                    }
                    m_value.append(p[i]);
                }
                break;
            case State::Rest:
            case State::Failed:
                break;
            }
        }
        // A piece that ends inside the value has nothing left to hash: the text before it was
        // pushed at the quote, and the value's characters are held in m_value.
        if (m_state != State::Value && m_state != State::Failed)
            push(p + spanStart, n - spanStart);
        m_consumed += n;
    }

    // A complete 64-character value was found.
    bool complete() const { return m_state == State::Rest; }
    // The value is malformed: nothing later can make the document pass.
    bool refused() const { return m_state == State::Failed; }
    QByteArray value() const { return m_value; }
    qint64 valueOffset() const { return m_valueOffset; }

    bool digest(unsigned char* out)
    {
        m_sha.Final(out);
        return complete() && m_sha.isValid();
    }

    bool valueMatchesDigest()
    {
        unsigned char d[SHA256::kDigestLength];
        if (!digest(d))
            return false;
        // Indexing is within bounds because digest() succeeds only for a complete value, which has
        // two characters for each digest byte.
        for (int k = 0; k < SHA256::kDigestLength; ++k) {
            if (foundation::TwoByteHexToDex(m_value[2 * k], m_value[2 * k + 1]) != d[k])
                return false;
        }
        return true;
    }

private:
    // States only move forward, ending in Rest or Failed, so later occurrences of the word are
    // hashed as ordinary text.
    enum class State { Word, OpenQuote, Value, Rest, Failed };

    // Knuth-Morris-Pratt over the word, so a match may span two pieces.
    bool matchWord(char c)
    {
        static constexpr char kWord[] = "checksum";
        // After "chec" the last c can begin a new match, hence the 1. In "chechecksum" the second
        // h falls back from 4 matched characters to 1 and goes on to 2.
        static constexpr int kFail[] = {0, 0, 0, 1, 0, 0, 0, 0};
        while (m_matched > 0 && kWord[m_matched] != c)
            m_matched = kFail[m_matched - 1];
        if (kWord[m_matched] == c)
            ++m_matched;
        return m_matched == int(sizeof kWord - 1);
    }

    void push(const char* p, qint64 n)
    {
        while (n > 0) {
            // Push takes a 32-bit length, so larger input is split; 3 GiB goes in as three steps.
            const quint32 step = quint32(std::min<qint64>(n, 1 << 30));
            m_sha.Push(p, step);
            p += step;
            n -= step;
        }
    }

    SHA256 m_sha;
    State m_state = State::Word;
    int m_matched = 0;
    qint64 m_consumed = 0;
    qint64 m_valueOffset = -1;
    QByteArray m_value;
};

} // namespace

namespace foundation {

unsigned char TwoByteHexToDex(char high, char low)
{
    const auto nibble = [](char c) { return std::max(0, TKRUtils::hexCharToValue(c)); };
    return static_cast<unsigned char>(nibble(high) * 16 + nibble(low));
}

bool CompareChecksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ChecksumScanner scanner;
    char block[kChecksumBlock];
    for (;;) {
        const qint64 got = file.read(block, kChecksumBlock);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        scanner.feed(block, got);
        if (scanner.refused())
            return false;
    }
    return scanner.valueMatchesDigest();
}

bool CompareChecksumFromData(const char* bytes, qint64 length)
{
    if (!bytes || length <= 0)
        return false;
    ChecksumScanner scanner;
    scanner.feed(bytes, length);
    return scanner.valueMatchesDigest();
}

} // namespace foundation

QString TKRSha256::getFileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    SHA256 sha;
    char block[kFileDigestBlock];
    for (;;) {
        const qint64 got = file.read(block, kFileDigestBlock);
        if (got < 0)
            return {};
        sha.Push(block, quint32(got));
        // A short read ends the file. A file of exactly 8192 bytes needs a second read, which
        // returns 0 and adds nothing.
        if (got < kFileDigestBlock)
            break;
    }
    return hexDigest(sha);
}

QString TKRSha256::getStringSha256(const QString& string)
{
    const QByteArray utf8 = string.toUtf8();
    SHA256 sha;
    sha.Push(utf8.constData(), quint32(utf8.size()));
    return hexDigest(sha);
}

bool TKRSha256::checkXmlSHA256(const QString& path) { return foundation::CompareChecksum(path); }

bool TKRSha256::checkXmlSHA256FromData(const char* bytes, qint64 length)
{
    return foundation::CompareChecksumFromData(bytes, length);
}

bool TKRSha256::stampXmlSHA256InData(QByteArray& document)
{
    ChecksumScanner scanner;
    scanner.feed(document.constData(), document.size());
    unsigned char d[SHA256::kDigestLength];
    if (!scanner.digest(d))
        return false;
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(d), SHA256::kDigestLength).toHex();
    // Both texts are 64 characters, so the document keeps its length. The old value never entered
    // the digest, so stamping again gives the same result.
    document.replace(scanner.valueOffset(), kXmlChecksumLength, hex);
    return true;
}

bool TKRSha256::stampXmlSHA256(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray document = in.readAll();
    in.close();
    if (!stampXmlSHA256InData(document))
        return false;
    return platform::writeFileAtomically(path, document);
}
