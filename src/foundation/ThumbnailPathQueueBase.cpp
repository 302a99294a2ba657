#include "foundation/ThumbnailPathQueueBase.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"

#include <QFileInfo>

namespace foundation {

bool isHiddenThumbnailPath(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

bool isValidThumbnailImageFile(const QString& path)
{
    return isThumbnailImageType(path) && TKRUtils::isRgbColorModel(path);
}

bool isThumbnailImageType(const QString& path)
{
    return !isHiddenThumbnailPath(path) && TKRUtils::isImageFileWithUti(path);
}

bool isThumbnailColorModel(const QVariantMap& imageProperties, const QString& path)
{
    return TKRUtils::isRgbColorModel(imageProperties.value(kImageColorModelKey).toString(),
                                     imageProperties.value(kImageDepthKey).toInt(), path);
}

} // namespace foundation
