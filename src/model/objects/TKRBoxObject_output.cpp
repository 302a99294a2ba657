// The photo of a box written out as a PNG of its own, with a watermark where
// the box shows it, for the templates made from a page or a book.

#include "model/objects/TKRBoxObject.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_text.h"
#include "platform/ExifBuilder.h"
#include "platform/ImageReader.h"
#include "platform/PngEncoder.h"

#include <QColorSpace>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The bitmap has 72 dots per inch, so a point of the watermark is a pixel.
constexpr int kDotsPerMeter = 2835;
// Sizes the automatic watermark size looks at, at most.
constexpr int kLargestWatermarkSize = 65535;

const QImage& pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGBA8888_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return device;
}

// The font at a size in points, measured and outlined as pixels.
QFont fontAtSize(const QFont& base, double size)
{
    QFont font(base);
    font.setPointSizeF(size);
    return QFont(font, &pointDevice());
}

double textWidth(const QString& text, const QFont& base, double size)
{
    return QFontMetricsF(fontAtSize(base, size)).horizontalAdvance(text);
}

} // namespace

double TKRBoxObject::automaticWatermarkSize(const QString& text, const QFont& font, double targetWidth)
{
    const double first = textWidth(text, font, 6);
    if (!(first < targetWidth))
        return 5;
    // The width grows with the size: start near where it reaches the target
    // and walk to the first size that does.
    int size = kLargestWatermarkSize;
    if (first > 0)
        size = int(std::clamp(std::floor(6 * targetWidth / first), 7.0, double(kLargestWatermarkSize)));
    for (int steps = 0; steps < 1000 && size > 7 && textWidth(text, font, size - 1) >= targetWidth; ++steps)
        --size;
    for (int steps = 0; steps < 1000 && size < kLargestWatermarkSize && textWidth(text, font, size) < targetWidth;
         ++steps)
        ++size;
    return size - 1;
}

bool TKRBoxObject::outputImage(const QString& path, const QSizeF& maxSize, const QString& watermark,
                               const QString& fontName, double fontSize, double fontPercent,
                               const RGBColor& textColor, const RGBColor& borderColor, double borderWidth) const
{
    // A box without a readable photo has nothing to write.
    if (!canReadImage())
        return true;
    QString key;
    const platform::ColorSpaceRef space = TKRUtils::copyCurrentBookColorSpace(&key);
    if (!space || key.isEmpty())
        return false;

    const QSizeF pixels = m_imageSizeReal;
    const double scale = std::min(maxSize.width() / pixels.width(), maxSize.height() / pixels.height());
    const double width = std::round(scale * pixels.width());
    const double height = std::round(scale * pixels.height());
    if (!(width >= 1 && height >= 1) || width * height > double(platform::ImageReader::kMaxPixels))
        return false;
    const int W = int(width);
    const int H = int(height);
    QImage bitmap(W, H, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return false;
    bitmap.fill(Qt::transparent);
    bitmap.setDotsPerMeterX(kDotsPerMeter);
    bitmap.setDotsPerMeterY(kDotsPerMeter);
    if (space->model() == platform::ColorSpace::Model::RGB) {
        // The file says which space its numbers are in.
        const QColorSpace tag = QColorSpace::fromIccProfile(space->iccData());
        if (tag.isValid())
            bitmap.setColorSpace(tag);
    }

    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // The whole photo, as the file holds it; one that cannot be read
        // leaves the picture clear, still carrying its watermark.
        const QImage photo =
            TKRUtils::newPreviewImage(m_imageFilePath, false, true, std::max(W, H), space, nullptr, nullptr);
        if (!photo.isNull())
            painter.drawImage(QRectF(0, 0, W, H), photo);

        if (!watermark.isEmpty()) {
            const QFont base = TKRUtils::fontFromFullName(fontName.isEmpty() ? TKRUtils::fontNameForString(watermark)
                                                                             : fontName);
            const QRectF frame = m_Rect;
            const QRectF image = getImageRect(false);
            double size = fontSize;
            if (!(size >= 0)) {
                const double share = image.width() > 0 ? frame.width() / image.width() : 0;
                size = automaticWatermarkSize(watermark, base, (share * W - 10) * fontPercent);
            }
            if (size > 0 && image.width() > 0 && image.height() > 0) {
                const QFont font = fontAtSize(base, size);
                const QFontMetricsF metrics(font);
                const double tw = metrics.horizontalAdvance(watermark);
                const double th = metrics.height();
                // Centred on the point of the photo under the box's centre,
                // then turned back by the photo's turn so that it reads
                // upright in the box.
                const QPointF offset = frame.center() - image.center();
                const double tx = offset.x() / image.width() * W + W / 2.0 - tw / 2;
                const double ty = offset.y() / image.height() * H + H / 2.0 - th / 2;
                painter.translate(W / 2.0, H / 2.0);
                painter.rotate(-(double(m_offsetRotateDegree) + m_imageRotationDegreeInBox));
                const platform::Color text = colorForBitmap(TKRUtils::colorWithColorSpace(space, textColor), space);
                const platform::Color outline =
                    colorForBitmap(TKRUtils::colorWithColorSpace(space, borderColor), space);
                const QVariantMap attributes{{QStringLiteral("NSFont"), font},
                                             {QStringLiteral("NSColor"), QVariant::fromValue(text)}};
                TKRUtils::drawAtPoint(painter, watermark, QPointF(tx - W / 2.0, ty - H / 2.0), attributes, outline,
                                      borderWidth);
            }
        }
    }
    return platform::PngEncoder::writeFile(path, bitmap, platform::ExifBuilder::colorSpaceBlock(key));
}
