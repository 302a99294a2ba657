/*
 * Writes a page to files in three ways: the whole page or a part of it as JPEG, its texts as
 * packed one-bit bitmaps, and a single text as PNG. The JPEG path settles an output size from the
 * settings, turns it into a pixel size and a scale, draws the page once into a white bitmap and
 * encodes that in the book's colour space. Both text exports start from the same enlarged and
 * turned area around the text's frame. Sizes are checked against the pixel limit before a bitmap
 * is allocated, and painters are closed before their bitmap is read.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextFormat.h"
#include "model/book/BookKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRTextObject.h"
#include "platform/AtomicFile.h"
#include "platform/ExifBuilder.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"
#include "platform/PngEncoder.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QColorSpace>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kJpegQuality = 99;
constexpr double kTextBitmapDpi = 800;
// Grey values above it are paper (bit 1), the others ink.
constexpr int kTextBitmapThreshold = 63;
// A requested side this close to 0 asks for the rectangle's own size.
constexpr double kNoSize = 0.001;

// Micrometres to 800-dpi pixels, in the steps the positions were made with.
double textBitmapPixels(double micrometres)
{
    // The division by 1000 runs in float, so results can fall just short of a whole number: 25400
    // gives slightly less than 800, because 25.4 has no exact float. Sizes therefore get 0.5 added
    // before they are truncated.
    return double(float(micrometres) / 1000.0f) / 25.4 * kTextBitmapDpi;
}

// A value of the settings as a number and its unit; 0 and no unit for a
// missing or unreadable text.
struct SizeSetting {
    double value = 0;
    QString unit;
};

SizeSetting sizeSetting(const QString& section, const QString& key)
{
    SizeSetting setting;
    const QString text = TKRSystemSettings::sharedInstance().value(section, key);
    // A failed parse may leave one of the two fields filled, so both are reset together; callers
    // can then rely on an empty unit to mean no setting.
    if (!TKRUtils::getValueAndUnit(&setting.value, &setting.unit, text, false, true, false)
        || !std::isfinite(setting.value))
        setting = SizeSetting();
    return setting;
}

// Factors by which a text's raster area reaches left and right of its frame,
// in widths of the frame: short texts are set large, so their glyphs spread
// well beyond it.
struct Reach {
    double left;
    double right;
};

Reach rasterReach(const TKRTextObject& text)
{
    // Vertical text takes the same factors whatever its length; the character count matters for
    // horizontal text only.
    if (text.attribute(objects::kAppMenuVerticalText).toBool())
        return {2.4, 1.6};
    switch (text.text().size()) {
    case 1:
        return {3.8, 3.0};
    case 2:
        return {2.4, 1.8};
    case 3:
        return {0.9, 1.2};
    default:
        return {0.8, 0.7};
    }
}

// The first and the end column (or row) of a bitmap over [start, start +
// length) that lie on a page of extent micrometres, and the page position of
// the first one.
struct Span {
    int first = 0;
    int end = 0;
    double position = 0;
};

// Cuts one axis of a bitmap to the page. With start -31750, length 127000, extent 63500 and 4000
// pixels, 31750 micrometres hang over at either end, which is 1000 pixels each: first becomes
// 1000, end 3000 and position 0. The end can come out at or before the first, so the caller has to
// test for an empty cut.
Span clippedSpan(double start, double length, double extent, int pixels)
{
    Span span;
    span.end = pixels;
    if (start < 0) {
        span.first = int(textBitmapPixels(-start));
        span.position = 0;
    } else {
        span.position = start;
    }
    if (start + length > extent)
        span.end = pixels - int(textBitmapPixels(start + length - extent));
    return span;
}

} // namespace

bool TKRPageObject::exportJpeg(const QString& path, bool forPdf, bool isCheck, JpegFile file) const
{
    // Without a stop flag the drawing cannot be cancelled through this form, and output size 1
    // selects the low JPEG size.
    return exportJpeg(path, forPdf, isCheck, nullptr, 0, 1, file);
}

bool TKRPageObject::exportJpeg(const QString& path, bool forPdf, bool isCheck,
                               const std::atomic<qint32>* withThreadStateFlag, double withMaxPIValuePerObject,
                               int outputSize, JpegFile file) const
{
    return exportJpeg(path, forPdf, jpegOutputSize(forPdf, isCheck, outputSize),
                      QRectF(0, 0, getPageWidth(), getPageHeight()), withThreadStateFlag, withMaxPIValuePerObject,
                      file);
}

bool TKRPageObject::exportJpeg(const QString& path, bool forPdf, const QSizeF& withSize, const QRectF& withRect,
                               const std::atomic<qint32>* withThreadStateFlag, double withMaxPIValuePerObject,
                               JpegFile file) const
{
    double t = 1;
    const QSize size = jpegBitmapSize(withRect, withSize, &t);
    // Widened to 64 bits before multiplying, since the product of two valid int sides can overflow
    // an int.
    if (size.isEmpty() || qint64(size.width()) * size.height() > platform::ImageReader::kMaxPixels)
        return false;
    QString colorSpaceName;
    const platform::ColorSpaceRef space = TKRUtils::copyCurrentBookColorSpace(&colorSpaceName);
    // Both are needed later: the space for the samples and the embedded profile, the name for the
    // Exif colour space tag.
    if (!space || colorSpaceName.isEmpty())
        return false;
    // The format the encoder reads in place.
    QImage bitmap = TKRUtils::newLargeImage(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return false;
    // Paper where the rectangle reaches past the page, and the page's own
    // white base: the page is not filled again.
    bitmap.fill(Qt::white);

    bool drawn = false;
    {
        QPainter painter(&bitmap);
        // The page is shifted so that the rectangle's corner lands on pixel 0,0: a rectangle
        // starting at x 100 with scale 0.5 puts the page's left edge at -50.
        drawn = drawPageView(painter,
                             QRectF(-withRect.x() * t, -withRect.y() * t, getPageWidth() * t, getPageHeight() * t),
                             DrawMode::output(forPdf), false, true, withThreadStateFlag, withMaxPIValuePerObject,
                             DrawTarget::WhiteImage);
    }
    if (!drawn)
        return false;
    // Asked once more after drawing, so that an export stopped meanwhile neither encodes nor
    // touches the target file.
    if (withThreadStateFlag && withThreadStateFlag->load() == foundation::ProgressTask::kThreadStop)
        return false;
    const QByteArray jpeg = encodePageJpeg(bitmap, space, colorSpaceName, m_dpi);
    return !jpeg.isEmpty() && platform::JpegCodec::writeFile(path, jpeg, file == JpegFile::UserFile);
}

QSizeF TKRPageObject::jpegOutputSize(bool forPdf, bool isCheck, int outputSize) const
{
    const double w = getPageWidth();
    const double h = getPageHeight();
    // Real PDF output takes the page's own size and ignores the settings; only a check run reads
    // the PDF keys below.
    if (forPdf && !isCheck)
        return QSizeF(w, h);

    // These defaults stay for JPEG output sizes other than 0 and 1; width and height are then read
    // from one and the same entry.
    QString section = settings::kJpegSection;
    QString widthKey = settings::kJpegFullSizeKey;
    QString heightKey = settings::kJpegFullSizeKey;
    if (forPdf) {
        section = settings::kPdfSection;
        widthKey = settings::kPdfWidthKey;
        heightKey = settings::kPdfHeightKey;
    } else if (outputSize == 0) {
        widthKey = settings::kJpegWidthHighKey;
        heightKey = settings::kJpegHeightHighKey;
    } else if (outputSize == 1) {
        widthKey = settings::kJpegWidthLowKey;
        heightKey = settings::kJpegHeightLowKey;
    }
    const SizeSetting width = sizeSetting(section, widthKey);
    const SizeSetting height = sizeSetting(section, heightKey);

    // Stays 1 when the units differ, are missing or are unknown. The smaller ratio wins, which
    // keeps the proportions: a 2000 by 3000 page with 1000 and 1200 pixels set gets min(0.5, 0.4)
    // and becomes 800 by 1200.
    double scale = 1;
    const auto limited = [](double s) { return std::clamp(s, double(0.01f), 10.0); };
    const auto isPixel = [](const QString& unit) {
        return unit.compare(QLatin1String("pixel"), Qt::CaseInsensitive) == 0;
    };
    if (isPixel(width.unit) && isPixel(height.unit)) {
        // A page without a size has nothing to scale.
        if (w > 0 && h > 0)
            scale = limited(std::min(width.value / w, height.value / h));
    } else if (width.unit == QLatin1String("%") && height.unit == QLatin1String("%")) {
        scale = limited(std::min(width.value, height.value) / 100);
    }
    return QSizeF(w * scale, h * scale);
}

QSize TKRPageObject::jpegBitmapSize(const QRectF& rect, const QSizeF& requestedSize, double* scale)
{
    const double rw = rect.width();
    const double rh = rect.height();
    const double W = requestedSize.width();
    const double H = requestedSize.height();
    const auto nearZero = [](double v) { return v > -kNoSize && v < kNoSize; };
    double t = 1;
    // The scale only ever shrinks; a request larger than the rectangle leaves it at 1. A rectangle
    // of 1000 by 2000 asked for as 500 by 500 gets min(0.5, 0.25) and ends as 250 by 500. The
    // near-zero tests also keep the divisions away from a zero side.
    if ((rw > W || rh > H) && !nearZero(W) && !nearZero(H) && !nearZero(rw) && !nearZero(rh))
        t = std::min(W / rw, H / rh);
    if (scale)
        *scale = t;
    // Kept as double until the range test below: converting an out-of-range value to int is
    // undefined, and the negated form of that test also catches NaN.
    const double width = std::round(rw * t);
    const double height = std::round(rh * t);
    // Anything that is no pixel count gives the empty size, which draws nothing.
    if (!(width >= 1 && height >= 1 && width <= INT_MAX && height <= INT_MAX))
        return QSize();
    return QSize(int(width), int(height));
}

QByteArray TKRPageObject::encodePageJpeg(const QImage& picture, const platform::ColorSpaceRef& bookColorSpace,
                                         const QString& colorSpaceName, double dpi)
{
    if (picture.isNull() || !bookColorSpace)
        return {};
    // JFIF stores densities in 16 bits, hence the cap. Fractions are dropped, and an unusable
    // resolution becomes 0.
    const quint32 density = std::isfinite(dpi) && dpi > 0 ? quint32(std::min(dpi, 65535.0)) : 0;

    platform::ExifBuilder exif;
    using Exif = platform::ExifBuilder;
    exif.addRational(Exif::Image, Exif::kXResolution, density, 1);
    exif.addRational(Exif::Image, Exif::kYResolution, density, 1);
    exif.addShort(Exif::Image, Exif::kResolutionUnit, Exif::kResolutionUnitInch);
    exif.addAscii(Exif::Image, Exif::kSoftware, book::kJpegSoftware);
    exif.addShort(Exif::Exif, Exif::kColorSpace, Exif::colorSpaceForKey(colorSpaceName));

    platform::JpegCodec::EncodeOptions options;
    options.quality = kJpegQuality;
    // Unit 1 is dots per inch in JFIF and has to agree with the inch unit written to the Exif
    // block above.
    options.densityUnit = 1;
    options.xDensity = options.yDensity = int(density);
    options.iccProfile = bookColorSpace->iccData();
    // 0xE1 is the APP1 marker, whose Exif payload begins with this six-byte identifier; the
    // literal macro keeps its two zero bytes.
    options.extraSegments.append({0xE1, QByteArrayLiteral("Exif\0\0") + exif.build()});

    // The page is opaque, so its premultiplied pixels are the plain ones: read
    // in place rather than through a converted copy as large as the picture.
    const QImage plain = picture.format() == QImage::Format_ARGB32_Premultiplied
        ? QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(), QImage::Format_ARGB32)
        : picture;
    // The re-labelled image borrows the pixels without owning them, so it must not be used after
    // the picture is gone; encoding therefore finishes within this call.
    switch (bookColorSpace->model()) {
    case platform::ColorSpace::Model::RGB:
        return platform::JpegCodec::encode(plain, options);
    case platform::ColorSpace::Model::Gray:
    case platform::ColorSpace::Model::CMYK: {
        // Such pages are drawn in sRGB; the file holds the book's own samples.
        const QByteArray samples =
            platform::ColorSpace::convertImageToSamples(plain, *platform::ColorSpace::sRGB(), *bookColorSpace);
        if (samples.isEmpty())
            return {};
        // The samples are passed on as rows without padding: one byte per pixel for grey, four for
        // CMYK, which gives the strides below.
        const auto* data = reinterpret_cast<const uchar*>(samples.constData());
        if (bookColorSpace->model() == platform::ColorSpace::Model::Gray)
            return platform::JpegCodec::encodeGrayscale(data, picture.width(), picture.height(), picture.width(),
                                                        options);
        return platform::JpegCodec::encodeCmyk(data, picture.width(), picture.height(), qsizetype(picture.width()) * 4,
                                               options);
    }
    }
    return {};
}

QRectF TKRPageObject::textRasterArea(const TKRTextObject& text)
{
    const QRectF r = text.getRect();
    const Reach reach = rasterReach(text);
    // A two-character horizontal text with a frame 100 wide starts 240 to the left and is 100 * (1
    // + 2.4 + 1.8) = 520 wide. Vertically the area begins a tenth of the height above the frame
    // and ends half a height below it.
    const QRectF area(r.x() - reach.left * r.width(), r.y() - 0.1 * r.height(),
                      r.width() * (1 + reach.left + reach.right), 1.6 * r.height());
    // Turned about the text's own centre, not the area's.
    QPointF corners[4];
    TKRUtils::getRotatePointFromRect(area, -text.rotateDegree(), r.center(), corners);
    return QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect();
}

QByteArray TKRPageObject::packTextBitmap(const QImage& grey, const QRect& area)
{
    const QRect cut = area & grey.rect();
    // The area must lie wholly inside the picture, because the loop below reads the rows without
    // further bounds checks.
    if (cut != area || area.isEmpty() || grey.format() != QImage::Format_Grayscale8)
        return {};
    // Rows are padded to whole bytes: 10 pixels take 2 bytes. The leftmost pixel is the highest
    // bit, so x = 9 goes to byte 1 with mask 0x40.
    const qsizetype rowBytes = (area.width() + 7) / 8;
    QByteArray packed(rowBytes * area.height(), '\0');
    uchar* out = reinterpret_cast<uchar*>(packed.data());
    for (int y = 0; y < area.height(); ++y, out += rowBytes) {
        const uchar* in = grey.constScanLine(area.y() + y) + area.x();
        for (int x = 0; x < area.width(); ++x) {
            if (in[x] > kTextBitmapThreshold)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return packed;
}

bool TKRPageObject::exportTextBitmaps(const QString& prefix, QList<QVariantMap>* fileInfo) const
{
    QList<std::shared_ptr<TKRTextObject>> texts;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        if (object->objectType() == TKRBaseObject::TextType && !object->isDescription())
            texts.append(std::static_pointer_cast<TKRTextObject>(object));
    }
    // Having no text is a success, and the caller's list is left as it was.
    if (texts.isEmpty())
        return true;

    const QSizeF page = micrometresFromPixels(m_whiteBaseSize);
    QList<QVariantMap> entries;
    bool written = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const TKRTextObject& text = *texts.at(i);
        const QRectF area = textRasterArea(text);
        // Adding a half makes the later truncation to int round to the nearest pixel.
        const double pixelWidth = textBitmapPixels(area.width()) + 0.5;
        const double pixelHeight = textBitmapPixels(area.height()) + 0.5;
        // An area without pixels, or one too large to be any real text, is left out.
        if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth * pixelHeight <= platform::ImageReader::kMaxPixels))
            continue;
        if (!area.intersects(QRectF(QPointF(0, 0), page)))
            continue;
        const Span columns = clippedSpan(area.x(), area.width(), page.width(), int(pixelWidth));
        const Span rows = clippedSpan(area.y(), area.height(), page.height(), int(pixelHeight));
        const QRect cut(columns.first, rows.first, columns.end - columns.first, rows.end - rows.first);
        if (cut.isEmpty())
            continue;

        // Covers the whole area, including what lies off the page; the text is drawn at its full
        // place and only the cut part is packed.
        QImage grey(int(pixelWidth), int(pixelHeight), QImage::Format_Grayscale8);
        if (grey.isNull())
            continue;
        grey.fill(255);
        {
            QPainter painter(&grey);
            const QRectF r = text.getRect();
            // The frame is given relative to the area's corner, which is pixel 0,0 of this bitmap.
            text.drawObjectForPDF(painter, QRectF(textBitmapPixels(r.x() - area.x()), textBitmapPixels(r.y() - area.y()),
                                                  textBitmapPixels(r.width()), textBitmapPixels(r.height())));
        }
        using Argument = foundation::TextFormat::Argument;
        // The number is the text's index among the page's texts, so texts skipped above leave gaps
        // in the file numbering.
        const QString path = foundation::TextFormat::format(book::kTextBitmapFileFormat,
                                                            {Argument::ofText(prefix), Argument::ofInteger(i)})
                                 .value_or(QString());
        // Scratch files of the order output, which embeds them and then removes them.
        if (path.isEmpty() || !platform::writeCacheFile(path, packTextBitmap(grey, cut))) {
            // The loop stops at the first failure, but the entries gathered so far are still
            // handed over, so the caller knows which files were written.
            written = false;
            break;
        }
        // The size is in pixels of the cut bitmap, while the position is in micrometres on the
        // page.
        entries.append({{book::kTextDataPath, path},
                        {book::kTextPixelSize, QSizeF(cut.width(), cut.height())},
                        {book::kTextPosition, QPointF(columns.position, rows.position)},
                        {book::kTextColor, text.attribute(objects::kAppMenuColorRGB)}});
    }
    if (fileInfo)
        *fileInfo = entries;
    return written;
}

bool TKRPageObject::exportPNG(const TKRTextObject& text, const QString& filePath) const
{
    const QRectF area = textRasterArea(text);
    const QRectF pixelArea = TKRUtils::convertMicroMUnitTo(Pixel, area, m_dpi);
    const double width = std::round(pixelArea.width());
    const double height = std::round(pixelArea.height());
    if (!(width >= 1 && height >= 1 && width * height <= platform::ImageReader::kMaxPixels))
        return false;
    const platform::ColorSpaceRef space = TKRUtils::copyCurrentBookColorSpace(nullptr);
    if (!space)
        return false;
    QImage bitmap(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return false;
    bitmap.fill(Qt::transparent);
    // The numbers are in the book's space when that is RGB, else in sRGB.
    if (space->model() == platform::ColorSpace::Model::RGB)
        bitmap.setColorSpace(QColorSpace::fromIccProfile(space->iccData()));
    if (m_dpi > 0) {
        // Qt wants dots per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
        bitmap.setDotsPerMeterX(qRound(m_dpi / 0.0254));
        bitmap.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    }

    const QRectF r = text.getRect();
    // The frame is centred in the area instead of keeping its uneven reach: a frame 100 wide in an
    // area 520 wide starts at 210.
    const QRectF inArea((area.width() - r.width()) / 2, (area.height() - r.height()) / 2, r.width(), r.height());
    {
        QPainter painter(&bitmap);
        text.drawObjectForPNG(painter, TKRUtils::convertMicroMUnitTo(Pixel, inArea, m_dpi));
    }
    return platform::PngEncoder::writeFile(filePath, bitmap);
}
