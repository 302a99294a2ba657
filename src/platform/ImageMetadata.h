#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <cstddef>

namespace platform {

// Photo metadata read through exiv2: EXIF orientation, dates, camera fields,
// resolution, the embedded thumbnail and (for whole files) the ICC profile.
// Every value comes from untrusted bytes; a damaged block gives what could be
// read and never throws.
class ImageMetadata {
public:
    enum class Scope {
        Orientation,          // orientation only: the cheap path of thumbnails
        OrientationThumbnail, // and the embedded thumbnail
        Everything,
    };

    // An EXIF block: the TIFF structure of a JPEG's APP1 segment.
    static ImageMetadata fromExif(const QByteArray& tiff, Scope scope);
    // A whole file in any format exiv2 reads (TIFF, PNG, WebP, …).
    static ImageMetadata fromFile(const uchar* data, std::size_t size, Scope scope);

    bool valid = false;      // metadata could be read (it may still be empty)
    int orientation = 0;     // EXIF orientation as stored; 0 when absent
    QString dateTimeOriginal; // EXIF text form "YYYY:MM:DD HH:MM:SS"
    QString dateTimeDigitized;
    QString dateTime;
    QString make;
    QString model;
    double dpiX = 0;         // from XResolution/ResolutionUnit; 0 when absent
    double dpiY = 0;
    QByteArray thumbnail;    // embedded thumbnail (JPEG bytes), when asked for
    QByteArray iccProfile;   // fromFile only
    int pixelWidth = 0;      // fromFile only: the size exiv2 found, 0 when unknown
    int pixelHeight = 0;
    // Every Exif.Image/Photo/GPSInfo value by exiv2 key, as text (Everything only).
    QVariantMap fields;
};

} // namespace platform
