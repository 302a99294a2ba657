/*
 * Checks how image files are read, described, colour-converted and resized, and how raw pixel
 * buffers become images. The tests build their pictures in code, write them to the sandbox and
 * pass the path on, so sizes, orientations, profiles and colours are known beforehand. Corner
 * marks show which way up a result is, and flat colours show which conversion or source was used.
 * The last test depends on the order in which large images are released and requested, because the
 * memory is kept between calls.
 */
#include "foundation/TKRUtils_imageReading.h"

#include "ImageFixtures.h"
#include "PsdFixtures.h"
#include "TestSupport.h"

#include "platform/ColorSpace.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Only builds the path; nothing is created, which is how the missing file below stays missing.
QString file(const QString& name) { return testsupport::sandboxDir() + QLatin1Char('/') + name; }

// Writes through Qt's own encoder. The format is named explicitly, so it does not depend on the
// file extension.
QString writeQt(const QString& name, const QImage& image, const char* format)
{
    const QString path = file(name);
    QImageWriter(path, format).write(image);
    return path;
}

// Stores the bytes exactly as given, for formats Qt does not write and for damaged files.
QString writeBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = file(name);
    fixtures::write(path, bytes);
    return path;
}

// Each channel may differ by the tolerance; the wide default absorbs JPEG loss around the corner
// marks. Alpha is not compared.
bool nearColour(const QColor& a, const QColor& b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(TKRUtilsImageReading, PreviewOfARotatedPhoto)
{
    // Stored as 4000 x 3000 with orientation 6, a quarter turn, so the upright picture is 3000 x
    // 4000.
    const QString path = writeBytes("o6.jpg", fixtures::jpeg(fixtures::markedPicture(4000, 3000), 6));

    QSize real;
    // Starts at a value no file reports, so the check below proves that it was written.
    int orientation = -1;
    const QImage thumb = TKRUtils::newPreviewImage(path, false, true, 160, nullptr, &real, &orientation);
    // The limit applies to the longer side after turning: 4000 / 160 = 25, and 3000 / 25 = 120.
    EXPECT_EQ(thumb.size(), QSize(120, 160));
    // The reported size is the stored one, before the turn, so it does not have the proportions of
    // the returned image.
    EXPECT_EQ(real, QSize(4000, 3000));
    EXPECT_EQ(orientation, 6);
    EXPECT_EQ(thumb.format(), QImage::Format_RGBA8888_Premultiplied);
    // The rows follow each other without padding.
    EXPECT_EQ(thumb.bytesPerLine(), 4 * thumb.width());
    // The green mark lies at the top left in the file; turned clockwise it lands at the top right.
    EXPECT_TRUE(nearColour(thumb.pixelColor(115, 4), Qt::green)) << "upright, top row first";

    // The whole image is turned upright whatever the orientation flag says.
    for (const bool flag : {true, false}) {
        // A limit of 0 asks for the whole image instead of a thumbnail.
        const QImage full = TKRUtils::newPreviewImage(path, false, flag, 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(full.size(), QSize(3000, 4000)) << flag;
        EXPECT_TRUE(nearColour(full.pixelColor(2990, 8), Qt::green)) << flag;
    }

    // The thumbnail keeps the stored orientation when asked to.
    const QImage stored = TKRUtils::newPreviewImage(path, false, false, 160, nullptr, nullptr, nullptr);
    EXPECT_EQ(stored.size(), QSize(160, 120));

    const QImage viaUrl = TKRUtils::newPreviewImageFromURL(QUrl::fromLocalFile(path), false, true, 160, nullptr,
                                                           nullptr, nullptr);
    EXPECT_EQ(viaUrl.size(), QSize(120, 160));
    // A URL that is not a local file gives a null image.
    EXPECT_TRUE(TKRUtils::newPreviewImageFromURL(QUrl("http://example.invalid/a.jpg"), false, true, 160, nullptr,
                                                 nullptr, nullptr)
                    .isNull());
}

TEST(TKRUtilsImageReading, PngWithoutOrientationStaysAsItIs)
{
    const QString path = writeQt("plain.png", fixtures::markedPicture(40, 30), "png");
    int orientation = -1;
    const QImage image = TKRUtils::newPreviewImage(path, true, true, 0, nullptr, nullptr, &orientation);
    // A file that carries no orientation reports 0, not the upright value 1, and the start value
    // -1 is overwritten.
    EXPECT_EQ(orientation, 0);
    ASSERT_EQ(image.size(), QSize(40, 30));
    // Exact colours can be expected here because PNG is lossless.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(39, 29), QColor(Qt::blue));
}

TEST(TKRUtilsImageReading, ColourModelDepthAndSize)
{
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(100);
    QImage rgb16(30, 20, QImage::Format_RGBX64);
    rgb16.fill(Qt::darkYellow);
    // 2 x 2 pixels of four bytes each, which makes the row length of 8 passed to the encoder
    // below.
    const uchar cmyk[4 * 4] = {};
    const QString text = writeBytes("notes.txt", "no picture here\n");

    // Depth is bits per channel, with -1 for a file that cannot be read as an image. Sixteen bits
    // count as RGB in TIFF and PNG but not in a Photoshop file, where only the 8-bit row does.
    const struct {
        QString path;
        bool rgb;
        int depth;
    } cases[] = {
        {writeBytes("rgb.jpg", fixtures::jpeg(fixtures::markedPicture(30, 20))), true, 8},
        {writeQt("grey.jpg", grey, "jpeg"), false, 8},
        {writeBytes("cmyk.jpg", platform::JpegCodec::encodeCmyk(cmyk, 2, 2, 8, {})), false, 8},
        {writeQt("rgb16.tif", rgb16, "tiff"), true, 16},
        {writeQt("rgb16.png", rgb16, "png"), true, 16},
        {writeBytes("rgb16.psd", fixtures::psdHeader(30, 20, 16, 3, 3)), false, 16},
        {writeBytes("rgb8.psd", fixtures::psdHeader(30, 20, 8, 3, 3)), true, 8},
        {text, false, -1},
        {file("missing.jpg"), false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_EQ(TKRUtils::isRgbColorModel(c.path), c.rgb);
        EXPECT_EQ(TKRUtils::getImageDepth(c.path), c.depth);
        // True for every row, including the text file and the missing one, so the answer says
        // nothing about whether the file can be read.
        EXPECT_TRUE(TKRUtils::isColorProfile(c.path));
    }
    // The indexes here and below refer to rows of the table: 0 is the RGB JPEG, 1 the grey one and
    // 4 the 16-bit PNG. Inserting or moving rows changes what is tested.
    EXPECT_EQ(TKRUtils::copyGetImageColorModel(cases[0].path), "RGB");
    EXPECT_EQ(TKRUtils::copyGetImageColorModel(cases[1].path), "Gray");
    EXPECT_TRUE(TKRUtils::copyGetImageColorModel(text).isNull());

    // An arbitrary value that has to survive the failed read and be replaced by the successful
    // one.
    int orientation = 5;
    EXPECT_EQ(TKRUtils::getImageSize(text, &orientation), QSizeF(0, 0));
    EXPECT_EQ(orientation, 5) << "untouched when the file cannot be read";
    EXPECT_EQ(TKRUtils::getImageSize(cases[4].path, &orientation), QSizeF(30, 20));
    EXPECT_EQ(orientation, 0) << "a PNG without orientation";
    const QString rotated = writeBytes("o8.jpg", fixtures::jpeg(fixtures::markedPicture(64, 32), 8));
    // As with the preview, the size is the stored one; orientation 8 would make the upright
    // picture 32 x 64.
    EXPECT_EQ(TKRUtils::getImageSize(rotated, &orientation), QSizeF(64, 32));
    EXPECT_EQ(orientation, 8);
}

TEST(TKRUtilsImageReading, DamagedFilesGiveNoImage)
{
    const QByteArray good = fixtures::jpeg(fixtures::markedPicture(400, 300), 6);
    // The truncated file keeps the first two thirds of a good JPEG: its headers are whole but its
    // pixel data ends early. A partly decoded picture must not be returned.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.jpg", {}},
        {"truncated.jpg", good.left(good.size() * 2 / 3)},
        {"words.png", "not a png at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(c.name, c.bytes);
        // 0 and 160 cover the whole image and the thumbnail, since a damaged file has to be
        // refused either way.
        for (const int maxSize : {0, 160}) {
            EXPECT_TRUE(TKRUtils::newPreviewImage(path, true, true, maxSize, nullptr, nullptr, nullptr).isNull())
                << c.name << " " << maxSize;
        }
    }
    // What the headers said is still reported when decoding fails.
    QSize real;
    int orientation = 0;
    // Reads the file the loop above left in the sandbox, so this has to come after it.
    EXPECT_TRUE(TKRUtils::newPreviewImage(file("truncated.jpg"), false, true, 0, nullptr, &real, &orientation).isNull());
    EXPECT_EQ(real, QSize(400, 300));
    EXPECT_EQ(orientation, 6);
    EXPECT_TRUE(TKRUtils::newPreviewImage(QString(), false, true, 0, nullptr, nullptr, nullptr).isNull());
}

TEST(TKRUtilsImageReading, ResizeFlipAndWrap)
{
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // The image is fitted inside the box with its proportions kept: 300 / 1000 = 0.3, so the
    // height is 500 x 0.3 = 150.
    EXPECT_EQ(TKRUtils::newResizeCGImage(wide, 300, 300).size(), QSize(300, 150));
    EXPECT_EQ(TKRUtils::newResizeCGImage(wide.copy(0, 0, 500, 1000), 300, 300).size(), QSize(150, 300));
    // Small images are enlarged to the box as well. The factor is 5 / 3 here, giving a height of
    // 3.33, and 5 / 4 on the next line, giving 2.5.
    EXPECT_EQ(TKRUtils::newResizeCGImage(wide.copy(0, 0, 3, 2), 5, 100).size(), QSize(5, 3)) << "3.33 rounds down";
    EXPECT_EQ(TKRUtils::newResizeCGImage(wide.copy(0, 0, 4, 2), 5, 100).size(), QSize(5, 3)) << "2.5 rounds up";
    EXPECT_TRUE(TKRUtils::newResizeCGImage(QImage(), 10, 10).isNull());

    const QImage picture = fixtures::markedPicture(40, 30);
    const QImage flipped = TKRUtils::newYReverseCGImage(picture);
    EXPECT_EQ(flipped.size(), picture.size());
    // Row 0 becomes row 29, so the green top-left mark is now at the bottom. Flipping a second
    // time must restore the picture.
    EXPECT_EQ(flipped.pixelColor(1, 29), QColor(Qt::green));
    EXPECT_EQ(flipped.pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(TKRUtils::newYReverseCGImage(flipped).pixelColor(1, 1), QColor(Qt::green));

    // Alpha first in memory (A, R, G, B), not premultiplied.
    TKRUtils::PixelBuffer argb(static_cast<uchar*>(std::malloc(2 * 1 * 4)));
    // One opaque pixel, then one that is fully transparent. Read in any other byte order, the
    // first would give a different colour.
    const uchar pixels[8] = {255, 10, 20, 30, 0, 0, 0, 0};
    std::memcpy(argb.get(), pixels, 8);
    // The buffer is moved into the call and must not be used afterwards. The numbers are
    // components per pixel, width and height.
    const QImage wrapped = TKRUtils::newCGImageFromBitmap(std::move(argb), nullptr, TKRUtils::kImageAlphaFirst, 4, 2, 1);
    ASSERT_FALSE(wrapped.isNull());
    EXPECT_EQ(wrapped.pixelColor(0, 0), QColor(10, 20, 30, 255));
    EXPECT_EQ(wrapped.pixelColor(1, 0).alpha(), 0);

    // Three components: rows of exactly 3 x width bytes.
    TKRUtils::PixelBuffer rgb(static_cast<uchar*>(std::malloc(3 * 3 * 2)));
    // Row 1 starts at byte 3 x 3 = 9, so its first pixel holds 90, 100, 110. Qt's usual alignment
    // to four bytes would start it at 12 and give 120 instead.
    for (int i = 0; i < 18; ++i)
        rgb[i] = uchar(i * 10);
    const QImage rgbImage = TKRUtils::newCGImageFromBitmap(std::move(rgb), nullptr, TKRUtils::kImageAlphaNone, 3, 3, 2);
    ASSERT_FALSE(rgbImage.isNull());
    EXPECT_EQ(rgbImage.pixelColor(0, 1), QColor(90, 100, 110));
    // Without a buffer there is nothing to wrap, and the result is a null image.
    EXPECT_TRUE(TKRUtils::newCGImageFromBitmap({}, nullptr, TKRUtils::kImageAlphaNone, 3, 3, 2).isNull());
}

TEST(TKRUtilsImageReading, PaddingBytesOfABitmapAreNeverAlpha)
{
    // Skip layouts have four bytes per pixel with one that carries no meaning. With 0 there,
    // treating it as alpha would make the pixel vanish; with 77 it would make it translucent.
    const struct {
        const char* name;
        int layout;
        uchar bytes[4];
    } cases[] = {
        {"padding last", TKRUtils::kImageAlphaNoneSkipLast, {1, 2, 3, 0}},
        {"padding first", TKRUtils::kImageAlphaNoneSkipFirst, {0, 1, 2, 3}},
        {"padding last, not zero", TKRUtils::kImageAlphaNoneSkipLast, {1, 2, 3, 77}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKRUtils::PixelBuffer pixel(static_cast<uchar*>(std::malloc(4)));
        std::memcpy(pixel.get(), c.bytes, 4);
        const QImage image = TKRUtils::newCGImageFromBitmap(std::move(pixel), nullptr, c.layout, 4, 1, 1);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(0, 0), QColor(1, 2, 3, 255));
        // Checked after a conversion too, because a padding byte can stay hidden in an opaque
        // format and surface as alpha in another one.
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32).pixel(0, 0), qRgba(1, 2, 3, 255));
    }
}

TEST(TKRUtilsImageReading, PreviewIsConvertedFromTheEmbeddedProfile)
{
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(QColor(60, 170, 90));
    platform::JpegCodec::EncodeOptions options;
    // Full quality keeps the JPEG loss within the tolerance of 3 used below.
    options.quality = 100;
    options.iccProfile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    const QString tagged = writeBytes("adobe.jpg", platform::JpegCodec::encode(flat, options));
    const QString untagged = writeBytes("untagged.jpg", fixtures::jpeg(flat, 0, {}, 100));
    const platform::ColorSpaceRef adobe = platform::ColorSpace::fromIccData(options.iccProfile);
    // A null space means that no space is asked for, so the checks with adobe would test something
    // else if this failed.
    ASSERT_TRUE(adobe);

    // Reads a pixel in the middle of the flat 16 x 16 picture, at full size and upright.
    auto centre = [](const QString& path, const platform::ColorSpaceRef& space) {
        return TKRUtils::newPreviewImage(path, false, true, 0, space, nullptr, nullptr).pixelColor(8, 8);
    };
    // Already in the wanted space, or untagged without a wish: left alone.
    EXPECT_TRUE(nearColour(centre(tagged, adobe), QColor(60, 170, 90), 3));
    EXPECT_TRUE(nearColour(centre(untagged, nullptr), QColor(60, 170, 90), 3));
    // Taken from its profile into sRGB, the same numbers are a more saturated green.
    const QColor inSrgb = centre(tagged, nullptr);
    // Unconverted, red would still be about 60. The smaller gamut of sRGB needs less red for the
    // same colour.
    EXPECT_LT(inSrgb.red(), 50);
    EXPECT_GT(inSrgb.green(), 165);
    // Untagged pixels count as sRGB when another space is wanted.
    EXPECT_FALSE(nearColour(centre(untagged, adobe), QColor(60, 170, 90), 3));
}

TEST(TKRUtilsImageReading, PhotoshopFilesComeFromTheirOwnReader)
{
    // Numbers in Adobe RGB; the thumbnail is another colour, so the two paths
    // can be told apart.
    QImage flat(40, 20, QImage::Format_RGB32);
    flat.fill(QColor(60, 170, 90));
    psdfixtures::File f = psdfixtures::rgbFile(flat);
    const QByteArray adobeProfile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    QImage thumbPicture(16, 8, QImage::Format_RGB32);
    thumbPicture.fill(Qt::yellow);
    // Resource 1039 holds the ICC profile; the thumbnail is a JPEG of its own beside it.
    f.resources = psdfixtures::resource(1039, adobeProfile)
        + psdfixtures::thumbnailResource(fixtures::jpeg(thumbPicture, 0, {}, 95), 16, 8);
    const QString path = writeBytes("photo.psd", psdfixtures::write(f));
    const platform::ColorSpaceRef adobe = platform::ColorSpace::fromIccData(adobeProfile);
    ASSERT_TRUE(adobe);

    QSize real;
    int orientation = -1;
    // Asks for the whole image, which has to come from the pixel data and not from the yellow
    // thumbnail.
    const QImage full = TKRUtils::newPreviewImage(path, false, true, 0, nullptr, &real, &orientation);
    EXPECT_EQ(full.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(full.size(), QSize(40, 20));
    EXPECT_EQ(real, QSize(40, 20));
    EXPECT_EQ(orientation, 0);
    const QColor inSrgb = full.pixelColor(8, 8);
    EXPECT_LT(inSrgb.red(), 50) << "taken from the embedded profile into sRGB";
    EXPECT_GT(inSrgb.green(), 165);
    EXPECT_TRUE(nearColour(TKRUtils::newPreviewImage(path, false, true, 0, adobe, nullptr, nullptr).pixelColor(8, 8),
                     QColor(60, 170, 90), 3));

    // The stored 16 x 8 thumbnail is enlarged to the limit. The full 40 x 20 picture has the same
    // proportions and would give 160 x 80 too, so only the colour tells the source.
    const QImage thumb = TKRUtils::newPreviewImage(path, true, true, 160, nullptr, nullptr, nullptr);
    EXPECT_EQ(thumb.size(), QSize(160, 80));
    EXPECT_TRUE(nearColour(thumb.pixelColor(50, 40), Qt::yellow));
}

// Large images come from kept memory when one about their size went before;
// small ones, other sizes and other formats are ordinary images.
TEST(TKRUtilsImageReading, LargeImagesReuseTheLastLargeBuffer)
{
    // Grayscale8 is refused even at this small size, and so is a width of zero.
    EXPECT_TRUE(TKRUtils::newLargeImage(10, 10, QImage::Format_Grayscale8).isNull());
    EXPECT_TRUE(TKRUtils::newLargeImage(0, 10, QImage::Format_ARGB32_Premultiplied).isNull());
    const QImage small = TKRUtils::newLargeImage(10, 10, QImage::Format_RGBA8888);
    EXPECT_EQ(small.size(), QSize(10, 10));
    EXPECT_EQ(small.format(), QImage::Format_RGBA8888);

    // Keeps only the address for comparison; it is not read through once the page is gone.
    const uchar* first = nullptr;
    {
        // 3000 x 2000 x 4 is 24,000,000 bytes. The page lives in its own block, so its memory is
        // given back before the next request.
        QImage page = TKRUtils::newLargeImage(3000, 2000, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.bytesPerLine(), 3000 * 4);
        page.fill(Qt::white);
        first = page.constBits();
    }
    {
        // About as large: the same memory, written anew.
        QImage again = TKRUtils::newLargeImage(2990, 2000, QImage::Format_RGBA8888);
        ASSERT_FALSE(again.isNull());
        EXPECT_EQ(again.constBits(), first);
        EXPECT_EQ(again.format(), QImage::Format_RGBA8888);
        again.fill(Qt::black);
        // The last pixel shows that the new width and row length apply right to the end of the
        // image.
        EXPECT_EQ(again.pixel(2989, 1999), qRgb(0, 0, 0));
        // Taken while the first holds it: fresh memory.
        const QImage other = TKRUtils::newLargeImage(2990, 2000, QImage::Format_RGBA8888);
        ASSERT_FALSE(other.isNull());
        EXPECT_NE(other.constBits(), first);
    }
    // Far smaller than the kept buffer: not worth holding that much for it.
    const QImage smaller = TKRUtils::newLargeImage(1500, 1000, QImage::Format_RGBA8888);
    ASSERT_FALSE(smaller.isNull());
    EXPECT_NE(smaller.constBits(), first);
}
