#pragma once

// Photos for the benchmarks: generated camera-like JPEG pictures and the bare
// libjpeg-turbo scaled decode that the application's own paths are measured
// against.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <vector>

#include <jpeglib.h>

namespace benchphotos {

// A photo-like picture: smooth gradients with fine noise, so the entropy
// decoder has about as much work as with a real camera file.
inline QImage makePicture(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 47 + 150) % 360, 160, 90));
    p.fillRect(image.rect(), g);
    p.end();
    QRandomGenerator rng(quint32(seed + 1));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng.bounded(24u)) - 12;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

// An APP1 segment holding only an EXIF orientation.
inline QByteArray exifWithOrientation(int orientation)
{
    // Little-endian TIFF, one IFD with one SHORT entry.
    QByteArray b("Exif\0\0II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00", 24);
    b.append(char(orientation));
    b.append(QByteArray(7, 0));
    return b;
}

// The bare decode: read the file, decode at 1/8 scale to RGBA, nothing else.
inline bool bareScaledDecode(const QString& path, std::vector<uchar>& pixels)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const uchar* data = f.map(0, size);
    if (!data)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    pixels.resize(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace benchphotos
