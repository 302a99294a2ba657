#include "output/PreviewImageCache.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/WorkerThread.h"
#include "platform/AtomicFile.h"
#include "platform/ImageReader.h"
#include "platform/KeyedArchive.h"
#include "platform/TemporaryFolder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QThread>
#include <QVariantList>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

const QString kPreviewCacheWidthKey = QStringLiteral("width");
const QString kPreviewCacheHeightKey = QStringLiteral("height");
const QString kPreviewCacheBandsKey = QStringLiteral("png");

// The images are read back within the same run: speed over size. The PNG
// writer maps quality 80 to zlib level 1.
constexpr int kPreviewCachePngQuality = 80;

// A page image is cut into horizontal bands, each its own PNG, so that the
// bands are packed and unpacked on all cores at once: showing a cached page
// costs a fraction of packing it, and both stay short of a page turn.
constexpr int kPreviewCacheMaxBands = 8;
constexpr int kPreviewCacheMinBandRows = 128;

QByteArray previewCachePngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kPreviewCachePngQuality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Whether every pixel is fully opaque: such an image is packed without its
// alpha channel, a quarter less to pack and unpack, and reads back the same.
bool isOpaqueImage(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

int previewCacheBandCount(int rows)
{
    return std::clamp(std::min(QThread::idealThreadCount(), rows / kPreviewCacheMinBandRows), 1,
                      kPreviewCacheMaxBands);
}

// Runs job(k) for k in [0, count) on up to count threads, this one among them.
template <typename Job>
void forEachBand(int count, const Job& job)
{
    std::atomic<int> next{0};
    foundation::runOnThreadPool(count, [&] {
        for (int k = next++; k < count; k = next++)
            job(k);
    });
}

} // namespace

namespace output {

QString PreviewImageCache::folderPath() { return platform::TemporaryFolder::path() + QLatin1Char('/') + kFolderName; }

void PreviewImageCache::removeFolder() { QDir(folderPath()).removeRecursively(); }

QString PreviewImageCache::storeImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const bool opaque = isOpaqueImage(image);
    const int count = previewCacheBandCount(image.height());
    const int rows = (image.height() + count - 1) / count;
    QList<QByteArray> bands(count);
    forEachBand(count, [&](int k) {
        const int top = k * rows;
        // A view of the band's rows, not a copy.
        QImage band(image.constScanLine(top), image.width(), std::min(rows, image.height() - top), image.bytesPerLine(),
                    image.format());
        band.setColorSpace(image.colorSpace());
        bands[k] = previewCachePngBytes(opaque ? band.convertToFormat(QImage::Format_RGB888) : band);
    });
    QVariantList stored;
    for (const QByteArray& png : std::as_const(bands)) {
        if (png.isEmpty())
            return {};
        stored << png;
    }
    if (!QDir().mkpath(folderPath()))
        return {};
    platform::ArchiveEncoder encoder(kArchiveClass);
    encoder.encodeInt64(kPreviewCacheWidthKey, image.width());
    encoder.encodeInt64(kPreviewCacheHeightKey, image.height());
    encoder.encodeValue(kPreviewCacheBandsKey, stored);
    const QString path = folderPath() + QLatin1Char('/') + TKRUtils::stringWithUUID();
    if (!platform::writeCacheFile(path, encoder.encodedData()))
        return {};
    return path;
}

QImage PreviewImageCache::loadImage(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<platform::ArchiveDecoder> decoder = platform::ArchiveDecoder::fromData(file.readAll(), {kArchiveClass});
    if (!decoder || decoder->className() != kArchiveClass)
        return {};
    const qint64 width = decoder->decodeInt64(kPreviewCacheWidthKey);
    const qint64 height = decoder->decodeInt64(kPreviewCacheHeightKey);
    const QVariantList stored = decoder->decodeValue(kPreviewCacheBandsKey).toList();
    const int count = int(stored.size());
    // The bands are cut as the writer cuts them, for any count.
    if (width < 1 || height < 1 || width * height > platform::ImageReader::kMaxPixels || count < 1
        || count > kPreviewCacheMaxBands || count > height)
        return {};
    const int rows = int((height + count - 1) / count);
    QList<QImage> bands(count);
    forEachBand(count, [&](int k) {
        QImage band = QImage::fromData(stored.at(k).toByteArray(), "PNG");
        const int expected = std::min<qint64>(rows, height - qint64(k) * rows);
        if (band.width() == width && band.height() == expected)
            bands[k] = std::move(band);
    });
    for (const QImage& band : std::as_const(bands))
        if (band.isNull() || band.format() != bands.first().format())
            return {};
    if (count == 1)
        return bands.first();
    QImage image(int(width), int(height), bands.first().format());
    if (image.isNull())
        return {};
    image.setColorSpace(bands.first().colorSpace());
    // Taken once here: the image is written through it from every thread.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachBand(count, [&](int k) {
        const QImage& band = bands.at(k);
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(bits + (qsizetype(k) * rows + y) * stride, band.constScanLine(y), size_t(band.bytesPerLine()));
    });
    return image;
}

} // namespace output
