#pragma once

// Small image files made on the fly, so that no binary fixture sits in git.

#include "platform/JpegCodec.h"

#include "TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>

namespace fixtures {

// A TIFF-structured EXIF block (little-endian): IFD0 with Orientation, Make and
// DateTime, and when thumbnailJpeg is given an IFD1 pointing at it.
inline QByteArray exifBlock(int orientation, const QByteArray& make = {}, const QByteArray& dateTime = {},
                            const QByteArray& thumbnailJpeg = {})
{
    struct Entry {
        quint16 tag, type;
        quint32 count;
        QByteArray data; // the value bytes
    };
    auto shortValue = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto longValue = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QList<Entry> ifd0;
    if (!make.isEmpty())
        ifd0.append({0x010F, 2, quint32(make.size() + 1), make + '\0'});
    if (orientation > 0)
        ifd0.append({0x0112, 3, 1, shortValue(quint16(orientation))});
    if (!dateTime.isEmpty())
        ifd0.append({0x0132, 2, quint32(dateTime.size() + 1), dateTime + '\0'});
    QList<Entry> ifd1;
    if (!thumbnailJpeg.isEmpty()) {
        ifd1.append({0x0103, 3, 1, shortValue(6)}); // compression: JPEG
        ifd1.append({0x0201, 4, 1, longValue(0)});  // offset, patched below
        ifd1.append({0x0202, 4, 1, longValue(quint32(thumbnailJpeg.size()))});
    }

    QByteArray out("II\x2A\x00\x08\x00\x00\x00", 8);
    auto writeIfd = [&](const QList<Entry>& entries, bool hasNext, int* thumbOffsetPos) {
        const int start = out.size();
        const int tableSize = 2 + 12 * int(entries.size()) + 4;
        int dataPos = start + tableSize;
        QByteArray table = shortValue(quint16(entries.size()));
        QByteArray extra;
        for (const Entry& e : entries) {
            table += shortValue(e.tag) + shortValue(e.type) + longValue(e.count);
            if (e.tag == 0x0201 && thumbOffsetPos)
                *thumbOffsetPos = start + int(table.size());
            if (e.data.size() <= 4) {
                table += e.data + QByteArray(4 - e.data.size(), 0);
            } else {
                table += longValue(quint32(dataPos + extra.size()));
                extra += e.data;
                if (extra.size() % 2)
                    extra += '\0';
            }
        }
        table += longValue(hasNext ? quint32(start + tableSize + extra.size()) : 0);
        out += table + extra;
    };
    int thumbOffsetPos = -1;
    writeIfd(ifd0, !ifd1.isEmpty(), nullptr);
    if (!ifd1.isEmpty()) {
        writeIfd(ifd1, false, &thumbOffsetPos);
        qToLittleEndian(quint32(out.size()), out.data() + thumbOffsetPos);
        out += thumbnailJpeg;
    }
    return out;
}

// A picture whose orientation can be checked: red top half, blue bottom half,
// with a green square in the top-left corner.
inline QImage markedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width, height / 2, Qt::red);
    p.fillRect(0, height / 2, width, height - height / 2, Qt::blue);
    const int s = qMin(width, height) / 4;
    p.fillRect(0, 0, s, s, Qt::green);
    p.end();
    return image;
}

inline QByteArray jpeg(const QImage& image, int orientation = 0, const QByteArray& thumbnail = {},
                       int quality = 90)
{
    platform::JpegCodec::EncodeOptions options;
    options.quality = quality;
    if (orientation > 0 || !thumbnail.isEmpty())
        options.extraSegments.append(
            {0xE1, QByteArray("Exif\0\0", 6) + exifBlock(orientation, "Maker", "2024:05:06 07:08:09", thumbnail)});
    return platform::JpegCodec::encode(image, options);
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    return testsupport::writeFile(path, bytes);
}

// A Photoshop header with empty sections and no image data: enough for the
// header readers.
inline QByteArray psdHeader(int width, int height, int depth, int mode, int channels)
{
    QByteArray b("8BPS", 4);
    auto be16 = [&b](quint16 v) { char c[2]; qToBigEndian(v, c); b.append(c, 2); };
    auto be32 = [&b](quint32 v) { char c[4]; qToBigEndian(v, c); b.append(c, 4); };
    be16(1);
    b.append(QByteArray(6, 0));
    be16(quint16(channels));
    be32(quint32(height));
    be32(quint32(width));
    be16(quint16(depth));
    be16(quint16(mode));
    be32(0); // colour mode data
    be32(0); // image resources
    be32(0); // layers
    be16(0); // raw image data follows (none)
    return b;
}

// Colour of the pixel as seen in the upright picture.
inline QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace fixtures
