#include "output/PreviewImageCache.h"

#include "foundation/TKRUtils_files.h"
#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/TemporaryFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

namespace {

const QString kPreviewCachePngKey = QStringLiteral("png");

// The images are read back within the same run: speed over size. The PNG
// writer maps quality 80 to zlib level 1.
constexpr int kPreviewCachePngQuality = 80;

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

} // namespace

namespace output {

QString PreviewImageCache::folderPath() { return platform::TemporaryFolder::path() + QLatin1Char('/') + kFolderName; }

void PreviewImageCache::removeFolder() { QDir(folderPath()).removeRecursively(); }

QString PreviewImageCache::storeImage(const QImage& image)
{
    const QByteArray png = previewCachePngBytes(image);
    if (png.isEmpty())
        return {};
    if (!QDir().mkpath(folderPath()))
        return {};
    platform::ArchiveEncoder encoder(kArchiveClass);
    encoder.encodeBytes(kPreviewCachePngKey, png);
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
    return QImage::fromData(decoder->decodeBytes(kPreviewCachePngKey), "PNG");
}

} // namespace output
