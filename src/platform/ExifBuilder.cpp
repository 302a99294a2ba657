#include "platform/ExifBuilder.h"

#include <QtEndian>

namespace platform {

namespace {

constexpr quint16 kTypeShort = 3;
constexpr quint16 kTypeLong = 4;
constexpr int kHeaderSize = 8;
constexpr int kEntrySize = 12;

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

} // namespace

void ExifBuilder::addShort(Directory directory, quint16 tag, quint16 value)
{
    m_fields[directory][tag] = {kTypeShort, value};
}

void ExifBuilder::addLong(Directory directory, quint16 tag, quint32 value)
{
    m_fields[directory][tag] = {kTypeLong, value};
}

QByteArray ExifBuilder::build() const
{
    // The main directory points at the Exif directory, which follows it.
    std::map<quint16, Field> image = m_fields[Image];
    const std::map<quint16, Field>& exif = m_fields[Exif];
    image.erase(kExifIfdPointer);
    if (!exif.empty()) {
        const quint32 exifOffset = quint32(kHeaderSize + directorySize(image.size() + 1));
        image[kExifIfdPointer] = {kTypeLong, exifOffset};
    }

    QByteArray out("MM", 2);
    put16(out, 42);
    put32(out, kHeaderSize);
    const auto writeDirectory = [&out](const std::map<quint16, Field>& fields) {
        put16(out, quint16(fields.size()));
        // Entries go in ascending tag order, as the map keeps them.
        for (const auto& [tag, field] : fields) {
            put16(out, tag);
            put16(out, field.type);
            put32(out, 1);
            // A value shorter than four bytes sits left-aligned in the field.
            if (field.type == kTypeShort) {
                put16(out, quint16(field.value));
                put16(out, 0);
            } else {
                put32(out, field.value);
            }
        }
        put32(out, 0); // no next directory
    };
    writeDirectory(image);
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
