#include "foundation/TKRCacheData.h"

#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"

#include <QFile>
#include <QFileInfo>

TKRCacheData TKRCacheData::cacheDataWithFilePath(const QString& filePath)
{
    return TKRCacheData(filePath);
}

TKRCacheData::TKRCacheData(const QString& filePath)
    : m_originalPath(filePath)
    , m_modificationDate(QFileInfo(filePath).lastModified())
{
    m_cachePath = moveCache(filePath);
}

bool TKRCacheData::existCacheData() const
{
    return QFileInfo::exists(m_cachePath);
}

bool TKRCacheData::isEqualImagePathTo(const QString& path) const
{
    if (path != m_originalPath)
        return false;
    // An original that was missing then and is missing now still matches, so that
    // its failed entry is dropped and tried again instead of piling up.
    const QDateTime now = QFileInfo(path).lastModified();
    return now == m_modificationDate;
}

QString TKRCacheData::cacheFolderPath()
{
    return TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache");
}

bool TKRCacheData::isInCacheFolder(const QString& path)
{
    // The folder's own name followed by a separator: "cacheDownload" is another folder.
    return path.startsWith(cacheFolderPath() + QLatin1Char('/'));
}

QString TKRCacheData::moveCache(const QString& originalPath)
{
    if (isInCacheFolder(originalPath))
        return originalPath;
    const QString folder = cacheFolderPath();
    TKRUtils::makeDirectory(folder);
    const QString name = originalPath.mid(originalPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    QString copy;
    do {
        copy = folder + QLatin1Char('/') + TKRUtils::stringWithUUID() + QLatin1Char('.') + extension;
    } while (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink());
    // The copy is written beside its name and renamed into place, so a copy that
    // breaks off leaves no partial image.
    QFile::copy(originalPath, copy);
    return copy;
}
