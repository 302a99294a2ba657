#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace platform {

// JPEG through libjpeg-turbo. Decoding can scale in the DCT domain, so a
// thumbnail of a large photo never costs the full-size decode; encoding
// writes exactly the segments asked for (density, profile, extra APP markers)
// because later file formats depend on those bytes.
class JpegCodec {
public:
    JpegCodec() = delete;

    // What the headers before the first scan say.
    struct Header {
        int width = 0;
        int height = 0;
        int components = 0;    // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
        int precision = 8;     // bits per sample
        bool adobeInverted = false; // CMYK stored inverted, as Adobe writers do
        bool hasJfif = false;
        int densityUnit = 0;   // 0 aspect ratio only, 1 dots per inch, 2 dots per cm
        int xDensity = 0;
        int yDensity = 0;
        QByteArray iccProfile; // reassembled from the APP2 chunks
        QByteArray exif;       // APP1 payload after "Exif\0\0" (a TIFF structure)
    };

    static bool isJpeg(const uchar* data, std::size_t size);

    static std::optional<Header> readHeader(const uchar* data, std::size_t size);

    // Decodes into an opaque image (stored orientation, no EXIF rotation) of
    // format: the RGBA byte formats (RGBA8888, its premultiplied and RGBX
    // forms) or Qt's native 32-bit ones (ARGB32, its premultiplied form,
    // RGB32), which libjpeg-turbo writes directly, so that a picture that is
    // only drawn needs no conversion inside the painter. With minLongSide > 0
    // the decoder picks the smallest DCT scale (1/8, 1/4, 1/2, 1) whose longer
    // side still reaches minLongSide. Fails (null image) on corrupt or
    // truncated data, on sizes over maxPixels and on any other format.
    static QImage decode(const uchar* data, std::size_t size, int minLongSide, Header* header = nullptr,
                         qint64 maxPixels = kDefaultMaxPixels, QImage::Format format = QImage::Format_RGBA8888);

    static constexpr qint64 kDefaultMaxPixels = qint64(256) * 1024 * 1024;

    // Decodes at 1/scaleDenominator of the stored size (2, 4 or 8, rounded up
    // as the DCT scaling rounds; any other value decodes whole), otherwise as
    // decode.
    static QImage decodeScaled(const uchar* data, std::size_t size, int scaleDenominator, Header* header = nullptr,
                               qint64 maxPixels = kDefaultMaxPixels, QImage::Format format = QImage::Format_RGBA8888);

    struct EncodeOptions {
        int quality = 90;          // 1-100
        bool writeJfif = true;
        int densityUnit = 1;       // JFIF: 0 none, 1 dpi, 2 dpcm
        int xDensity = 72;
        int yDensity = 72;
        QByteArray iccProfile;     // written as APP2 ICC chunks when not empty
        struct Segment {
            int marker = 0xE1;     // 0xE0 (APP0) … 0xEF (APP15), or 0xFE (COM)
            QByteArray data;       // payload without marker and length
        };
        QList<Segment> extraSegments; // written after JFIF/Adobe, in this order
    };

    // Any image Qt can convert to RGB; alpha is ignored (JPEG has none), so
    // callers flatten transparent images first when that matters.
    static QByteArray encode(const QImage& image, const EncodeOptions& options);
    // Plain CMYK samples (0 = no ink), 4 bytes a pixel; written inverted with an
    // Adobe marker, the form other readers expect.
    static QByteArray encodeCmyk(const uchar* cmyk, int width, int height, qsizetype bytesPerLine,
                                 const EncodeOptions& options);

    // Grey samples, one byte a pixel: a one-component JPEG.
    static QByteArray encodeGrayscale(const uchar* gray, int width, int height, qsizetype bytesPerLine,
                                      const EncodeOptions& options);

    // Writes beside the target and renames over it. Without synced the data is
    // not forced to the disk first: for scratch files that a later step reads
    // again, where the sync per file would cost more than the rest.
    static bool writeFile(const QString& path, const QByteArray& bytes, bool synced = true);

private:
    static QImage decodeAt(const uchar* data, std::size_t size, int minLongSide, int scaleDenominator,
                           Header* header, qint64 maxPixels, QImage::Format format);
};

} // namespace platform
