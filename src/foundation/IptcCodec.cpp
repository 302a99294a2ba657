/*
 * Converts between raw bytes and lists at two nested levels: the Photoshop section is a run of
 * resource blocks, and the data of one such block is a run of IPTC data sets. A keyword change
 * decodes the record, passes its entries through recordWithKeywords and encodes the result.
 * Entries and blocks that are not understood are carried along as raw bytes, so they survive that
 * round trip. The decoders give up on the whole input at the first inconsistency instead of
 * returning the part read so far.
 */
#include "foundation/IptcCodec.h"

#include "foundation/CodePages.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr char kTagMarker = 0x1C;
constexpr int kCodedCharacterSet = 90;
constexpr int kKeywords = 25;
const QByteArray kUtf8Declaration = QByteArrayLiteral("\x1B%G");
// A block opening with any other four bytes makes the whole section unreadable, since its layout
// could not be relied on.
const QList<QByteArray> kResourceSignatures = {"8BIM", "PHUT", "AgHg", "DCSR", "MeSa"};

// Reads the most significant byte first: 01 02 gives 258. The caller must have checked that the
// bytes are there, and more than four would push the first ones out of the result.
quint32 bigEndian(const char* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

void appendBigEndian(QByteArray& out, quint32 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Writers pad their sections with zeros; anything else after the last block is
// not a section we understand.
bool onlyZeros(const QByteArray& bytes, qsizetype from)
{
    return std::all_of(bytes.cbegin() + from, bytes.cend(), [](char c) { return c == 0; });
}

bool isUtf8Declaration(const foundation::IptcEntry& e)
{
    return e.record == 1 && e.dataset == kCodedCharacterSet && e.value == kUtf8Declaration;
}

bool isKeyword(const foundation::IptcEntry& e)
{
    return e.record == 2 && e.dataset == kKeywords;
}

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too, instead of being held back for a
    // next call that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

namespace foundation {

std::optional<QList<IptcEntry>> decodeIptcRecord(const QByteArray& stream)
{
    QList<IptcEntry> entries;
    const qsizetype size = stream.size();
    const char* d = stream.constData();
    qsizetype pos = 0;
    while (pos < size) {
        if (d[pos] != kTagMarker) {
            if (!onlyZeros(stream, pos))
                return std::nullopt;
            break;
        }
        // Marker, record, data set and the two length bytes.
        if (size - pos < 5)
            return std::nullopt;
        IptcEntry e;
        e.record = quint8(d[pos + 1]);
        e.dataset = quint8(d[pos + 2]);
        quint32 length = bigEndian(d + pos + 3, 2);
        pos += 5;
        // The lengths 80 04 00 01 00 00 announce four length bytes and then 65,536 bytes of value.
        // More than four would not fit the 32-bit length.
        if (length & 0x8000) {
            // Extended data set: the low bits count the length bytes that follow.
            const int lengthBytes = int(length & 0x7FFF);
            if (lengthBytes < 1 || lengthBytes > 4 || size - pos < lengthBytes)
                return std::nullopt;
            length = bigEndian(d + pos, lengthBytes);
            pos += lengthBytes;
        }
        // Compared with what remains, so pos is advanced only over bytes that exist.
        if (qsizetype(length) > size - pos)
            return std::nullopt;
        e.value = stream.mid(pos, qsizetype(length));
        pos += qsizetype(length);
        entries.append(std::move(e));
    }
    return entries;
}

QByteArray encodeIptcRecord(const QList<IptcEntry>& entries)
{
    QByteArray out;
    for (const IptcEntry& e : entries) {
        out.append(kTagMarker);
        out.append(char(e.record));
        out.append(char(e.dataset));
        const quint32 length = quint32(e.value.size());
        // 32,767 is the last length that leaves the high bit clear; 32,768 is written as 80 04 00
        // 00 80 00.
        if (length < 0x8000) {
            appendBigEndian(out, length, 2);
        } else {
            appendBigEndian(out, 0x8004, 2);
            appendBigEndian(out, length, 4);
        }
        out.append(e.value);
    }
    return out;
}

QStringList keywordsOfRecord(const QList<IptcEntry>& entries, const char* legacyCodePage)
{
    QStringList keywords;
    bool utf8 = false;
    for (const IptcEntry& e : entries) {
        if (isUtf8Declaration(e)) {
            // The flag is set in passing, so keywords standing before the declaration are still
            // read in the legacy code page.
            utf8 = true;
            continue;
        }
        if (!isKeyword(e))
            continue;
        const qsizetype end = e.value.indexOf('\0');
        const QByteArray bytes = end < 0 ? e.value : e.value.left(end);
        if (bytes.isEmpty())
            continue;
        const std::optional<QString> text = utf8 ? strictUtf8(bytes) : decodeCodePage(bytes, legacyCodePage);
        if (text)
            keywords.append(*text);
    }
    return keywords;
}

std::optional<QList<IptcEntry>> recordWithKeywords(const QList<IptcEntry>& entries, const QStringList& keywords,
                                                   const char* legacyCodePage)
{
    QList<IptcEntry> result;
    bool utf8 = false;
    for (const IptcEntry& e : entries) {
        // One declaration anywhere is enough here, because the new keywords are appended behind
        // every kept entry and so always follow it.
        utf8 = utf8 || isUtf8Declaration(e);
        if (!isKeyword(e))
            result.append(e);
    }
    for (const QString& keyword : keywords) {
        IptcEntry e{2, kKeywords, {}};
        if (utf8) {
            e.value = keyword.toUtf8();
        } else {
            std::optional<QByteArray> bytes = encodeCodePage(keyword, legacyCodePage);
            // One keyword that cannot be encoded refuses the whole change, so no keyword is lost
            // unnoticed.
            if (!bytes)
                return std::nullopt;
            e.value = std::move(*bytes);
        }
        result.append(std::move(e));
    }
    return result;
}

std::optional<QList<PhotoshopResource>> decodePhotoshopResources(const QByteArray& payload)
{
    if (!payload.startsWith(kPhotoshopSignature))
        return std::nullopt;
    QList<PhotoshopResource> resources;
    const qsizetype size = payload.size();
    const char* d = payload.constData();
    qsizetype pos = kPhotoshopSignature.size();
    while (pos < size) {
        // Tested before each block, so a zero tail of any length, even one shorter than a block
        // header, ends the list normally.
        if (onlyZeros(payload, pos))
            break;
        // Signature, id, the shortest name (length byte and pad), data size.
        if (size - pos < 12)
            return std::nullopt;
        PhotoshopResource r;
        r.signature = payload.mid(pos, 4);
        if (!kResourceSignatures.contains(r.signature))
            return std::nullopt;
        r.id = int(bigEndian(d + pos + 4, 2));
        pos += 6;
        const int nameLength = quint8(d[pos]);
        // The length byte and the characters together, rounded up to an even size: an empty name
        // takes 2 bytes, three characters take 4 and four take 6.
        const qsizetype nameField = (1 + nameLength + 1) & ~qsizetype(1);
        if (size - pos < nameField + 4)
            return std::nullopt;
        r.name = payload.mid(pos + 1, nameLength);
        pos += nameField;
        const quint32 dataSize = bigEndian(d + pos, 4);
        pos += 4;
        if (qsizetype(dataSize) > size - pos)
            return std::nullopt;
        r.data = payload.mid(pos, qsizetype(dataSize));
        // The pad byte of an odd block may be missing at the very end.
        pos = std::min(size, pos + ((qsizetype(dataSize) + 1) & ~qsizetype(1)));
        resources.append(std::move(r));
    }
    return resources;
}

QByteArray encodePhotoshopResources(const QList<PhotoshopResource>& resources)
{
    QByteArray out = kPhotoshopSignature;
    for (const PhotoshopResource& r : resources) {
        // Cut or zero-filled to exactly four bytes, which the decoder's fixed offsets depend on.
        out.append(r.signature.leftJustified(4, '\0', true));
        appendBigEndian(out, quint32(r.id), 2);
        // The length is a single byte, so a longer name is cut.
        const QByteArray name = r.name.left(255);
        out.append(char(name.size()));
        out.append(name);
        // The length byte counts towards the even size, so it is the names of even length that
        // need the pad.
        if (name.size() % 2 == 0)
            out.append('\0');
        appendBigEndian(out, quint32(r.data.size()), 4);
        out.append(r.data);
        if (r.data.size() % 2)
            out.append('\0');
    }
    return out;
}

} // namespace foundation
