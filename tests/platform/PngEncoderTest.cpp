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

TEST(PngEncoder, TheFastEffortKeepsEveryPixelAndStillCompresses)
{
    QImage gradient(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, 255 - y));

    const QByteArray small = platform::PngEncoder::encode(gradient);
    const QByteArray fast = platform::PngEncoder::encode(gradient, {}, platform::PngEncoder::Effort::Fast);
    EXPECT_NE(fast, small) << "the effort was not passed to the writer";
    // zlib's fastest level still compresses: level 0 would store the rows as they are.
    EXPECT_LT(fast.size(), gradient.sizeInBytes() / 2);

    QImage back;
    ASSERT_TRUE(back.loadFromData(fast, "png"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), gradient);
}
