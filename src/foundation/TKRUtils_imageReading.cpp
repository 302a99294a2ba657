/*
 * Answers questions about image files from their headers and turns files or raw buffers into
 * QImages. The preview and covering entry points only fill in reader options; readPicture then
 * does the work for both, sending Photoshop files to PSDlibWraper and other files to
 * platform::ImageReader. Either way the pixels go through inColorSpace and then toBitmap, so the
 * result is in the wanted space and the requested format. Failure shows as a null image, a {0, 0}
 * size or an empty value, and the optional out pointers may be null.
 */
#include "foundation/PSDlibWraper.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_imageReading.h"

#include "platform/ColorSpace.h"
#include "platform/ImageReader.h"
#include "platform/PixelBuffers.h"

#include <cmath>
#include <cstdlib>
#include <utility>

// The memory must come from malloc or its relatives; a buffer made with new[] must not be put into
// a PixelBuffer.
void TKRUtils::FreeDeleter::operator()(void* p) const noexcept { std::free(p); }

namespace {

std::optional<platform::ImageReader::Properties> readProperties(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return platform::ImageReader::properties(path);
}

bool isPhotoshopFile(const QString& path)
{
    return TKRUtils::isMatchUti(TKRUtils::getUti(path), QStringLiteral("com.adobe.photoshop-image"));
}

// An image already in the wanted format comes back as a shared copy without touching its pixels,
// so callers can pass results through here freely.
QImage toBitmap(const QImage& image, QImage::Format format = QImage::Format_RGBA8888_Premultiplied)
{
    if (image.format() == format)
        return image;
    return image.convertToFormat(format);
}

// A null result stands for no embedded profile, which inColorSpace then reads as sRGB.
platform::ColorSpaceRef embeddedSpace(const QByteArray& icc)
{
    return icc.isEmpty() ? nullptr : platform::ColorSpace::fromIccData(icc);
}

// The decoded pixels taken in their embedded profile (sRGB when they have
// none) and converted into the wanted space (sRGB when none is given). Spaces
// lcms2 cannot convert between here (CMYK) leave the pixels as decoded.
QImage inColorSpace(const QImage& image, platform::ColorSpaceRef source, const platform::ColorSpaceRef& wanted)
{
    if (!source)
        source = platform::ColorSpace::sRGB();
    const platform::ColorSpaceRef target = wanted ? wanted : platform::ColorSpace::sRGB();
    // Equal spaces skip the conversion, so an sRGB photo wanted in sRGB keeps its decoded pixels
    // exactly and costs no extra pass.
    if (source->isEqual(*target))
        return image;
    const QImage converted = platform::ColorSpace::convertImage(image, *source, *target);
    return converted.isNull() ? image : converted;
}

// Declared ahead because the public functions above its definition call it.
QImage readPicture(const QString& path, const platform::ImageReader::Options& options, bool thumbnail,
                   const platform::ColorSpaceRef& colorSpace, QSize* getRealSize, int* getOrientation,
                   int* getScaleDenominator);

} // namespace

// The orientation is written before the size is checked, so a file whose header gives no usable
// size still reports it. When no properties can be read, the caller's variable keeps its old
// value.
QSizeF TKRUtils::getImageSize(const QString& path, int* orientation)
{
    const auto p = readProperties(path);
    if (!p)
        return {0, 0};
    if (orientation)
        *orientation = p->orientation;
    if (p->pixelWidth <= 0 || p->pixelHeight <= 0)
        return {0, 0};
    return QSizeF(p->pixelWidth, p->pixelHeight);
}

QString TKRUtils::copyGetImageColorModel(const QString& path)
{
    const auto p = readProperties(path);
    if (!p || p->colorModel.isEmpty())
        return {};
    return p->colorModel;
}

// Gives -1 when the properties cannot be read, which keeps that case apart from a depth of 0.
int TKRUtils::getImageDepth(const QString& path)
{
    const auto p = readProperties(path);
    return p ? p->depth : -1;
}

bool TKRUtils::isRgbColorModel(const QString& path)
{
    const auto p = readProperties(path);
    return p && isRgbColorModel(p->colorModel, p->depth, path);
}

// The cheap tests come first, so the file type is looked up only for 16-bit RGB. An RGB file of
// depth 0 or 8 passes, one of depth 32 fails, and one of depth 16 passes unless it is a Photoshop
// file.
bool TKRUtils::isRgbColorModel(const QString& colorModel, int depth, const QString& path)
{
    if (colorModel.compare(QLatin1String("RGB"), Qt::CaseInsensitive) != 0)
        return false;
    if (depth < 1 || depth == 8)
        return true;
    if (depth != 16)
        return false;
    // 16-bit Photoshop files cannot be placed; other 16-bit files can.
    return !isPhotoshopFile(path);
}

bool TKRUtils::isReadableImage(const QString& path)
{
    // Read at the smallest scale: every byte of the picture is still decoded,
    // which is what finds the damage, but little is made of it.
    constexpr int kProbeSize = 64;
    // The embedded thumbnail is refused here, because a good thumbnail would say nothing about the
    // picture itself.
    if (isPhotoshopFile(path))
        return !newPreviewImage(path, false, false, kProbeSize, nullptr, nullptr, nullptr).isNull();
    platform::ImageReader::Options options;
    options.maxPixelSize = kProbeSize;
    // Only success or failure matters, so turning the pixels upright would be wasted work.
    options.applyOrientation = false;
    return platform::ImageReader::decode(path, options).has_value();
}

bool TKRUtils::isColorProfile(const QString&)
{
    return true;
}

QImage TKRUtils::newPreviewImage(const QString& path, bool thumbnail, bool orientation, int maxSize,
                                 const platform::ColorSpaceRef& colorSpace,
                                 QSize* getRealSize, int* getOrientation)
{
    if (path.isEmpty())
        return {};
    return newPreviewImageFromURL(QUrl::fromLocalFile(path), thumbnail, orientation, maxSize, colorSpace,
                                  getRealSize, getOrientation);
}

QImage TKRUtils::newPreviewImageFromURL(const QUrl& url, bool thumbnail, bool orientation, int maxSize,
                                        const platform::ColorSpaceRef& colorSpace,
                                        QSize* getRealSize, int* getOrientation)
{
    // Remote URLs are refused, since the readers below work on local paths.
    if (!url.isLocalFile())
        return {};
    platform::ImageReader::Options options;
    // The thumbnail and orientation wishes reach the options only together with a size limit.
    // Without one, ImageReader keeps its default thumbnail setting, while the Photoshop reader
    // still receives the thumbnail flag through readPicture's own parameter.
    if (maxSize > 0) {
        options.maxPixelSize = maxSize;
        options.useEmbeddedThumbnail = thumbnail;
        options.applyOrientation = orientation;
    } else {
        options.applyOrientation = true; // the full image is always upright
    }
    return readPicture(url.toLocalFile(), options, thumbnail, colorSpace, getRealSize, getOrientation, nullptr);
}

QImage TKRUtils::newCoveringImage(const QString& path, const QSize& cover, const platform::ColorSpaceRef& colorSpace,
                                  QSize* getRealSize, int* getOrientation, int* getScaleDenominator,
                                  QImage::Format format)
{
    if (path.isEmpty())
        return {};
    platform::ImageReader::Options options;
    // QSize counts as empty when either side is zero or less, so a cover of 0 x 500 also asks for
    // the whole picture. With a real cover of 900 x 600, a 4000 x 3000 photo is read at 1/4 (1000
    // x 750), because 1/8 (500 x 375) would be too small.
    options.coverSize = cover.isEmpty() ? QSize() : cover;
    options.applyOrientation = true;
    // Two formats are possible here; a request for anything else falls back to premultiplied
    // RGBA8888.
    options.format = format == platform::ImageReader::kDrawingFormat ? format : QImage::Format_RGBA8888_Premultiplied;
    return readPicture(path, options, false, colorSpace, getRealSize, getOrientation, getScaleDenominator);
}

namespace {

QImage readPicture(const QString& path, const platform::ImageReader::Options& options, bool thumbnail,
                   const platform::ColorSpaceRef& colorSpace, QSize* getRealSize, int* getOrientation,
                   int* getScaleDenominator)
{
    if (isPhotoshopFile(path)) {
        // Photoshop files have a reader of their own and no other decoder is
        // asked; the orientation flag means nothing to it.
        QByteArray icc;
        QSize stored;
        QImage image = PSDlibWraper::newImage(path, thumbnail, options.maxPixelSize, &stored, getOrientation, &icc);
        // The stored size is reported before the null check, so a caller can learn it even when
        // the picture itself could not be made.
        if (getRealSize && stored.isValid())
            *getRealSize = stored;
        if (image.isNull())
            return {};
        // Read whole, then scaled down smoothly to the step that covers.
        const int denominator =
            options.coverSize.isEmpty() ? 1 : platform::ImageReader::scaleDenominator(image.size(), options.coverSize);
        if (getScaleDenominator)
            *getScaleDenominator = denominator;
        // The step is worked out from the image actually returned, which may already be reduced to
        // maxPixelSize, and not from the stored size. Denominator 1 is meant to leave the size as
        // it is, and the comparison below then skips the resampling.
        const QSize step = platform::ImageReader::scaledSize(image.size(), denominator);
        if (step != image.size())
            image = image.scaled(step, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A profile that cannot describe RGB pixels counts as none.
        platform::ColorSpaceRef embedded = embeddedSpace(icc);
        // PSDlibWraper's pixels are treated as RGB, so converting them through a CMYK or grey
        // profile would misread the channels. Dropping the profile makes inColorSpace assume sRGB.
        if (embedded && embedded->model() != platform::ColorSpace::Model::RGB)
            embedded = nullptr;
        return toBitmap(inColorSpace(image, embedded, colorSpace), options.format);
    }

    const auto decoded = platform::ImageReader::decode(path, options);
    if (!decoded) {
        // Whatever the headers told stays reported, as when decoding fails
        // after the properties were read.
        if (const auto p = readProperties(path)) {
            if (getRealSize && p->pixelWidth > 0 && p->pixelHeight > 0)
                *getRealSize = QSize(p->pixelWidth, p->pixelHeight);
            if (getOrientation)
                *getOrientation = p->orientation;
        }
        return {};
    }
    if (getRealSize)
        *getRealSize = decoded->storedSize;
    if (getOrientation)
        *getOrientation = decoded->orientation;
    if (getScaleDenominator)
        *getScaleDenominator = decoded->scaleDenominator;
    return toBitmap(inColorSpace(decoded->image, embeddedSpace(decoded->iccProfile), colorSpace), options.format);
}

} // namespace

// Flips top and bottom only; left and right stay in place.
QImage TKRUtils::newYReverseCGImage(const QImage& image)
{
    if (image.isNull())
        return {};
    return toBitmap(image).mirrored(false, true);
}

QImage TKRUtils::newResizeCGImage(const QImage& image, double dstWidth, double dstHeight)
{
    if (image.isNull())
        return {};
    // The target is a frame to fit into, not the exact size of the result: a 200 x 100 image in a
    // 100 x 100 frame becomes 100 x 50.
    const QRectF fitted = CalcFittingRect(QRectF(0, 0, dstWidth, dstHeight), QRectF(0, 0, image.width(), image.height()));
    const double w = fitted.width(), h = fitted.height();
    const double rw = std::round(w), rh = std::round(h);
    // Written as a negated test so that NaN sides are refused too, since any comparison with NaN
    // is false. The pixel limit is checked in double, before the casts to int below could
    // overflow.
    if (!(rw >= 1 && rh >= 1) || rw * rh > double(platform::ImageReader::kMaxPixels))
        return {};
    return toBitmap(image).scaled(int(rw), int(rh), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The buffer must hold at least colorComponents * toWidth * toHeight bytes with no padding between
// rows. It belongs to this function from the call on, so a refused combination frees it as well.
QImage TKRUtils::newCGImageFromBitmap(PixelBuffer bitmap, const platform::ColorSpaceRef& colorSpace,
                                      int bitmapInfo, int colorComponents, int toWidth, int toHeight)
{
    Q_UNUSED(colorSpace);
    if (!bitmap || toWidth <= 0 || toHeight <= 0)
        return {};
    // The low five bits select the alpha layout; higher bits are ignored, so 0x2002 reads as
    // layout 2.
    const int alpha = bitmapInfo & 0x1F;
    QImage::Format format = QImage::Format_Invalid;
    switch (colorComponents) {
    case 1:
        format = alpha == kImageAlphaOnly ? QImage::Format_Alpha8 : QImage::Format_Grayscale8;
        break;
    case 3:
        format = QImage::Format_RGB888;
        break;
    case 4:
        switch (alpha) {
        case kImageAlphaPremultipliedLast: case kImageAlphaPremultipliedFirst:
            format = QImage::Format_RGBA8888_Premultiplied;
            break;
        case kImageAlphaLast: case kImageAlphaFirst:
            format = QImage::Format_RGBA8888;
            break;
        case kImageAlphaNoneSkipLast: case kImageAlphaNoneSkipFirst:
            format = QImage::Format_RGBX8888;
            break;
        // Four components with kImageAlphaNone or kImageAlphaOnly leave the format invalid, and
        // the function returns a null image.
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (format == QImage::Format_Invalid)
        return {};
    // Rows are tightly packed, and the stride must be passed on because QImage otherwise assumes
    // rows aligned to four bytes: five RGB pixels take 15 bytes here, not 16.
    const qsizetype bytesPerRow = qsizetype(colorComponents) * toWidth;
    const bool alphaFirst =
        alpha == kImageAlphaPremultipliedFirst || alpha == kImageAlphaFirst || alpha == kImageAlphaNoneSkipFirst;
    const bool padding = alpha == kImageAlphaNoneSkipLast || alpha == kImageAlphaNoneSkipFirst;
    if (colorComponents == 4 && (alphaFirst || padding)) {
        // Alpha first in memory: move it behind the colour so that Qt reads
        // the bytes as they are meant. A padding byte holds anything, while
        // Qt's RGBX format takes that byte as alpha: make it opaque.
        uchar* p = bitmap.get();
        for (qsizetype i = 0, n = bytesPerRow * toHeight; i < n; i += 4) {
            if (alphaFirst) {
                // The alpha byte is saved before the colours shift over it: {255, 10, 20, 30}
                // becomes {10, 20, 30, 255}.
                const uchar a = p[i];
                p[i] = p[i + 1];
                p[i + 1] = p[i + 2];
                p[i + 2] = p[i + 3];
                p[i + 3] = a;
            }
            if (padding)
                p[i + 3] = 0xFF;
        }
    }
    // From here the QImage is the owner: its cleanup function frees the memory when the last image
    // sharing it goes. Releasing any earlier would leak the buffer on the early returns.
    uchar* data = bitmap.release();
    return QImage(data, toWidth, toHeight, bytesPerRow, format, [](void* p) { std::free(p); }, data);
}

QImage TKRUtils::newLargeImage(int width, int height, QImage::Format format)
{
    return platform::newRecycledImage(width, height, format);
}
