/*
 * Checks the PNG bytes that the encoder writes and the images that come back from them. The Exif
 * tests look for the eXIf chunk at its exact place in the stream, then decode the file to show
 * that it is still valid. The effort test encodes each picture twice, with the default effort and
 * with Effort::Fast, and takes the decoded default as the reference for the fast one.
 */
#include "platform/ImageReader.h"
#include "platform/PngEncoder.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include <QColorSpace>
#include <QtEndian>

#include <gtest/gtest.h>

using platform::ImageReader;

TEST(PngEncoder, PutsExifBeforeTheImageData)
{
    const QByteArray exif = fixtures::exifBlock(8);
    const QByteArray png = platform::PngEncoder::encode(fixtures::markedPicture(20, 10), exif);
    const int chunk = png.indexOf("eXIf");
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, CRC 4), which
    // makes 33. The 4 length bytes of the eXIf chunk follow, so its type starts at 37, directly
    // after IHDR.
    ASSERT_EQ(chunk, 37);
    EXPECT_LT(chunk, png.indexOf("IDAT"));
    // A PNG chunk stores its length big-endian just before its type, and that length counts the
    // data alone, without type or CRC.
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
    // Alpha that varies (premultiplied rounding shows), a flat band and noise.
    QImage picture(300, 200, QImage::Format_ARGB32);
    // Rows 0 to 39 are one opaque colour. Below them alpha falls with the row, from 215 at y = 40
    // to 56 at y = 199, so no row there is opaque.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, y < 40 ? qRgba(250, 250, 245, 255)
                                          : qRgba(x % 256, y % 256, (x * y * 7919) % 256, 255 - y));
    // The two axes differ, about 300 and 150 dots per inch, so that swapping them would show.
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(5906);
    const QImage withSpace = [&] {
        QImage i = picture.convertToFormat(QImage::Format_RGB32);
        i.setColorSpace(QColorSpace::SRgb);
        return i;
    }();
    const QImage withText = [&] {
        QImage i = picture;
        i.setText(QStringLiteral("Title"), QStringLiteral("page"));
        return i;
    }();
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"ARGB32", picture},
        {"ARGB32 premultiplied", picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"RGBA8888 premultiplied", picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied)},
        {"RGB32", picture.convertToFormat(QImage::Format_RGB32)},
        {"RGB888", picture.convertToFormat(QImage::Format_RGB888)},
        {"RGBX8888", picture.convertToFormat(QImage::Format_RGBX8888)},
        {"grey", picture.convertToFormat(QImage::Format_Grayscale8)},
        {"indexed", picture.convertToFormat(QImage::Format_Indexed8)},
        {"one row", picture.copy(0, 100, 300, 1)},
        {"colour space", withSpace},
        {"text", withText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray small = platform::PngEncoder::encode(c.image);
        const QByteArray fast = platform::PngEncoder::encode(c.image, {}, platform::PngEncoder::Effort::Fast);
        EXPECT_NE(fast, small) << "the effort was not passed to the writer";
        // zlib's fastest level still compresses: level 0 would store the rows as they are.
        EXPECT_LT(fast.size(), c.image.height() * c.image.bytesPerLine() / 2 + 200);

        // What comes back is what Qt's own writer gives: format, pixels, resolution and the rest.
        QImage viaQt;
        QImage back;
        ASSERT_TRUE(viaQt.loadFromData(small, "png"));
        ASSERT_TRUE(back.loadFromData(fast, "png"));
        EXPECT_EQ(back.format(), viaQt.format());
        EXPECT_EQ(back, viaQt);
        EXPECT_EQ(back.dotsPerMeterX(), viaQt.dotsPerMeterX());
        EXPECT_EQ(back.dotsPerMeterY(), viaQt.dotsPerMeterY());
        EXPECT_EQ(back.colorSpace(), viaQt.colorSpace());
        EXPECT_EQ(back.textKeys(), viaQt.textKeys());
        // PNG stores alpha unpremultiplied, so only ARGB32 sources are compared with the original
        // itself. A premultiplied source is rounded on conversion, and others may come back in
        // another format; for those the default effort is the measure.
        if (c.image.format() == QImage::Format_ARGB32) {
            EXPECT_EQ(back, c.image);
        }
    }
}

TEST(PngEncoder, TheFastEffortOfAnExifPictureKeepsTheExifBeforeTheImageData)
{
    const QByteArray exif = fixtures::exifBlock(6);
    const QByteArray png =
        platform::PngEncoder::encode(fixtures::markedPicture(20, 10), exif, platform::PngEncoder::Effort::Fast);
    const int chunk = png.indexOf("eXIf");
    ASSERT_EQ(chunk, 37);
    EXPECT_LT(chunk, png.indexOf("IDAT"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "png"));
    EXPECT_EQ(back.size(), QSize(20, 10));
}
