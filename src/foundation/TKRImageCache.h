#pragma once

#include "foundation/TKRCacheData.h"
#include "platform/ColorSpace.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

// The process-wide cache of the images a book uses: each original is copied
// into the cache folder once, and the book works with the copy, so that later
// changes to the original do not reach the book. Safe to use from several threads.
class TKRImageCache {
public:
    static TKRImageCache& sharedInstance();

    // The path to use instead of the original: the copy made for it while the
    // original is unchanged and the copy exists, else a new copy. A path in the
    // cache folder comes back as it is; an empty path gives an empty path.
    QString cachePath(const QString& path);

    // Forgets every entry and deletes the cache folder.
    void deleteCache();
    // While one book replaces another, the cache folder is set aside as
    // ".tmp_cache" and put back afterwards.
    void renameCache2Tmp();
    void renameTmp2Cache();
    void deleteTmp();

    QList<TKRCacheData> imageCache() const;

    // ---- decoded pictures ----
    // One decoded picture of a file.
    struct Picture {
        QImage image;             // upright, in the space asked for; null when unreadable
        QSize storedSize;         // the pixels the file stores
        int orientation = 0;      // EXIF, as stored
        int scaleDenominator = 0; // the image is this scale step of the whole picture
        // Whether the picture serves a draw that needs cover (upright pixels;
        // empty: the whole picture).
        bool covers(const QSize& cover) const;
    };
    // What the caller does with a picture's pixels.
    enum class Use {
        ReadsBytes, // RGBA8888 premultiplied, as the effects and filters read them
        DrawsOnly,  // only given to a QPainter: any format it draws, a new
                    // decode in the one it draws fastest
                    // (platform::ImageReader::kDrawingFormat)
    };
    // The picture of path in space (none: sRGB) covering cover, at the
    // smallest scale step that does (TKRUtils::newCoveringImage), in the
    // format use asks for. A kept picture of the same file, unchanged on
    // disk, in the same space that covers serves: every box, page, thumbnail
    // and export drawing the photo shares one decode. A picture decoded for
    // drawing only serves a caller that reads bytes through a copy reordered
    // into RGBA, kept beside it. New pictures are kept, the least recently
    // used given up beyond kPictureBudget bytes. A thread asking for a
    // picture that another is decoding waits for it instead of decoding it
    // again. Any thread.
    Picture picture(const QString& path, const platform::ColorSpaceRef& space, const QSize& cover,
                    Use use = Use::ReadsBytes);
    // Gives up every kept picture (decodes under way still finish).
    void forgetPictures();
    // How many decodes picture() has made in this process.
    qint64 pictureDecodes() const;
    static constexpr qint64 kPictureBudget = qint64(384) * 1024 * 1024;

private:
    TKRImageCache();
    ~TKRImageCache();
    static QString tmpCacheFolderPath();

    mutable std::mutex m_mutex;
    QList<TKRCacheData> m_imageCache;
    struct PictureStore;
    std::unique_ptr<PictureStore> m_pictures;
};
