/*
 * Writes a box's photo to a PNG through outputImage and reads the file back to check its size,
 * colour, EXIF tag and watermark. The output depends on the book's colour space, which
 * chooseBookSpace has to set up beforehand through the user defaults and a profile file. Several
 * tests use a photo whose file is missing: the picture then stays clear, so that only its size or
 * its watermark is left to measure. The last test checks the search for an automatic watermark
 * size on its own.
 */
#include "BoxTestSupport.h"

#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_text.h"
#include "platform/ImageMetadata.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

using boxtest::boxWithPhoto;
using boxtest::expectColor;

namespace {

const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{255, 255, 255};

// The open book's profile and its colour-space key.
void chooseBookSpace(const QString& key)
{
    // The settings name the profile file and the file itself lies in the XML root folder; both are
    // put in place here. The profile is the same for every key, so a test that changes only the
    // key shows what depends on the key alone.
    platform::UserDefaults::standard().setValue(
        QStringLiteral("BookAttributes"),
        QVariantMap{{QStringLiteral("ColorSpaceFile"), QStringLiteral("book.icc")},
                    {QStringLiteral("ColorSpaceKey"), key}});
    const QString path = TKRUtils::xmlRootFolderPath() + QStringLiteral("/book.icc");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"))));
}

// The EXIF block of a PNG's eXIf chunk; empty when it has none.
QByteArray exifOf(const QString& path)
{
    const QByteArray png = testsupport::readFile(path);
    // Chunks start after the 8 byte signature. Each has a 4 byte big-endian length, a 4 byte type,
    // the data and a 4 byte checksum, thus 12 bytes plus the data. The 13 byte header chunk at 8
    // puts the next one at 33. The loop condition ensures that length and type can be read.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "eXIf")
            return png.mid(at + 8, length);
        at += 12 + qsizetype(length);
    }
    return {};
}

// The bounds of the pixels that are not clear.
QRect drawnBounds(const QImage& image)
{
    // Uniting with a null rectangle gives the other one, so the first drawn pixel sets the bounds.
    // A wholly clear image returns a null rectangle, which callers have to check for.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool writeWithoutWatermark(const TKRBoxObject& box, const QString& path, const QSizeF& maxSize)
{
    return box.outputImage(path, maxSize, {}, {}, -1, 1, kBlack, kWhite, 0);
}

} // namespace

// The photo is fitted into the largest size with its shape kept, and enlarged if need be: 4000 x
// 3000 into 1000 x 1000 scales by 0.25 to 1000 x 750, into 8000 x 8000 by 2 to 8000 x 6000. In
// EXIF a ColorSpace of 1 means sRGB and 65535 uncalibrated; either spelling of the sRGB key gives
// 1.
TEST(TKRBoxObjectOutput, SizeAndColourSpaceOfTheImage)
{
    struct Case {
        const char* name;
        QSizeF maxSize;
        const char* key;
        QSize size;
        const char* exifColourSpace;
    };
    const Case cases[] = {
        {"shrunk", {1000, 1000}, "sRGB", {1000, 750}, "1"},
        {"enlarged", {8000, 8000}, "SRGB", {8000, 6000}, "1"},
        {"another space", {1000, 1000}, "AdobeRGB", {1000, 750}, "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseBookSpace(QString::fromLatin1(c.key));
        // A 4000 x 3000 photo whose file is gone: the picture stays clear.
        const auto box = boxWithPhoto(QRectF(0, 0, 40000, 30000));
        const QString path = boxtest::sandboxPath(QStringLiteral("out.png"));
        ASSERT_TRUE(writeWithoutWatermark(*box, path, c.maxSize));
        EXPECT_EQ(QImageReader(path).size(), c.size);
        const platform::ImageMetadata exif =
            platform::ImageMetadata::fromExif(exifOf(path), platform::ImageMetadata::Scope::Everything);
        EXPECT_EQ(exif.fields.value(QStringLiteral("Exif.Photo.ColorSpace")).toString(),
                  QString::fromLatin1(c.exifColourSpace));
    }
}

TEST(TKRBoxObjectOutput, ThePhotoIsDrawnWholeAndScaled)
{
    chooseBookSpace(QStringLiteral("sRGB"));
    const QString photo = boxtest::writePng(QStringLiteral("small.png"), 40, 30, QColor(220, 30, 30));
    auto box = boxWithPhoto(QRectF(0, 0, 4000, 3000), QSizeF(40, 30));
    box->setImagePath(photo, photo, QSizeF(40, 30), false, true);
    box->setImageZoomingInBox(3); // trimmed in the box, whole in the file
    const QString path = boxtest::sandboxPath(QStringLiteral("scaled.png"));
    ASSERT_TRUE(writeWithoutWatermark(*box, path, {80, 80}));
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(80, 60));
    // The numbers are the photo's colour in the book's space.
    const QColor inBookSpace = TKRUtils::newPreviewImage(photo, false, true, 0, TKRUtils::copyCurrentBookColorSpace(),
                                                         nullptr, nullptr)
                                   .pixelColor(0, 0);
    EXPECT_NE(inBookSpace, QColor(220, 30, 30));
    expectColor(written.pixelColor(1, 1), inBookSpace, 1);
    expectColor(written.pixelColor(78, 58), inBookSpace, 1);
}

TEST(TKRBoxObjectOutput, RefusalsLeaveTheFileAlone)
{
    const QString path = boxtest::sandboxPath(QStringLiteral("kept.png"));
    const auto box = boxWithPhoto(QRectF(0, 0, 40000, 30000));

    // No book colour space: NO, nothing written.
    EXPECT_FALSE(writeWithoutWatermark(*box, path, {100, 100}));
    EXPECT_FALSE(QFile::exists(path));
    // No readable photo: nothing to write, YES.
    chooseBookSpace(QStringLiteral("sRGB"));
    TKRBoxObject empty;
    EXPECT_TRUE(writeWithoutWatermark(empty, path, {100, 100}));
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(writeWithoutWatermark(*box, path, {100, 100}));
    // A good file is written first, so that the refused calls below have something they could
    // damage; its bytes must stay the same through each of them.
    const QByteArray before = testsupport::readFile(path);
    struct Case {
        const char* name;
        QSizeF maxSize;
        QString target;
    };
    const Case cases[] = {
        {"a bitmap too large", {40000, 30000}, path},
        {"no size", {0, 0}, path},
        {"not a number", {qQNaN(), 100}, path},
        {"a folder in the way", {100, 100}, boxtest::sandboxPath(QStringLiteral("folder"))},
    };
    QDir().mkpath(boxtest::sandboxPath(QStringLiteral("folder")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeWithoutWatermark(*box, c.target, c.maxSize));
        EXPECT_EQ(testsupport::readFile(path), before);
    }
    EXPECT_TRUE(QFileInfo(boxtest::sandboxPath(QStringLiteral("folder"))).isDir());
}

TEST(TKRBoxObjectOutput, WatermarkIsTurnedBackUnderTheBoxCentre)
{
    chooseBookSpace(QStringLiteral("sRGB"));
    // The photo at twice the box, moved right: the box's centre lies a
    // sixteenth of the photo's width left of its centre.
    auto box = boxWithPhoto(QRectF(0, 0, 40000, 30000));
    box->setImageZoomingInBox(2);
    box->setImageRotationDegreeInBox(90);
    box->setImageOffsetInBox(QPointF(5000, 0));
    ASSERT_EQ(box->getImageRect(false).center(), QPointF(25000, 15000));
    const QString path = boxtest::sandboxPath(QStringLiteral("marked.png"));
    // The photo's file is missing, so the mark is the only thing drawn and its bounds can be
    // measured directly.
    ASSERT_TRUE(box->outputImage(path, {1000, 1000}, QStringLiteral("WWWWWWWW"), {}, 40, 1, kBlack, kWhite, 2));
    const QRect bounds = drawnBounds(QImage(path));
    ASSERT_FALSE(bounds.isEmpty());
    // Turned by -90 degrees it stands upright; the point under the box's
    // centre is below the picture's centre once the photo's turn is undone.
    EXPECT_GT(bounds.height(), 2 * bounds.width());
    EXPECT_NEAR(bounds.center().x(), 500, 4);
    // The box's centre lies 5000 units left of the photo's centre. Undoing the 90 degree turn
    // makes that 5000 below. The 80000 wide photo is written 1000 wide, so 5000 becomes 62.5
    // pixels, and 375 + 62.5 is 437.5.
    EXPECT_NEAR(bounds.center().y(), 437.5, 4);
}

TEST(TKRBoxObjectOutput, AutomaticWatermarkSize)
{
    const QFont font = TKRUtils::fontFromFullName(TKRUtils::fontNameForString(QStringLiteral("Sample")));
    const auto width = [&font](double size) {
        QImage device(1, 1, QImage::Format_RGBA8888_Premultiplied);
        // 2835 dots per metre are 72 dpi, so one point is one pixel and the measured widths do not
        // depend on the screen.
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        QFont f(font);
        f.setPointSizeF(size);
        return QFontMetricsF(QFont(f, &device)).horizontalAdvance(QStringLiteral("Sample"));
    };
    // The text must stay narrower than the target. At exactly the width of size 6 the answer is
    // therefore 5, which is also the lowest size returned, even for a negative target.
    EXPECT_EQ(TKRBoxObject::automaticWatermarkSize(QStringLiteral("Sample"), font, width(6)), 5);
    EXPECT_EQ(TKRBoxObject::automaticWatermarkSize(QStringLiteral("Sample"), font, -20), 5);
    for (const double target : {width(6) + 1, 300.0, 2000.0}) {
        SCOPED_TRACE(target);
        const double size = TKRBoxObject::automaticWatermarkSize(QStringLiteral("Sample"), font, target);
        // Together these two pin the result: this size still fits and the next whole size no
        // longer does.
        EXPECT_LT(width(size), target);
        EXPECT_GE(width(size + 1), target);
    }
}
