/*
 * Reads the properties and the pixels of an image from a path or from bytes, choosing the route by
 * the leading bytes and not by the file name. For properties, propertiesOf picks a header reader
 * by signature, then fills in the orientation and a missing resolution from the metadata. For
 * pixels, decodeBytes refuses Photoshop data, sends JPEGs to JpegCodec and the rest to Qt's
 * reader. Both decoding routes try the embedded thumbnail first if asked, else apply the cover
 * step or the size limit, and turn the picture upright near the end. Paths are loaded through
 * FileBytes, but properties first tries to manage with a JPEG's header alone.
 */
#include "platform/ImageReader.h"

#include "platform/JpegCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <mutex>

namespace platform {

namespace {

// The bytes of a file, mapped when possible so that a large photo is not
// copied before the decoder looks at it.
class FileBytes {
public:
    // A failure leaves data_ null and size() at 0, and so does an empty file or a directory.
    // Callers test for that instead of an error code.
    explicit FileBytes(const QString& path)
        : file_(path)
    {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() <= 0 || !file_.open(QIODevice::ReadOnly))
            return;
        size_ = file_.size();
        data_ = file_.map(0, size_);
        if (!data_) {
            copy_ = file_.readAll();
            // After a short read data_ stays null, so size() cannot promise more bytes than copy_
            // holds.
            if (copy_.size() != size_)
                return;
            data_ = reinterpret_cast<uchar*>(copy_.data());
        }
    }

    // The pointer leads into the mapping owned by file_ or into copy_, so it must not be used
    // after this object is gone.
    const uchar* data() const { return data_; }
    std::size_t size() const { return data_ ? std::size_t(size_) : 0; }

private:
    QFile file_;
    QByteArray copy_;
    uchar* data_ = nullptr;
    qint64 size_ = 0;
};

// Reads a big-endian number; the caller makes sure that four bytes are there. The top byte is made
// unsigned before the shift, as 0x80 << 24 would overflow an int.
quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }
quint16 be16(const uchar* p) { return quint16(p[0] << 8 | p[1]); }

bool isPng(const uchar* d, std::size_t n)
{
    static const uchar sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

bool isTiff(const uchar* d, std::size_t n)
{
    // The number 42 follows in the byte order that the first two letters announce. BigTIFF carries
    // 43 instead and so takes the general Qt route.
    return n >= 8 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0)
                      || (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

// Shrinks a size to a longest side of maxSide, keeping its proportions. It does not enlarge, and a
// maxSide of 0 or less means no limit. 4000x3000 with 256 has the ratio 0.064 and gives 256x192.
QSize fitWithin(QSize size, int maxSide)
{
    const int longSide = qMax(size.width(), size.height());
    if (maxSide <= 0 || longSide <= maxSide)
        return size;
    const double ratio = double(maxSide) / double(longSide);
    // The short side is kept at 1 or more: 10000x10 within 100 would otherwise round to a height
    // of 0, which is an empty image.
    const int w = size.width() >= size.height() ? maxSide : qMax(1, int(std::lround(size.width() * ratio)));
    const int h = size.height() > size.width() ? maxSide : qMax(1, int(std::lround(size.height() * ratio)));
    return {w, h};
}

// The picture as seen: EXIF orientations 5 to 8 turn it a quarter.
QSize upright(QSize stored, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

// 1/denominator of a size, rounded up as the JPEG decoder's scaling rounds.
QSize stepSize(const QSize& size, int denominator)
{
    // Adding denominator - 1 makes the integer division round up: a width of 4001 at 1/8 is 4008 /
    // 8 = 501, not 500.
    return {(size.width() + denominator - 1) / denominator, (size.height() + denominator - 1) / denominator};
}

QImage::Format outputFormat(const ImageReader::Options& o)
{
    return o.format == ImageReader::kDrawingFormat ? ImageReader::kDrawingFormat
                                                   : QImage::Format_RGBA8888_Premultiplied;
}

QImage toOutputFormat(QImage image, QImage::Format format)
{
    // An image already in the right format is handed back without a conversion. A null image stays
    // null, which decodeWithQt checks for afterwards.
    if (image.format() == format)
        return image;
    return image.convertToFormat(format);
}

// The metadata exiv2 reads from the file, and the colour profile it carries.
// The resolution comes from it later, where the format gave none of its own.
void keepMetadata(ImageReader::Properties& p, ImageMetadata meta)
{
    // Must come before the move, which may leave meta without its profile.
    p.iccProfile = meta.iccProfile;
    p.metadata = std::move(meta);
}

bool jpegProperties(const uchar* d, std::size_t n, ImageReader::Properties& p)
{
    const auto header = JpegCodec::readHeader(d, n);
    if (!header)
        return false;
    p.format = QStringLiteral("jpeg");
    p.pixelWidth = header->width;
    p.pixelHeight = header->height;
    p.depth = header->precision;
    p.colorModel = header->components == 1 ? QStringLiteral("Gray")
        : header->components == 4           ? QStringLiteral("CMYK")
                                            : QStringLiteral("RGB");
    p.iccProfile = header->iccProfile;
    // The EXIF block was already cut out by readHeader, so exiv2 need not parse the file again.
    // This also works on the bytes of a header without its image data.
    p.metadata = ImageMetadata::fromExif(header->exif, ImageMetadata::Scope::Everything);
    // Density unit 0 gives a mere aspect ratio, so the resolution stays 0 here and propertiesOf
    // takes the EXIF one instead.
    if (header->hasJfif && header->densityUnit != 0 && header->xDensity > 0 && header->yDensity > 0) {
        // Unit 2 is dots per centimetre, unit 1 dots per inch.
        const double f = header->densityUnit == 2 ? 2.54 : 1.0;
        p.dpiX = header->xDensity * f;
        p.dpiY = header->yDensity * f;
    }
    return true;
}

bool pngProperties(const uchar* d, std::size_t n, ImageReader::Properties& p)
{
    // Signature, then IHDR must come first: length 13, type, 13 bytes, CRC.
    if (n < 8 + 8 + 13 || be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return false;
    const uchar* ihdr = d + 16;
    const quint32 w = be32(ihdr), h = be32(ihdr + 4);
    // PNG limits both sides to 2^31 - 1, which also makes the conversions to int below lossless.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    const int bitDepth = ihdr[8];
    const int colourType = ihdr[9];
    p.format = QStringLiteral("png");
    p.pixelWidth = int(w);
    p.pixelHeight = int(h);
    // A palette holds 8-bit RGB entries whatever the index width.
    p.depth = colourType == 3 ? 8 : bitDepth;
    p.colorModel = colourType == 0 || colourType == 4 ? QStringLiteral("Gray") : QStringLiteral("RGB");
    // Types 4 and 6 store an alpha channel. The others can still be transparent through a tRNS
    // chunk, found in the walk below.
    p.hasAlpha = colourType == 4 || colourType == 6;
    // Walk the chunks before the image data for the physical resolution.
    std::size_t pos = 8;
    // pos stands at the length field of a chunk. The 12 bytes are length, type and CRC, four each,
    // so the type can be read without passing the end.
    while (pos + 12 <= n) {
        const quint32 length = be32(d + pos);
        // Compared by subtraction, which the loop condition keeps from going below zero. Adding a
        // huge length to pos could wrap where size_t has 32 bits.
        if (length > n - pos - 12)
            break;
        const uchar* type = d + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        // The chunk's data starts at pos + 8: two four-byte densities, then the unit at pos + 16.
        // Unit 1 means dots per metre, so 11811 * 0.0254 gives 299.9994 dpi.
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && d[pos + 16] == 1) {
            p.dpiX = be32(d + pos + 8) * 0.0254;
            p.dpiY = be32(d + pos + 12) * 0.0254;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            p.hasAlpha = true;
        }
        // From the IHDR chunk at 8 with length 13 this leads to 8 + 12 + 13 = 33, where the next
        // chunk starts.
        pos += 12 + length;
    }
    keepMetadata(p, ImageMetadata::fromFile(d, n, ImageMetadata::Scope::Everything));
    return true;
}

bool psdProperties(const uchar* d, std::size_t n, ImageReader::Properties& p)
{
    // The fixed PSD header has 26 bytes. The signature test vouched for the first four alone, so
    // the length is checked before the fields are read.
    if (n < 26)
        return false;
    const int version = be16(d + 4);
    const int channels = be16(d + 12);
    // The height comes before the width in this header.
    const quint32 h = be32(d + 14), w = be32(d + 18);
    const int depth = be16(d + 22);
    const int mode = be16(d + 24);
    // Version 2 is the large document form, whose sides may reach 300000 pixels; both versions
    // allow up to 56 channels.
    if ((version != 1 && version != 2) || channels < 1 || channels > 56 || w == 0 || h == 0
        || w > 300000 || h > 300000)
        return false;
    p.format = QStringLiteral("psd");
    p.pixelWidth = int(w);
    p.pixelHeight = int(h);
    p.depth = depth;
    switch (mode) {
    // Bitmap, greyscale and duotone count as grey; below, indexed colour counts as RGB. A mode
    // without a case leaves the model empty, which means unknown.
    case 0: case 1: case 8: p.colorModel = QStringLiteral("Gray"); break;
    case 2: case 3: p.colorModel = QStringLiteral("RGB"); break;
    case 4: p.colorModel = QStringLiteral("CMYK"); break;
    case 9: p.colorModel = QStringLiteral("Lab"); break;
    default: break;
    }
    // Channels beyond those of the colour model count as alpha: a fourth one in RGB, a second one
    // in greyscale.
    p.hasAlpha = (mode == 3 && channels > 3) || (mode == 1 && channels > 1);
    keepMetadata(p, ImageMetadata::fromFile(d, n, ImageMetadata::Scope::Everything));
    return true;
}

bool tiffProperties(const uchar* d, std::size_t n, ImageReader::Properties& p)
{
    const ImageMetadata meta = ImageMetadata::fromFile(d, n, ImageMetadata::Scope::Everything);
    const auto number = [&meta](const char* key) {
        const QString v = meta.fields.value(QString::fromLatin1(key)).toString();
        // Takes the first number of a value that may be a list: BitsPerSample "8 8 8" gives 8. A
        // missing tag or a text that is no number gives 0.
        return v.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt();
    };
    const int width = number("Exif.Image.ImageWidth");
    const int height = number("Exif.Image.ImageLength");
    // Nothing has been written to p yet, so when this fails propertiesOf can pass the same p on to
    // qtProperties.
    if (!meta.valid || width <= 0 || height <= 0)
        return false;
    p.format = QStringLiteral("tiff");
    p.pixelWidth = width;
    p.pixelHeight = height;
    p.depth = number("Exif.Image.BitsPerSample");
    const int samples = number("Exif.Image.SamplesPerPixel");
    switch (number("Exif.Image.PhotometricInterpretation")) {
    // Samples beyond those of the colour model count as alpha. Four samples therefore mean alpha
    // for RGB but not for CMYK, which needs a fifth.
    case 0: case 1: p.colorModel = QStringLiteral("Gray"); p.hasAlpha = samples > 1; break;
    case 2: case 6: p.colorModel = QStringLiteral("RGB"); p.hasAlpha = samples > 3; break;
    case 3: p.colorModel = QStringLiteral("RGB"); break;
    case 5: p.colorModel = QStringLiteral("CMYK"); p.hasAlpha = samples > 4; break;
    case 8: case 9: case 10: p.colorModel = QStringLiteral("Lab"); break;
    default: break;
    }
    keepMetadata(p, meta);
    return true;
}

bool qtProperties(const uchar* d, std::size_t n, ImageReader::Properties& p)
{
    // fromRawData wraps the bytes without copying them, so d must stay valid as long as the reader
    // works on the buffer.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(d), qsizetype(n));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    // A plug-in's other answers are only defined once it has read the header,
    // which a valid size proves; a damaged header gives no properties.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    const QImage::Format f = reader.imageFormat();
    // The value comes from a plug-in. One outside the enum must not reach toPixelFormat, which
    // expects a real format.
    if (f < QImage::Format_Invalid || f >= QImage::NImageFormats)
        return false;
    p.format = QString::fromLatin1(reader.format());
    p.pixelWidth = size.width();
    p.pixelHeight = size.height();
    switch (f) {
    // The plug-in knows the size but not the pixel format. The properties still count; model and
    // depth stay unknown.
    case QImage::Format_Invalid:
        break;
    case QImage::Format_Mono: case QImage::Format_MonoLSB:
        p.colorModel = QStringLiteral("Gray"); p.depth = 1; break;
    case QImage::Format_Grayscale8:
        p.colorModel = QStringLiteral("Gray"); p.depth = 8; break;
    case QImage::Format_Grayscale16:
        p.colorModel = QStringLiteral("Gray"); p.depth = 16; break;
    case QImage::Format_RGBX64: case QImage::Format_RGBA64: case QImage::Format_RGBA64_Premultiplied:
        p.colorModel = QStringLiteral("RGB"); p.depth = 16; break;
    default:
        p.colorModel = QStringLiteral("RGB"); p.depth = 8; break;
    }
    // Format_Invalid is ruled out first because it describes no pixels to ask about.
    p.hasAlpha = f != QImage::Format_Invalid && QImage::toPixelFormat(f).alphaUsage() == QPixelFormat::UsesAlpha;
    keepMetadata(p, ImageMetadata::fromFile(d, n, ImageMetadata::Scope::Everything));
    return true;
}

std::optional<ImageReader::Properties> propertiesOf(const uchar* d, std::size_t n)
{
    if (!d || n == 0)
        return std::nullopt;
    ImageReader::Properties p;
    bool ok = false;
    if (JpegCodec::isJpeg(d, n))
        ok = jpegProperties(d, n, p);
    else if (isPng(d, n))
        ok = pngProperties(d, n, p);
    else if (ImageReader::isPhotoshop(d, n))
        ok = psdProperties(d, n, p);
    else if (isTiff(d, n))
        ok = tiffProperties(d, n, p) || qtProperties(d, n, p);
    else
        ok = qtProperties(d, n, p);
    if (!ok)
        return std::nullopt;
    p.orientation = p.metadata.orientation;
    // Both values are replaced together, so that the horizontal and vertical resolution come from
    // the same source.
    if (p.dpiX <= 0 || p.dpiY <= 0) {
        p.dpiX = p.metadata.dpiX;
        p.dpiY = p.metadata.dpiY;
    }
    return p;
}

std::optional<ImageReader::Decoded> decodeJpeg(const uchar* d, std::size_t n, const ImageReader::Options& o)
{
    ImageReader::Decoded out;
    // Describes the file itself and not its embedded thumbnail, whichever route fills it. The
    // stored size and the profile are taken from it at the end.
    JpegCodec::Header header;
    QImage image;
    // The decoder writes either format's bytes itself; the alpha it writes
    // is 255, so the premultiplied form holds the same bytes.
    const QImage::Format format = outputFormat(o);
    if (o.maxPixelSize > 0 && o.useEmbeddedThumbnail) {
        const auto h = JpegCodec::readHeader(d, n);
        if (!h)
            return std::nullopt;
        header = *h;
        const ImageMetadata meta = ImageMetadata::fromExif(header.exif, ImageMetadata::Scope::OrientationThumbnail);
        out.orientation = meta.orientation;
        const auto* t = reinterpret_cast<const uchar*>(meta.thumbnail.constData());
        // The null header argument leaves header as read from the file. If no picture comes out of
        // the thumbnail, image stays null and the file itself is decoded below.
        image = JpegCodec::decode(t, std::size_t(meta.thumbnail.size()), o.maxPixelSize, nullptr,
                                  JpegCodec::kDefaultMaxPixels, format);
        if (!image.isNull())
            image = image.scaled(fitWithin(image.size(), o.maxPixelSize), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    }
    if (image.isNull() && o.maxPixelSize <= 0 && !o.coverSize.isEmpty()) {
        // The scale step is chosen on the upright picture, so the orientation
        // is read before the pixels.
        const auto h = JpegCodec::readHeader(d, n);
        if (!h)
            return std::nullopt;
        out.orientation = ImageMetadata::fromExif(h->exif, ImageMetadata::Scope::Orientation).orientation;
        // A 6000x4000 file with orientation 6 is seen as 4000x6000. To cover 500x700, 1/8 gives
        // 500x750 and is enough. Judged by the stored sides, 750x500 would fail on the height and
        // 1/4 would be decoded for nothing.
        out.scaleDenominator = ImageReader::scaleDenominator(upright(QSize(h->width, h->height), out.orientation),
                                                             o.coverSize);
        image = JpegCodec::decodeScaled(d, n, out.scaleDenominator, &header, ImageReader::kMaxPixels, format);
        if (image.isNull())
            return std::nullopt;
    } else if (image.isNull()) {
        // The limit goes to the decoder as well, so that it can already decode smaller; the exact
        // size is settled by the scaling below.
        image = JpegCodec::decode(d, n, o.maxPixelSize, &header, ImageReader::kMaxPixels, format);
        if (image.isNull())
            return std::nullopt;
        // The orientation can wait until after the pixels here, because a limit on the longer side
        // is the same for a turned picture.
        out.orientation = ImageMetadata::fromExif(header.exif, ImageMetadata::Scope::Orientation).orientation;
        // Worked out from the stored size and not from the decoded one, whose rounding would
        // otherwise enter the proportions.
        const QSize target = fitWithin(QSize(header.width, header.height), o.maxPixelSize);
        if (o.maxPixelSize > 0 && image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    out.storedSize = QSize(header.width, header.height);
    out.iccProfile = header.iccProfile;
    if (o.applyOrientation)
        image = ImageReader::applyOrientation(image, out.orientation);
    out.image = std::move(image);
    return out;
}

std::optional<ImageReader::Decoded> decodeWithQt(const uchar* d, std::size_t n, const ImageReader::Options& o)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(d), qsizetype(n));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt's default ceiling (256 MB) would refuse a 48-megapixel 16-bit TIFF;
    // our own pixel cap is checked below before anything is decoded.
    static std::once_flag allocationLimit;
    // The limit counts megabytes and holds for the whole process, so it is set once, before the
    // first reader is used here.
    std::call_once(allocationLimit, [] {
        if (QImageReader::allocationLimit() < 1024)
            QImageReader::setAllocationLimit(1024);
    });
    QImageReader reader(&buffer);
    // Left on, Qt would turn the picture and applyOrientation would turn it a second time.
    reader.setAutoTransform(false); // orientation comes from our own EXIF reading
    if (!reader.canRead())
        return std::nullopt;
    const QSize stored = reader.size();
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int and slip under the cap. A
    // picture of exactly kMaxPixels, such as 16384x16384, still passes.
    if (!stored.isValid() || stored.isEmpty() || qint64(stored.width()) * stored.height() > ImageReader::kMaxPixels)
        return std::nullopt;
    // The thumbnail is extracted just when it is wanted, so a non-empty one below is enough to
    // show that it was asked for.
    const auto scope = o.maxPixelSize > 0 && o.useEmbeddedThumbnail ? ImageMetadata::Scope::OrientationThumbnail
                                                                    : ImageMetadata::Scope::Orientation;
    const ImageMetadata meta = ImageMetadata::fromFile(d, n, scope);
    QImage image;
    if (!meta.thumbnail.isEmpty()) {
        image = JpegCodec::decode(reinterpret_cast<const uchar*>(meta.thumbnail.constData()),
                                  std::size_t(meta.thumbnail.size()), o.maxPixelSize, nullptr,
                                  JpegCodec::kDefaultMaxPixels, outputFormat(o));
        if (!image.isNull())
            image = image.scaled(fitWithin(image.size(), o.maxPixelSize), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    }
    int denominator = 1;
    if (image.isNull() && o.maxPixelSize <= 0 && !o.coverSize.isEmpty()) {
        // Decoded whole, then scaled down smoothly to the step that covers.
        denominator = ImageReader::scaleDenominator(upright(stored, meta.orientation), o.coverSize);
        // Some damage shows up only while the pixels are read, so a good header does not spare
        // this check.
        if (!reader.read(&image) || image.isNull())
            return std::nullopt;
        // Based on the size that was really decoded. With a denominator of 1 it equals that size
        // and the scaling is skipped.
        const QSize step = stepSize(image.size(), denominator);
        if (step != image.size())
            image = image.scaled(step, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (image.isNull()) {
        const QSize target = fitWithin(stored, o.maxPixelSize);
        // A plug-in that can scale while decoding saves memory and time. This has to be set before
        // read; for other plug-ins the picture is scaled afterwards.
        if (o.maxPixelSize > 0 && target != stored && reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(target);
        if (!reader.read(&image) || image.isNull())
            return std::nullopt;
        if (o.maxPixelSize > 0 && image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    ImageReader::Decoded out;
    out.storedSize = stored;
    out.orientation = meta.orientation;
    out.scaleDenominator = denominator;
    // The pixels are not converted to another colour space; the profile goes along with them in
    // the result.
    if (image.colorSpace().isValid())
        out.iccProfile = image.colorSpace().iccProfile();
    if (o.applyOrientation)
        image = ImageReader::applyOrientation(image, out.orientation);
    // The conversion comes last, so the result has the requested format whatever the scaling and
    // turning produced.
    out.image = toOutputFormat(std::move(image), outputFormat(o));
    if (out.image.isNull())
        return std::nullopt;
    return out;
}

std::optional<ImageReader::Decoded> decodeBytes(const uchar* d, std::size_t n, const ImageReader::Options& o)
{
    // A file that FileBytes could not load arrives as a null pointer and ends here.
    if (!d || n == 0 || ImageReader::isPhotoshop(d, n))
        return std::nullopt;
    if (JpegCodec::isJpeg(d, n))
        return decodeJpeg(d, n, o);
    return decodeWithQt(d, n, o);
}

} // namespace

int ImageReader::scaleDenominator(const QSize& picture, const QSize& cover)
{
    if (cover.isEmpty() || picture.isEmpty())
        return 1;
    // Tried from the smallest picture up, so the first step that covers is the cheapest. 4001x3000
    // at 1/8 is 501x375 and still covers 501x375, thanks to the rounding up.
    for (const int denominator : {8, 4, 2}) {
        const QSize step = stepSize(picture, denominator);
        if (step.width() >= cover.width() && step.height() >= cover.height())
            return denominator;
    }
    return 1;
}

QSize ImageReader::scaledSize(const QSize& size, int denominator)
{
    // A denominator of 1 or less returns the size unchanged, which also keeps zero out of the
    // division.
    return denominator > 1 ? stepSize(size, denominator) : size;
}

bool ImageReader::isPhotoshop(const uchar* data, std::size_t size)
{
    return data && size >= 4 && std::memcmp(data, "8BPS", 4) == 0;
}

namespace {

// A JPEG's bytes from its start through its first scan header: everything
// its properties are read from. Read, not mapped: photo lists read the
// properties of many files on many threads at once, and every unmapping
// interrupts each core the process runs on. Empty when the content is no
// JPEG, or its markers do not lead plainly to a scan within a few megabytes;
// the whole file is looked at then.
QByteArray jpegHeaderBytes(QFile& file)
{
    constexpr qint64 kFirstRead = 64 * 1024;
    constexpr qsizetype kLongestHeader = 8 * 1024 * 1024;
    QByteArray bytes = file.read(kFirstRead);
    const auto byteAt = [&bytes](qsizetype at) { return uchar(bytes.at(at)); };
    // Makes sure that bytes holds at least end bytes, reading on if needed. It fails at the end of
    // the file or when end lies beyond the longest header allowed. byteAt does no such check, so
    // this must succeed first.
    const auto have = [&](qsizetype end) {
        while (bytes.size() < end) {
            if (end > kLongestHeader)
                return false;
            // Reads at least as much as is already there, so the buffer doubles from 64 KB to 128
            // KB and so on. Long headers then need few reads.
            const QByteArray more = file.read(std::max<qint64>(end - bytes.size(), bytes.size()));
            if (more.isEmpty())
                return false;
            bytes += more;
        }
        return true;
    };
    if (!have(2) || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return {};
    qsizetype at = 2;
    // at stands where a marker should begin. The loop ends when the file does or when another byte
    // than 0xFF is found there.
    while (have(at + 2) && byteAt(at) == 0xFF) {
        const uchar marker = byteAt(at + 1);
        if (marker == 0xFF) { // a fill byte
            // Moves on by one byte and not two, since the second 0xFF may itself begin the marker.
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        // A second start marker or an end marker before any scan is not a plain header, so the
        // caller looks at the whole file.
        if (marker == 0xD8 || marker == 0xD9 || !have(at + 2))
            return {};
        // The length includes its own two bytes, hence the check for less than 2. An APP0 segment
        // right after the start has its length at 4; with length 16 the next marker is at 20.
        const qsizetype length = qsizetype(byteAt(at)) << 8 | byteAt(at + 1);
        if (length < 2)
            return {};
        at += length;
        // at is already past the scan header, so this loads the header completely. The compressed
        // data after it is not needed.
        if (marker == 0xDA)
            return have(at) ? bytes : QByteArray();
    }
    return {};
}

} // namespace

std::optional<ImageReader::Properties> ImageReader::properties(const QString& path)
{
    QFile file(path);
    // The isFile test comes before opening, as opening a named pipe could block. Buffering in
    // QFile is off because jpegHeaderBytes chooses its own read sizes.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QByteArray header = jpegHeaderBytes(file);
        // Once a complete header is found its answer is final, even if it is nullopt. The whole
        // file is loaded just for other formats and unusual JPEGs.
        if (!header.isEmpty())
            return properties(header);
    }
    const FileBytes bytes(path);
    return propertiesOf(bytes.data(), bytes.size());
}

std::optional<ImageReader::Properties> ImageReader::properties(const QByteArray& data)
{
    return propertiesOf(reinterpret_cast<const uchar*>(data.constData()), std::size_t(data.size()));
}

std::optional<ImageReader::Decoded> ImageReader::decode(const QString& path, const Options& options)
{
    const FileBytes bytes(path);
    return decodeBytes(bytes.data(), bytes.size(), options);
}

std::optional<ImageReader::Decoded> ImageReader::decode(const QByteArray& data, const Options& options)
{
    return decodeBytes(reinterpret_cast<const uchar*>(data.constData()), std::size_t(data.size()), options);
}

QImage ImageReader::applyOrientation(const QImage& image, int orientation)
{
    // EXIF: 2 mirrored, 3 half turn, 4 flipped, 5 transposed, 6 needs a
    // clockwise quarter turn, 7 transversed, 8 needs an anticlockwise one.
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    // QTransform turns clockwise on an image, whose y axis points down, so 270 below is the
    // anticlockwise quarter turn.
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    // A row AB is mirrored to BA, then turned anticlockwise, so its right end comes to the top: A
    // above B, the transposed picture.
    case 5: return image.mirrored(true, false).transformed(QTransform().rotate(270));
    case 6: return image.transformed(QTransform().rotate(90));
    // The same mirrored row BA turned clockwise brings its left end to the top: B above A.
    case 7: return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return image.transformed(QTransform().rotate(270));
    // Covers 0 for an absent tag, 1 for an upright picture and values outside the EXIF range.
    default: return image;
    }
}

} // namespace platform
