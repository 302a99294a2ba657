#include "platform/ImageMetadata.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include <QColorSpace>
#include <QtEndian>

#include <gtest/gtest.h>

using platform::ImageReader;
using platform::JpegCodec;

TEST(JpegCodec, WritesDensityQualityProfileAndSegments)
{
    const QImage picture = fixtures::markedPicture(64, 48);
    JpegCodec::EncodeOptions o;
    o.quality = 50;
    o.densityUnit = 1;
    o.xDensity = 350;
    o.yDensity = 300;
    o.iccProfile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    o.extraSegments.append({0xE1, QByteArray("Exif\0\0", 6) + fixtures::exifBlock(3)});
    o.extraSegments.append({0xEC, QByteArray("Ducky-ish payload")});
    const QByteArray bytes = JpegCodec::encode(picture, o);
    ASSERT_FALSE(bytes.isEmpty());

    // JFIF APP0 right after SOI, then our segments in order.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\xFF\xE0", 2));
    EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(quint8(bytes[13]), 1);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 14), 350);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 16), 300);
    const int app1 = bytes.indexOf(QByteArray("\xFF\xE1", 2));
    const int app12 = bytes.indexOf(QByteArray("\xFF\xEC", 2));
    ASSERT_GT(app1, 0);
    EXPECT_GT(app12, app1);
    EXPECT_EQ(bytes.mid(app12 + 4, 17), QByteArray("Ducky-ish payload"));

    const auto header = JpegCodec::readHeader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->xDensity, 350);
    EXPECT_EQ(header->yDensity, 300);
    EXPECT_EQ(header->iccProfile, o.iccProfile);
    EXPECT_EQ(platform::ImageMetadata::fromExif(header->exif, platform::ImageMetadata::Scope::Orientation).orientation, 3);

    // Quality scales the standard tables: the first luminance entry is 16 at
    // quality 50 and 2 at quality 95.
    for (const auto& [q, dc] : {std::pair {50, 16}, std::pair {95, 2}}) {
        o.quality = q;
        const QByteArray b = JpegCodec::encode(picture, o);
        const int dqt = b.indexOf(QByteArray("\xFF\xDB", 2));
        ASSERT_GT(dqt, 0);
        EXPECT_EQ(quint8(b[dqt + 5]), dc) << q;
    }
    o.quality = 95;
    const QByteArray better = JpegCodec::encode(picture, o);
    EXPECT_GT(better.size(), bytes.size());

    // Without JFIF the first segment is ours; bad segments are refused.
    o.writeJfif = false;
    EXPECT_EQ(JpegCodec::encode(picture, o).mid(2, 2), QByteArray("\xFF\xE1", 2));
    o.extraSegments = {{0xC0, "SOF is no APP segment"}};
    EXPECT_TRUE(JpegCodec::encode(picture, o).isEmpty());
    o.extraSegments = {{0xE1, QByteArray(70000, 'x')}};
    EXPECT_TRUE(JpegCodec::encode(picture, o).isEmpty());

    // Qt's native 32-bit formats are read in place and encode to the same file.
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32})
        EXPECT_EQ(JpegCodec::encode(picture.convertToFormat(format), o),
                  JpegCodec::encode(picture.convertToFormat(QImage::Format_RGBX8888), o)) << format;

    const QString path = testsupport::sandboxDir() + "/out.jpg";
    EXPECT_TRUE(JpegCodec::writeFile(path, better));
    EXPECT_EQ(ImageReader::properties(path)->pixelWidth, 64);
    EXPECT_TRUE(JpegCodec::writeFile(path, bytes, false));
    EXPECT_EQ(testsupport::readFile(path), bytes);
}

TEST(JpegCodec, GreySamplesMakeAOneComponentJfifFile)
{
    uchar gray[3 * 5] = {};
    for (int i = 0; i < 15; ++i)
        gray[i] = uchar(i * 17);
    JpegCodec::EncodeOptions o;
    o.quality = 99;
    o.xDensity = o.yDensity = 350;
    const QByteArray bytes = JpegCodec::encodeGrayscale(gray, 3, 4, 4, o); // rows padded to 4 bytes
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
    const auto header = JpegCodec::readHeader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->components, 1);
    EXPECT_EQ(header->width, 3);
    EXPECT_EQ(header->height, 4);
    EXPECT_EQ(header->xDensity, 350);
    const QImage decoded = JpegCodec::decode(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), 0);
    EXPECT_NEAR(qRed(decoded.pixel(2, 3)), gray[3 * 4 + 2], 2);
    EXPECT_TRUE(JpegCodec::encodeGrayscale(gray, 3, 4, 2, o).isEmpty()); // rows shorter than the width
}
