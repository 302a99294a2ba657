/*
 * Builds stencil masks and border frames pixel by pixel from decoration files. Each builder reads
 * its files into premultiplied RGBA rows, writes into zeroed four-byte pixels and gives the
 * buffers up to become straight-alpha images. A failed read, resize or allocation ends the build
 * with a null image.
 */
#include "model/objects/BoxImageMethod.h"

#include "foundation/TKRUtils_imageReading.h"
#include "foundation/UiPictures.h"
#include "platform/ImageReader.h"

#include <algorithm>
#include <cstdlib>

// Decoded pictures come as RGBA8888 premultiplied: each pixel is R, G, B, A
// in memory. The masks read their grey from those premultiplied numbers.

namespace objects {

namespace {

// Reads a decoration file as the box's decorations read their files: upright,
// at most maxPixelSize per side, without colour conversion.
QImage readDecoration(const QString& path, int maxPixelSize)
{
    const QImage image =
        TKRUtils::newPreviewImage(path, false, true, std::max(maxPixelSize, 0), nullptr, nullptr, nullptr);
    // The pixel loops index four bytes in R, G, B, A order, so another format is converted first.
    if (image.isNull() || image.format() == QImage::Format_RGBA8888_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

TKRUtils::PixelBuffer newPixelBuffer(int width, int height)
{
    // Widening before the multiplication keeps large sizes from overflowing int. calloc zeroes the
    // bytes, so colour channels left unwritten are black.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    return TKRUtils::PixelBuffer(static_cast<uchar*>(std::calloc(bytes, 1)));
}

// The division truncates: 255, 255 and 254 give 254.
int grey(const uchar* rgba) { return (int(rgba[0]) + int(rgba[1]) + int(rgba[2])) / 3; }

// Clamps instead of wrapping: 300 becomes 255 and -5 becomes 0.
uchar component(qint64 v) { return uchar(std::clamp<qint64>(v, 0, 255)); }

} // namespace

QImage initStencilImageWithPath(const QString& path, int maxPixelSize)
{
    const QImage source = readDecoration(path, maxPixelSize);
    if (source.isNull())
        return {};
    const int w = source.width();
    const int h = source.height();
    TKRUtils::PixelBuffer buffer = newPixelBuffer(w, h);
    if (!buffer)
        return {};
    for (int y = 0; y < h; ++y) {
        // The source's row stride belongs to the image, so its rows come from constScanLine, while
        // the buffer's rows are packed.
        const uchar* in = source.constScanLine(y);
        uchar* out = buffer.get() + size_t(y) * size_t(w) * 4;
        // Since the grey is read from premultiplied numbers, a white pixel at alpha 128 gives 128
        // and a fully transparent one gives 0.
        for (int x = 0; x < w; ++x)
            out[4 * x + 3] = uchar(grey(in + 4 * x));
    }
    return TKRUtils::newCGImageFromBitmap(std::move(buffer), nullptr, TKRUtils::kImageAlphaLast, 4, w, h);
}

QImage initSloppyBorderImage(const QString& baseImagePath, const QString& patternPath, const ColorRGB& color,
                             int maxPixelSize, QImage* maskImage, const platform::ColorSpaceRef& colorSpace)
{
    // Cleared first, so an early return cannot leave the caller with an old mask.
    if (maskImage)
        *maskImage = QImage();
    const QImage base = readDecoration(baseImagePath, maxPixelSize);
    QImage pattern = readDecoration(patternPath, maxPixelSize);
    if (base.isNull() || pattern.isNull())
        return {};
    // The loop walks both images with the base's width and height; a smaller pattern left
    // unstretched would be read past its end.
    if (pattern.size() != base.size())
        pattern = newResizeCGImage(pattern, base.width(), base.height());
    if (pattern.isNull())
        return {};
    const int w = base.width();
    const int h = base.height();
    TKRUtils::PixelBuffer frame = newPixelBuffer(w, h);
    TKRUtils::PixelBuffer mask = newPixelBuffer(w, h);
    if (!frame || !mask)
        return {};
    const uchar r = component(color.selectColorRed());
    const uchar g = component(color.selectColorGreen());
    const uchar b = component(color.selectColorBlue());
    for (int y = 0; y < h; ++y) {
        const uchar* basePixels = base.constScanLine(y);
        const uchar* patternPixels = pattern.constScanLine(y);
        uchar* frameRow = frame.get() + size_t(y) * size_t(w) * 4;
        uchar* maskRow = mask.get() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            const int alpha = basePixels[4 * x + 3];
            // Alpha 255 erases fully whatever the pattern. Below that, alpha 128 with a light of
            // 55 gives 200 * 128 / 255, about 100.4, stored as 100.
            const int light = grey(patternPixels + 4 * x);
            // Single-precision steps, truncated.
            maskRow[4 * x + 3] = alpha == 255 ? 255 : uchar(float(255 - light) * float(alpha) / 255.0f);
            frameRow[4 * x] = r;
            frameRow[4 * x + 1] = g;
            frameRow[4 * x + 2] = b;
            // An opaque base pixel takes the pattern's light as its alpha; alpha 128 with a light
            // of 200 gives about 100.4, stored as 100.
            frameRow[4 * x + 3] = uchar(float(alpha) / 255.0f * float(light));
        }
    }
    if (maskImage)
        *maskImage = TKRUtils::newCGImageFromBitmap(std::move(mask), colorSpace, TKRUtils::kImageAlphaLast, 4, w, h);
    return TKRUtils::newCGImageFromBitmap(std::move(frame), colorSpace, TKRUtils::kImageAlphaLast, 4, w, h);
}

QImage initLayoutBoxImage() { return foundation::uiImage(QStringLiteral("layoutbox")); }

QImage newResizeCGImage(const QImage& image, int toWidth, int toHeight)
{
    // The product is taken in 64 bits, so 50000 by 50000 reaches the limit check as 2500000000
    // instead of overflowing int.
    if (image.isNull() || toWidth <= 0 || toHeight <= 0
        || qint64(toWidth) * qint64(toHeight) > platform::ImageReader::kMaxPixels)
        return {};
    return image.scaled(toWidth, toHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace objects
