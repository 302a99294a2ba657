/*
 * Checks decoding and header reading of images, mostly on pictures made in memory by the fixtures.
 * The marked picture has a green top-left corner, red in its upper half and blue in its lower
 * half, so a few pixels tell how a result was turned. Decoding is tried with a maximum size, a
 * size to cover, the embedded thumbnail and a second pixel format, and properties() is tried on
 * files and on bytes. Damaged input must give an empty result rather than a crash. Files go into
 * the sandbox folder, and some names are used by more than one test, which is why each test writes
 * its own first.
 */
#include "platform/ImageMetadata.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::ImageReader;
using platform::JpegCodec;

namespace {

QString sandboxFile(const QString& name) { return testsupport::sandboxDir() + QLatin1Char('/') + name; }

// Compares channel by channel and ignores alpha. The wide default tolerance absorbs JPEG loss and
// the blending that scaling brings; pure red, green, blue and white still stay far apart.
bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The image as a file of a format Qt's writers know.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

TEST(ImageReader, OrientationSixThumbnailAndFullImageAreUpright)
{
    // Stored landscape; orientation 6 says the camera was turned clockwise, so
    // the upright picture is portrait with the stored top-left corner at its
    // top right.
    const QString path = sandboxFile("o6.jpg");
    ASSERT_TRUE(fixtures::write(path, fixtures::jpeg(fixtures::markedPicture(4000, 3000), 6)));

    ImageReader::Options thumb;
    thumb.maxPixelSize = 160;
    const auto t = ImageReader::decode(path, thumb);
    ASSERT_TRUE(t);
    // The limit applies to the longer side of the upright picture: 3000 x 4000 divided by 25 is
    // 120 x 160.
    EXPECT_EQ(t->image.size(), QSize(120, 160));
    // The stored size stays as the file has it, neither turned nor scaled.
    EXPECT_EQ(t->storedSize, QSize(4000, 3000));
    EXPECT_EQ(t->orientation, 6);
    EXPECT_EQ(t->image.format(), QImage::Format_RGBA8888_Premultiplied);
    // A quarter turn clockwise takes stored (x, y) to (height - 1 - y, x), so in a thumbnail 120
    // stored rows high (115, 5) comes from (5, 4), inside the green corner.
    EXPECT_TRUE(near(t->image.pixelColor(115, 5), Qt::green));
    EXPECT_TRUE(near(t->image.pixelColor(100, 80), Qt::red)) << "stored top half is the right half";
    EXPECT_TRUE(near(t->image.pixelColor(10, 80), Qt::blue));

    const auto full = ImageReader::decode(path, ImageReader::Options {});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->image.size(), QSize(3000, 4000));
    EXPECT_TRUE(near(full->image.pixelColor(2990, 10), Qt::green));
    // The upright top left is the stored bottom left, which is blue.
    EXPECT_TRUE(near(full->image.pixelColor(10, 10), Qt::blue));

    ImageReader::Options asStored;
    asStored.maxPixelSize = 160;
    // Without the turn the longer side is the width, and the green corner stays at the top left.
    asStored.applyOrientation = false;
    const auto s = ImageReader::decode(path, asStored);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->image.size(), QSize(160, 120));
    EXPECT_TRUE(near(s->image.pixelColor(5, 5), Qt::green));
}

TEST(ImageReader, EveryOrientationBringsTheMarkerToTheTopLeft)
{
    // Build the stored form of each orientation from an upright picture by the
    // inverse transform, then check the reader undoes it.
    const QImage upright = fixtures::markedPicture(40, 30);
    // Orientations 2, 3, 4, 5 and 7 undo themselves, 5 and 7 being flips about a diagonal. 6 and 8
    // undo each other, so the stored form of 6 is turned by 270 degrees and that of 8 by 90.
    const struct {
        int orientation;
        QImage stored;
    } cases[] = {
        {1, upright},
        {2, upright.mirrored(true, false)},
        {3, upright.transformed(QTransform().rotate(180))},
        {4, upright.mirrored(false, true)},
        {5, upright.transformed(QTransform().rotate(90)).mirrored(true, false)},
        {6, upright.transformed(QTransform().rotate(270))},
        {7, upright.transformed(QTransform().rotate(270)).mirrored(true, false)},
        {8, upright.transformed(QTransform().rotate(90))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QImage seen = ImageReader::applyOrientation(c.stored, c.orientation);
        // The forms 5 to 8 are 30 x 40 when stored, so the size alone already shows whether the
        // sides were swapped back.
        EXPECT_EQ(seen.size(), upright.size());
        // Three corners are enough to tell the eight transforms apart, and the colours can be
        // compared exactly because no lossy coding is involved.
        EXPECT_EQ(seen.pixelColor(2, 2), QColor(Qt::green));
        EXPECT_EQ(seen.pixelColor(38, 28), QColor(Qt::blue));
        EXPECT_EQ(seen.pixelColor(38, 2), QColor(Qt::red));
    }
}

TEST(ImageReader, EmbeddedThumbnailIsTakenOnlyWhenAllowed)
{
    // The embedded thumbnail is all white: easy to tell from the real picture.
    QImage white(80, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = sandboxFile("thumb.jpg");
    ASSERT_TRUE(fixtures::write(path, fixtures::jpeg(fixtures::markedPicture(800, 600), 1, fixtures::jpeg(white))));

    ImageReader::Options o;
    o.maxPixelSize = 160;
    o.useEmbeddedThumbnail = true;
    const auto embedded = ImageReader::decode(path, o);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->image.size(), QSize(80, 60)) << "a smaller embedded thumbnail is not enlarged";
    EXPECT_TRUE(near(embedded->image.pixelColor(5, 5), Qt::white));
    // The size reported is the main picture's even when the pixels came from its thumbnail.
    EXPECT_EQ(embedded->storedSize, QSize(800, 600));

    o.useEmbeddedThumbnail = false;
    const auto made = ImageReader::decode(path, o);
    ASSERT_TRUE(made);
    // The same file now gives the real picture, 800 x 600 divided by 5.
    EXPECT_EQ(made->image.size(), QSize(160, 120));
    EXPECT_TRUE(near(made->image.pixelColor(5, 5), Qt::green));
}

TEST(ImageReader, PropertiesComeFromTheFilesOwnHeaders)
{
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(128);
    QImage rgb16(30, 20, QImage::Format_RGBX64);
    rgb16.fill(Qt::darkCyan);
    QImage rgba(30, 20, QImage::Format_ARGB32);
    rgba.fill(QColor(10, 20, 30, 40));
    rgba.setDotsPerMeterX(11811); // 300 dpi
    rgba.setDotsPerMeterY(11811);
    // Two by two pixels of four channels, hence 16 bytes in rows of 8.
    const uchar cmykPixels[4 * 4] = {};

    const auto qtBytes = [](const QImage& image, const char* format) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        QImageWriter(&buf, format).write(image);
        return b;
    };

    // The order matters: the checks after the loop pick the first row and the sixth by index.
    // Alpha does not count as part of the colour model, and a palette image is reported by the
    // colours it stands for, as 8-bit RGB. The PSD rows hold no picture data, so their answers
    // must come from the header alone.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* model;
        int depth;
        QSize size;
    } cases[] = {
        {"rgb jpeg", fixtures::jpeg(fixtures::markedPicture(64, 48), 6), "RGB", 8, {64, 48}},
        {"grey jpeg", qtBytes(grey, "jpeg"), "Gray", 8, {30, 20}},
        {"cmyk jpeg", JpegCodec::encodeCmyk(cmykPixels, 2, 2, 8, {}), "CMYK", 8, {2, 2}},
        {"grey png", qtBytes(grey, "png"), "Gray", 8, {30, 20}},
        {"16-bit png", qtBytes(rgb16, "png"), "RGB", 16, {30, 20}},
        {"rgba png", qtBytes(rgba, "png"), "RGB", 8, {30, 20}},
        {"palette png", qtBytes(fixtures::markedPicture(30, 20).convertToFormat(QImage::Format_Indexed8), "png"), "RGB", 8, {30, 20}},
        {"16-bit tiff", qtBytes(rgb16, "tiff"), "RGB", 16, {30, 20}},
        {"grey tiff", qtBytes(grey, "tiff"), "Gray", 8, {30, 20}},
        {"bmp", qtBytes(fixtures::markedPicture(30, 20), "bmp"), "RGB", 8, {30, 20}},
        {"16-bit psd", fixtures::psdHeader(30, 20, 16, 3, 3), "RGB", 16, {30, 20}},
        {"cmyk psd", fixtures::psdHeader(30, 20, 8, 4, 4), "CMYK", 8, {30, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt's writers leave nothing behind when a format is not supported, so this tells a
        // missing image plugin from a fault of the reader.
        ASSERT_FALSE(c.bytes.isEmpty());
        const auto p = ImageReader::properties(c.bytes);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->colorModel, QLatin1String(c.model));
        EXPECT_EQ(p->depth, c.depth);
        EXPECT_EQ(QSize(p->pixelWidth, p->pixelHeight), c.size);
    }

    const auto jpegProps = ImageReader::properties(cases[0].bytes);
    EXPECT_EQ(jpegProps->orientation, 6);
    EXPECT_EQ(jpegProps->metadata.make, "Maker");
    EXPECT_EQ(jpegProps->metadata.dateTime, "2024:05:06 07:08:09");
    EXPECT_DOUBLE_EQ(jpegProps->dpiX, 72);

    const auto pngProps = ImageReader::properties(cases[5].bytes);
    EXPECT_TRUE(pngProps->hasAlpha);
    // PNG stores whole dots per metre: 11811 x 0.0254 is 299.9994, so the value comes back close
    // to 300 but not equal.
    EXPECT_NEAR(pngProps->dpiX, 300, 0.1);
    // Zero stands for a file that states no orientation, as opposed to 1 for one that says it is
    // upright.
    EXPECT_EQ(pngProps->orientation, 0);
}

TEST(ImageReader, DecodesOtherFormatsAndGreyAndCmykJpegs)
{
    QImage rgba(50, 40, QImage::Format_ARGB32);
    rgba.fill(QColor(255, 0, 0, 128));
    const QByteArray png = encoded(rgba, "png");
    ImageReader::Options o;
    o.maxPixelSize = 25;
    const auto d = ImageReader::decode(png, o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->image.size(), QSize(25, 20));
    EXPECT_EQ(d->orientation, 0);
    EXPECT_EQ(d->image.format(), QImage::Format_RGBA8888_Premultiplied);
    // Premultiplied storage and scaling both round, so the alpha may be off by a step or two.
    EXPECT_NEAR(d->image.pixelColor(3, 3).alpha(), 128, 2);

    // Plain CMYK 0/0/0/0 is paper white; full cyan has no red.
    uchar cmyk[2 * 1 * 4] = {0, 0, 0, 0, 255, 0, 0, 0};
    // The bytes run cyan, magenta, yellow, black, with 0 for no ink and 255 for full; two pixels
    // make a row of 8 bytes.
    const auto c = ImageReader::decode(JpegCodec::encodeCmyk(cmyk, 2, 1, 8, {}), {});
    ASSERT_TRUE(c);
    EXPECT_TRUE(near(c->image.pixelColor(0, 0), Qt::white, 12));
    EXPECT_LT(c->image.pixelColor(1, 0).red(), 60);
    EXPECT_GT(c->image.pixelColor(1, 0).blue(), 190);
}

TEST(ImageReader, CorruptAndHostileInputFailsCleanly)
{
    const QByteArray good = fixtures::jpeg(fixtures::markedPicture(64, 48));
    QByteArray hugeJpeg = good;
    // Patch the frame header to claim 60000 x 60000 pixels.
    const int sof = hugeJpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(60000, hugeJpeg.data() + sof + 5);
    qToBigEndian<quint16>(60000, hugeJpeg.data() + sof + 7);

    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        QImageWriter(&buf, "png").write(fixtures::markedPicture(64, 48));
    }
    QByteArray hugePng = png;
    // A PNG opens with 8 signature bytes, then 4 of chunk length and 4 of chunk name, which puts
    // the width at 16 and the height at 20.
    qToBigEndian<quint32>(100000, hugePng.data() + 16);
    qToBigEndian<quint32>(100000, hugePng.data() + 20);

    QByteArray garbled = good;
    // Overwrites each seventh byte of the second half with FF, the byte that introduces a marker,
    // but spares the last two so that the file still ends as a JPEG does.
    for (int i = good.size() / 2; i < good.size() - 2; i += 7)
        garbled[i] = char(0xFF);

    // The absurd sizes would need huge buffers if believed: 60000 x 60000 pixels at four bytes are
    // 14.4 GB. The TIFF row announces 65535 directory entries and then ends.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "just some words, no picture\n"},
        {"jpeg signature only", QByteArray("\xFF\xD8\xFF", 3)},
        {"truncated jpeg", good.left(good.size() / 2)},
        {"garbled jpeg", garbled},
        {"absurd jpeg size", hugeJpeg},
        {"truncated png", png.left(png.size() / 2)},
        {"absurd png size", hugePng},
        {"psd header only", fixtures::psdHeader(30000, 30000, 8, 3, 3)},
        {"tiff header only", QByteArray("II\x2A\x00\x08\x00\x00\x00\xFF\xFF", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ImageReader::decode(c.bytes, {}));
        ImageReader::Options thumb;
        thumb.maxPixelSize = 160;
        thumb.useEmbeddedThumbnail = true;
        // Asking for the embedded thumbnail and asking for a cover size in the drawing format may
        // take other ways through the reader, so the same bytes are tried with those options too.
        EXPECT_FALSE(ImageReader::decode(c.bytes, thumb));
        ImageReader::Options drawing;
        drawing.coverSize = QSize(20, 20);
        drawing.format = ImageReader::kDrawingFormat;
        EXPECT_FALSE(ImageReader::decode(c.bytes, drawing));
        // Headers can be intact where the pixels are not, so some rows may rightly have properties
        // and the result is not checked.
        ImageReader::properties(c.bytes); // must merely not crash
    }
    EXPECT_FALSE(ImageReader::properties(QByteArray()));
    EXPECT_FALSE(ImageReader::properties(QByteArray("plain text")));
    EXPECT_FALSE(ImageReader::decode(sandboxFile("missing.jpg"), {}));
    EXPECT_FALSE(ImageReader::decode(testsupport::sandboxDir(), {})) << "a folder";

    // An EXIF block that lies about its offsets.
    QByteArray badExif("II\x2A\x00\xF0\xFF\xFF\x7F", 8);
    EXPECT_EQ(platform::ImageMetadata::fromExif(badExif, platform::ImageMetadata::Scope::Everything).orientation, 0);
}

TEST(ImageReader, DamagedJpegStartGivesNoPropertiesAndNoCrash)
{
    // Files that begin like a JPEG but break right after the start marker
    // once went to a generic decoder whose header answers were undefined.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"marker then zeros", QByteArray("\xFF\xD8\x00\x00", 4)},
        {"marker alone", QByteArray("\xFF\xD8", 2)},
        {"marker then text", QByteArray("\xFF\xD8 not a picture at all")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sandboxFile(QStringLiteral("damaged.jpg"));
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        // Asked by path and by bytes, since a file's properties may be read from only part of it.
        EXPECT_FALSE(ImageReader::properties(path));
        EXPECT_FALSE(ImageReader::properties(c.bytes));
        EXPECT_FALSE(ImageReader::decode(c.bytes, {}));
    }
}

TEST(ImageReader, DecodesOnManyThreadsAtOnce)
{
    // Thumbnails are made on worker threads: exiv2's one-time set-up and the
    // decoders must not share state.
    const QByteArray bytes = fixtures::jpeg(fixtures::markedPicture(640, 480), 6);
    ImageReader::Options o;
    o.maxPixelSize = 64;
    // Decoded before the threads start, so the reference comes from a run with nothing beside it.
    const QImage expected = ImageReader::decode(bytes, o)->image;
    // Sized beforehand and never resized; each thread writes only its own element, so no lock is
    // needed. With bool elements a vector would pack neighbours into shared bytes, and that would
    // no longer hold.
    std::vector<int> same(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const auto d = ImageReader::decode(bytes, o);
                const auto p = ImageReader::properties(bytes);
                // Adds one only when both the pixels and the orientation are right, so 20 means
                // that no round failed.
                same[t] += d && d->image == expected && p && p->orientation == 6;
            }
        });
    }
    // Joining first makes the counts safe to read below.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(same[t], 20) << t;
}

TEST(ImageReader, CoverSizeDecodesTheSmallestScaleStepThatCoversIt)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize cover;
        int step;
    };
    // An eighth of 6000 x 4000 is 750 x 500, so a cover 751 wide needs the quarter, 1500 x 1000.
    // Both sides must be covered: 10 x 2001 takes the whole photo because half is only 2000 high.
    // Eight is the coarsest step, as 270 x 180 would fit a sixteenth too. Sides round up, so 3001
    // x 2001 gives 376 x 251.
    const Case cases[] = {
        {"a canvas box of a 24-megapixel photo", {6000, 4000}, {270, 180}, 8},
        {"just an eighth", {6000, 4000}, {750, 500}, 8},
        {"a pixel wider than an eighth", {6000, 4000}, {751, 500}, 4},
        {"an export box of 1125 x 750", {6000, 4000}, {1125, 750}, 4},
        {"just half", {6000, 4000}, {3000, 2000}, 2},
        {"taller than half", {6000, 4000}, {10, 2001}, 1},
        {"larger than the photo", {6000, 4000}, {7000, 5000}, 1},
        {"odd sides round up", {3001, 2001}, {376, 251}, 8},
        {"no cover: the whole photo", {6000, 4000}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageReader::scaleDenominator(c.picture, c.cover), c.step);
    }

    // Stored 4000 x 3000 with orientation 6: upright 3000 x 4000, whose
    // quarter (750 x 1000) is the first step to cover 700 x 900.
    const QString path = sandboxFile("o6.jpg");
    ASSERT_TRUE(fixtures::write(path, fixtures::jpeg(fixtures::markedPicture(4000, 3000), 6)));
    ImageReader::Options cover;
    cover.coverSize = QSize(700, 900);
    const auto d = ImageReader::decode(path, cover);
    ASSERT_TRUE(d);
    // The cover is compared with the upright size. Against the stored 4000 x 3000 a quarter would
    // be only 750 high, too little for 900, and the step would be 2.
    EXPECT_EQ(d->scaleDenominator, 4);
    EXPECT_EQ(d->image.size(), QSize(750, 1000));
    EXPECT_EQ(d->storedSize, QSize(4000, 3000));
    EXPECT_TRUE(near(d->image.pixelColor(745, 3), Qt::green)) << "upright, as the whole decode";
    EXPECT_TRUE(near(d->image.pixelColor(3, 3), Qt::blue));

    // Other formats are decoded whole and scaled down smoothly to the step.
    const QString png = sandboxFile("photo.png");
    ASSERT_TRUE(fixtures::markedPicture(400, 300).save(png));
    cover.coverSize = QSize(90, 60);
    const auto p = ImageReader::decode(png, cover);
    ASSERT_TRUE(p);
    // A quarter of 400 x 300 is 100 x 75 and covers 90 x 60; an eighth would be 50 wide.
    EXPECT_EQ(p->scaleDenominator, 4);
    EXPECT_EQ(p->image.size(), QSize(100, 75));
    EXPECT_EQ(p->storedSize, QSize(400, 300));
}

TEST(ImageReader, TheDrawingFormatHoldsThePixelsOfTheByteDecode)
{
    QImage translucent(120, 80, QImage::Format_ARGB32);
    // Partly transparent, so that a difference in how colours are multiplied by alpha would show.
    translucent.fill(QColor(200, 60, 30, 100));
    const QByteArray png = encoded(translucent, "png");
    // Four by two pixels in rows of 16 bytes; the step of 29 wraps around at 256 and gives the
    // channels varied amounts of ink.
    uchar cmyk[4 * 2 * 4];
    for (int i = 0; i < int(sizeof cmyk); ++i)
        cmyk[i] = uchar(i * 29);
    const QByteArray turned = fixtures::jpeg(fixtures::markedPicture(640, 480), 6);
    const QByteArray withThumbnail =
        fixtures::jpeg(fixtures::markedPicture(640, 480), 8, fixtures::jpeg(fixtures::markedPicture(160, 120)));
    struct Case {
        const char* what;
        QByteArray bytes;
        ImageReader::Options options;
    };
    ImageReader::Options cover;
    // The turned JPEG is 480 x 640 when upright: an eighth, 60 x 80, is too small for this cover,
    // so it is decoded at a quarter, 120 x 160.
    cover.coverSize = QSize(100, 150);
    ImageReader::Options thumbnail;
    thumbnail.maxPixelSize = 50;
    thumbnail.useEmbeddedThumbnail = true;
    ImageReader::Options fitted;
    fitted.maxPixelSize = 70;
    const Case cases[] = {
        {"a turned JPEG at a scale step", turned, cover},
        {"a turned JPEG whole", turned, {}},
        {"a JPEG's own thumbnail, scaled down", withThumbnail, thumbnail},
        {"a JPEG fitted in a size", turned, fitted},
        {"CMYK", JpegCodec::encodeCmyk(cmyk, 4, 2, 16, {}), {}},
        {"a translucent PNG at a scale step", png, cover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = ImageReader::decode(c.bytes, c.options);
        // The two decodes differ in nothing but the pixel format.
        ImageReader::Options drawing = c.options;
        drawing.format = ImageReader::kDrawingFormat;
        const auto drawn = ImageReader::decode(c.bytes, drawing);
        ASSERT_TRUE(bytes && drawn);
        EXPECT_EQ(bytes->image.format(), QImage::Format_RGBA8888_Premultiplied);
        EXPECT_EQ(drawn->image.format(), ImageReader::kDrawingFormat);
        // Compared without tolerance: the drawing format may arrange the bytes differently but
        // must hold the same pixel values.
        EXPECT_EQ(drawn->image.convertToFormat(QImage::Format_RGBA8888_Premultiplied), bytes->image);
        EXPECT_EQ(drawn->scaleDenominator, bytes->scaleDenominator);
        EXPECT_EQ(drawn->orientation, bytes->orientation);
    }
}

TEST(ImageReader, AJpegFilesPropertiesAreThoseOfItsWholeBytes)
{
    // A file's JPEG properties come from its bytes up to the first scan; they
    // must be what the whole file gives, however long the header runs.
    platform::JpegCodec::EncodeOptions longHeader;
    // Three segments of 60000 bytes push the frame header past 180000 bytes. One segment could not
    // do that, as its 16-bit length field allows at most 65533 bytes of content.
    for (int k = 0; k < 3; ++k)
        longHeader.extraSegments.append({0xED, QByteArray(60000, char('a' + k))});
    longHeader.iccProfile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QByteArray plain = fixtures::jpeg(fixtures::markedPicture(64, 48));
    // Puts three FF bytes between the start marker and the next one; JPEG permits such fill before
    // a marker, so the reader has to skip them.
    const QByteArray withFill = plain.left(2) + QByteArray(3, '\xFF') + plain.mid(2);
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"plain.jpg", plain},
        {"turned.jpg", fixtures::jpeg(fixtures::markedPicture(64, 48), 6)},
        {"long-header.jpg", JpegCodec::encode(fixtures::markedPicture(64, 48), longHeader)},
        {"fill-bytes.jpg", withFill},
        {"cut-before-its-scan.jpg", plain.left(100)},
        {"garbage-after-start.jpg", QByteArray("\xFF\xD8") + QByteArray(300, 'x')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = sandboxFile(QString::fromLatin1(row.name));
        ASSERT_TRUE(fixtures::write(path, row.bytes));
        const auto fromFile = ImageReader::properties(path);
        const auto fromBytes = ImageReader::properties(row.bytes);
        // Having no properties is a valid outcome for the broken rows, as long as file and bytes
        // agree on it.
        ASSERT_EQ(fromFile.has_value(), fromBytes.has_value());
        if (!fromFile)
            continue;
        EXPECT_EQ(fromFile->format, fromBytes->format);
        EXPECT_EQ(QSize(fromFile->pixelWidth, fromFile->pixelHeight), QSize(fromBytes->pixelWidth, fromBytes->pixelHeight));
        EXPECT_EQ(fromFile->orientation, fromBytes->orientation);
        EXPECT_EQ(fromFile->colorModel, fromBytes->colorModel);
        EXPECT_EQ(fromFile->depth, fromBytes->depth);
        EXPECT_EQ(fromFile->dpiX, fromBytes->dpiX);
        EXPECT_EQ(fromFile->iccProfile, fromBytes->iccProfile);
        EXPECT_EQ(fromFile->metadata.fields, fromBytes->metadata.fields);
    }
    // These read the files the loop has written. They make sure that the good rows did have
    // properties, which the loop alone would not show because it passes over rows where both
    // results are empty.
    EXPECT_EQ(ImageReader::properties(sandboxFile("long-header.jpg"))->iccProfile, longHeader.iccProfile);
    EXPECT_EQ(ImageReader::properties(sandboxFile("turned.jpg"))->orientation, 6);
    EXPECT_TRUE(ImageReader::properties(sandboxFile("plain.jpg")));
}
