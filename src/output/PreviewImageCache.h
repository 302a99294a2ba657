#pragma once

#include <QImage>
#include <QString>

namespace output {

// The rendered page images of an open book preview, held as files rather than
// in memory: one file per image, named by a fresh UUID, in a folder of the
// process's private temporary folder. Each file is a keyed archive of one
// allow-listed class holding the image's size and the PNG bytes of its
// horizontal bands, packed and unpacked on several cores at once; a file is a
// cache entry, so it is written without the atomic replace of documents.
class PreviewImageCache {
public:
    static inline const QString kFolderName = QStringLiteral("TKR2_PreviewImage");
    static inline const QString kArchiveClass = QStringLiteral("PreviewCacheImage");

    static QString folderPath();
    // Deletes the folder with everything in it.
    static void removeFolder();
    // Writes the image into a new file of the folder (made when missing); its
    // path, empty when it could not be written.
    static QString storeImage(const QImage& image);
    // The image of a cache file; none when the file is missing, is not an
    // archive of the cache's class, or its bands do not decode into an image
    // of the stored size.
    static QImage loadImage(const QString& path);
};

} // namespace output
