/*
 * Reads a picture from a Photoshop file, either the full image or the embedded JPEG thumbnail, and
 * fits it to a size. newImage owns the CPSD_Data for the length of one call and lends it to one of
 * two loaders, which load the file into it first and then take pixels and profile from it. Both
 * results pass through the same fitting step, and a null image runs through it unchanged.
 */
#include "foundation/PSDlibWraper.h"

#include "foundation/CPSD_Data.h"
#include "foundation/TKRUtils_imageReading.h"

#include "platform/ImageReader.h"

#include <limits>

namespace {

QImage unpremultiplied(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGBA8888)
        return image;
    return image.convertToFormat(QImage::Format_RGBA8888);
}

// The conversion comes after the resize, so a fitted picture has straight alpha whatever format
// the resizer answers in. Without a size limit the loader's image goes back as it is.
QImage fitted(const QImage& image, int maxSize)
{
    if (image.isNull() || maxSize <= 0)
        return image;
    return unpremultiplied(TKRUtils::newResizeCGImage(image, maxSize, maxSize));
}

} // namespace

QImage PSDlibWraper::newImage(const QString& path, bool isThumbnail, int maxSize, QSize* getRealSize,
                              int* getOrientation, QByteArray* getIccProfile)
{
    CPSD_Data psd;
    const QImage image = isThumbnail ? CreateThumbnailImage(psd, path, getIccProfile)
                                     : CreateImage(psd, path, getRealSize, getOrientation, getIccProfile);
    return fitted(image, maxSize);
}

QImage PSDlibWraper::CreateImage(CPSD_Data& psd, const QString& path, QSize* getRealSize, int* getOrientation,
                                 QByteArray* getIccProfile)
{
    if (psd.Load(path) != CPSD_Data::kOk)
        return {};
    // Capped because the header's sizes are unsigned 32-bit: 3000000000 would not fit an int. The
    // size is written before the pixels are built, so the caller has it even when the image turns
    // out null.
    if (getRealSize)
        *getRealSize = QSize(int(qMin<quint32>(psd.header().width, std::numeric_limits<int>::max())),
                             int(qMin<quint32>(psd.header().height, std::numeric_limits<int>::max())));
    if (getOrientation)
        *getOrientation = 0;
    QImage image = psd.ProccessBuffer();
    if (!image.isNull() && getIccProfile)
        *getIccProfile = psd.iccProfile();
    return image;
}

QImage PSDlibWraper::CreateThumbnailImage(CPSD_Data& psd, const QString& path, QByteArray* getIccProfile)
{
    if (psd.LoadThumbnail(path) != CPSD_Data::kOk)
        return {};
    // Without an embedded thumbnail the picture is built from the same loaded object, and the
    // profile then comes from the Photoshop file.
    if (!psd.hasThumbnail()) {
        QImage image = psd.ProccessBuffer();
        if (!image.isNull() && getIccProfile)
            *getIccProfile = psd.iccProfile();
        return image;
    }
    // The stream's own thumbnail first, else the whole JPEG; the decoder
    // only looks for the former when asked for a bounded size.
    platform::ImageReader::Options options;
    options.maxPixelSize = std::numeric_limits<int>::max();
    options.useEmbeddedThumbnail = true;
    options.applyOrientation = false;
    const auto decoded = platform::ImageReader::decode(psd.thumbnailJpeg(), options);
    if (!decoded || decoded->image.isNull())
        return {};
    // The pixels are the JPEG's here, so the profile has to be the JPEG's as well.
    if (getIccProfile)
        *getIccProfile = decoded->iccProfile;
    return unpremultiplied(decoded->image);
}
