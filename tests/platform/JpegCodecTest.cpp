/*
 * Checks the JPEG encoder and decoder against each other and against the file format itself.
 * Encoded bytes are inspected at fixed offsets from the start or from a found marker, then parsed
 * again by readHeader, and in the later tests decoded to pixels. Most calls work on memory; the
 * first test also writes files into the test sandbox and reads them back. Refused input shows up
 * as an empty byte array or a null image, so those results are checked as deliberately as the good
 * ones.
 */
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
    // The length is passed explicitly because the identifier ends in two zero bytes, which a plain
    // C string would lose. The 3 given to the fixture is the orientation expected back from the
    // header further down.
    o.extraSegments.append({0xE1, QByteArray("Exif\0\0", 6) + fixtures::exifBlock(3)});
    o.extraSegments.append({0xEC, QByteArray("Ducky-ish payload")});
    const QByteArray bytes = JpegCodec::encode(picture, o);
    ASSERT_FALSE(bytes.isEmpty());

    // JFIF APP0 right after SOI, then our segments in order.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\xFF\xE0", 2));
    // Offset 6 follows from SOI (2 bytes), the APP0 marker (2) and its length field (2). The
    // identifier takes 5 bytes and the version 2, which puts the density unit at 13 and the two
    // big-endian densities at 14 and 16.
    EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(quint8(bytes[13]), 1);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 14), 350);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 16), 300);
    const int app1 = bytes.indexOf(QByteArray("\xFF\xE1", 2));
    const int app12 = bytes.indexOf(QByteArray("\xFF\xEC", 2));
    ASSERT_GT(app1, 0);
    EXPECT_GT(app12, app1);
    // Skips the marker and the length field, 2 bytes each; the payload text is 17 characters long.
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
        // The first table entry sits 5 bytes after the start of the marker: 2 for the marker, 2
        // for the length, 1 for precision and table number. At quality 95 the scale is 200 - 2 *
        // 95 = 10 percent, so 16 becomes 1.6, rounded to 2.
        const int dqt = b.indexOf(QByteArray("\xFF\xDB", 2));
        ASSERT_GT(dqt, 0);
        EXPECT_EQ(quint8(b[dqt + 5]), dc) << q;
    }
    // Nothing but the quality differs from the first encode, so the growth in size comes from it
    // alone.
    o.quality = 95;
    const QByteArray better = JpegCodec::encode(picture, o);
    EXPECT_GT(better.size(), bytes.size());

    // Without JFIF the first segment is ours; bad segments are refused.
    o.writeJfif = false;
    // With APP0 gone, offset 2 directly after SOI must hold the marker of the first extra segment,
    // APP1.
    EXPECT_EQ(JpegCodec::encode(picture, o).mid(2, 2), QByteArray("\xFF\xE1", 2));
    o.extraSegments = {{0xC0, "SOF is no APP segment"}};
    EXPECT_TRUE(JpegCodec::encode(picture, o).isEmpty());
    // A segment states its length in 16 bits and counts those two bytes too, so at most 65533
    // bytes of payload fit; 70000 cannot be expressed.
    o.extraSegments = {{0xE1, QByteArray(70000, 'x')}};
    EXPECT_TRUE(JpegCodec::encode(picture, o).isEmpty());

    // Qt's native 32-bit formats are read in place and encode to the same file.
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32})
        EXPECT_EQ(JpegCodec::encode(picture.convertToFormat(format), o),
                  JpegCodec::encode(picture.convertToFormat(QImage::Format_RGBX8888), o)) << format;

    const QString path = testsupport::sandboxDir() + "/out.jpg";
    EXPECT_TRUE(JpegCodec::writeFile(path, better));
    EXPECT_EQ(ImageReader::properties(path)->pixelWidth, 64);
    // The path already holds the other encoding, which has a different size, so the byte
    // comparison also proves that the old content was replaced completely.
    EXPECT_TRUE(JpegCodec::writeFile(path, bytes, false));
    EXPECT_EQ(testsupport::readFile(path), bytes);
}

TEST(JpegCodec, GreySamplesMakeAOneComponentJfifFile)
{
    // Four rows of 3 samples with a stride of 4 need 3 * 4 + 3 = 15 bytes: the last row has no
    // padding behind it, so the encoder must not read a full stride there.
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
    // The last pixel is sample 14, with the value 14 * 17 = 238. A wrong stride would fetch
    // another sample and miss by far more than the 2 levels granted for lossy coding.
    EXPECT_NEAR(qRed(decoded.pixel(2, 3)), gray[3 * 4 + 2], 2);
    EXPECT_TRUE(JpegCodec::encodeGrayscale(gray, 3, 4, 2, o).isEmpty()); // rows shorter than the width
}

namespace {

// Every channel different and changing, so that a swapped or shifted byte shows.
QImage gradientPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows only with x and green only with y, while blue mixes both and wraps at 256: the
    // last pixel of a 203 by 119 picture has 202 * 3 + 118 * 5 = 1196, stored as 172.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 3 + y * 5) & 255));
    return image;
}

} // namespace

// Takes the RGBA decode of each file as the reference and demands the same colours from every
// other output format, at every scale. The sources are colour, grey and CMYK. Their sides are all
// odd, so each reduced size has to be rounded, and the size check catches formats that round
// differently.
TEST(JpegCodec, DecodesIntoQtsNativeWordsTheBytesOfTheRgbaDecodeReordered)
{
    uchar cmyk[5 * 3 * 4];
    for (int i = 0; i < int(sizeof cmyk); ++i)
        cmyk[i] = uchar(i * 17);
    // The image pads its rows to 4 bytes, so 37 samples take 40 bytes and the stride must come
    // from bytesPerLine. The largest sample is 36 * 6 + 20 = 236, which fits a byte without
    // wrapping.
    const QByteArray gray = [] {
        QImage g(37, 21, QImage::Format_Grayscale8);
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                g.scanLine(y)[x] = uchar(x * 6 + y);
        return JpegCodec::encodeGrayscale(g.constBits(), g.width(), g.height(), g.bytesPerLine(), {});
    }();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"colour", JpegCodec::encode(gradientPicture(203, 119), {})},
        {"grey", gray},
        {"CMYK", JpegCodec::encodeCmyk(cmyk, 5, 3, 20, {})},
    };
    // The premultiplied format can be held to the same values as the straight ones because every
    // pixel is opaque: multiplying by an alpha of 255 changes nothing.
    const QImage::Format natives[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                      QImage::Format_RGB32};
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uchar*>(c.bytes.constData());
        const std::size_t size = std::size_t(c.bytes.size());
        for (const int denominator : {1, 2, 4, 8}) {
            SCOPED_TRACE(std::string(c.what) + " at 1/" + std::to_string(denominator));
            const QImage rgba = JpegCodec::decodeScaled(data, size, denominator);
            ASSERT_FALSE(rgba.isNull());
            ASSERT_EQ(rgba.format(), QImage::Format_RGBA8888);
            for (const QImage::Format format : natives) {
                SCOPED_TRACE(int(format));
                const QImage words =
                    JpegCodec::decodeScaled(data, size, denominator, nullptr, JpegCodec::kDefaultMaxPixels, format);
                ASSERT_EQ(words.format(), format);
                ASSERT_EQ(words.size(), rgba.size());
                // Mismatches are counted and checked once per image, so a broken format gives one
                // failure with a number instead of one per pixel.
                int differing = 0;
                for (int y = 0; y < rgba.height(); ++y) {
                    const uchar* in = rgba.constScanLine(y);
                    // A QRgb is a 32-bit word whose byte order depends on the machine, whereas
                    // RGBA8888 is a fixed byte sequence. Building the expected word with qRgba
                    // keeps the comparison independent of endianness.
                    const auto* out = reinterpret_cast<const QRgb*>(words.constScanLine(y));
                    for (int x = 0; x < rgba.width(); ++x, in += 4)
                        differing += out[x] != qRgba(in[0], in[1], in[2], 255) || in[3] != 255;
                }
                EXPECT_EQ(differing, 0);
            }
            // The RGBA byte formats take the same bytes under their own names.
            for (const QImage::Format format : {QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBX8888}) {
                QImage same =
                    JpegCodec::decodeScaled(data, size, denominator, nullptr, JpegCodec::kDefaultMaxPixels, format);
                ASSERT_EQ(same.format(), format);
                // Changes the format label without touching the bytes. Images of different formats
                // never compare equal, and a real conversion could hide a difference in the data.
                same.reinterpretAsFormat(QImage::Format_RGBA8888);
                EXPECT_EQ(same, rgba);
            }
        }
        // Formats the decoder does not write are refused, not guessed at.
        for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_Invalid})
            EXPECT_TRUE(JpegCodec::decode(data, size, 0, nullptr, JpegCodec::kDefaultMaxPixels, format).isNull());
    }
}
