/*
 * Checks the organizer's thumbnail item: the order it gives photos, the keywords it reads from
 * files, and what survives an archive or a copy. Comparison has two layers, a three-way result
 * that never reports equality and a lessThan on top of it that sorting can rely on. Keywords are
 * optional throughout, so an empty list and no list at all are kept apart when reading and
 * archiving but sort alike. Damaged fields fall back to their defaults one by one, while an
 * archive of another class is refused as a whole.
 */
#include "organizer/TKROrgThumbnailItem.h"

#include "foundation/FoundationKeys.h"
#include "foundation/IslFilter.h"
#include "platform/KeyedArchive.h"

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using ItemPtr = std::shared_ptr<TKROrgThumbnailItem>;

// A negative size leaves the item without file attributes, which is not the same input as a size
// of 0. The keywords are set after the path, so they are the ones that hold, and the path need not
// exist.
ItemPtr orgItem(const QString& path, qint64 size = -1, std::optional<QStringList> keywords = std::nullopt)
{
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setFilePath(path);
    if (size >= 0)
        item->setFileAttributes({{foundation::kFileSizeKey, size}});
    item->setPropertyIPTCKeywords(keywords);
    return item;
}

QString savedPicture(const QString& name, const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = testsupport::sandboxDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// Takes the item through encoded bytes and back, using the class name the item gives for itself.
// The result is empty if the decoder refuses the data.
std::optional<platform::ArchiveDecoder> archived(const TKROrgThumbnailItem& item)
{
    platform::ArchiveEncoder coder(item.archiveClassName());
    item.encodeWithCoder(coder);
    return platform::ArchiveDecoder::fromData(coder.encodedData(), TKROrgThumbnailItem::archiveClasses());
}

} // namespace

TEST(OrgThumbnailItem, EqualKeysFallBackToNamesThatNeverCompareEqual)
{
    // Every comparator: equal keys, equal names (case and width ignored) answer -1 both ways.
    const ItemPtr a = orgItem("/one/Photo 2.jpg", 10, QStringList{"b", "A"});
    // The keyword lists differ in order and case, yet they count as equal keys, and so the
    // comparison goes on to the names.
    const ItemPtr b = orgItem("/two/photo 2.JPG", 10, QStringList{"a", "B"});
    for (int sortType = TKROrgThumbnailItem::SortFileName; sortType <= TKROrgThumbnailItem::SortKeyword; ++sortType) {
        SCOPED_TRACE(sortType);
        EXPECT_EQ(a->compareBySortType(sortType, *b), -1);
        EXPECT_EQ(b->compareBySortType(sortType, *a), -1);
        // Two answers of -1 would put each photo before the other, which no sort can work with.
        // lessThan has to answer false both ways here, so that the two count as equivalent.
        EXPECT_FALSE(TKROrgThumbnailItem::lessThan(sortType, *a, *b));
        EXPECT_FALSE(TKROrgThumbnailItem::lessThan(sortType, *b, *a));
    }
}

TEST(OrgThumbnailItem, ComparatorsOrderByTheirKeysThenByName)
{
    // In several cases the names run against the key, such as z.jpg with size 5 before a.jpg with
    // size 6, so that a comparison by name alone would fail. For the last case the keywords must
    // be sorted without case first: beach, sea comes before beach, sky, although Sea comes after
    // Beach in the given order.
    const struct {
        const char* name;
        int sortType;
        ItemPtr first;
        ItemPtr second;
    } cases[] = {
        {"numbers by value", TKROrgThumbnailItem::SortFileName, orgItem("/p/img 9.jpg"), orgItem("/p/img 10.jpg")},
        {"smaller file", TKROrgThumbnailItem::SortFileSize, orgItem("/p/z.jpg", 5), orgItem("/p/a.jpg", 6)},
        {"equal sizes by name", TKROrgThumbnailItem::SortFileSize, orgItem("/p/a.jpg", 6), orgItem("/p/b.jpg", 6)},
        {"no attributes count 0", TKROrgThumbnailItem::SortFileSize, orgItem("/p/z.jpg"), orgItem("/p/a.jpg", 1)},
        {"no keywords first", TKROrgThumbnailItem::SortKeyword, orgItem("/p/z.jpg"),
         orgItem("/p/a.jpg", -1, QStringList{"a"})},
        {"empty like none", TKROrgThumbnailItem::SortKeyword, orgItem("/p/a.jpg", -1, QStringList{}),
         orgItem("/p/b.jpg")},
        {"keywords without case", TKROrgThumbnailItem::SortKeyword, orgItem("/p/z.jpg", -1, QStringList{"Sea", "beach"}),
         orgItem("/p/a.jpg", -1, QStringList{"Beach", "sky"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.first->compareBySortType(c.sortType, *c.second), -1);
        // With different keys or names the answer turns from -1 to 1 when the two are swapped.
        // This is what distinguishes a real order from the equal case, which gives -1 both ways.
        EXPECT_EQ(c.second->compareBySortType(c.sortType, *c.first), 1);
        EXPECT_TRUE(TKROrgThumbnailItem::lessThan(c.sortType, *c.first, *c.second));
    }

    // A placed photo sorts by the user's file name, not by its cached copy's.
    const ItemPtr placed = orgItem("/cache/0001.jpg");
    placed->setLayoutFlag(true);
    placed->setOriginalPath("/user/zebra.jpg");
    const ItemPtr other = orgItem("/user/mouse.jpg");
    // Once the layout flag is set, the name comes from the original path. By its cached name
    // 0001.jpg the photo would sort before mouse.jpg, as zebra.jpg it sorts after it.
    EXPECT_EQ(placed->sortFileName(), "zebra.jpg");
    EXPECT_EQ(placed->compareFileName(*other), 1);
    EXPECT_EQ(other->compareFileName(*placed), -1);
}

TEST(OrgThumbnailItem, SortingIsStableOverEqualNames)
{
    QList<ItemPtr> items;
    for (int i = 0; i < 40; ++i)
        items.append(orgItem(QStringLiteral("/f%1/same.jpg").arg(i), i % 3));
    // An item with a smaller name and an empty pointer go into the middle, so both have to travel:
    // the first to the front, the pointer to the very end.
    items.insert(17, orgItem("/a/aaa.jpg", 1));
    items.insert(5, nullptr);
    QList<ItemPtr> byName = items;
    TKROrgThumbnailItem::sortItems(byName, TKROrgThumbnailItem::SortFileName);
    ASSERT_EQ(byName.size(), items.size());
    EXPECT_EQ(byName.first()->filePath(), "/a/aaa.jpg");
    EXPECT_EQ(byName.last(), nullptr);
    for (int i = 1; i < 41; ++i) {
        SCOPED_TRACE(i);
        // The 40 equal names keep the order they had in the list, so f0 follows aaa.jpg directly
        // at index 1 and f39 ends up at index 40.
        EXPECT_EQ(byName[i]->filePath(), QStringLiteral("/f%1/same.jpg").arg(i - 1));
    }

    QList<ItemPtr> bySize = items;
    // Descending order must not simply reverse the ascending result, since that would also reverse
    // equal names and put f38 before f2.
    TKROrgThumbnailItem::sortItems(bySize, TKROrgThumbnailItem::SortFileSize, false);
    // Largest first, names descending within a size, equal names in list order.
    EXPECT_EQ(bySize[0]->filePath(), "/f2/same.jpg");
    // Size 2 belongs to f2, f5 and so on up to f38, 13 photos at 0 to 12. Size 1 has another 13 at
    // 13 to 25, followed by aaa.jpg, whose name is the smallest of that size. Size 0 starts at 27.
    EXPECT_EQ(bySize[1]->filePath(), "/f5/same.jpg");
    EXPECT_EQ(bySize[12]->filePath(), "/f38/same.jpg");
    EXPECT_EQ(bySize[13]->filePath(), "/f1/same.jpg");
    EXPECT_EQ(bySize[25]->filePath(), "/f37/same.jpg");
    EXPECT_EQ(bySize[26]->filePath(), "/a/aaa.jpg");
    EXPECT_EQ(bySize[27]->filePath(), "/f0/same.jpg");
}

TEST(OrgThumbnailItem, KeywordsAreReadWhenThePathIsSet)
{
    const QString jpeg = savedPicture("plain.jpg", "JPEG");
    const QString tagged = savedPicture("tagged.jpg", "JPEG");
    // The keywords are written into the file itself, so the last case reads them back from disk.
    ASSERT_TRUE(IslFilter::setIPTCRecord(tagged, {"sea", "Sky"}));
    const struct {
        const char* name;
        QString path;
        std::optional<QStringList> keywords;
    } cases[] = {
        {"PNG", savedPicture("p.png", "PNG"), QStringList{}},
        {"missing", testsupport::sandboxDir() + "/gone.jpg", QStringList{}},
        {"JPEG without IPTC", jpeg, std::nullopt},
        {"JPEG with keywords", tagged, QStringList{"sea", "Sky"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKROrgThumbnailItem item;
        // An old value is set first, so each case shows that setting the path replaces it and does
        // not leave the previous photo's keywords behind.
        item.setPropertyIPTCKeywords(QStringList{"old"});
        item.setImageFilePath(c.path);
        EXPECT_EQ(item.filePath(), c.path);
        EXPECT_EQ(item.propertyIPTCKeywords(), c.keywords);
    }
}

TEST(OrgThumbnailItem, ArchiveRoundTripAndCopy)
{
    // Fields are given values that differ from a fresh item's, so a field lost in the archive
    // would show up. The automatic layout flag, for one, is true by default and is therefore set
    // to false.
    TKROrgThumbnailItem item;
    item.setFilePath("/cache/p.jpg");
    item.setRotate(90);
    item.setLayoutFlag(true);
    item.setOriginalPath("/user/p.jpg");
    item.setPropertyIPTCKeywords(QStringList{"a", "b"});
    item.setPirolexKeywords(QStringList{});
    item.setPirolexCategoryName("Trip");
    item.setLayoutInAutolayoutFlag(false);
    item.setIsCopy(true);
    item.setIsExist(false);

    const auto coder = archived(item);
    ASSERT_TRUE(coder);
    const ItemPtr decoded = TKROrgThumbnailItem::itemWithCoder(*coder);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->filePath(), "/cache/p.jpg");
    EXPECT_EQ(decoded->rotate(), 90);
    EXPECT_TRUE(decoded->isLaytout());
    EXPECT_EQ(decoded->originalPath(), "/user/p.jpg");
    EXPECT_EQ(decoded->propertyIPTCKeywords(), (QStringList{"a", "b"}));
    // The archive keeps an empty keyword list as an empty list and does not turn it into none.
    EXPECT_EQ(decoded->pirolexKeywords(), QStringList{});
    EXPECT_EQ(decoded->pirolexCategoryName(), "Trip");
    EXPECT_FALSE(decoded->isLayoutInAutolayout());
    // Not archived: a decoded item exists and is no copy.
    EXPECT_TRUE(decoded->isExist());
    EXPECT_FALSE(decoded->isCopy());

    // A fresh item keeps its "none" fields through the archive.
    const auto fresh = archived(TKROrgThumbnailItem());
    ASSERT_TRUE(fresh);
    const TKROrgThumbnailItem plain(*fresh);
    EXPECT_FALSE(plain.propertyIPTCKeywords());
    EXPECT_FALSE(plain.pirolexKeywords());
    EXPECT_TRUE(plain.isLayoutInAutolayout());

    // copy returns the base type, so the cast also shows that the copy is a full organizer item.
    // Unlike the archive, a copy takes over the copy and existence flags.
    const auto copy = std::dynamic_pointer_cast<TKROrgThumbnailItem>(item.copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isCopy());
    EXPECT_FALSE(copy->isExist());
    EXPECT_EQ(copy->originalPath(), "/user/p.jpg");
    copy->setPropertyIPTCKeywords(QStringList{"c"});
    // The copy holds its own keyword list, so changing it leaves the source as it was.
    EXPECT_EQ(item.propertyIPTCKeywords(), (QStringList{"a", "b"}));
}

TEST(OrgThumbnailItem, DamagedArchivesDecodeToDefaults)
{
    platform::ArchiveEncoder coder(TKROrgThumbnailItem::kClassName);
    // Each key holds a value of the wrong type: text for a flag, a number for a path, a list with
    // a number in it, text for a list, a list for text and a number for a flag.
    coder.encodeString("_isLayout", "yes");
    coder.encodeInt64("_originalPath", 4);
    coder.encodeValue("_keywords", QVariantList{"a", 3});
    coder.encodeString("_prxKeywords", "a");
    coder.encodeValue("_prxCategoryName", QVariantList{});
    coder.encodeInt64("_isLayoutInAutolayout", 0);
    const auto decoder = platform::ArchiveDecoder::fromData(coder.encodedData(), TKROrgThumbnailItem::archiveClasses());
    ASSERT_TRUE(decoder);
    const TKROrgThumbnailItem item(*decoder);
    EXPECT_FALSE(item.isLaytout());
    EXPECT_TRUE(item.originalPath().isEmpty());
    // One number among the keywords discards the whole list, so the valid "a" is not kept either.
    EXPECT_FALSE(item.propertyIPTCKeywords());
    EXPECT_FALSE(item.pirolexKeywords());
    EXPECT_TRUE(item.pirolexCategoryName().isEmpty());
    // The stored 0 could be read as false, but a number is not taken for a flag, so the default of
    // true remains.
    EXPECT_TRUE(item.isLayoutInAutolayout());

    // Another class is no organizer item, and is refused by the allow-list.
    platform::ArchiveEncoder base(BaseThumbnailItem::kClassName);
    EXPECT_FALSE(platform::ArchiveDecoder::fromData(base.encodedData(), TKROrgThumbnailItem::archiveClasses()));
    // With the base class allowed the same data decodes, so the next check reaches itemWithCoder,
    // which compares the class itself and returns no item.
    const auto baseDecoder = platform::ArchiveDecoder::fromData(base.encodedData(), BaseThumbnailItem::archiveClasses());
    ASSERT_TRUE(baseDecoder);
    EXPECT_FALSE(TKROrgThumbnailItem::itemWithCoder(*baseDecoder));
}
