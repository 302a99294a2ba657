#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class CPSD_Data;

// Pictures from Photoshop files, for every preview, thumbnail and full image
// of such a file; no other decoder is asked. Safe on any thread: each call
// works on its own data.
//
//   QSize real;
//   QImage thumb = PSDlibWraper::newImage(path, true, 160, &real, nullptr, &icc);
class PSDlibWraper {
public:
    PSDlibWraper() = delete;

    // The picture upright, Format_RGBA8888 with alpha not premultiplied,
    // fitted into a square of maxSize pixels when maxSize > 0 (smaller
    // pictures grow to it); null for every failure. With isThumbnail the
    // file's own JPEG thumbnail is taken when it has one. The full path (no
    // isThumbnail) writes the header's pixel size and orientation 0 once the
    // file has loaded; the thumbnail path writes neither. getIccProfile gets
    // the profile the pixels are in (empty when none).
    static QImage newImage(const QString& path, bool isThumbnail, int maxSize, QSize* getRealSize,
                           int* getOrientation, QByteArray* getIccProfile = nullptr);

private:
    static QImage CreateImage(CPSD_Data& psd, const QString& path, QSize* getRealSize, int* getOrientation,
                              QByteArray* getIccProfile);
    static QImage CreateThumbnailImage(CPSD_Data& psd, const QString& path, QByteArray* getIccProfile);
};
