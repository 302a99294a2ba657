#pragma once

#include "platform/ImageMetadata.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>

namespace platform {

// The image decoders of the platform layer: any format Qt's image plugins read,
// JPEG through libjpeg-turbo with scaled decoding, EXIF through exiv2. Images
// come back upright in memory (top row first), as 8-bit RGBA with premultiplied
// alpha (QImage::Format_RGBA8888_Premultiplied), or, for pictures that are only
// drawn, in the format Qt's painter draws fastest (kDrawingFormat).
class ImageReader {
public:
    ImageReader() = delete;

    struct Properties {
        QString format;        // "jpeg", "png", "tiff", "psd", or Qt's name for others
        int pixelWidth = 0;    // as stored, before any orientation
        int pixelHeight = 0;
        int orientation = 0;   // EXIF 1-8 as stored; 0 when absent
        QString colorModel;    // "RGB", "Gray", "CMYK", "Lab"; empty when unknown
        int depth = 0;         // bits per component; 0 when the file does not say
        bool hasAlpha = false;
        double dpiX = 0;       // 0 when absent
        double dpiY = 0;
        QByteArray iccProfile;
        ImageMetadata metadata; // dates, camera fields (Scope::Everything)
    };

    // Header-only look at a file; nullopt when it is no image we can read.
    static std::optional<Properties> properties(const QString& path);
    static std::optional<Properties> properties(const QByteArray& data);

    struct Options {
        int maxPixelSize = 0;            // > 0: a thumbnail whose longer side is at most this
        bool applyOrientation = true;    // turn the picture upright by its EXIF orientation
        bool useEmbeddedThumbnail = false; // thumbnails only: prefer the file's own one
        // Without maxPixelSize, not empty: the smallest scale step (1/8, 1/4,
        // 1/2 or the whole picture) whose upright size still covers this.
        // JPEGs decode at that DCT scale; other files are decoded whole and
        // scaled down smoothly to it.
        QSize coverSize;
        // Format_RGBA8888_Premultiplied for callers that read the bytes;
        // kDrawingFormat where the picture only goes to a QPainter. Any other
        // value counts as the first.
        QImage::Format format = QImage::Format_RGBA8888_Premultiplied;
    };

    // Qt's painter scales and blends its native premultiplied words without
    // converting each source pixel first, and libjpeg-turbo writes them as
    // cheaply as RGBA; a big-endian machine keeps RGBA.
    static constexpr QImage::Format kDrawingFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        ? QImage::Format_ARGB32_Premultiplied
        : QImage::Format_RGBA8888_Premultiplied;

    struct Decoded {
        QImage image;          // in Options::format
        QSize storedSize;      // the full image's size as stored in the file
        int orientation = 0;   // as stored; 0 when absent
        QByteArray iccProfile; // embedded profile, empty when none
        int scaleDenominator = 1; // the image is this step of the picture (coverSize); 1 otherwise
    };

    // nullopt for unreadable, truncated, corrupt or oversized input and for
    // Photoshop files (they have a reader of their own).
    static std::optional<Decoded> decode(const QString& path, const Options& options);
    static std::optional<Decoded> decode(const QByteArray& data, const Options& options);

    // The picture as it should be seen, given the stored EXIF orientation;
    // values outside 2-8 leave the image as it is.
    static QImage applyOrientation(const QImage& image, int orientation);

    // Files are refused before decoding when their pixel count is above this.
    static constexpr qint64 kMaxPixels = qint64(256) * 1024 * 1024;

    static bool isPhotoshop(const uchar* data, std::size_t size);

    // The step for coverSize: the largest of 8, 4, 2 whose 1/step of picture
    // (both sides rounded up) still covers cover; 1 when none does or cover
    // is empty.
    static int scaleDenominator(const QSize& picture, const QSize& cover);
    // A size at 1/denominator, rounded up as the JPEG decoder's scaling rounds.
    static QSize scaledSize(const QSize& size, int denominator);
};

} // namespace platform
