/*
 * Finds, reads and replaces the IPTC stream inside JPEG and TIFF files. Reading goes through a
 * ByteSource and fetches only the headers, directory and value it needs; writing takes the whole
 * file in memory and returns a new copy, or nullopt when the result could not be kept consistent.
 * For JPEG the segment scan locates the APP13 section, whose resources are decoded, changed and
 * encoded again. For TIFF the offsets are first gathered and checked, then the value is
 * overwritten, appended or spliced in, and a splice shifts every gathered offset behind it.
 */
#include "foundation/IptcFiles.h"

#include "foundation/IptcCodec.h"

#include <QList>

#include <algorithm>
#include <set>
#include <vector>

namespace foundation {

QByteArray MemoryByteSource::read(qint64 position, qint64 length) const
{
    // A read past the end comes back short or empty rather than failing, so callers compare the
    // size they got with the size they asked for.
    if (position < 0 || length <= 0 || position >= m_bytes.size())
        return {};
    return m_bytes.mid(position, qMin(length, m_bytes.size() - position));
}

} // namespace foundation

namespace {

using foundation::IptcStream;

// The 16-bit segment length counts its own two bytes: 65,535 - 2.
constexpr qint64 kMaxApp13Payload = 65533;

// ---- JPEG ----

std::optional<QByteArray> app13Payload(const foundation::ByteSource& file, const foundation::JpegSegments& s)
{
    // The position is that of the marker; two marker bytes and two length bytes come before the
    // payload.
    const QByteArray payload = file.read(s.app13Position + 4, s.app13Size - 4);
    if (payload.size() != s.app13Size - 4)
        return std::nullopt;
    return payload;
}

// ---- TIFF ----

constexpr quint16 kIptcTag = 33723;
constexpr quint16 kStripOffsets = 273;
constexpr quint16 kTileOffsets = 324;
constexpr quint16 kThumbnailOffset = 513;
constexpr quint16 kSubIfds = 330;
constexpr quint16 kExifIfd = 34665;
constexpr quint16 kGpsIfd = 34853;
constexpr quint16 kInteroperabilityIfd = 40965;
constexpr int kByte = 1;
constexpr int kShort = 3;
constexpr int kLong = 4;
constexpr int kUndefined = 7;
constexpr int kIfd = 13;
// Offsets are 32 bits wide, so nothing beyond this could be pointed at.
constexpr qint64 kMaxTiffSize = 0xFFFFFFFFLL;
// More directories than any real file holds; a bound on damaged ones.
constexpr std::size_t kMaxDirectories = 1024;

qint64 typeSize(int type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: case kIfd: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
    }
}

quint32 get(const char* p, int width, bool big)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i) {
        // The bytes are taken from the most significant down, so a little-endian 34 12 reads as
        // 0x1234 from its last byte forward.
        const quint32 byte = quint8(p[big ? i : width - 1 - i]);
        v = (v << 8) | byte;
    }
    return v;
}

// Writes only the low width bytes of v; a value too large for the field must be refused before the
// call.
void put(char* p, int width, quint32 v, bool big)
{
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (big ? width - 1 - i : i);
        p[i] = char((v >> shift) & 0xFF);
    }
}

std::optional<bool> tiffBigEndian(const QByteArray& header)
{
    if (header.size() < 8)
        return std::nullopt;
    if (header.startsWith(QByteArrayLiteral("II\x2A\x00")))
        return false;
    if (header.startsWith(QByteArrayLiteral("MM\x00\x2A")))
        return true;
    return std::nullopt; // BigTIFF and anything else
}

// For values from 0 up: 5 rounded to 4 gives 8, and 8 stays 8.
qint64 roundUp(qint64 v, qint64 to)
{
    return (v + to - 1) / to * to;
}

// One directory entry, as read.
struct Entry {
    quint16 tag = 0;
    int type = 0;
    quint32 count = 0;
    // Widened to 64 bits first, as a damaged count times 8 can exceed 32 bits and would otherwise
    // slip past the bounds checks.
    qint64 valueSize() const { return qint64(count) * typeSize(type); }
};

Entry entryAt(const char* p, bool big)
{
    // Tag, type and count fill the first 8 bytes; the last 4 hold the value itself when it fits,
    // else its offset.
    return Entry{quint16(get(p, 2, big)), int(get(p + 2, 2, big)), get(p + 4, 4, big)};
}

// A place in the file that holds an offset: where it is, how wide, where it
// points and how many bytes it points at (0 when unknown, as for strips).
struct Pointer {
    qint64 field = 0;
    int width = 4;
    quint32 target = 0;
    qint64 extent = 0;
};

// The directory's bytes: count, entries and link to the next one; 0 when they
// leave the file.
qint64 directoryExtent(const QByteArray& file, quint32 offset, bool big)
{
    const qint64 size = file.size();
    // An offset below 8 would place the directory inside the file header.
    if (offset < 8 || qint64(offset) + 2 > size)
        return 0;
    // Ten entries make 2 + 120 + 4 = 126 bytes.
    const qint64 extent = 2 + 12 * qint64(get(file.constData() + offset, 2, big)) + 4;
    return qint64(offset) + extent <= size ? extent : 0;
}

// Every offset of the TIFF structure the correction moves, walking IFD0, the
// directories linked after it and the EXIF, GPS and interoperability ones.
// nullopt for what the correction cannot keep valid.
std::optional<std::vector<Pointer>> collectPointers(const QByteArray& file, bool big)
{
    const qint64 size = file.size();
    const char* d = file.constData();
    std::vector<Pointer> pointers;
    std::set<quint32> visited;
    // A stack of directories still to be read. Each one has passed addDirectory, so its count,
    // entries and link can be read below without further bounds checks.
    std::vector<quint32> pending;
    const auto addDirectory = [&](qint64 field, quint32 target) {
        const qint64 extent = directoryExtent(file, target, big);
        // A directory reached twice is a loop or a shared one: neither can be
        // moved consistently.
        if (extent == 0 || !visited.insert(target).second || visited.size() > kMaxDirectories)
            return false;
        pointers.push_back({field, 4, target, extent});
        pending.push_back(target);
        return true;
    };
    // Byte 4 of the header holds the offset of IFD0, which has to move like any other.
    if (!addDirectory(4, get(d + 4, 4, big)))
        return std::nullopt;
    while (!pending.empty()) {
        const quint32 offset = pending.back();
        pending.pop_back();
        const int count = int(get(d + offset, 2, big));
        for (int i = 0; i < count; ++i) {
            const qint64 at = qint64(offset) + 2 + 12 * qint64(i);
            const Entry e = entryAt(d + at, big);
            const qint64 valueSize = e.valueSize();
            const quint32 value = get(d + at + 8, 4, big);
            switch (e.tag) {
            // These lead to directories that are not walked here, so their offsets could not be
            // corrected after a move.
            case kSubIfds:
                return std::nullopt;
            case kExifIfd:
            case kGpsIfd:
            case kInteroperabilityIfd:
                // The entry's own value field is the offset, so it must be exactly one 32-bit
                // number.
                if ((e.type != kLong && e.type != kIfd) || e.count != 1 || !addDirectory(at + 8, value))
                    return std::nullopt;
                continue;
            case kStripOffsets:
            case kTileOffsets:
            case kThumbnailOffset: {
                if (e.type != kShort && e.type != kLong)
                    return std::nullopt;
                const int width = int(typeSize(e.type));
                qint64 array = at + 8;
                // An array too big for the entry has an offset of its own besides those it
                // contains. Three LONG strips take 12 bytes and give four pointers: one to the
                // array and one for each strip. Two SHORT strips sit in the entry and give just
                // two.
                if (valueSize > 4) {
                    if (qint64(value) + valueSize > size)
                        return std::nullopt;
                    pointers.push_back({at + 8, 4, value, valueSize});
                    array = value;
                }
                for (quint32 k = 0; k < e.count; ++k) {
                    const qint64 field = array + qint64(k) * width;
                    const quint32 target = get(d + field, width, big);
                    // The length of the data is not known here, so only its start is checked.
                    if (target > size)
                        return std::nullopt;
                    pointers.push_back({field, width, target, 0});
                }
                continue;
            }
            default:
                break;
            }
            // A smaller value lies within the entry and moves along with it, so it needs no
            // pointer.
            if (valueSize > 4) {
                if (qint64(value) + valueSize > size)
                    return std::nullopt;
                pointers.push_back({at + 8, 4, value, valueSize});
            }
        }
        const qint64 link = qint64(offset) + 2 + 12 * qint64(count);
        const quint32 next = get(d + link, 4, big);
        if (next != 0 && !addDirectory(link, next))
            return std::nullopt;
    }
    return pointers;
}

// The file with the n bytes at v replaced by region, every offset behind them
// moved by the difference. ownField, the entry field of the value being
// replaced, is left to the caller.
std::optional<QByteArray> spliceTiff(const QByteArray& file, bool big, qint64 v, qint64 n, const QByteArray& region,
                                     qint64 ownField)
{
    const std::optional<std::vector<Pointer>> pointers = collectPointers(file, big);
    if (!pointers)
        return std::nullopt;
    // Negative when the region is shorter than what it replaces.
    const qint64 delta = region.size() - n;
    if (file.size() + delta > kMaxTiffSize)
        return std::nullopt;
    const qint64 end = v + n;
    QByteArray out;
    out.reserve(file.size() + delta);
    out.append(file.constData(), v);
    out.append(region);
    out.append(file.constData() + end, file.size() - end);
    for (const Pointer& p : *pointers) {
        // This field points at v itself, so the checks below would refuse it. An insertion passes
        // -1, which matches no field.
        if (p.field == ownField)
            continue;
        const qint64 fieldEnd = p.field + p.width;
        // An offset stored in the replaced bytes would be lost. For a pure insertion only a field
        // that the insertion point would cut in two counts; one that merely touches it stays
        // whole.
        const bool fieldReplaced = n > 0 ? (p.field < end && fieldEnd > v) : (p.field < v && fieldEnd > v);
        if (fieldReplaced)
            return std::nullopt;
        qint64 target = p.target;
        // With v 100, n 10 and a region of 14, target 110 becomes 114, target 50 with extent 20
        // stays, and target 90 with extent 20 is refused. With n 0 whatever starts at v moves
        // behind the inserted bytes.
        if (target >= end)
            target += delta;
        else if (target >= v || target + p.extent > v)
            return std::nullopt; // points into, or reaches over, the replaced bytes
        // A SHORT offset cannot hold the moved position.
        if (p.width == 2 && target > 0xFFFF)
            return std::nullopt;
        // The field may itself lie behind the change, so its new place in the output is used.
        const qint64 field = p.field >= end ? p.field + delta : p.field;
        put(out.data() + field, p.width, quint32(target), big);
    }
    return out;
}

void writeEntry(char* p, bool big, int type, const QByteArray& stream, quint32 valueOffset)
{
    // The tag is left as it stands. The count is the stream's size in bytes, which holds only for
    // types one byte wide.
    put(p + 2, 2, quint32(type), big);
    put(p + 4, 4, quint32(stream.size()), big);
    if (stream.size() <= 4) {
        // A short value starts at the first byte of the field in either byte order, with zeros
        // behind it.
        std::fill(p + 8, p + 12, '\0');
        std::copy(stream.cbegin(), stream.cend(), p + 8);
    } else {
        put(p + 8, 4, valueOffset, big);
    }
}

// The stream appended at the end of the file (kept in the entry when it fits).
std::optional<QByteArray> withValueAtEnd(const QByteArray& file, bool big, qint64 entry, int type, const QByteArray& stream)
{
    // Nothing already in the file moves, so no other offset needs correcting; the bytes of an
    // earlier value stay where they were, no longer referred to.
    QByteArray out = file;
    quint32 valueOffset = 0;
    if (stream.size() > 4) {
        // Keeps the value at an even offset.
        if (out.size() % 2)
            out.append('\0');
        if (out.size() + stream.size() > kMaxTiffSize)
            return std::nullopt;
        valueOffset = quint32(out.size());
        out.append(stream);
    }
    writeEntry(out.data() + entry, big, type, stream, valueOffset);
    return out;
}

// A new entry sorted into IFD0, its value right after the directory.
std::optional<QByteArray> withNewEntry(const QByteArray& file, bool big, quint32 ifd0, int count, const QByteArray& stream)
{
    // The entry count is a 16-bit field and must still hold one more.
    if (count >= 0xFFFF)
        return std::nullopt;
    // IFD0 at 8 with 10 entries ends at 134. The new entry pushes that to 146, where a 30-byte
    // stream goes up to 176; the 42 added bytes are rounded up to 44.
    const qint64 directoryEnd = qint64(ifd0) + 2 + 12 * qint64(count) + 4;
    const qint64 entriesEnd = directoryEnd + 12;
    const qint64 valueAt = stream.size() > 4 ? roundUp(entriesEnd, 2) : 0;
    // Whole multiples of four keep everything behind at the alignment it had.
    const qint64 inserted = roundUp((valueAt ? valueAt + stream.size() : entriesEnd) - directoryEnd, 4);
    // Room is made as zeros behind the directory, which itself stays in place while everything
    // after it moves. The entry and the value are filled in afterwards.
    std::optional<QByteArray> out = spliceTiff(file, big, directoryEnd, 0, QByteArray(inserted, '\0'), -1);
    if (!out)
        return std::nullopt;
    char* d = out->data();
    const qint64 first = qint64(ifd0) + 2;
    // Copied out before the entries shift, because the last of them lands on it. Taken after the
    // splice, it already holds the corrected offset.
    const QByteArray link(d + first + 12 * qint64(count), 4);
    int slot = count;
    // Entries stand in ascending tag order, so the search runs back from the end to the first tag
    // that is not greater.
    while (slot > 0 && get(d + first + 12 * qint64(slot - 1), 2, big) > kIptcTag)
        --slot;
    // The ranges overlap and move towards higher addresses, so the copy has to start from the last
    // byte.
    std::copy_backward(d + first + 12 * qint64(slot), d + first + 12 * qint64(count), d + first + 12 * qint64(count + 1));
    char* entry = d + first + 12 * qint64(slot);
    put(entry, 2, kIptcTag, big);
    writeEntry(entry, big, kByte, stream, quint32(valueAt));
    put(d + ifd0, 2, quint32(count + 1), big);
    std::copy(link.cbegin(), link.cend(), d + first + 12 * qint64(count + 1));
    if (valueAt)
        std::copy(stream.cbegin(), stream.cend(), d + valueAt);
    return out;
}

// A BYTE or UNDEFINED value outside its entry, grown or shrunk where it is.
std::optional<QByteArray> withValueReplaced(const QByteArray& file, bool big, qint64 entry, const Entry& e,
                                            quint32 value, const QByteArray& stream)
{
    const qint64 oldSize = e.valueSize();
    const qint64 newSize = stream.size();
    // An equal size needs no change to the entry or to any offset.
    if (newSize == oldSize) {
        QByteArray out = file;
        std::copy(stream.cbegin(), stream.cend(), out.data() + value);
        return out;
    }
    // The value keeps its place; the change is a multiple of four, the rest zeros.
    const qint64 keep = newSize <= 4 ? 0 : newSize;
    // From 20 bytes to 27 the change is 8, leaving one zero behind the stream; from 20 to 13 it is
    // -4, leaving three. Shrinking rounds towards zero, so the region is never smaller than the
    // stream.
    const qint64 change = keep > oldSize ? roundUp(keep - oldSize, 4) : -((oldSize - keep) / 4 * 4);
    QByteArray region = keep ? stream : QByteArray();
    region.append(QByteArray(oldSize + change - region.size(), '\0'));
    std::optional<QByteArray> out = spliceTiff(file, big, value, oldSize, region, entry + 8);
    if (!out)
        return std::nullopt;
    // A value stored ahead of the directory carries the entry along when its size changes; the
    // value's own start never moves.
    const qint64 movedEntry = entry >= qint64(value) + oldSize ? entry + change : entry;
    writeEntry(out->data() + movedEntry, big, e.type, stream, value);
    return out;
}

bool overlaps(qint64 a, qint64 aLength, qint64 b, qint64 bLength)
{
    // Ranges that merely touch, such as 0-8 and 8-20, do not overlap.
    return a < b + bLength && b < a + aLength;
}

} // namespace

namespace foundation {

std::optional<JpegSegments> scanJpegSegments(const ByteSource& file)
{
    const qint64 size = file.size();
    const QByteArray start = file.read(0, 2);
    if (start.size() < 2 || quint8(start[0]) != 0xFF || quint8(start[1]) != 0xD8)
        return std::nullopt;
    JpegSegments s;
    qint64 pos = 2;
    for (;;) {
        const QByteArray head = file.read(pos, 4);
        if (head.size() < 2 || quint8(head[0]) != 0xFF)
            return std::nullopt;
        const quint8 code = quint8(head[1]);
        if (code == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        // Compressed image data follows the first scan marker and is not made of segments, so the
        // walk must end here.
        if (code == 0xDA || code == 0xD9) // first scan, or an image without one
            break;
        if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) { // markers without a length
            pos += 2;
            continue;
        }
        // Neither a zero code nor a second start-of-image marker can stand here, and the remaining
        // markers need their two length bytes.
        if (code == 0x00 || code == 0xD8 || head.size() < 4)
            return std::nullopt;
        // Counts its own two bytes but not the marker: a segment at 20 with length 16 is followed
        // by the next at 38.
        const qint64 length = (qint64(quint8(head[2])) << 8) | quint8(head[3]);
        if (length < 2 || length > size - pos - 2)
            return std::nullopt;
        // The last APP1 wins, giving the place for a new section, while only the first APP13 is
        // noted; a negative position means none was seen.
        if (code == 0xE1) {
            s.afterLastApp1 = pos + 2 + length;
        } else if (code == 0xED && s.app13Position < 0) {
            s.app13Position = pos;
            s.app13Size = 2 + length;
        }
        pos += 2 + length;
    }
    return s;
}

IptcStream jpegIptcStream(const ByteSource& file)
{
    const std::optional<JpegSegments> s = scanJpegSegments(file);
    // A broken file and one without a stream are told apart, so a caller can see whether there was
    // nothing to read or nothing readable.
    if (!s)
        return {IptcStream::Malformed, {}};
    if (s->app13Position < 0)
        return {IptcStream::Absent, {}};
    const std::optional<QByteArray> payload = app13Payload(file, *s);
    const std::optional<QList<PhotoshopResource>> resources =
        payload ? decodePhotoshopResources(*payload) : std::nullopt;
    if (!resources)
        return {IptcStream::Malformed, {}};
    for (const PhotoshopResource& r : *resources) {
        if (r.id == kIptcNaaResource)
            return {IptcStream::Found, r.data};
    }
    return {IptcStream::Absent, {}};
}

std::optional<QByteArray> jpegWithIptcStream(const QByteArray& file, const QByteArray& stream)
{
    const MemoryByteSource source(file);
    const std::optional<JpegSegments> s = scanJpegSegments(source);
    if (!s)
        return std::nullopt;
    QList<PhotoshopResource> resources;
    // Without an APP13 segment the new one is inserted here and replaces nothing; otherwise the
    // old segment's place and size take over below.
    qint64 at = s->afterLastApp1;
    qint64 replaced = 0;
    if (s->app13Position >= 0) {
        const std::optional<QByteArray> payload = app13Payload(source, *s);
        std::optional<QList<PhotoshopResource>> old = payload ? decodePhotoshopResources(*payload) : std::nullopt;
        if (!old)
            return std::nullopt;
        resources = std::move(*old);
        at = s->app13Position;
        replaced = s->app13Size;
    }
    const auto iptc = std::find_if(resources.begin(), resources.end(),
                                   [](const PhotoshopResource& r) { return r.id == kIptcNaaResource; });
    if (iptc != resources.end()) {
        // The block keeps its name, signature and position among the others; an empty stream
        // empties it but does not remove it.
        iptc->data = stream;
    } else if (stream.isEmpty()) {
        return file;
    } else {
        PhotoshopResource r;
        r.id = kIptcNaaResource;
        r.data = stream;
        resources.append(r);
    }
    const QByteArray payload = encodePhotoshopResources(resources);
    // The section is written as one segment and never split, so a larger one is refused.
    if (payload.size() > kMaxApp13Payload)
        return std::nullopt;
    QByteArray segment("\xFF\xED", 2);
    // A payload of 300 bytes is written with length 302, the bytes 01 2E.
    segment.append(char((payload.size() + 2) >> 8));
    segment.append(char((payload.size() + 2) & 0xFF));
    segment.append(payload);
    QByteArray out;
    out.reserve(file.size() - replaced + segment.size());
    out.append(file.constData(), at);
    out.append(segment);
    out.append(file.constData() + at + replaced, file.size() - at - replaced);
    return out;
}

IptcStream tiffIptcStream(const ByteSource& file)
{
    const IptcStream malformed{IptcStream::Malformed, {}};
    const qint64 size = file.size();
    const QByteArray header = file.read(0, 8);
    const std::optional<bool> big = tiffBigEndian(header);
    if (!big)
        return malformed;
    const quint32 ifd0 = get(header.constData() + 4, 4, *big);
    // The offset is checked before reading, as one below 8 points into the header.
    const QByteArray countBytes = ifd0 >= 8 ? file.read(ifd0, 2) : QByteArray();
    if (countBytes.size() < 2)
        return malformed;
    const qint64 count = get(countBytes.constData(), 2, *big);
    // The link after the entries must fit as well, the same bound directoryExtent applies when
    // writing.
    if (qint64(ifd0) + 2 + 12 * count + 4 > size)
        return malformed;
    const QByteArray entries = file.read(qint64(ifd0) + 2, 12 * count);
    if (entries.size() != 12 * count)
        return malformed;
    // Only IFD0 is searched, and its first entry with the tag decides.
    for (qint64 i = 0; i < count; ++i) {
        const char* p = entries.constData() + 12 * i;
        const Entry e = entryAt(p, *big);
        if (e.tag != kIptcTag)
            continue;
        const qint64 valueSize = e.valueSize();
        if (valueSize <= 4)
            return {IptcStream::Found, QByteArray(p + 8, valueSize)};
        const quint32 value = get(p + 8, 4, *big);
        if (qint64(value) + valueSize > size)
            return malformed;
        QByteArray bytes = file.read(value, valueSize);
        // The source may deliver less than its size promised; a shortened stream is not passed on
        // as found.
        if (bytes.size() != valueSize)
            return malformed;
        return {IptcStream::Found, std::move(bytes)};
    }
    return {IptcStream::Absent, {}};
}

std::optional<QByteArray> tiffWithIptcStream(const QByteArray& file, const QByteArray& stream)
{
    const std::optional<bool> big = tiffBigEndian(file.left(8));
    if (!big)
        return std::nullopt;
    const char* d = file.constData();
    const quint32 ifd0 = get(d + 4, 4, *big);
    const qint64 directory = directoryExtent(file, ifd0, *big);
    if (directory == 0)
        return std::nullopt;
    // Every path below must leave a sound structure behind, even one that moves
    // nothing: a damaged or uncovered file is refused before any change.
    if (!collectPointers(file, *big))
        return std::nullopt;
    const int count = int(get(d + ifd0, 2, *big));
    for (int i = 0; i < count; ++i) {
        const qint64 entry = qint64(ifd0) + 2 + 12 * qint64(i);
        const Entry e = entryAt(d + entry, *big);
        if (e.tag != kIptcTag)
            continue;
        const bool bytes = e.type == kByte || e.type == kUndefined;
        const qint64 oldSize = e.valueSize();
        // A value of a wider type, such as LONG, is replaced by plain bytes, since the new count
        // is in bytes and the stream has no byte order to follow.
        if (!bytes)
            return withValueAtEnd(file, *big, entry, kUndefined, stream);
        // A value kept inside its entry cannot grow there: a longer one goes to
        // the end, as growing it in place would write over the directory.
        if (oldSize <= 4)
            return withValueAtEnd(file, *big, entry, e.type, stream);
        const quint32 value = get(d + entry + 8, 4, *big);
        // Resizing a value that shares bytes with the header or with IFD0 would overwrite the
        // structure being edited.
        if (qint64(value) + oldSize > file.size() || overlaps(value, oldSize, 0, 8)
            || overlaps(value, oldSize, ifd0, directory))
            return std::nullopt;
        return withValueReplaced(file, *big, entry, e, value, stream);
    }
    // With no entry and nothing to store, the file is returned unchanged instead of gaining an
    // empty entry.
    if (stream.isEmpty())
        return file;
    return withNewEntry(file, *big, ifd0, count, stream);
}

} // namespace foundation
