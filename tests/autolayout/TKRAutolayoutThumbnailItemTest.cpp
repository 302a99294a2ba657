/*
 * Pins down how an autolayout photo record starts, copies, archives, reads keywords and makes its
 * thumbnail. The copy and archive tests share one fully populated record, so a field lost on the
 * way shows up as a default. Archive tests go through encoded bytes and a class allow-list before
 * itemWithCoder() builds the record. The keyword and thumbnail tests write real image files first,
 * because those values are read from the file that setImageFilePath() names.
 */
#include "autolayout/TKRAutolayoutThumbnailItem.h"
#include "autolayout/TKRAutolayoutThumbnailPathOprator.h"

#include "ImageFixtures.h"
#include "AutolayoutPhotoFixtures.h"

#include "foundation/FoundationKeys.h"
#include "platform/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

// A photo with every field away from its default.
TKRAutolayoutThumbnailItem photoWithEveryField()
{
    TKRAutolayoutThumbnailItem item;
    item.setFilePath("/cache/0001.jpg");
    item.setModificationDate("2024/01/02 03:04:05");
    item.setFileAttributes({{foundation::kFileSizeKey, qint64(4321)}});
    item.setRotate(270);
    item.setUseExifOrientation(false);
    item.setSelect(true);
    item.setThumbDisps({QRectF(1, 2, 3, 4), QRectF(0, 0, 10, 10)});
    item.setSmallThumbCGImage(QImage(6, 4, QImage::Format_RGB32));
    item.setLayoutFlag(true);
    item.setOriginalPath("/photos/Beach.jpg");
    item.setPirolexKeywords({"red", "***"});
    item.setUsage(3);
    item.setIsCopy(true);
    item.setIsExist(false);
    item.setIsLocked(true);
    item.setIsDescription(true);
    return item;
}

// Turns the encoder into bytes and reads them back, so the tests cover the stored form. The result
// is empty when the archive's class is not among the item's archiveClasses().
std::optional<platform::ArchiveDecoder> photoArchiveDecoder(const platform::ArchiveEncoder& coder)
{
    return platform::ArchiveDecoder::fromData(coder.encodedData(), TKRAutolayoutThumbnailItem::archiveClasses());
}

} // namespace

TEST(TKRAutolayoutThumbnailItem, NewRecordsStartFromTheirDefaults)
{
    const TKRAutolayoutThumbnailItem item;
    EXPECT_EQ(item.readImageSizeVal(), 150);
    EXPECT_TRUE(item.isExist());
    EXPECT_FALSE(item.isLocked());
    EXPECT_FALSE(item.isDescription());
    EXPECT_FALSE(item.isFixedPhoto());
    EXPECT_FALSE(item.isLaytout());
    EXPECT_TRUE(item.originalFileName().isEmpty());
    EXPECT_TRUE(item.propertyIPTCKeywords().isEmpty());

    // A queue record starts at -1 for both the operation and the index, because 0 could be taken
    // for a real list position.
    const TKRAutolayoutThumbnailPathOprator operation;
    EXPECT_EQ(operation.operation(), -1);
    EXPECT_EQ(operation.thumbIndex(), -1);
    EXPECT_EQ(operation.rotation(), 0);
    EXPECT_FALSE(operation.isUseOrientation());
    EXPECT_TRUE(operation.thumbPath().isNull());
}

TEST(TKRAutolayoutThumbnailItem, ACopyIsTheSamePhotoAndIndependent)
{
    const TKRAutolayoutThumbnailItem item = photoWithEveryField();
    const auto copy = item.copyItem();
    EXPECT_TRUE(*copy == item);
    EXPECT_TRUE(copy->isLocked());
    EXPECT_TRUE(copy->isDescription());
    // The source was marked as not existing, and a copy carries that over. Decoding an archive
    // does not: there the photo exists again.
    EXPECT_FALSE(copy->isExist());
    // The name comes from the original path, /photos/Beach.jpg, and not from the cached file
    // 0001.jpg.
    EXPECT_EQ(copy->originalFileName(), "Beach.jpg");

    // The base's copy makes one of the item's own class.
    const auto asBase = std::dynamic_pointer_cast<TKRAutolayoutThumbnailItem>(item.copy());
    ASSERT_NE(asBase, nullptr);
    EXPECT_TRUE(*asBase == item);

    // Changes a flag, an image and a list on the copy. The source must keep its own values even
    // though Qt images and lists share their data until one side is changed.
    copy->setIsLocked(false);
    copy->setSmallThumbCGImage(QImage());
    copy->setPirolexKeywords({});
    EXPECT_FALSE(*copy == item);
    EXPECT_TRUE(item.isLocked());
    EXPECT_FALSE(item.smallThumbCGImage().isNull());
    EXPECT_EQ(item.pirolexKeywords(), (QStringList{"red", "***"}));
}

TEST(TKRAutolayoutThumbnailItem, ADecodedPhotoKeepsItsKeysButExistsAndIsNotFixed)
{
    TKRAutolayoutThumbnailItem item = photoWithEveryField();
    // photoWithEveryField() leaves this at the default of 150, so another value is needed to show
    // that it was really archived.
    item.setReadImageSizeVal(200);
    const auto decoder = photoArchiveDecoder(item.archive());
    ASSERT_TRUE(decoder);
    const auto back = TKRAutolayoutThumbnailItem::itemWithCoder(*decoder);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isLaytout());
    EXPECT_EQ(back->originalPath(), "/photos/Beach.jpg");
    EXPECT_EQ(back->pirolexKeywords(), (QStringList{"red", "***"}));
    EXPECT_EQ(back->filePath(), "/cache/0001.jpg");
    EXPECT_EQ(back->fileSize(), 4321u);
    EXPECT_EQ(back->rotate(), 270);
    EXPECT_FALSE(back->isUseExifOrientaion());
    EXPECT_EQ(back->readImageSizeVal(), 200);
    // Not archived.
    EXPECT_TRUE(back->isExist());
    // The source had each of the following set to something else (locked, described, a copy, used
    // 3 times, selected, with a thumbnail), so these defaults prove that the values were not
    // carried by the archive.
    EXPECT_FALSE(back->isLocked());
    EXPECT_FALSE(back->isDescription());
    EXPECT_FALSE(back->isCopy());
    EXPECT_EQ(back->usage(), 0);
    EXPECT_FALSE(back->isSelected());
    EXPECT_TRUE(back->smallThumbCGImage().isNull());
}

TEST(TKRAutolayoutThumbnailItem, ForeignOrDamagedArchivesReadAsNothingOrDefaults)
{
    // Another class is refused by the allow-list, and by the item's maker.
    platform::ArchiveEncoder base(BaseThumbnailItem::kClassName);
    // The archive itself is well formed and only its class differs. The first decode fails because
    // the item's allow-list lacks that class. The second is given a list that admits it, so
    // itemWithCoder() has to notice the wrong class itself and answer null.
    BaseThumbnailItem().encodeWithCoder(base);
    EXPECT_FALSE(photoArchiveDecoder(base));
    const auto both = platform::ArchiveDecoder::fromData(base.encodedData(), {BaseThumbnailItem::kClassName});
    ASSERT_TRUE(both);
    EXPECT_EQ(TKRAutolayoutThumbnailItem::itemWithCoder(*both), nullptr);

    platform::ArchiveEncoder damaged(TKRAutolayoutThumbnailItem::kClassName);
    // Each key is present but holds an unusable value: text for a flag, a number for a path, text
    // for a keyword list, a list of mixed types and a negative size. Every field must fall back on
    // its own without the whole record being refused.
    damaged.encodeString("_isLayout", "YES");
    damaged.encodeInt64("_originalPath", 7);
    damaged.encodeString("_keywords", "sea");
    damaged.encodeValue("_prxKeywords", QVariantList{"red", 5, QVariantMap()});
    damaged.encodeInt64("_readImageSizeVal", -1);
    const auto decoder = photoArchiveDecoder(damaged);
    ASSERT_TRUE(decoder);
    const auto repaired = TKRAutolayoutThumbnailItem::itemWithCoder(*decoder);
    ASSERT_NE(repaired, nullptr);
    EXPECT_FALSE(repaired->isLaytout());
    EXPECT_TRUE(repaired->originalPath().isEmpty());
    EXPECT_TRUE(repaired->propertyIPTCKeywords().isEmpty());
    // The list is filtered element by element: "red" stays, while the number and the map are
    // dropped.
    EXPECT_EQ(repaired->pirolexKeywords(), QStringList{"red"});
    // The negative size is replaced by the default, whereas the 200 of the round-trip test is
    // accepted.
    EXPECT_EQ(repaired->readImageSizeVal(), 150);

    // Nothing archived at all: a fresh photo.
    const auto empty = photoArchiveDecoder(platform::ArchiveEncoder(TKRAutolayoutThumbnailItem::kClassName));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(*TKRAutolayoutThumbnailItem::itemWithCoder(*empty) == TKRAutolayoutThumbnailItem());
}

TEST(TKRAutolayoutThumbnailItem, KeywordsFollowTheFileAndMissingFilesGiveNothing)
{
    const QString tagged = alphotos::writeJpeg("tagged.jpg", {60, 40}, Qt::red, {"sea", "Beach"});
    const QString plain = alphotos::writePng("plain.png", {60, 40}, Qt::blue);
    const QString corrupt = alphotos::sandboxPath("corrupt.jpg");
    // The file exists and has a photo's extension but holds no picture, so it fails while being
    // decoded, unlike the missing file, which cannot even be opened.
    ASSERT_TRUE(testsupport::writeFile(corrupt, QByteArrayLiteral("\xff\xd8\xff\xe0 not really a photo")));

    TKRAutolayoutThumbnailItem item;
    item.setImageFilePath(tagged);
    EXPECT_EQ(item.propertyIPTCKeywords(), (QStringList{"sea", "Beach"}));
    // The list keeps the file's order, but the joined form is sorted and has no separator: sea and
    // Beach become "Beachsea". The keyword sort relies on this form.
    EXPECT_EQ(item.joinedKeywords(), "Beachsea");
    // The same item is pointed at a second file, so keywords remembered from the first must not
    // survive the change of path.
    item.setImageFilePath(plain);
    EXPECT_TRUE(item.propertyIPTCKeywords().isEmpty());

    struct Case {
        const char* name;
        QString path;
    };
    const Case unreadable[] = {{"missing", alphotos::sandboxPath("gone.jpg")}, {"corrupt", corrupt}};
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.name);
        TKRAutolayoutThumbnailItem photo;
        photo.setImageFilePath(c.path);
        // Forced, so that a read is attempted and its failure is what leaves the image null.
        photo.makeSmallThumbnail(true);
        EXPECT_TRUE(photo.smallThumbCGImage().isNull());
        EXPECT_TRUE(photo.propertyIPTCKeywords().isEmpty());
        // An unreadable photo reports 0 x 0, not the invalid -1 x -1 of a default QSizeF.
        EXPECT_EQ(photo.imageOrgSize(), QSizeF(0, 0));
    }
}

TEST(TKRAutolayoutThumbnailItem, TheThumbnailIsKeptUnlessForcedAndIsAtMost150Pixels)
{
    const QString path = alphotos::writeJpeg("wide.jpg", {600, 400}, QColor(20, 160, 40));
    TKRAutolayoutThumbnailItem item;
    item.setImageFilePath(path);
    const QImage kept(8, 8, QImage::Format_RGB32);
    item.setSmallThumbCGImage(kept);
    item.makeSmallThumbnail(false);
    // cacheKey() identifies the image data, so an equal key means that the stored image was left
    // alone and not replaced by a similar one. The call without an argument must behave like
    // false.
    EXPECT_EQ(item.smallThumbCGImage().cacheKey(), kept.cacheKey());
    item.makeSmallThumbnail();
    EXPECT_EQ(item.smallThumbCGImage().cacheKey(), kept.cacheKey());

    item.makeSmallThumbnail(true);
    // The longer side is brought down to 150 and the other follows in proportion: 400 * 150 / 600
    // = 100.
    EXPECT_EQ(item.smallThumbCGImage().size(), QSize(150, 100));
    // Compared with a tolerance because JPEG compression shifts colours slightly.
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(item.smallThumbCGImage()), QColor(20, 160, 40)));

    // A camera's embedded thumbnail is never what the autolayout shows.
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 40));
    QImage embedded(160, 107, QImage::Format_RGB32);
    embedded.fill(QColor(220, 20, 20));
    const QString camera = alphotos::sandboxPath("camera.jpg");
    // The picture is green and its embedded thumbnail red, so the middle colour tells which of
    // them was read. The base item takes the embedded one, while the autolayout item must decode
    // the full picture.
    ASSERT_TRUE(fixtures::write(camera, fixtures::jpeg(picture, 0, fixtures::jpeg(embedded))));
    BaseThumbnailItem grid;
    grid.setImageFilePath(camera);
    grid.makeSmallThumbnail();
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(grid.smallThumbCGImage()), QColor(220, 20, 20)));
    TKRAutolayoutThumbnailItem photo;
    photo.setImageFilePath(camera);
    photo.makeSmallThumbnail();
    EXPECT_EQ(photo.smallThumbCGImage().size(), QSize(150, 100));
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(photo.smallThumbCGImage()), QColor(20, 160, 40)));

    // Without a path nothing is made.
    TKRAutolayoutThumbnailItem pathless;
    pathless.makeSmallThumbnail(true);
    EXPECT_TRUE(pathless.smallThumbCGImage().isNull());
}
