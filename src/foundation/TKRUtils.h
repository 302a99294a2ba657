#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QPainter;
namespace platform {
class ColorSpace;
}

// The foundation's helper operations: a class of static functions, never
// instantiated. The declarations are grouped by concern; each concern's
// definitions live in TKRUtils_<concern>.cpp.
class TKRUtils {
public:
    TKRUtils() = delete;

    // ---- Lengths and display units ----------------------------------------


    // ---- Colour -------------------------------------------------------------


    // ---- Folder layout and well-known files --------------------------------


    // ---- INI settings files --------------------------------------------------


    // ---- Image reading and previews ----------------------------------------
    // Images in memory are upright (top row first) QImages, 8 bits per
    // component RGBA with premultiplied alpha; nothing is stored upside down.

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

    static QSizeF getImageSize(const QString& path, int* orientation);
    static QString copyGetImageColorModel(const QString& path);
    static int getImageDepth(const QString& path);
    static bool isRgbColorModel(const QString& path);
    static bool isColorProfile(const QString& path);
    // maxSize 0: the whole image. colorSpace none: no colour conversion.
    static QImage newPreviewImage(const QString& path, bool thumbnail, bool orientation, int maxSize,
                                  const std::shared_ptr<const platform::ColorSpace>& colorSpace,
                                  QSize* getRealSize, int* getOrientation);
    static QImage newPreviewImageFromURL(const QUrl& url, bool thumbnail, bool orientation, int maxSize,
                                         const std::shared_ptr<const platform::ColorSpace>& colorSpace,
                                         QSize* getRealSize, int* getOrientation);
    static QImage newYReverseCGImage(const QImage& image);
    static QImage newResizeCGImage(const QImage& image, double dstWidth, double dstHeight);
    // The image takes the buffer over (no copy) and frees it when it goes.
    static QImage newCGImageFromBitmap(PixelBuffer bitmap,
                                       const std::shared_ptr<const platform::ColorSpace>& colorSpace,
                                       int bitmapInfo, int colorComponents, int toWidth, int toHeight);


    // ---- Drawing and image processing --------------------------------------
    // Drawing operations draw with the caller's painter, in its coordinates
    // (top-left origin, y down).

    static PixelBuffer filterFeatheringAlpha(const uchar* bitmap, int width, int height, int param);
    static void linearGradientFill(QPainter& painter, const QPointF& from, const QPointF& to,
                                   const QColor& startColor, const QColor& endColor);
    static void drawDiagonalStroke(QPainter& painter, const QRectF& rect, double space, double width,
                                   const QColor& color, bool direction);
    static QMap<QString, QImage> createColorLabelBgImages(const QSizeF& size);
    static QImage createDesColorLabelBgImage(const QSizeF& size, int color);
    static QImage createColorLabelBgImage(const QSizeF& size, const QColor& labelBgColor,
                                          const QMap<QString, QString>& imagePaths);
    // The string operation: text drawn glyph by glyph, outlined. attributes:
    // "NSFont" (QFont) and "NSColor" (QColor, the fill), both optional. point
    // is the top-left corner of the text's line.
    static void drawAtPoint(QPainter& painter, const QString& text, const QPointF& point,
                            const QVariantMap& attributes, const QColor& borderColor, double borderWidth);


    // ---- File operations and file types ------------------------------------


    // ---- Text, sorting and comparison --------------------------------------


    // ---- Geometry ------------------------------------------------------------


    // ---- Application and system services -----------------------------------


    // ---- Digests, base64, compression ----------------------------------------


    // ---- Progress and watching ----------------------------------------------


};
