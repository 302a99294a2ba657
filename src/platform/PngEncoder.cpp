#include "platform/PngEncoder.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

namespace platform {

namespace {

void appendChunk(QByteArray& png, const char type[4], const QByteArray& data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(length, 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(png.constData() + start),
                            uInt(png.size() - start));
    char crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    png.append(crcBytes, 4);
}

// The images the fast writer takes itself: 8 bits a channel, with nothing
// beside the pixels but their resolution. Qt's writer takes the rest.
bool fastWritable(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGB888:
        break;
    default:
        return false;
    }
    return !image.colorSpace().isValid() && image.textKeys().isEmpty();
}

// Qt's writer tries each of PNG's five row filters on every row and keeps the
// one that looks smallest; at zlib's fastest level that search costs about as
// much as the compression. One filter for every row ("up": each byte less the
// one above it, which suits rendered pages) and zlib's fastest level give the
// same pixels, as RGBA or RGB rows as Qt writes them, in about a third of the
// time.
QByteArray encodeFast(const QImage& source)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = char(alpha ? 6 : 2); // RGBA or RGB
    appendChunk(png, "IHDR", header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray physical(9, '\0');
        qToBigEndian<quint32>(quint32(image.dotsPerMeterX()), physical.data());
        qToBigEndian<quint32>(quint32(image.dotsPerMeterY()), physical.data() + 4);
        physical[8] = 1; // per metre
        appendChunk(png, "pHYs", physical);
    }

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return {};
    QByteArray compressed;
    compressed.resize(qsizetype(deflateBound(&stream, uLong((rowBytes + 1) * height))));
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    QByteArray filtered(rowBytes + 1, '\0');
    filtered[0] = 2; // up
    auto* out = reinterpret_cast<uchar*>(filtered.data()) + 1;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const uchar* row = image.constScanLine(y);
        if (y == 0) {
            std::memcpy(out, row, size_t(rowBytes));
        } else {
            const uchar* above = image.constScanLine(y - 1);
            for (qsizetype i = 0; i < rowBytes; ++i)
                out[i] = uchar(row[i] - above[i]);
        }
        stream.next_in = reinterpret_cast<Bytef*>(filtered.data());
        stream.avail_in = uInt(filtered.size());
        ok = deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) == (y + 1 == height ? Z_STREAM_END : Z_OK);
    }
    compressed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // A chunk may hold at most 2^31 - 1 bytes.
    if (!ok || compressed.size() > 0x7FFFFFFF)
        return {};
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

QByteArray PngEncoder::encode(const QImage& image, const QByteArray& exif, Effort effort)
{
    if (image.isNull())
        return {};
    QByteArray png;
    if (effort == Effort::Fast && fastWritable(image)) {
        png = encodeFast(image);
        if (png.isEmpty())
            return {};
    } else {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // Qt's PNG writer scales 0..100 onto zlib's levels 0..9: 20 is level 1.
        if (effort == Effort::Fast)
            writer.setCompression(20);
        if (!writer.write(image))
            return {};
    }
    if (exif.isEmpty())
        return png;
    // A chunk may hold at most 2^31 - 1 bytes.
    if (exif.size() > 0x7FFFFFFF || png.size() < 33)
        return {};

    // Signature (8) and IHDR (4 + 4 + 13 + 4) come first; eXIf goes right after.
    QByteArray chunk;
    appendChunk(chunk, "eXIf", exif);
    png.insert(33, chunk);
    return png;
}

bool PngEncoder::writeFile(const QString& path, const QImage& image, const QByteArray& exif)
{
    const QByteArray bytes = encode(image, exif);
    if (bytes.isEmpty())
        return false;
    return writeFileAtomically(path, bytes);
}

} // namespace platform
