/*
 * Checks the Photoshop loader against files that the fixtures build in memory and save() puts into
 * the sandbox directory. The tests cover the full decode of raw and PackBits data, removal of the
 * white matte from pixels with alpha, the choice between embedded thumbnail and image data,
 * scaling to a size limit, and the out values. Two more feed it damaged files and run it on two
 * threads at once. Colours and sizes are picked so that the result shows which source the loader
 * used.
 */
#include "foundation/PSDlibWraper.h"

#include "foundation/CPSD_Data.h"

#include "ImageFixtures.h"
#include "PsdFixtures.h"
#include "TestSupport.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

using psdfixtures::File;

namespace {

// Returns the full path of the written file; a name used again replaces the earlier file. A failed
// write is only recorded with EXPECT, because ASSERT cannot be used in a function that returns a
// value.
QString save(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

QString save(const QString& name, const File& file) { return save(name, psdfixtures::write(file)); }

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Compares each colour channel on its own and ignores alpha. The tolerance is for pictures that
// went through JPEG, which does not keep exact values.
bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(PSDlibWraper, RawAndPackBitsGiveTheSameUprightPicture)
{
    const QImage picture = psdfixtures::picture();
    // The 16-bit cases carry 0x5A in every low byte, so they equal the 8-bit picture only if the
    // loader keeps the high byte of each sample.
    const struct {
        const char* name;
        int depth, compression;
    } cases[] = {{"raw8", 8, 0}, {"packbits8", 8, 1}, {"raw16", 16, 0}, {"packbits16", 16, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = save(QString::fromLatin1(c.name) + ".psd",
                                  psdfixtures::rgbFile(picture, 3, c.depth, c.compression));
        const QImage image = PSDlibWraper::newImage(path, false, 0, nullptr, nullptr);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)) << "top row first";
        EXPECT_EQ(image, picture.convertToFormat(QImage::Format_RGBA8888));
    }
}

TEST(PSDlibWraper, AlphaComesFromTheFourthChannelFreedFromTheWhiteMatte)
{
    QImage stored(4, 1, QImage::Format_RGBA8888);
    // Each pixel covers one case at its alpha: a general value and both extremes at 128, then
    // fully transparent and fully opaque.
    stored.setPixelColor(0, 0, QColor(200, 0, 255, 128));
    stored.setPixelColor(1, 0, QColor(0, 0, 0, 128));
    stored.setPixelColor(2, 0, QColor(77, 88, 99, 0));
    stored.setPixelColor(3, 0, QColor(33, 44, 55, 255));
    // Indexed by alpha first and stored value second, so table[128][200] is the colour expected
    // for a stored 200 at alpha 128.
    const auto& table = CPSD_Data::InitConvertAlpha();

    const QImage image = PSDlibWraper::newImage(save("alpha.psd", psdfixtures::rgbFile(stored, 4)), false, 0,
                                                nullptr, nullptr);
    ASSERT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(table[128][200], 0, 255, 128));
    // At alpha 128 a white matte adds about 127 to each channel, so taking it away from a stored 0
    // gives a negative number that has to be held at 0.
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 0, 128)) << "clamped, not wrapped";
    // With alpha 0 the stored colour comes back unchanged, as it does with alpha 255, where no
    // matte is mixed in.
    EXPECT_EQ(image.pixelColor(2, 0), QColor(77, 88, 99, 0));
    EXPECT_EQ(image.pixelColor(3, 0), QColor(33, 44, 55, 255));

    // The same pixels load above as four PackBits channels; stored raw, or with a fifth channel
    // added, they must give a null image.
    for (const auto& [name, file] : {std::pair{"raw alpha", psdfixtures::rgbFile(stored, 4, 8, 0)},
                                     std::pair{"five channels", psdfixtures::rgbFile(stored, 5)}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PSDlibWraper::newImage(save("refused.psd", file), false, 0, nullptr, nullptr).isNull());
    }
}

TEST(PSDlibWraper, ThumbnailPathTakesTheEmbeddedJpeg)
{
    const QByteArray jpeg = fixtures::jpeg(solid(16, 8, Qt::green), 0, {}, 95);
    File zip = psdfixtures::rgbFile(solid(40, 20, Qt::blue));
    // Two bytes of compression field with the value 2, then seven bytes of junk. The length is
    // passed because the leading zero byte would otherwise end the string at once. With this data
    // an image can only come from the thumbnail.
    zip.imageData = QByteArray("\x00\x02garbage", 9);

    const struct {
        const char* name;
        QByteArray resource;
    } cases[] = {
        {"1036", psdfixtures::thumbnailResource(jpeg, 16, 8)},
        {"1033", psdfixtures::thumbnailResource(jpeg, 16, 8, 1033)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File f = zip;
        f.resources = c.resource;
        const QString path = save("thumb.psd", f);
        // Values no load would produce, so that a write to either of them shows.
        QSize real(-1, -1);
        int orientation = -1;
        const QImage thumb = PSDlibWraper::newImage(path, true, 0, &real, &orientation);
        ASSERT_FALSE(thumb.isNull());
        EXPECT_EQ(thumb.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(thumb.size(), QSize(16, 8));
        EXPECT_TRUE(near(thumb.pixelColor(3, 3), Qt::green));
        EXPECT_EQ(real, QSize(-1, -1)) << "the thumbnail path writes neither";
        EXPECT_EQ(orientation, -1);
        // The limit also enlarges: 16 by 8 grows by 6.25 to 100 by 50.
        EXPECT_EQ(PSDlibWraper::newImage(path, true, 100, nullptr, nullptr).size(), QSize(100, 50));
        EXPECT_TRUE(PSDlibWraper::newImage(path, false, 100, nullptr, nullptr).isNull()) << "ZIP image data";
    }

    // The JPEG's own EXIF thumbnail is taken before the JPEG itself.
    File withExif = zip;
    // Differs from the outer JPEG in both size and colour, so the two checks below tell which of
    // them was decoded.
    const QByteArray exifThumb = fixtures::jpeg(solid(8, 4, Qt::red), 0, {}, 95);
    withExif.resources = psdfixtures::thumbnailResource(fixtures::jpeg(solid(16, 8, Qt::green), 0, exifThumb), 16, 8);
    const QImage inner = PSDlibWraper::newImage(save("exif.psd", withExif), true, 0, nullptr, nullptr);
    EXPECT_EQ(inner.size(), QSize(8, 4));
    EXPECT_TRUE(near(inner.pixelColor(2, 2), Qt::red));

    // Without a thumbnail resource the picture comes from the image data.
    const QImage fromData = PSDlibWraper::newImage(save("plain.psd", psdfixtures::rgbFile(solid(40, 20, Qt::blue))),
                                                   true, 0, nullptr, nullptr);
    EXPECT_EQ(fromData.size(), QSize(40, 20));
    // An exact match is possible here because PackBits loses nothing, unlike the JPEG thumbnails
    // above.
    EXPECT_EQ(fromData.pixelColor(5, 5), QColor(Qt::blue));
}

TEST(PSDlibWraper, SizeLimitAndOutValues)
{
    File f = psdfixtures::rgbFile(psdfixtures::picture(400, 200));
    f.resources = psdfixtures::resource(1039, "profile bytes");
    const QString path = save("big.psd", f);
    // The size is that of the returned image, while real is the size stored in the file whatever
    // the limit. With a limit of 100, 400 by 200 shrinks to a quarter and 40 by 20 grows by 2.5,
    // both to 100 by 50.
    const struct {
        const char* name;
        QString path;
        int maxSize;
        QSize size, real;
    } cases[] = {
        {"whole", path, 0, {400, 200}, {400, 200}},
        {"smaller", path, 100, {100, 50}, {400, 200}},
        {"larger", save("small.psd", psdfixtures::rgbFile(psdfixtures::picture(40, 20))), 100, {100, 50}, {40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSize real;
        int orientation = -1;
        QByteArray icc;
        const QImage image = PSDlibWraper::newImage(c.path, false, c.maxSize, &real, &orientation, &icc);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(orientation, 0);
        // The profile has 13 bytes, which the resource block pads to 14, and the loader hands back
        // the padding byte too. A file without the resource leaves the array empty.
        EXPECT_EQ(icc, c.path == path ? QByteArray("profile bytes\0", 14) : QByteArray());
    }
    // A failed load writes nothing.
    QSize real(-1, -1);
    int orientation = -1;
    EXPECT_TRUE(PSDlibWraper::newImage(save("bad.psd", "8BPS"), false, 0, &real, &orientation).isNull());
    EXPECT_EQ(real, QSize(-1, -1));
    EXPECT_EQ(orientation, -1);
}

// Every truncation and every flipped byte of a file that uses each section:
// no image or a valid one, never an access outside a buffer (run it under
// the sanitizers).
TEST(PSDlibWraper, DamagedFilesNeverCrash)
{
    QImage stored = psdfixtures::picture(6, 4);
    // One half-transparent pixel, so that the damaged files also reach the matte removal.
    stored.setPixelColor(2, 1, QColor(200, 10, 10, 128));
    File f = psdfixtures::rgbFile(stored, 4);
    f.resources = psdfixtures::resource(1039, "icc", "abc")
        + psdfixtures::thumbnailResource(fixtures::jpeg(solid(8, 4, Qt::green), 0, {}, 50), 8, 4);
    f.layers = QByteArray(6, 1);
    const QByteArray good = psdfixtures::write(f);
    // The undamaged file has to load, or the loops below would only test files that are refused
    // anyway.
    ASSERT_FALSE(PSDlibWraper::newImage(save("good.psd", good), false, 0, nullptr, nullptr).isNull());

    // A new name for each: replacing one file over and over is slow here.
    auto check = [](const QString& name, const QByteArray& bytes) {
        const QString path = save(name, bytes);
        // Both paths are tried on each file, since damage in the thumbnail resource matters to one
        // and damage in the image data to the other.
        for (const bool thumbnail : {false, true}) {
            const QImage image = PSDlibWraper::newImage(path, thumbnail, 0, nullptr, nullptr);
            if (!image.isNull()) {
                EXPECT_GT(image.width(), 0);
                EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
            }
        }
    };
    // Runs from an empty file to one that lacks only its last byte.
    for (qsizetype n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "truncated at " << n);
        check(QStringLiteral("cut%1.psd").arg(n), good.left(n));
    }
    for (qsizetype i = 0; i < good.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "byte flipped at " << i);
        QByteArray bytes = good;
        // Inverts all eight bits, so the first signature byte 0x38 becomes 0xC7. The copy is made
        // afresh each time, which keeps the damage to a single byte.
        bytes[i] = char(~bytes[i]);
        check(QStringLiteral("flip%1.psd").arg(i), bytes);
    }
}

TEST(PSDlibWraper, ThreadsDecodeLikeOneAfterTheOther)
{
    // The two files differ in size, channel count, depth and compression, and b is also scaled, so
    // state shared between two decodes would be likely to show as a wrong picture.
    const QString a = save("a.psd", psdfixtures::rgbFile(psdfixtures::picture(300, 200), 4, 8, 1));
    const QString b = save("b.psd", psdfixtures::rgbFile(psdfixtures::picture(200, 300), 3, 16, 0));
    // Decoded before any thread starts, as the reference for what each thread must produce.
    const QImage expectedA = PSDlibWraper::newImage(a, false, 0, nullptr, nullptr);
    const QImage expectedB = PSDlibWraper::newImage(b, false, 120, nullptr, nullptr);
    ASSERT_FALSE(expectedA.isNull());
    ASSERT_FALSE(expectedB.isNull());

    // Each thread fills only its own vector, and both are read after the joins, so no lock is
    // needed.
    std::vector<QImage> gotA(20), gotB(20);
    std::thread ta([&] {
        for (QImage& image : gotA)
            image = PSDlibWraper::newImage(a, false, 0, nullptr, nullptr);
    });
    std::thread tb([&] {
        for (QImage& image : gotB)
            image = PSDlibWraper::newImage(b, false, 120, nullptr, nullptr);
    });
    ta.join();
    tb.join();
    for (const QImage& image : gotA)
        EXPECT_EQ(image, expectedA);
    for (const QImage& image : gotB)
        EXPECT_EQ(image, expectedB);
}
