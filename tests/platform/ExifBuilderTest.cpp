/*
 * Builds EXIF blocks from a few added fields and reads them back with ImageMetadata::fromExif, so
 * that writer and reader are checked against each other. Fields are added to the Image or the Exif
 * directory, and build() then lays both out in one block. Most checks look at the fields read
 * back; a few look at the raw bytes, for the header, the total size and its evenness.
 */
#include "platform/ExifBuilder.h"
#include "platform/ImageMetadata.h"

#include <gtest/gtest.h>

using platform::ExifBuilder;
using platform::ImageMetadata;

TEST(ExifBuilder, ColourSpaceFollowsTheBooksKey)
{
    struct Case {
        const char* key;
        const char* expected;
    };
    // The key matches in any letter case but otherwise exactly: "sRGB " with its trailing space
    // gives 65535, as an empty key does.
    const Case cases[] = {{"sRGB", "1"}, {"srgb", "1"}, {"SRGB", "1"}, {"AdobeRGB", "65535"}, {"", "65535"},
                          {"sRGB ", "65535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QByteArray block = ExifBuilder::colorSpaceBlock(QString::fromLatin1(c.key));
        // The length is passed because the signature contains a zero byte, at which a plain
        // literal would end after "MM".
        EXPECT_TRUE(block.startsWith(QByteArray("MM\0*", 4)));
        const ImageMetadata exif = ImageMetadata::fromExif(block, ImageMetadata::Scope::Everything);
        ASSERT_TRUE(exif.valid);
        EXPECT_EQ(exif.fields.value(QStringLiteral("Exif.Photo.ColorSpace")).toString(),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ExifBuilder, BothDirectoriesHoldTheirFields)
{
    ExifBuilder exif;
    exif.addShort(ExifBuilder::Image, 0x0112, 3);           // Orientation, replaced below
    exif.addShort(ExifBuilder::Image, 0x0112, 6);
    exif.addLong(ExifBuilder::Exif, 0xA002, 4000);          // PixelXDimension
    exif.addShort(ExifBuilder::Exif, ExifBuilder::kColorSpace, 1);
    // 12345 lies far outside this small block, so ColorSpace and PixelXDimension can be found
    // below only if the builder's own offset took its place.
    exif.addLong(ExifBuilder::Image, ExifBuilder::kExifIfdPointer, 12345); // placed by the builder
    const ImageMetadata read = ImageMetadata::fromExif(exif.build(), ImageMetadata::Scope::Everything);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.orientation, 6);
    EXPECT_EQ(read.fields.value(QStringLiteral("Exif.Photo.PixelXDimension")).toString(), QStringLiteral("4000"));
    EXPECT_EQ(read.fields.value(QStringLiteral("Exif.Photo.ColorSpace")).toString(), QStringLiteral("1"));

    // Without Exif fields there is no pointer to an Exif directory.
    ExifBuilder imageOnly;
    imageOnly.addShort(ExifBuilder::Image, 0x0112, 1);
    // Header 8, entry count 2, one entry 12 and next-directory offset 4 make 26 bytes; a pointer
    // entry would add 12 more.
    EXPECT_EQ(imageOnly.build().size(), 8 + 2 + 12 + 4);
}

TEST(ExifBuilder, RationalsAndTextsFollowTheirDirectory)
{
    ExifBuilder exif;
    // The two resolutions differ so that swapped values or offsets would show.
    exif.addRational(ExifBuilder::Image, ExifBuilder::kXResolution, 350, 1);
    exif.addRational(ExifBuilder::Image, ExifBuilder::kYResolution, 351, 1);
    exif.addShort(ExifBuilder::Image, ExifBuilder::kResolutionUnit, ExifBuilder::kResolutionUnitInch);
    exif.addAscii(ExifBuilder::Image, ExifBuilder::kSoftware, "ODD LENGTH"); // 11 bytes with its zero: padded
    exif.addAscii(ExifBuilder::Image, 0x010F, "abc");                       // Make: fits into the entry
    exif.addShort(ExifBuilder::Exif, ExifBuilder::kColorSpace, ExifBuilder::kColorSpaceUncalibrated);
    const QByteArray block = exif.build();
    EXPECT_EQ(block.size() % 2, 0);
    const ImageMetadata read = ImageMetadata::fromExif(block, ImageMetadata::Scope::Everything);
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.dpiX, 350);
    EXPECT_EQ(read.dpiY, 351);
    EXPECT_EQ(read.make, QStringLiteral("abc"));
    EXPECT_EQ(read.fields.value(QStringLiteral("Exif.Image.Software")).toString(), QStringLiteral("ODD LENGTH"));
    EXPECT_EQ(read.fields.value(QStringLiteral("Exif.Photo.ColorSpace")).toString(), QStringLiteral("65535"));
}
