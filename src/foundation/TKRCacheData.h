#pragma once

#include <QDateTime>
#include <QString>

// One image of the image cache: the original, its copy in the cache folder and
// the original's modification time when the copy was made.
class TKRCacheData {
public:
    // Copies the original into the cache folder (moveCache) and remembers both.
    static TKRCacheData cacheDataWithFilePath(const QString& filePath);
    explicit TKRCacheData(const QString& filePath);

    const QString& originalPath() const { return m_originalPath; }
    const QString& cachePath() const { return m_cachePath; }
    const QDateTime& modificationDate() const { return m_modificationDate; }

    bool existCacheData() const;
    // The same original, still with the remembered modification time.
    bool isEqualImagePathTo(const QString& path) const;

    // The path of a new copy of the original in the cache folder; a path already
    // in the cache folder comes back as it is. The copy's name is a fresh UUID
    // with the original's extension ("name." gives "UUID."). A failed copy still
    // answers the planned path.
    static QString moveCache(const QString& originalPath);

    // The cache folder ("cache" in the user root), and whether a path lies in it.
    static QString cacheFolderPath();
    static bool isInCacheFolder(const QString& path);

private:
    QString m_originalPath;
    QString m_cachePath;
    QDateTime m_modificationDate;
};
