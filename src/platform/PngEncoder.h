#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// PNG through Qt's writer, with an optional eXIf chunk (a TIFF-structured EXIF
// block, as in a JPEG's APP1 after "Exif\0\0") placed before the image data.
// The image's resolution and colour space go out as pHYs and iCCP.
class PngEncoder {
public:
    PngEncoder() = delete;

    // How hard zlib works. Small (its default level) for files that are kept or
    // sent; Fast (its fastest level: half the time, about a tenth more bytes)
    // for files rewritten after every edit, such as a page's recovery snapshot.
    enum class Effort { Small, Fast };

    static QByteArray encode(const QImage& image, const QByteArray& exif = {}, Effort effort = Effort::Small);
    // Writes beside the target and renames over it.
    static bool writeFile(const QString& path, const QImage& image, const QByteArray& exif = {});
};

} // namespace platform
