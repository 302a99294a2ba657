/*
 * Checks the data object behind one thumbnail: the angle and size it reports, how two items are
 * ordered, which date it shows, how it reads a picture file, and what survives archiving or
 * copying. Angle and size are worked out from the stored rotation, the picture's orientation and
 * the flag telling whether the thumbnail is already upright. File size and dates come from
 * property dictionaries, which the tests fill by hand or through setImageFilePath. Missing or
 * damaged entries have to lead to defaults or to the next source, not to an error.
 */
#include "foundation/BaseThumbnailItem.h"

#include "ImageFixtures.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "platform/ColorSpace.h"
#include "platform/JpegCodec.h"
#include "platform/KeyedArchive.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace foundation;

// Only the three values the size and angle calculations need; everything else stays absent, as in
// a picture without further metadata.
QVariantMap photoProperties(int width, int height, int orientation)
{
    return {{kImagePixelWidthKey, width}, {kImagePixelHeightKey, height}, {kImageOrientationKey, orientation}};
}

// A size of 0 means no attribute dictionary at all, which is not the same as a stored size of 0.
// The comparison test uses this for its item without attributes.
BaseThumbnailItem itemAt(const QString& path, quint64 size = 0)
{
    BaseThumbnailItem item;
    item.setFilePath(path);
    if (size > 0)
        item.setFileAttributes({{kFileSizeKey, qint64(size)}});
    return item;
}

QString sandboxFile(const QString& name) { return testsupport::sandboxDir() + QLatin1Char('/') + name; }

} // namespace

// Stored angles lie in 0 to 359. 725 loses two full turns and leaves 5. The remainder of a
// negative number is negative in C++, so -90 needs another 360 added to become 270.
TEST(BaseThumbnailItem, RotationsAreBroughtIntoOneTurn)
{
    const struct {
        qint64 given, stored;
    } cases[] = {{-90, 270}, {725, 5}, {360, 0}, {-720, 0}, {359, 359}, {-1, 359}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        BaseThumbnailItem item;
        item.setRotate(c.given);
        EXPECT_EQ(item.rotate(), c.stored);
    }
}

// If the thumbnail was made upright, the shown angle is the user's rotation alone. If not, the
// orientation adds its own turn: 270 for 6, 180 for 3, 90 for 8. A user rotation of 90 on a stored
// 6 gives 360, which wraps to 0.
TEST(BaseThumbnailItem, OrientationTurnsTheShownAngleAndSize)
{
    // orgSize has its sides swapped when an upright thumbnail was made from orientation 6. size
    // swaps them once more when the shown angle is 90 or 270: 3000 x 4000 turned by 90 is 4000 x
    // 3000. The case with 7 ends at 10 + 270 = 280, which is no exact quarter turn, so nothing is
    // swapped.
    const struct {
        const char* name;
        int orientation;
        bool upright; // the thumbnail was made upright
        qint64 rotate;
        qint64 shown;
        QSizeF orgSize;
        QSizeF size;
    } cases[] = {
        {"upright thumbnail of a 6", 6, true, 0, 0, {3000, 4000}, {3000, 4000}},
        {"upright, turned a quarter", 6, true, 90, 90, {3000, 4000}, {4000, 3000}},
        {"stored 6 needs a quarter turn", 6, false, 0, 270, {4000, 3000}, {3000, 4000}},
        {"stored 6 turned back by the user", 6, false, 90, 0, {4000, 3000}, {4000, 3000}},
        {"stored 3", 3, false, 0, 180, {4000, 3000}, {4000, 3000}},
        {"stored 8", 8, false, 0, 90, {4000, 3000}, {3000, 4000}},
        {"stored 7", 7, false, 10, 280, {4000, 3000}, {4000, 3000}},
        {"no orientation", 0, false, 0, 0, {4000, 3000}, {4000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseThumbnailItem item;
        item.setImageProperties(photoProperties(4000, 3000, c.orientation));
        // Both setters change only the inputs; the angle and sizes are read after all three are
        // set, so one combination is tested at a time.
        item.setUseExifOrientation(c.upright);
        item.setRotate(c.rotate);
        EXPECT_EQ(item.rotateWithOrientation(), c.shown);
        EXPECT_EQ(item.imageOrgSize(), c.orgSize);
        EXPECT_EQ(item.imageSize(), c.size);
    }

    // The orientation may also stand in the TIFF dictionary, which is used when the top level has
    // none.
    BaseThumbnailItem fromTiff;
    fromTiff.setImageProperties({{kImageTiffDictionaryKey, QVariantMap{{kImageOrientationKey, 8}}}});
    EXPECT_EQ(fromTiff.imageOrientation(), 8);
    EXPECT_EQ(BaseThumbnailItem().imageOrgSize(), QSizeF(0, 0));
}

// Size and date comparisons fall back to the name when they find a tie, so the name comparison
// decides more than its own order. Results are -1 and 1.
TEST(BaseThumbnailItem, ComparesNamesSizesAndDates)
{
    const BaseThumbnailItem a = itemAt("/one/photo.jpg", 10);
    const BaseThumbnailItem b = itemAt("/two/photo.jpg", 10);
    EXPECT_EQ(a.compareFileName(b), -1);
    EXPECT_EQ(b.compareFileName(a), -1) << "equal names never compare equal";

    // Digits are compared as numbers: 2 comes before 10, although as plain text "10" would come
    // first. The sizes are set the other way round, so that name order and size order cannot be
    // mistaken for each other.
    const BaseThumbnailItem two = itemAt("/f/file 2.jpg", 500);
    const BaseThumbnailItem ten = itemAt("/f/file 10.jpg", 20);
    EXPECT_EQ(two.compareFileName(ten), -1);
    EXPECT_EQ(ten.compareFileName(two), 1);
    EXPECT_EQ(ten.compareFileSize(two), -1);
    EXPECT_EQ(two.compareFileSize(ten), 1);

    // The name zzz would come last, so coming first can only be due to the missing attributes.
    const BaseThumbnailItem noAttributes = itemAt("/f/zzz.jpg");
    EXPECT_EQ(noAttributes.fileSize(), 0u);
    EXPECT_EQ(noAttributes.compareFileSize(ten), -1) << "without attributes first";
    EXPECT_EQ(itemAt("/f/b.jpg", 7).compareFileSize(itemAt("/f/a.jpg", 7)), 1) << "equal sizes by name";

    // The earlier date has the later name, b against a, which shows that the date decides and not
    // the name.
    BaseThumbnailItem early = itemAt("/f/b.jpg");
    early.setImageProperties({{kImageExifDictionaryKey, QVariantMap{{kExifDateTimeOriginalKey, "2020:01:01 00:00:00"}}}});
    BaseThumbnailItem late = itemAt("/f/a.jpg");
    late.setImageProperties({{kImageExifDictionaryKey, QVariantMap{{kExifDateTimeOriginalKey, "2021:01:01 00:00:00"}}}});
    EXPECT_EQ(early.compareShootingDate(late), -1);
    EXPECT_EQ(late.compareShootingDate(early), 1);
    EXPECT_EQ(itemAt("/f/b.jpg").compareShootingDate(itemAt("/f/a.jpg")), 1) << "equal dates by name";

    // A negative size would turn into a huge number in the unsigned result; it is read as 0
    // instead.
    BaseThumbnailItem damaged = itemAt("/f/x.jpg");
    damaged.setFileAttributes({{kFileSizeKey, qint64(-5)}});
    EXPECT_EQ(damaged.fileSize(), 0u);
}

// The EXIF date counts only when both date and time can be read, and is then shown with slashes.
// Otherwise the file's modification date is taken, and without that the text is empty.
TEST(BaseThumbnailItem, ShootingDateFallsBackToTheFileDate)
{
    // Differs from the EXIF date in every part, so the result tells which source was used.
    const QDateTime modified(QDate(2019, 12, 31), QTime(23, 59, 58));
    const struct {
        const char* name;
        QVariant exifDate;
        bool withAttributes;
        QString expected;
    } cases[] = {
        {"EXIF date and time", "2023:04:05 06:07:08", true, "2023/04/05 06:07:08"},
        {"date without time", "2023:04:05", true, "2019/12/31 23:59:58"},
        {"parts that are no date", "2023:04 06:07", true, "2019/12/31 23:59:58"},
        {"no EXIF date", QVariant(), true, "2019/12/31 23:59:58"},
        {"nothing at all", QVariant(), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseThumbnailItem item;
        // An invalid QVariant means the item gets no image properties at all, not an empty date.
        if (c.exifDate.isValid())
            item.setImageProperties({{kImageExifDictionaryKey, QVariantMap{{kExifDateTimeOriginalKey, c.exifDate}}}});
        if (c.withAttributes)
            item.setFileAttributes({{kFileModificationDateKey, modified}});
        EXPECT_EQ(item.updataDate(), c.expected);
    }
}

// Follows one item from reading its file through making, keeping, remaking and releasing its
// thumbnail, and then tries a damaged file and a missing one.
TEST(BaseThumbnailItem, ReadsAFileAndMakesItsThumbnail)
{
    const QString path = sandboxFile("Rotated Photo.jpg");
    // Stored as 400 x 300 with orientation 6, so the upright picture is 300 x 400.
    ASSERT_TRUE(fixtures::write(path, fixtures::jpeg(fixtures::markedPicture(400, 300), 6)));

    BaseThumbnailItem item;
    item.setImageFilePath(path);
    EXPECT_EQ(item.filePath(), path);
    EXPECT_EQ(item.fileName(), "Rotated Photo.jpg");
    EXPECT_EQ(item.fileExtension(), "jpg");
    EXPECT_EQ(item.fileSize(), quint64(QFileInfo(path).size()));
    EXPECT_EQ(item.imageOrientation(), 6);
    EXPECT_EQ(item.imageOrgSize(), QSizeF(300, 400));
    EXPECT_EQ(item.iconTypeName(), "image/jpeg");
    EXPECT_FALSE(item.updataDate().isEmpty());
    EXPECT_FALSE(item.imageProperties().contains(kImageProfileNameKey)) << "no embedded profile";

    // A second file that does embed a profile, as the counterpart to the check above that the key
    // is absent without one.
    const QString profiled = sandboxFile("profiled.jpg");
    platform::JpegCodec::EncodeOptions withProfile;
    withProfile.iccProfile = platform::ColorSpace::sRGB()->iccData();
    ASSERT_TRUE(fixtures::write(profiled, platform::JpegCodec::encode(fixtures::markedPicture(40, 30), withProfile)));
    BaseThumbnailItem named;
    named.setImageFilePath(profiled);
    EXPECT_EQ(named.imageProperties().value(kImageProfileNameKey).toString(),
              platform::ColorSpace::profileDescription(withProfile.iccProfile));
    EXPECT_FALSE(named.imageProperties().value(kImageProfileNameKey).toString().isEmpty());

    // Reading the file fills in the properties only; the thumbnail has to be asked for.
    EXPECT_TRUE(item.smallThumbCGImage().isNull());
    item.makeSmallThumbnail();
    // 300 x 400 is scaled by 160 / 400, which gives 120 x 160.
    EXPECT_EQ(item.smallThumbCGImage().size(), QSize(120, 160)) << "upright, longest side 160";

    // A 1 x 1 picture can be told from a real thumbnail by its size, so it shows whether the
    // existing one was kept or replaced.
    const QImage marker(1, 1, QImage::Format_RGBA8888_Premultiplied);
    item.setSmallThumbCGImage(marker);
    item.makeSmallThumbnail();
    EXPECT_EQ(item.smallThumbCGImage().size(), QSize(1, 1)) << "an existing thumbnail stays";
    item.makeSmallThumbnail(true);
    EXPECT_EQ(item.smallThumbCGImage().size(), QSize(120, 160)) << "force makes it again";

    item.releaseThumbnailImages();
    EXPECT_TRUE(item.smallThumbCGImage().isNull());

    // Starts like a JPEG but holds no picture, so recognising the first bytes is not enough:
    // neither properties nor a thumbnail may result.
    const QString broken = sandboxFile("broken.jpg");
    ASSERT_TRUE(fixtures::write(broken, QByteArray("\xFF\xD8\xFF not really", 14)));
    BaseThumbnailItem unreadable;
    unreadable.setImageFilePath(broken);
    unreadable.makeSmallThumbnail();
    EXPECT_TRUE(unreadable.smallThumbCGImage().isNull());
    EXPECT_TRUE(unreadable.imageProperties().isEmpty());

    // A path without a file gives an item without attributes, and its size reads as 0.
    BaseThumbnailItem missing;
    missing.setImageFilePath(sandboxFile("gone.jpg"));
    EXPECT_TRUE(missing.fileAttributes().isEmpty());
    EXPECT_EQ(missing.fileSize(), 0u);
}

// An archive and a copy keep different things. The archive drops the selection, the visibility,
// the thumbnail and its display rectangles, while the copy takes the selection and the rectangles
// along.
TEST(BaseThumbnailItem, ArchivesItsKeysAndCopiesIndependently)
{
    BaseThumbnailItem item = itemAt("/photos/a.jpg", 1234);
    item.setModificationDate("2024/01/02 03:04:05");
    item.setImageProperties(photoProperties(40, 30, 6));
    item.setHeight(7);
    // Signed on purpose: the negative width has to come back unchanged. The flags below are
    // likewise set against their defaults, so that a value that was not stored would be noticed.
    item.setWidth(-8);
    item.setRotate(90);
    item.setUseExifOrientation(false);
    item.setReadImageSizeVal(320);
    item.setSelect(true);
    item.setIsVisible(false);
    item.setSmallThumbCGImage(QImage(4, 4, QImage::Format_RGBA8888_Premultiplied));
    item.setThumbDisps({QRectF(1, 2, 3, 4), QRectF(0, 0, 10, 10)});

    platform::ArchiveEncoder coder(item.archiveClassName());
    item.encodeWithCoder(coder);
    // The decoder is given the list of classes that may appear in the archive.
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(), BaseThumbnailItem::archiveClasses());
    ASSERT_TRUE(decoder);
    const BaseThumbnailItem back(*decoder);
    EXPECT_EQ(back.filePath(), item.filePath());
    EXPECT_EQ(back.modificationDate(), item.modificationDate());
    EXPECT_EQ(back.fileSize(), 1234u);
    EXPECT_EQ(back.imageOrientation(), 6);
    EXPECT_EQ(back.height(), 7);
    EXPECT_EQ(back.width(), -8);
    EXPECT_EQ(back.rotate(), 90);
    EXPECT_FALSE(back.isUseExifOrientaion());
    EXPECT_EQ(back.readImageSizeVal(), 320);
    // Not archived: they start from the defaults.
    EXPECT_FALSE(back.isSelected());
    EXPECT_TRUE(back.isVisible());
    EXPECT_TRUE(back.smallThumbCGImage().isNull());
    EXPECT_EQ(back.thumbnailDisps(), ThumbDisps());

    // Emptying the thumbnail and the properties of the copy must leave the original as it was, so
    // the two share no changeable state.
    const std::shared_ptr<BaseThumbnailItem> copy = item.copy();
    EXPECT_EQ(copy->thumbnailDisps(), item.thumbnailDisps());
    EXPECT_TRUE(copy->isSelected());
    copy->setSmallThumbCGImage(QImage());
    copy->setImageProperties({});
    EXPECT_FALSE(item.smallThumbCGImage().isNull());
    EXPECT_EQ(item.imageOrientation(), 6);

    // Damaged values read as the defaults.
    platform::ArchiveEncoder damaged(BaseThumbnailItem::kClassName);
    // Written key by key, since the setters would not let such values into an item. 725 is brought
    // to 5, while the negative size, the string in place of a dictionary and the infinite height
    // give way to defaults. The key for the orientation flag is missing altogether, which reads as
    // true.
    damaged.encodeInt64("_rotate", 725);
    damaged.encodeInt64("_readImageSizeVal", -5);
    damaged.encodeString("_fileAttribute", "not a dictionary");
    damaged.encodeDouble("_height", std::numeric_limits<double>::infinity());
    const auto damagedDecoder =
        platform::ArchiveDecoder::fromData(damaged.encodedData(), BaseThumbnailItem::archiveClasses());
    ASSERT_TRUE(damagedDecoder);
    const BaseThumbnailItem repaired(*damagedDecoder);
    EXPECT_EQ(repaired.rotate(), 5);
    EXPECT_EQ(repaired.readImageSizeVal(), BaseThumbnailItem::kDefaultReadImageSize);
    EXPECT_TRUE(repaired.fileAttributes().isEmpty());
    EXPECT_EQ(repaired.height(), 0);
    EXPECT_TRUE(repaired.isUseExifOrientaion());
}
