#pragma once

#include "platform/ColorSpace.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <memory>

// Image reading and previews. Images in memory are upright (top row first)
// QImages, 8 bits per component RGBA with premultiplied alpha; nothing is
// stored upside down.
//
//   TKRUtils::getImageSize("photo.jpg", &orientation)  ->  {4000, 3000}, orientation 6
//   (the stored pixels and the EXIF orientation; {0, 0} for a file no decoder reads)
namespace TKRUtils {

// A pixel buffer from the C allocator, freed with free().
struct FreeDeleter {
    void operator()(void* p) const noexcept;
};
using PixelBuffer = std::unique_ptr<uchar[], FreeDeleter>;
// Alpha layouts of a pixel buffer; "First" layouts hold the alpha (or
// padding) byte before red, green, blue in memory.
enum BitmapInfo {
    kImageAlphaNone = 0,
    kImageAlphaPremultipliedLast = 1,
    kImageAlphaPremultipliedFirst = 2,
    kImageAlphaLast = 3,
    kImageAlphaFirst = 4,
    kImageAlphaNoneSkipLast = 5,
    kImageAlphaNoneSkipFirst = 6,
    kImageAlphaOnly = 7,
};

QSizeF getImageSize(const QString& path, int* orientation);
QString copyGetImageColorModel(const QString& path);
int getImageDepth(const QString& path);
bool isRgbColorModel(const QString& path);
// The same answer from properties already read (an empty colour model: none
// read; depth 0: none given); the path is looked at only for a 16-bit file.
bool isRgbColorModel(const QString& colorModel, int depth, const QString& path);
// Whether the picture of an image file can be read whole: a file cut short or
// damaged inside has a readable header and no picture.
bool isReadableImage(const QString& path);
bool isColorProfile(const QString& path);
// maxSize 0: the whole image. colorSpace none: sRGB stands in for the
// generic RGB space.
QImage newPreviewImage(const QString& path, bool thumbnail, bool orientation, int maxSize,
                       const platform::ColorSpaceRef& colorSpace, QSize* getRealSize, int* getOrientation);
QImage newPreviewImageFromURL(const QUrl& url, bool thumbnail, bool orientation, int maxSize,
                              const platform::ColorSpaceRef& colorSpace, QSize* getRealSize, int* getOrientation);
// The upright picture at the smallest scale step (1/8, 1/4, 1/2 or whole)
// whose size still covers cover (empty: the whole picture), in colorSpace:
// the draws that show a photo smaller than it is stored decode only what
// they show. getScaleDenominator receives the step. format is RGBA8888
// premultiplied, or platform::ImageReader::kDrawingFormat for a picture that
// only goes to a QPainter.
QImage newCoveringImage(const QString& path, const QSize& cover, const platform::ColorSpaceRef& colorSpace,
                        QSize* getRealSize, int* getOrientation, int* getScaleDenominator,
                        QImage::Format format = QImage::Format_RGBA8888_Premultiplied);
QImage newYReverseCGImage(const QImage& image);
QImage newResizeCGImage(const QImage& image, double dstWidth, double dstHeight);
// The image takes the buffer over (no copy) and frees it when it goes.
// Images carry no colour space of their own: callers keep the space that
// their pixels are in beside the image.
QImage newCGImageFromBitmap(PixelBuffer bitmap, const platform::ColorSpaceRef& colorSpace, int bitmapInfo,
                            int colorComponents, int toWidth, int toHeight);
// An uninitialised 32-bit image, from the memory the thread's last images
// of about its size left (platform::newRecycledImage).
QImage newLargeImage(int width, int height, QImage::Format format);

} // namespace TKRUtils
