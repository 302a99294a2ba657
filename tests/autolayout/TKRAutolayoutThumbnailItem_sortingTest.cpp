/*
 * Checks the order of autolayout photos at two levels: the pair comparisons, and the list sort
 * that takes a sort type. Most photos here are records with a path and a size but no file behind
 * them; only the keyword cases write JPEGs, since keywords are read from the file. The pair
 * comparisons may contradict each other on equal names, so the list sort is tested separately for
 * keeping ties in their original order.
 */
#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include "AutolayoutPhotoFixtures.h"

#include "foundation/FoundationKeys.h"

#include <gtest/gtest.h>

namespace {

using SortedPhotoRef = TKRAutolayoutThumbnailItem::ItemRef;

// A photo known by path and size only (no size: no attributes at all).
SortedPhotoRef sortedPhoto(const QString& path, qint64 size = -1)
{
    auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
    item->setFilePath(path);
    // A size of 0 is still stored as an attribute; only a negative one leaves the record without
    // attributes.
    if (size >= 0)
        item->setFileAttributes({{foundation::kFileSizeKey, size}});
    return item;
}

// A placed photo read from a cached copy.
SortedPhotoRef placedPhoto(const QString& cachePath, const QString& originalPath)
{
    SortedPhotoRef item = sortedPhoto(cachePath, 10);
    // The layout flag and the original path belong together here: such a photo sorts as Beach.jpg
    // and not by its cache name 0001.jpg.
    item->setLayoutFlag(true);
    item->setOriginalPath(originalPath);
    return item;
}

// Takes the list by value because the sort works in place; the table cases share one list, which
// has to keep its order.
QStringList sortedNames(TKRAutolayoutThumbnailItem::ItemList items, int sortType)
{
    TKRAutolayoutThumbnailItem::sortThumbnailArray(items, sortType);
    QStringList names;
    for (const SortedPhotoRef& item : items)
        names.append(item->sortFileName());
    return names;
}

} // namespace

TEST(TKRAutolayoutThumbnailItemSorting, PairComparisonsFallBackToTheNameAndNeverAnswerZero)
{
    const SortedPhotoRef two = sortedPhoto("/a/IMG_2.jpg", 500);
    const SortedPhotoRef ten = sortedPhoto("/a/IMG_10.jpg", 500);
    // Differs from the first photo only in folder and letter case, which makes the two names equal
    // for sorting.
    const SortedPhotoRef twin = sortedPhoto("/b/img_2.JPG", 500);
    const SortedPhotoRef beach = placedPhoto("/cache/0001.jpg", "/photos/Beach.jpg");
    const SortedPhotoRef apple = sortedPhoto("/photos/Apple.jpg", 10);
    const SortedPhotoRef noAttributes = sortedPhoto("/photos/Zebra.jpg");
    struct Case {
        const char* name;
        int (TKRAutolayoutThumbnailItem::*compare)(const BaseThumbnailItem&) const;
        SortedPhotoRef item;
        SortedPhotoRef other;
        int expected;
    };
    // Digits count by value, so 2 comes before 10 and gives -1. Equal names give -1 in both
    // directions, so a result of -1 does not prove a strict order. Where both sizes are 500, or
    // neither photo has a date or keywords, the name decides: 10 against 2 gives 1. A photo
    // without attributes counts as 0 bytes and so comes before the 10 bytes of Apple.
    const Case cases[] = {
        {"digits by value", &TKRAutolayoutThumbnailItem::compareFileName, two, ten, -1},
        {"... and back", &TKRAutolayoutThumbnailItem::compareFileName, ten, two, 1},
        {"equal names, one way", &TKRAutolayoutThumbnailItem::compareFileName, two, twin, -1},
        {"equal names, the other", &TKRAutolayoutThumbnailItem::compareFileName, twin, two, -1},
        {"a placed photo by its original name", &TKRAutolayoutThumbnailItem::compareFileName, beach, apple, 1},
        {"equal sizes by name", &TKRAutolayoutThumbnailItem::compareFileSize, ten, two, 1},
        {"no attributes is size 0", &TKRAutolayoutThumbnailItem::compareFileSize, noAttributes, apple, -1},
        {"equal dates by name", &TKRAutolayoutThumbnailItem::compareShootingDate, ten, two, 1},
        {"no keywords by name", &TKRAutolayoutThumbnailItem::compareKeyword, ten, two, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(((*c.item).*c.compare)(*c.other), c.expected);
    }
}

TEST(TKRAutolayoutThumbnailItemSorting, EachSortTypeOrdersByItsKeyThenByName)
{
    // These keywords join to "Beachsea", which equals the single keyword BEACHSEA of upper.jpg
    // once case is ignored. The tie is then settled by name, sea before upper, and forest follows
    // both.
    const QString seaPath = alphotos::writeJpeg("sea.jpg", {20, 20}, Qt::blue, {"sea", "Beach"});
    const QString forestPath = alphotos::writeJpeg("forest.jpg", {20, 20}, Qt::green, {"forest"});
    const QString nonePath = alphotos::writeJpeg("none.jpg", {20, 20}, Qt::gray);
    const QString upperPath = alphotos::writeJpeg("upper.jpg", {20, 20}, Qt::gray, {"BEACHSEA"});
    const TKRAutolayoutThumbnailItem::ItemList files = {alphotos::photoOf(seaPath), alphotos::photoOf(forestPath),
                                                        alphotos::photoOf(nonePath), alphotos::photoOf(upperPath)};

    // Listed in an order that matches neither the name nor the size result, so a sort that did
    // nothing would be noticed. The unknown type 4 must hand back exactly this order.
    const TKRAutolayoutThumbnailItem::ItemList listed = {
        sortedPhoto("/p/IMG_10.jpg", 300), sortedPhoto("/p/IMG_2.jpg", 300),
        placedPhoto("/cache/0001.jpg", "/photos/Beach.jpg"), sortedPhoto("/p/Zebra.jpg"),
        sortedPhoto("/p/apple.jpg", 5)};
    struct Case {
        const char* name;
        TKRAutolayoutThumbnailItem::ItemList items;
        int sortType;
        QStringList expected;
    };
    const Case cases[] = {
        {"name", listed, 0, {"apple.jpg", "Beach.jpg", "IMG_2.jpg", "IMG_10.jpg", "Zebra.jpg"}},
        // Zebra has no attributes (0 bytes); the two of 300 bytes by name.
        {"size", listed, 1, {"Zebra.jpg", "apple.jpg", "Beach.jpg", "IMG_2.jpg", "IMG_10.jpg"}},
        // Without keywords first; equal joined keywords (case ignored) by name.
        {"keyword", files, 3, {"none.jpg", "sea.jpg", "upper.jpg", "forest.jpg"}},
        {"no such type", listed, 4, {"IMG_10.jpg", "IMG_2.jpg", "Beach.jpg", "Zebra.jpg", "apple.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedNames(c.items, c.sortType), c.expected);
    }
}

TEST(TKRAutolayoutThumbnailItemSorting, EqualPhotosKeepTheirListOrder)
{
    // A thousand photos of one name (and size and date) in as many folders:
    // the tie rule of the pair comparison would make a sort undefined.
    TKRAutolayoutThumbnailItem::ItemList items;
    for (int i = 0; i < 1000; ++i)
        items.append(sortedPhoto(QStringLiteral("/photos/%1/IMG.jpg").arg(i), 100));
    // Type 2 is included as well, which the table above has no row for.
    for (int sortType = 0; sortType <= 3; ++sortType) {
        SCOPED_TRACE(sortType);
        // Starts from the untouched list each time, so one sort type cannot hide a reordering made
        // by another.
        TKRAutolayoutThumbnailItem::ItemList sorted = items;
        TKRAutolayoutThumbnailItem::sortThumbnailArray(sorted, sortType);
        // The elements are shared pointers, so this compares identity: each photo must be at its
        // old position, not merely one that looks the same.
        EXPECT_EQ(sorted, items);
    }
}
