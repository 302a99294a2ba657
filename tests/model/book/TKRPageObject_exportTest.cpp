/*
 * Exercises the page's export path, from settings to files on disk. Size requests are turned into
 * a bitmap size and scale, the picture is encoded as JPEG with density, Exif and profile, and
 * texts go out either as transparent PNGs or as packed one-bit bitmaps. The static helpers are
 * tested first with plain numbers, and the later tests run whole exports and read the files back.
 * Exports to JPEG and PNG need the book's colour space set beforehand and write nothing without
 * it.
 */
#include "model/book/TKRPageObject.h"

#include "TextTestObjects.h"
#include "PageFixtures.h"

#include "foundation/ColorRGB.h"
#include "foundation/ProgressTask.h"
#include "model/book/BookKeys.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/ImageMetadata.h"
#include "platform/JpegCodec.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cmath>

using namespace bookfixtures;
using pagefixtures::PageTest;
using pagefixtures::useBookColorSpace;

namespace {

// The pointer refers to the array's own storage, so the array must outlive its use and stay
// unmodified meanwhile.
const uchar* bytesOf(const QByteArray& data) { return reinterpret_cast<const uchar*>(data.constData()); }

class PageExport : public PageTest {
protected:
    // Both values are text, as the page info expects: the size in page pixels and the resolution
    // in dots per inch.
    static QVariantMap pageInfo(const QString& size, const QString& dpi = QStringLiteral("300"))
    {
        return {{book::kWhiteBase, QVariantMap{{book::kSize, size}, {book::kDPI, dpi}}}};
    }
};

} // namespace

TEST_F(PageExport, OutputSizeFollowsTheSettingsAndNeverEnlarges)
{
    TKRPageObject page(0, pageInfo("{3000, 2000}"), nullptr);
    struct Case {
        const char* name;
        QVariantMap jpeg;
        QVariantMap pdf;
        bool forPdf;
        bool isCheck;
        int outputSize;
        QSize bitmap;
    };
    // On a page of 3000 x 2000 the width allows 1500 / 3000 = 0.5 and the height 1500 / 2000 =
    // 0.75. The smaller scale wins, giving 1500 x 1000. The unit is accepted in either case.
    const QVariantMap pixels{{"WIDTH_HIGH", "1500pixel"}, {"HEIGHT_HIGH", "1500PIXEL"}};
    // Output size 0 reads the HIGH keys and 1 the LOW keys, while 7 falls back to a key spelled
    // "100%" for both directions. Mixed units or an unreadable value give full size rather than
    // half a setting. One pixel would be a scale of 1 / 3000, so the floor of 0.01 applies and
    // leaves 30 x 20. The PDF limits count only when checking: 600 / 3000 = 0.2 beats 1000 / 2000
    // = 0.5.
    const Case cases[] = {
        {"high: 1500pixel both, scaled by the width", pixels, {}, false, false, 0, {1500, 1000}},
        {"low: 50% and 80%, the smaller", {{"WIDTH_LOW", "50%"}, {"HEIGHT_LOW", "80%"}}, {}, false, false, 1,
         {1500, 1000}},
        {"low: 50% with 800pixel, mixed units", {{"WIDTH_LOW", "50%"}, {"HEIGHT_LOW", "800pixel"}}, {}, false, false,
         1, {3000, 2000}},
        {"200% both is never enlarged", {{"WIDTH_HIGH", "200%"}, {"HEIGHT_HIGH", "200%"}}, {}, false, false, 0,
         {3000, 2000}},
        {"the smallest scale is 0.01", {{"WIDTH_HIGH", "1pixel"}, {"HEIGHT_HIGH", "1pixel"}}, {}, false, false, 0,
         {30, 20}},
        {"other output sizes read 100%", {{"100%", "10%"}}, {}, false, false, 7, {300, 200}},
        {"missing keys: full size", {}, {}, false, false, 0, {3000, 2000}},
        {"unreadable text: full size", {{"WIDTH_HIGH", "pixel"}, {"HEIGHT_HIGH", "1500pixel"}}, {}, false, false, 0,
         {3000, 2000}},
        {"checking PDF", pixels, {{"WIDTH", "600pixel"}, {"HEIGHT", "1000pixel"}}, true, true, 0, {600, 400}},
        {"order PDF: the page's own size", pixels, {{"WIDTH", "600pixel"}, {"HEIGHT", "1000pixel"}}, true, false, 0,
         {3000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSystemSetting(QStringLiteral("JPEG"), c.jpeg);
        setSystemSetting(QStringLiteral("PDF"), c.pdf);
        double scale = 0;
        // The request is only an upper bound for each direction; the second call fits the page
        // into it and reports the scale that was used.
        const QSizeF requested = page.jpegOutputSize(c.forPdf, c.isCheck, c.outputSize);
        EXPECT_EQ(TKRPageObject::jpegBitmapSize(QRectF(0, 0, 3000, 2000), requested, &scale), c.bitmap);
        EXPECT_NEAR(scale, c.bitmap.width() / 3000.0, 1e-6);
    }
}

TEST_F(PageExport, BitmapShowsTheRectangleScaledDownToTheRequest)
{
    struct Case {
        const char* name;
        QRectF rect;
        QSizeF requested;
        QSize bitmap;
        double scale;
    };
    const QRectF part(100, 200, 1000, 800);
    // For the part of 1000 x 800, a request of 500 x 500 allows 0.5 by width and 0.625 by height,
    // so 0.5 is taken and 500 x 400 results. A missing or nearly zero side makes the whole request
    // void instead of shrinking the bitmap to nothing. The 3 x 5 rectangle at one third is 1 x
    // 1.67, rounded to 1 x 2. An empty rectangle yields a default QSize, which is invalid, with
    // the scale still 1.
    const Case cases[] = {
        {"smaller request, by the width", part, {500, 500}, {500, 400}, 0.5},
        {"larger request: the rectangle", part, {2000, 2000}, {1000, 800}, 1},
        {"no width requested", part, {0, 500}, {1000, 800}, 1},
        {"almost no height", part, {500, 0.0005}, {1000, 800}, 1},
        {"halves round away from zero", {0, 0, 3, 5}, {1, 10}, {1, 2}, 1.0 / 3},
        {"no rectangle", {0, 0, 0, 0}, {500, 500}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double scale = 0;
        EXPECT_EQ(TKRPageObject::jpegBitmapSize(c.rect, c.requested, &scale), c.bitmap);
        EXPECT_NEAR(scale, c.scale, 1e-12);
    }
}

TEST_F(PageExport, JpegCarriesDensityExifAndTheBooksProfile)
{
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 120, 40));
    const platform::ColorSpaceRef wide =
        platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    const platform::ColorSpaceRef gray =
        platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    const platform::ColorSpaceRef cmyk =
        platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/cmyk-black.icc")));
    struct Case {
        const char* name;
        platform::ColorSpaceRef space;
        QString key;
        double dpi;
        int components;
        QString exifColorSpace;
    };
    // The Exif colour space follows the key, not the profile: the same wide profile gives 65535
    // under "AdobeRGB" and 1 under "SRGB". The number of components follows the profile instead,
    // with 1 for grey, 3 for RGB and 4 for CMYK.
    const Case cases[] = {
        {"sRGB at 350 dpi", platform::ColorSpace::sRGB(), "sRGB", 350.7, 3, "1"},
        {"another RGB space", wide, "AdobeRGB", 300, 3, "65535"},
        {"srgb in any case", wide, "SRGB", 300, 3, "1"},
        {"grey book", gray, "Gray", 400, 1, "65535"},
        {"CMYK book", cmyk, "Japan Color", 350, 4, "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = TKRPageObject::encodePageJpeg(picture, c.space, c.key, c.dpi);
        const auto header = platform::JpegCodec::readHeader(bytesOf(jpeg), jpeg.size());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 40);
        EXPECT_EQ(header->components, c.components);
        // The profile must come back byte for byte, whatever the key says.
        EXPECT_EQ(header->iccProfile, c.space->iccData());
        // The fraction is dropped, not rounded: 350.7 is written as 350 in both the JFIF segment
        // and the Exif data.
        const int density = int(c.dpi);
        if (c.components != 4) { // CMYK files carry no JFIF segment
            // The explicit length is needed because the expected bytes contain zeros. Byte 13 is
            // the density unit, 1 for dots per inch, followed by the horizontal and vertical
            // density as big-endian 16-bit numbers.
            EXPECT_EQ(jpeg.left(13), QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13));
            EXPECT_EQ(quint8(jpeg[13]), 1);
            EXPECT_EQ(qFromBigEndian<quint16>(jpeg.constData() + 14), density);
            EXPECT_EQ(qFromBigEndian<quint16>(jpeg.constData() + 16), density);
        }
        const platform::ImageMetadata exif =
            platform::ImageMetadata::fromExif(header->exif, platform::ImageMetadata::Scope::Everything);
        EXPECT_EQ(exif.dpiX, density);
        EXPECT_EQ(exif.dpiY, density);
        // Unit 2 means inches, so the Exif densities agree with the JFIF ones.
        EXPECT_EQ(exif.fields.value(QStringLiteral("Exif.Image.ResolutionUnit")).toString(), QStringLiteral("2"));
        EXPECT_EQ(exif.fields.value(QStringLiteral("Exif.Image.Software")).toString(),
                  QString::fromLatin1(book::kJpegSoftware));
        EXPECT_EQ(exif.fields.value(QStringLiteral("Exif.Photo.ColorSpace")).toString(), c.exifColorSpace);
        // Quality 99 leaves the standard luminance table at 1 and 2.
        const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
        ASSERT_GT(dqt, 0);
        const QByteArray table = jpeg.mid(dqt + 5, 64);
        EXPECT_EQ(table.at(0), 1);
        EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](char v) { return v == 1 || v == 2; }));
    }

    // A CMYK file holds ink: the light page picture prints with little black.
    QImage white(8, 8, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    const QByteArray cmykJpeg = TKRPageObject::encodePageJpeg(white, cmyk, "CMYK", 300);
    const QImage decoded = platform::JpegCodec::decode(bytesOf(cmykJpeg), cmykJpeg.size(), 0);
    // A mix-up between ink and light would turn the white picture dark, so a bright centre pixel
    // shows that the values were written the right way round.
    EXPECT_GT(qGray(decoded.pixel(4, 4)), 245);
    // Without a colour space the encoder returns an empty array, which callers can test for.
    EXPECT_TRUE(TKRPageObject::encodePageJpeg(white, nullptr, "sRGB", 300).isEmpty());
}

TEST_F(PageExport, RasterAreaWidensShortTextsAndTurnsWithThem)
{
    struct Case {
        const char* name;
        QString text;
        bool vertical;
        double left, right; // the reach past the frame, in frame widths
    };
    // The fewer the characters, the further the area reaches past the frame. A single "A" takes
    // 3.8 widths on the left and 3.0 on the right, which with the frame itself makes 7.8.
    // Characters are counted in UTF-16 units, so one emoji has the same reach as "AB". Vertical
    // text has a reach of its own.
    const Case cases[] = {
        {"one character: 7.8 widths in all", "A", false, 3.8, 3.0},
        {"two characters", "AB", false, 2.4, 1.8},
        {"three characters", "ABC", false, 0.9, 1.2},
        {"four characters", "ABCD", false, 0.8, 0.7},
        {"no character", "", false, 0.8, 0.7},
        {"a surrogate pair counts twice", QString::fromUtf8("\xF0\x9F\x93\xB7"), false, 2.4, 1.8},
        {"vertical text", "A", true, 2.4, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = makeTextObject(c.text);
        if (c.vertical)
            text->setAttribute(1, objects::kAppMenuVerticalText);
        text->setRect(QRectF(10000, 20000, 1000, 500));
        // The frame is read back from the object, so the expected reach is measured against the
        // rectangle the object really holds.
        const QRectF r = text->getRect();
        const QRectF area = TKRPageObject::textRasterArea(*text);
        EXPECT_NEAR(area.x(), r.x() - c.left * r.width(), 1e-6);
        // The height does not depend on the text: 0.1 of the frame above and 0.5 below, 1.6 in
        // all.
        EXPECT_NEAR(area.y(), r.y() - 0.1 * r.height(), 1e-6);
        EXPECT_NEAR(area.width(), (1 + c.left + c.right) * r.width(), 1e-6);
        EXPECT_NEAR(area.height(), 1.6 * r.height(), 1e-6);
    }

    // Turned a quarter, the area stands across, about the frame's centre.
    auto turned = makeTextObject(QStringLiteral("ABCD"));
    turned->setRect(QRectF(10000, 20000, 1000, 500));
    turned->setRotateDegree(90);
    const QRectF r = turned->getRect();
    const QRectF area = TKRPageObject::textRasterArea(*turned);
    // For a frame of 1000 x 500 the unturned area is 2500 x 800, so the turned one is 800 wide and
    // 2500 tall.
    EXPECT_NEAR(area.width(), 1.6 * r.height(), 1e-6);
    EXPECT_NEAR(area.height(), 2.5 * r.width(), 1e-6);
    const QPointF shift = area.center() - r.center();
    // The reach is uneven: (0.7 - 0.8) / 2 = -0.05 widths across and (0.5 - 0.1) / 2 = 0.2 heights
    // down. Turning about the frame's centre keeps the distance and swaps the axes. Absolute
    // values are compared, so the direction of the turn is left open.
    const QPointF unturned(-0.05 * r.width(), 0.2 * r.height()); // the area's centre before turning
    EXPECT_NEAR(std::hypot(shift.x(), shift.y()), std::hypot(unturned.x(), unturned.y()), 1e-6);
    EXPECT_NEAR(std::abs(shift.x()), std::abs(unturned.y()), 1e-6);
}

TEST_F(PageExport, TextBitmapsPackRowsMostSignificantBitFirst)
{
    QImage grey(16, 3, QImage::Format_Grayscale8);
    grey.fill(255);
    // Values sit on both sides of the threshold, so a limit that is off by one would change this
    // row.
    for (int x = 0; x < 16; ++x)
        grey.scanLine(1)[x] = uchar(x % 2 ? 63 : 64); // 63 is ink, 64 paper
    grey.scanLine(2)[2] = 0;

    // 13 columns from column 1: rows of two bytes, the last three bits 0.
    const QByteArray packed = TKRPageObject::packTextBitmap(grey, QRect(1, 0, 13, 3));
    // A set bit is paper. The first row is thirteen ones and three padding zeros, fff8. In the
    // second, column 1 is ink and the columns alternate from there: 0101 0101 0101 0000, or 5550.
    // In the third only column 2 is ink, the second bit from the left, hence bff8.
    EXPECT_EQ(packed.toHex(), QByteArray("fff8" "5550" "bff8"));
    // A width of exactly eight needs one byte and gets no padding byte.
    EXPECT_EQ(TKRPageObject::packTextBitmap(grey, QRect(0, 0, 8, 1)).toHex(), QByteArray("ff"));
    EXPECT_TRUE(TKRPageObject::packTextBitmap(grey, QRect(10, 0, 8, 1)).isEmpty()); // past the picture
}

TEST_F(PageExport, PageWithoutTextsWritesNoBitmap)
{
    TKRPageObject page(0, pageInfo("{3000, 2000}"), nullptr);
    // The entry already in the list must survive, since the export adds to the caller's list and
    // does not start it afresh.
    QList<QVariantMap> entries{{{"kept", true}}};
    EXPECT_TRUE(page.exportTextBitmaps(testsupport::sandboxDir() + QStringLiteral("/p"), &entries));
    EXPECT_EQ(entries.size(), 1);
    EXPECT_TRUE(QDir(testsupport::sandboxDir()).entryList({QStringLiteral("pText*")}, QDir::Files).isEmpty());
}

TEST_F(PageExport, TextAsTransparentPngAtThePagesResolution)
{
    TKRPageObject page(0, pageInfo("{3000, 2000}"), nullptr);
    auto text = makeTextObject(QStringLiteral("Hello"));
    // The frame is one inch wide and a third of an inch high, or 300 x 100 pixels at the page's
    // 300 dpi; the picture is larger because it covers the whole raster area.
    text->setRect(QRectF(10000, 20000, 25400, 8466.667));
    text->setAttribute(QVariant::fromValue(ColorRGB(200, 0, 0)), objects::kAppMenuColorRGB);
    const QRectF area = TKRPageObject::textRasterArea(*text);
    const QString path = testsupport::sandboxDir() + QStringLiteral("/text.png");

    // Without the book's colour space nothing is written.
    EXPECT_FALSE(page.exportPNG(*text, path));
    EXPECT_FALSE(QFile::exists(path));

    useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
    ASSERT_TRUE(page.exportPNG(*text, path));
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(std::lround(area.width() / 25400 * 300), std::lround(area.height() / 25400 * 300)));
    // The corner lies in the margin around the text, where the page's background must not show.
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
    EXPECT_TRUE(png.colorSpace().isValid()); // the book's profile
    // Only fully opaque pixels count, which leaves out the soft edges of the glyphs. The colour
    // bounds are wide because the values are those of the book's profile and need not be exactly
    // 200, 0, 0.
    int inked = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            if (qAlpha(png.pixel(x, y)) == 255 && qRed(png.pixel(x, y)) > 150 && qGreen(png.pixel(x, y)) < 60)
                ++inked;
    EXPECT_GT(inked, 100);

    // A write that fails is told.
    EXPECT_FALSE(page.exportPNG(*text, testsupport::sandboxDir() + QStringLiteral("/missing/text.png")));
}

TEST_F(PageExport, JpegShowsThePageOrItsRectangleAtTheRequestedSize)
{
    TKRPageObject big(0, pageInfo("{3000, 2000}", "350"), nullptr);
    // A red area at pixels (100, 200) to (600, 600).
    const auto micrometres = [](double pixels) { return pixels / 350 * 25400; };
    // Objects are placed in micrometres, so the pixel positions are converted at the page's 350
    // dpi: 100 pixels are about 7257 micrometres.
    auto red = pagefixtures::shape(QRectF(micrometres(100), micrometres(200), micrometres(500), micrometres(400)));
    red->setAttribute(QVariant::fromValue(ColorRGB(255, 0, 0)), objects::kAppMenuColorRGB);
    ASSERT_TRUE(big.addObject(red));
    setSystemSetting(QStringLiteral("JPEG"), QVariantMap{{"WIDTH_HIGH", "1500pixel"}, {"HEIGHT_HIGH", "1500pixel"}});
    const QString path = testsupport::sandboxDir() + QStringLiteral("/page.jpg");
    // Reads the file anew on each call, as the exports below overwrite the same path.
    const auto read = [&]() { return testsupport::readFile(path); };

    // No book colour space: nothing is written.
    EXPECT_FALSE(big.exportJpeg(path, false, false, nullptr, 0, 0));
    EXPECT_FALSE(QFile::exists(path));

    useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
    ASSERT_TRUE(big.exportJpeg(path, false, false, nullptr, 0, 0));
    QByteArray jpeg = read();
    auto header = platform::JpegCodec::readHeader(bytesOf(jpeg), jpeg.size());
    ASSERT_TRUE(header);
    // The setting of 1500 pixels halves the page, yet the density stays at the page's 350 dpi
    // instead of being halved as well.
    EXPECT_EQ(QSize(header->width, header->height), QSize(1500, 1000));
    EXPECT_EQ(header->xDensity, 350);
    EXPECT_EQ(platform::ImageMetadata::fromExif(header->exif, platform::ImageMetadata::Scope::Everything).dpiX, 350);

    // The rectangle (100, 200, 1000, 800) at 500 x 500: the red area fills its top-left quarter.
    ASSERT_TRUE(big.exportJpeg(path, false, QSizeF(500, 500), QRectF(100, 200, 1000, 800), nullptr, 0,
                               TKRPageObject::JpegFile::ScratchFile));
    jpeg = read();
    const QImage part = platform::JpegCodec::decode(bytesOf(jpeg), jpeg.size(), 0);
    ASSERT_EQ(part.size(), QSize(500, 400));
    // At a scale of 0.5 the red area covers 0 to 250 across and 0 to 200 down. The points keep at
    // least 5 pixels from its edges, and the bounds leave room for JPEG loss. Green tells the two
    // colours apart, since white has it and red does not.
    for (const QPoint& at : {QPoint(5, 5), QPoint(240, 190)}) {
        EXPECT_GT(qRed(part.pixel(at)), 240);
        EXPECT_LT(qGreen(part.pixel(at)), 20);
    }
    for (const QPoint& at : {QPoint(260, 100), QPoint(100, 210), QPoint(495, 395)})
        EXPECT_GT(qGreen(part.pixel(at)), 240);

    // A stop leaves no file.
    QFile::remove(path);
    // The stop is already set when the export begins, so it has to be noticed without any further
    // signal.
    const std::atomic<qint32> stop{foundation::ProgressTask::kThreadStop};
    EXPECT_FALSE(big.exportJpeg(path, false, false, &stop, 0.5, 0));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PageExport, TextBitmapsAreCutToThePageAndKeepTheirNumbers)
{
    const auto addText = [&](const QString& content, const QPointF& at, bool description = false) {
        auto t = makeTextObject(content);
        t->setRect(QRectF(at, QSizeF(20000, 8000)));
        t->setIsDescription(description);
        // The plain add leaves texts where they are put, which the cases beyond the page edge rely
        // on.
        page->addObjectNotUpdate(t); // kept where it is, also off the page
        return t;
    };
    const auto single = addText(QStringLiteral("A"), QPointF(100000, 60000));
    addText(QStringLiteral("note"), QPointF(100000, 100000), true);
    addText(QStringLiteral("far away"), QPointF(-300000, 60000));
    const auto halfOff = addText(QStringLiteral("left edge"), QPointF(-10000, 120000));
    const QString prefix = testsupport::sandboxDir() + QStringLiteral("/order-");
    QList<QVariantMap> entries;
    ASSERT_TRUE(page->exportTextBitmaps(prefix, &entries));

    // Of four texts two are written. The description is skipped and takes no number; the text far
    // off the page is skipped too but uses up 01, so the last one is 02.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).value(book::kTextDataPath).toString(), prefix + QStringLiteral("Text00.bmp"));
    EXPECT_EQ(entries.at(1).value(book::kTextDataPath).toString(), prefix + QStringLiteral("Text02.bmp"));
    EXPECT_FALSE(QFile::exists(prefix + QStringLiteral("Text01.bmp")));

    // Converts micrometres to pixels at 800 dpi, so 25400 gives 800. The detour through float
    // matters because the sizes are compared exactly, and a double alone could round differently
    // at a half.
    const auto px = [](double um) { return double(float(um) / 1000.0f) / 25.4 * 800; };
    const QRectF area = TKRPageObject::textRasterArea(*single);
    const QSizeF size = entries.at(0).value(book::kTextPixelSize).toSizeF();
    EXPECT_EQ(size, QSizeF(int(px(area.width()) + 0.5), int(px(area.height()) + 0.5)));
    EXPECT_NEAR(area.width(), 7.8 * single->getRect().width(), 1e-6);
    // The position is in micrometres, unlike the size beside it, which is in pixels.
    EXPECT_EQ(entries.at(0).value(book::kTextPosition).toPointF(), area.topLeft());
    EXPECT_EQ(entries.at(0).value(book::kTextColor).value<ColorRGB>(), single->attribute(objects::kAppMenuColorRGB).value<ColorRGB>());
    const QByteArray bits = testsupport::readFile(prefix + QStringLiteral("Text00.bmp"));
    // The file consists of the packed rows alone, without a header. Each row is filled up to whole
    // bytes, hence the 7 added before dividing by 8.
    EXPECT_EQ(bits.size(), qsizetype(size.height()) * ((qsizetype(size.width()) + 7) / 8));
    EXPECT_LT(bits.count('\xFF'), bits.size()); // some ink

    // Half off the left edge: the columns left of the page are cut off.
    const QRectF halfArea = TKRPageObject::textRasterArea(*halfOff);
    EXPECT_EQ(entries.at(1).value(book::kTextPosition).toPointF().x(), 0);
    // The full width is rounded but the part cut off is truncated: 1000.7 pixels beyond the edge
    // remove 1000 columns. Rounding both could miss by one.
    EXPECT_EQ(entries.at(1).value(book::kTextPixelSize).toSizeF().width(),
              int(px(halfArea.width()) + 0.5) - int(px(-halfArea.x())));

    // A bitmap that cannot be written ends the export with the entries so far.
    entries.clear();
    // The folder does not exist, so the very first bitmap fails and no entry is added for it.
    EXPECT_FALSE(page->exportTextBitmaps(testsupport::sandboxDir() + QStringLiteral("/missing/"), &entries));
    EXPECT_TRUE(entries.isEmpty());
}
