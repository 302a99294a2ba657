#include "platform/PngEncoder.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

namespace platform {

QByteArray PngEncoder::encode(const QImage& image, const QByteArray& exif, Effort effort)
{
    if (image.isNull())
        return {};
    QByteArray png;
    {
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
    chunk.resize(4);
    qToBigEndian<quint32>(quint32(exif.size()), chunk.data());
    chunk.append("eXIf", 4);
    chunk.append(exif);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(chunk.constData() + 4),
                            uInt(chunk.size() - 4));
    char crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    chunk.append(crcBytes, 4);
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
