/*
 * Collects fields in one map per directory and serialises them as a big-endian TIFF block. The add
 * methods may be called in any order, since the maps sort by tag; build() changes no field and can
 * be repeated. Offsets are computed before the bytes are written, so the size helpers must agree
 * exactly with what writeDirectory appends.
 */
#include "platform/ExifBuilder.h"

#include <QtEndian>

namespace platform {

namespace {

constexpr quint16 kTypeAscii = 2;
constexpr quint16 kTypeShort = 3;
constexpr quint16 kTypeLong = 4;
constexpr quint16 kTypeRational = 5;
constexpr int kHeaderSize = 8;
constexpr int kEntrySize = 12;

// A field count, the entries and the offset of the next directory: one entry makes 2 + 12 + 4 = 18
// bytes.
int directorySize(std::size_t entries) { return 2 + kEntrySize * int(entries) + 4; }

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Values that do not fit into their entry follow the directory, each on an
// even offset, as TIFF readers expect.
template<typename Fields>
int outOfLineSize(const Fields& fields)
{
    int size = 0;
    for (const auto& entry : fields)
        size += int(entry.second.data.size() + (entry.second.data.size() & 1));
    return size;
}

} // namespace

void ExifBuilder::addShort(Directory directory, quint16 tag, quint16 value)
{
    m_fields[directory][tag] = {kTypeShort, 1, value, {}};
}

void ExifBuilder::addLong(Directory directory, quint16 tag, quint32 value)
{
    m_fields[directory][tag] = {kTypeLong, 1, value, {}};
}

void ExifBuilder::addRational(Directory directory, quint16 tag, quint32 numerator, quint32 denominator)
{
    QByteArray data;
    put32(data, numerator);
    put32(data, denominator);
    m_fields[directory][tag] = {kTypeRational, 1, 0, data};
}

void ExifBuilder::addAscii(Directory directory, quint16 tag, const QByteArray& text)
{
    QByteArray data = text;
    data.append('\0');
    Field field{kTypeAscii, quint32(data.size()), 0, {}};
    // The zero counts, the padding does not: "abc" fills the entry's four bytes, while "abcd" is
    // five bytes and goes out of line.
    if (data.size() <= 4) {
        data.append(4 - data.size(), '\0');
        // Read big-endian so that put32 later writes the same bytes back in the same order.
        field.value = qFromBigEndian<quint32>(data.constData());
    } else {
        field.data = data;
    }
    m_fields[directory][tag] = field;
}

QByteArray ExifBuilder::build() const
{
    // The main directory and its values come first; the Exif directory and its
    // values follow, pointed at from the main directory.
    std::map<quint16, Field> image = m_fields[Image];
    const std::map<quint16, Field>& exif = m_fields[Exif];
    image.erase(kExifIfdPointer);
    if (!exif.empty()) {
        // Added before measuring, because the pointer's own entry takes space too. With no other
        // image field the Exif directory starts at 8 + 18 + 0 = 26.
        image[kExifIfdPointer] = {kTypeLong, 1, 0, {}};
        image[kExifIfdPointer].value
            = quint32(kHeaderSize + directorySize(image.size()) + outOfLineSize(image));
    }

    QByteArray out("MM", 2);
    put16(out, 42);
    put32(out, kHeaderSize);
    const auto writeDirectory = [&out](const std::map<quint16, Field>& fields) {
        // Offsets count from the start of the block. The values begin right after this directory,
        // of which nothing is written yet.
        quint32 dataOffset = quint32(out.size() + directorySize(fields.size()));
        put16(out, quint16(fields.size()));
        // Entries go in ascending tag order, as the map keeps them.
        for (const auto& [tag, field] : fields) {
            put16(out, tag);
            put16(out, field.type);
            put32(out, field.count);
            if (!field.data.isEmpty()) {
                put32(out, dataOffset);
                dataOffset += quint32(field.data.size() + (field.data.size() & 1));
            } else if (field.type == kTypeShort) {
                // A value shorter than four bytes sits left-aligned in the field.
                put16(out, quint16(field.value));
                put16(out, 0);
            } else {
                put32(out, field.value);
            }
        }
        put32(out, 0); // no next directory
        // Must keep the same order and padding as the offsets handed out above.
        for (const auto& entry : fields) {
            out.append(entry.second.data);
            if (entry.second.data.size() & 1)
                out.append('\0');
        }
    };
    writeDirectory(image);
    // Must come straight after the image directory's values, where the pointer leads.
    if (!exif.empty())
        writeDirectory(exif);
    return out;
}

quint16 ExifBuilder::colorSpaceForKey(const QString& key)
{
    return key.compare(QLatin1String("srgb"), Qt::CaseInsensitive) == 0 ? kColorSpaceSRGB : kColorSpaceUncalibrated;
}

QByteArray ExifBuilder::colorSpaceBlock(const QString& key)
{
    ExifBuilder exif;
    exif.addShort(Exif, kColorSpace, colorSpaceForKey(key));
    return exif.build();
}

} // namespace platform
