#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace platform {

// A small EXIF block: the TIFF structure that goes into a PNG's eXIf chunk or
// a JPEG's APP1 segment after "Exif\0\0". Big-endian, with the main image
// directory and, when it holds fields, the Exif directory it points to. Only
// single SHORT, LONG and RATIONAL values and ASCII texts.
//
//   ExifBuilder exif;
//   exif.addShort(ExifBuilder::Exif, ExifBuilder::kColorSpace, 1);
//   exif.build()  ->  "MM\0*" ... IFD0 { ExifIFDPointer } -> Exif IFD { ColorSpace 1 }
class ExifBuilder {
public:
    enum Directory { Image, Exif };

    static constexpr quint16 kXResolution = 0x011A;
    static constexpr quint16 kYResolution = 0x011B;
    static constexpr quint16 kResolutionUnit = 0x0128;
    static constexpr quint16 kResolutionUnitInch = 2;
    static constexpr quint16 kSoftware = 0x0131;
    static constexpr quint16 kExifIfdPointer = 0x8769;
    static constexpr quint16 kColorSpace = 0xA001;
    static constexpr quint16 kColorSpaceSRGB = 1;
    static constexpr quint16 kColorSpaceUncalibrated = 0xFFFF;

    // A later value for the same tag replaces the earlier one.
    void addShort(Directory directory, quint16 tag, quint16 value);
    void addLong(Directory directory, quint16 tag, quint32 value);
    void addRational(Directory directory, quint16 tag, quint32 numerator, quint32 denominator);
    // The text's bytes followed by the terminating zero the format asks for.
    void addAscii(Directory directory, quint16 tag, const QByteArray& text);
    QByteArray build() const;

    // The ColorSpace value for a book's colour-space key: sRGB when the key
    // is "srgb" in any case, uncalibrated otherwise.
    static quint16 colorSpaceForKey(const QString& key);
    // A block holding only that ColorSpace field.
    static QByteArray colorSpaceBlock(const QString& key);

private:
    struct Field {
        quint16 type = 0;
        quint32 count = 1;
        quint32 value = 0;
        QByteArray data; // the value's bytes when they do not fit into the entry
    };
    std::map<quint16, Field> m_fields[2];
};

} // namespace platform
