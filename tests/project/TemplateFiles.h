#pragma once

#include "TestSupport.h"

#include "platform/JpegCodec.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>

#include <string>
#include <vector>

// Page and template files put together byte by byte, as their layout says.
namespace templatefiles {

inline QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

inline void putNumber(QByteArray& out, qint64 offset, quint64 value, int size = 8)
{
    for (int i = 0; i < size; ++i)
        out[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// A JPEG of the size, filled with the colour.
inline QByteArray jpeg(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    platform::JpegCodec::EncodeOptions options;
    options.quality = 90;
    return platform::JpegCodec::encode(image, options);
}

// A page template: header with the thumbnail's size and checksum, the
// thumbnail, six fields (each the text zero-filled to 128 bytes; a text of
// 128 bytes or more is cut there) and a page document.
inline QByteArray templateFile(const QByteArray& thumbnail, const std::vector<std::string>& fields,
    const QByteArray& document = "<?xml version=\"1.0\"?>\n<VuzavUzodZoriv/>\n")
{
    QByteArray bytes(224, '\0');
    bytes[0] = char(28);
    bytes[1] = char(1);
    putNumber(bytes, 144, quint64(thumbnail.size()));
    bytes.replace(160, 64, sha256Hex(thumbnail));
    bytes += thumbnail;
    for (std::size_t i = 0; i < 6; ++i) {
        QByteArray field(128, '\0');
        if (i < fields.size())
            field.replace(
                0, qMin<qsizetype>(128, qsizetype(fields[i].size())), QByteArray::fromStdString(fields[i]).left(128));
        bytes += field;
    }
    return bytes + document;
}

} // namespace templatefiles
