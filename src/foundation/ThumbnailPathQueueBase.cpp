/*
 * Decides whether a path belongs in a photo list by name, image type and colour model, stopping at
 * the first check that fails, either from the file itself or from values already read.
 */
#include "foundation/ThumbnailPathQueueBase.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"

#include <QFileInfo>

namespace foundation {

bool isHiddenThumbnailPath(const QString& path)
{
    // Only the last path component counts: a plain name inside a dot folder is not hidden.
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

bool isValidThumbnailImageFile(const QString& path)
{
    return !isHiddenThumbnailPath(path) && TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path);
}

bool isValidThumbnailImage(const QString& path, const QString& mimeType, const QVariantMap& imageProperties)
{
    return !isHiddenThumbnailPath(path) && TKRUtils::isImageFileOfMimeType(path, mimeType)
           && TKRUtils::isRgbColorModel(imageProperties.value(kImageColorModelKey).toString(),
                                        imageProperties.value(kImageDepthKey).toInt(), path);
}

} // namespace foundation
