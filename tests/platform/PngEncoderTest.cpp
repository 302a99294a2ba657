#include "platform/ImageReader.h"
#include "platform/PngEncoder.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

using platform::ImageReader;

TEST(PngEncoder, PutsExifBeforeTheImageData)
{
    const QByteArray exif = fixtures::exifBlock(8);
    const QByteArray png = platform::PngEncoder::encode(fixtures::markedPicture(20, 10), exif);
    const int chunk = png.indexOf("eXIf");
    ASSERT_EQ(chunk, 37);
    EXPECT_LT(chunk, png.indexOf("IDAT"));
    EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + chunk - 4), quint32(exif.size()));
    EXPECT_EQ(png.mid(chunk + 4, exif.size()), exif);

    // Qt reads it back (the CRC is right), and so does exiv2.
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "png"));
    EXPECT_EQ(back.size(), QSize(20, 10));
    const QString path = testsupport::sandboxDir() + "/exif.png";
    ASSERT_TRUE(platform::PngEncoder::writeFile(path, fixtures::markedPicture(20, 10), exif));
    const auto p = ImageReader::properties(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->orientation, 8);
}
