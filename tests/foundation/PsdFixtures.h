#pragma once

// Photoshop files written from the published format, small enough to be made
// by each test (no binary fixture sits in git). Free of GoogleTest, so that the
// benchmark can make its large file with the same writer.

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <optional>

namespace psdfixtures {

inline void be16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}

inline void be32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// One image resource block: the name's count byte and the name take an even
// number of bytes, the data is padded to an even size.
inline QByteArray resource(quint16 id, const QByteArray& data, const QByteArray& name = {})
{
    QByteArray b("8BIM", 4);
    be16(b, id);
    b.append(char(name.size()));
    b.append(name);
    if (name.size() % 2 == 0)
        b.append('\0');
    be32(b, quint32(data.size()));
    b.append(data);
    if (data.size() % 2)
        b.append('\0');
    return b;
}

// A thumbnail resource (1036, or the older 1033): the 28-byte head, then the
// JPEG stream. compressedSize < 0 writes the stream's own size.
inline QByteArray thumbnailResource(const QByteArray& jpeg, int width, int height, quint16 id = 1036,
                                    qint64 compressedSize = -1)
{
    QByteArray head;
    be32(head, 1); // JPEG RGB
    be32(head, quint32(width));
    be32(head, quint32(height));
    be32(head, quint32((width * 24 + 31) / 32 * 4));
    be32(head, quint32((width * 24 + 31) / 32 * 4 * height));
    be32(head, quint32(compressedSize < 0 ? jpeg.size() : compressedSize));
    be16(head, 24);
    be16(head, 1);
    return resource(id, head + jpeg);
}

// PackBits of one row: runs of three or more equal bytes repeat, the rest
// goes literally.
inline QByteArray packBits(const uchar* p, int n)
{
    QByteArray out;
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && p[i + run] == p[i])
            ++run;
        if (run >= 3) {
            out.append(char(257 - run));
            out.append(char(p[i]));
            i += run;
            continue;
        }
        const int start = i;
        int length = 0;
        while (i < n && length < 128) {
            if (i + 2 < n && p[i] == p[i + 1] && p[i + 1] == p[i + 2])
                break;
            ++i;
            ++length;
        }
        out.append(char(length - 1));
        out.append(reinterpret_cast<const char*>(p + start), length);
    }
    return out;
}

// The image data section of a picture (any format Qt converts to RGBA8888):
// the compression field, then the channel planes, rows from the top. Channel
// 4 is the alpha; further channels hold 0x80. 16-bit samples carry the value
// in their high byte and 0x5A in the low one.
inline QByteArray imageData(const QImage& picture, int channels, int depth, int compression)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height(), bytes = depth / 8;
    QByteArray out;
    be16(out, quint16(compression));
    QByteArray table, rows;
    QByteArray row(w * bytes, 0);
    for (int c = 0; c < channels; ++c) {
        for (int y = 0; y < h; ++y) {
            const uchar* line = rgba.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const char v = c < 4 ? char(line[x * 4 + c]) : char(0x80);
                row[x * bytes] = v;
                if (bytes == 2)
                    row[x * bytes + 1] = 0x5A;
            }
            if (compression == 1) {
                const QByteArray packed = packBits(reinterpret_cast<const uchar*>(row.constData()), int(row.size()));
                be16(table, quint16(packed.size()));
                rows.append(packed);
            } else {
                rows.append(row);
            }
        }
    }
    return out + table + rows;
}

// Red top row, blue bottom row, rows between that give literal and repeated
// PackBits runs alike.
inline QImage picture(int width = 6, int height = 4)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb c = qRgb((x * 37 + y * 11) & 255, (x * x * 5 + y) & 255, x < width / 2 ? 200 : (y * 50) & 255);
            if (y == 0)
                c = qRgb(255, 0, 0);
            else if (y == height - 1)
                c = qRgb(0, 0, 255);
            image.setPixel(x, y, c);
        }
    }
    return image;
}

struct File {
    int width = 4;
    int height = 3;
    int channels = 3;
    int depth = 8;
    int mode = 3;
    int version = 1;
    QByteArray signature = QByteArray("8BPS", 4);
    QByteArray reserved = QByteArray(6, 0);
    QByteArray colourModeData;
    std::optional<quint32> colourModeLength; // written in place of the data's size
    QByteArray resources;                    // resource blocks
    std::optional<quint32> resourceLength;   // written in place of the blocks' size
    QByteArray layers;
    std::optional<quint32> layerLength;
    QByteArray imageData; // from imageData(); empty: the file ends after the layers
};

inline QByteArray write(const File& f)
{
    QByteArray b = f.signature;
    be16(b, quint16(f.version));
    b.append(f.reserved);
    be16(b, quint16(f.channels));
    be32(b, quint32(f.height));
    be32(b, quint32(f.width));
    be16(b, quint16(f.depth));
    be16(b, quint16(f.mode));
    be32(b, f.colourModeLength.value_or(quint32(f.colourModeData.size())));
    b.append(f.colourModeData);
    be32(b, f.resourceLength.value_or(quint32(f.resources.size())));
    b.append(f.resources);
    be32(b, f.layerLength.value_or(quint32(f.layers.size())));
    b.append(f.layers);
    b.append(f.imageData);
    return b;
}

// A file of the picture as 8- or 16-bit RGB with 3 or more channels.
inline File rgbFile(const QImage& picture, int channels = 3, int depth = 8, int compression = 1)
{
    File f;
    f.width = picture.width();
    f.height = picture.height();
    f.channels = channels;
    f.depth = depth;
    f.imageData = imageData(picture, channels, depth, compression);
    return f;
}

} // namespace psdfixtures
