/*
 * Covers what a thumbnail grid needs to list a folder: the mapping of sort menu entries to keys,
 * the comparison and sorting of items, the choice of folder events that cause a reload, and the
 * walk that reports files through callbacks. Sorting uses items built in memory, while the walks
 * run on real folders filled by each test. The file system gives entries in no fixed order, so the
 * walk tests read the expected order from the disk or compare sets.
 */
#include "foundation/ThumbListing.h"

#include "foundation/FoundationKeys.h"

#include "FileFixtures.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using filefixtures::freshFolder;
using ItemList = QList<std::shared_ptr<BaseThumbnailItem>>;

namespace {

// Builds an item from a name and the attributes sorting looks at. An empty modified leaves the
// date attribute out altogether, while the size is set even when it is 0.
std::shared_ptr<BaseThumbnailItem> item(const QString& name, qint64 size = 0, const QString& modified = {})
{
    auto i = std::make_shared<BaseThumbnailItem>();
    i->setFilePath(QStringLiteral("/photos/") + name);
    QVariantMap attributes{{foundation::kFileSizeKey, size}};
    if (!modified.isEmpty())
        attributes.insert(foundation::kFileModificationDateKey,
                          QDateTime::fromString(modified, QStringLiteral("yyyy-MM-dd HH:mm")));
    i->setFileAttributes(attributes);
    return i;
}

QStringList names(const ItemList& items)
{
    QStringList out;
    for (const auto& i : items)
        out.append(i->fileName());
    return out;
}

// The content is irrelevant to a walk; the file only has to exist.
void touch(const QString& path)
{
    filefixtures::writeFile(path, "x");
}

// What a walk hands over, in order, as paths relative to root ("sub/" for a folder entered).
QStringList walked(const QString& root, bool recursive, int stopAfter = -1)
{
    QStringList seen;
    foundation::ThumbFolderWalk walk;
    walk.recursive = recursive;
    // A path outside root is kept absolute, which lets a test recognise the target of a link.
    walk.file = [&](const QString& path) {
        seen.append(path.startsWith(root + "/") ? path.mid(root.size() + 1) : path);
        // Returning false ends the walk. With stopAfter 2 the second entry is still appended
        // before the comparison 2 < 2 fails, so the list ends with exactly two. Entered folders
        // count towards the limit as well.
        return stopAfter < 0 || seen.size() < stopAfter;
    };
    walk.folderEntered = [&](const QString& folder) {
        // Without this check a report of root itself would add a lone "/" to the list.
        if (folder != root)
            seen.append(folder.mid(root.size() + 1) + "/");
    };
    foundation::walkThumbnailFolder(root, walk);
    return seen;
}

// The folder's entries in the order the file system gives them.
QStringList entryOrder(const QString& folder)
{
    QStringList out;
    // Hidden and System are needed so that entries such as ".hidden.jpg" take their place in the
    // expected order. The comparison relies on an unchanged folder being read in the same order
    // twice.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        out.append(it.fileName());
    }
    return out;
}

} // namespace

TEST(ThumbListing, SortMenuNumbersMapToKeysAndBack)
{
    // Indexed by menu number: entry 3 maps to key 5 and entry 5 to key 4. Key 1 is absent, and
    // numbers outside the table fall back to 0 in both directions.
    const qint64 keys[] = {0, 2, 3, 5, 6, 4};
    for (qint64 menu = 0; menu < 6; ++menu) {
        SCOPED_TRACE(menu);
        EXPECT_EQ(foundation::thumbSortKeyForMenu(menu), keys[menu]);
        EXPECT_EQ(foundation::thumbMenuNumberForSortKey(keys[menu]), menu);
    }
    EXPECT_EQ(foundation::thumbSortKeyForMenu(-1), 0);
    EXPECT_EQ(foundation::thumbSortKeyForMenu(6), 0);
    EXPECT_EQ(foundation::thumbMenuNumberForSortKey(1), 0) << "the extension key has no menu entry";
    EXPECT_EQ(foundation::thumbMenuNumberForSortKey(7), 0);
}

TEST(ThumbListing, SortsByKeyThenByNameInBothDirections)
{
    // "b 10.jpg" and "A.tif" share a size, and "b 10.jpg" and "c.jpg" share a date, so the name
    // has to settle those ties. "b 2" against "b 10" tells number order from character order,
    // which would put 10 first.
    const ItemList items = {
        item("b 10.jpg", 300, "2020-05-01 10:00"), item("b 2.png", 100, "2021-01-01 09:00"),
        item("A.tif", 300, "2019-12-31 23:59"),    item("c.jpg", 200, "2020-05-01 10:00"),
    };
    // Descending is the exact reverse of ascending, ties included: the two items of size 300 come
    // as A, b 10 upwards and as b 10, A downwards.
    const struct {
        const char* name;
        qint64 key;
        bool ascending;
        QStringList order;
    } cases[] = {
        {"name: numbers by value, case ignored", foundation::ThumbSortByName, true,
         {"A.tif", "b 2.png", "b 10.jpg", "c.jpg"}},
        {"name descending", foundation::ThumbSortByName, false, {"c.jpg", "b 10.jpg", "b 2.png", "A.tif"}},
        {"size, equal sizes by name", foundation::ThumbSortBySize, true, {"b 2.png", "c.jpg", "A.tif", "b 10.jpg"}},
        {"size descending turns the name too", foundation::ThumbSortBySize, false,
         {"b 10.jpg", "A.tif", "c.jpg", "b 2.png"}},
        {"extension", foundation::ThumbSortByExtension, true, {"b 10.jpg", "c.jpg", "b 2.png", "A.tif"}},
        {"date text", foundation::ThumbSortByDate, true, {"A.tif", "b 10.jpg", "c.jpg", "b 2.png"}},
        {"a grid class's key sorts by name in the base", 5, true, {"A.tif", "b 2.png", "b 10.jpg", "c.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sorting works in place, so each case starts again from a copy in the original order.
        ItemList sorted = items;
        foundation::sortThumbnailItems(sorted, c.key, c.ascending);
        EXPECT_EQ(names(sorted), c.order);
    }
    // Both sizes are 300 and the names decide. Swapping the arguments must flip the sign and an
    // item must equal itself, or a sort could not rely on the comparison.
    EXPECT_EQ(foundation::compareThumbnailItems(*items[0], *items[2], foundation::ThumbSortBySize), 1);
    EXPECT_EQ(foundation::compareThumbnailItems(*items[2], *items[0], foundation::ThumbSortBySize), -1);
    EXPECT_EQ(foundation::compareThumbnailItems(*items[0], *items[0], foundation::ThumbSortBySize), 0);
}

TEST(ThumbListing, FolderEventsThatAskForAReload)
{
    // Outside recursive grids a matching folder name is enough: an event for /p/Trip/Trip reloads
    // a grid of /p/Trip, while one for /p/Trip/raw does not. A recursive grid takes any event, but
    // an empty event list still asks for nothing.
    const struct {
        const char* name;
        QStringList events;
        bool recursive;
        const char* listed;
        bool reload;
    } cases[] = {
        {"the listed folder", {"/p/Trip"}, false, "/p/Trip", true},
        {"trailing slash", {"/p/Trip/"}, false, "/p/Trip", true},
        {"a sub-folder of another name", {"/p/Trip/raw"}, false, "/p/Trip", false},
        {"a sub-folder of the same name", {"/p/Trip/Trip"}, false, "/p/Trip", true},
        {"one of several events", {"/p/Trip/raw", "/p/Trip"}, false, "/p/Trip", true},
        {"any change in a recursive grid", {"/p/Trip/raw"}, true, "/p/Trip", true},
        {"nothing listed yet", {"/p/Trip"}, false, "", false},
        {"no events", {}, true, "/p/Trip", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foundation::isThumbnailFolderChange(c.events, c.recursive, QString::fromUtf8(c.listed)), c.reload);
    }
}

TEST(ThumbListing, WalkListsSubFoldersDepthFirstInTheirPlace)
{
    const QString root = freshFolder("walk-order");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", ".hidden.jpg"})
        touch(root + "/" + name);
    QDir(root).mkpath("sub/deeper");
    touch(root + "/sub/s.jpg");
    touch(root + "/sub/deeper/d.jpg");

    // Hidden names are the grid's to skip; the walk hands over every file.
    QStringList flat;
    for (const QString& name : entryOrder(root))
        if (name != "sub")
            flat.append(name);
    EXPECT_EQ(walked(root, false), flat);

    QStringList sub;
    // The contents of a folder belong directly after the entry for that folder, not at the end, so
    // the expected list is spliced together level by level.
    for (const QString& name : entryOrder(root + "/sub"))
        sub.append(name == "deeper" ? QStringList{"sub/deeper/", "sub/deeper/d.jpg"} : QStringList{"sub/" + name});
    QStringList expected;
    for (const QString& name : entryOrder(root))
        expected.append(name == "sub" ? QStringList{"sub/"} + sub : QStringList{name});
    EXPECT_EQ(walked(root, true), expected);

    EXPECT_EQ(walked(root, true, 2).size(), 2) << "the file callback ends the walk";
    int asked = 0;
    foundation::ThumbFolderWalk cancelled;
    cancelled.recursive = true;
    // The first question is answered with no and each later one with yes, so the walk has begun by
    // the time it is cancelled.
    cancelled.cancelled = [&] { return ++asked > 1; };
    int files = 0;
    // The comma expression counts the file and returns true, leaving the cancel callback as the
    // only thing that can end this walk.
    cancelled.file = [&](const QString&) { return ++files, true; };
    EXPECT_FALSE(foundation::walkThumbnailFolder(root, cancelled));
    // An upper bound, because the first entry met may be the folder instead of a file.
    EXPECT_LE(files, 1);
}

TEST(ThumbListing, WalkPutsOffTheFoldersItIsToldToAfterEverythingElse)
{
    const QString root = freshFolder("walk-later");
    QDir(root).mkpath("Later/inner");
    QDir(root).mkpath("sub");
    touch(root + "/a.jpg");
    touch(root + "/Later/l.jpg");
    touch(root + "/Later/inner/i.jpg");
    touch(root + "/sub/s.jpg");
    // A way back into the put-off folder from inside it ends as any cycle does.
    ASSERT_EQ(::symlink(qPrintable(root + "/Later"), qPrintable(root + "/Later/inner/back")), 0);

    QStringList seen;
    foundation::ThumbFolderWalk walk;
    walk.recursive = true;
    // Only the top folder is named here; inner must follow along with it, not be walked early.
    walk.later = [&](const QString& folder) { return folder == root + "/Later"; };
    walk.file = [&](const QString& path) { return seen.append(path.mid(root.size() + 1)), true; };
    EXPECT_TRUE(foundation::walkThumbnailFolder(root, walk));
    // Guards the iterator arithmetic below, and shows that the link back into the folder adds no
    // file a second time.
    ASSERT_EQ(seen.size(), 4);
    // The order within each half depends on the file system, so sets are compared; what counts is
    // the split after the second file.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.begin() + 2), (QSet<QString>{"a.jpg", "sub/s.jpg"}));
    EXPECT_EQ(QSet<QString>(seen.begin() + 2, seen.end()), (QSet<QString>{"Later/l.jpg", "Later/inner/i.jpg"}));

    seen.clear();
    walk.recursive = false;
    EXPECT_TRUE(foundation::walkThumbnailFolder(root, walk));
    EXPECT_EQ(seen, QStringList{"a.jpg"}) << "without recursion no folder is walked, put off or not";
}

TEST(ThumbListing, WalkFollowsLinksOnceAndSkipsWhatItCannotRead)
{
    const QString root = freshFolder("walk-links");
    const QString outside = freshFolder("walk-links-outside");
    touch(outside + "/target.jpg");
    QDir(root).mkpath("sub");
    touch(root + "/sub/s.jpg");
    ASSERT_EQ(::symlink(qPrintable(outside + "/target.jpg"), qPrintable(root + "/alias.jpg")), 0);
    ASSERT_EQ(::symlink("missing.jpg", qPrintable(root + "/dangling.jpg")), 0);
    // The relative target ".." is resolved from sub, the folder holding the link.
    ASSERT_EQ(::symlink("..", qPrintable(root + "/sub/up")), 0);          // a cycle back to the root
    ASSERT_EQ(::symlink(qPrintable(root + "/sub"), qPrintable(root + "/again")), 0); // a second way in
    // A named pipe has an image name but is no regular file, and opening one for reading can block
    // until a writer appears.
    ASSERT_EQ(::mkfifo(qPrintable(root + "/pipe.jpg"), 0600), 0);
    QDir(root).mkpath("locked");
    touch(root + "/locked/l.jpg");
    ASSERT_EQ(::chmod(qPrintable(root + "/locked"), 0), 0);

    // The walk is finished before the permissions are restored on the next line. With mode 0 an
    // ordinary user could not empty the folder afterwards.
    const QStringList seen = walked(root, true);
    ::chmod(qPrintable(root + "/locked"), 0755);
    EXPECT_TRUE(seen.contains(outside + "/target.jpg")) << "a link hands over its target";
    // sub and again lead to the same folder. Which name is met first depends on the file system,
    // so only the sum of both counts is fixed.
    EXPECT_EQ(seen.count("sub/s.jpg") + seen.count("again/s.jpg"), 1) << "each folder once";
    EXPECT_FALSE(seen.contains("dangling.jpg"));
    EXPECT_FALSE(seen.contains("pipe.jpg"));
    // The superuser is not held back by permission bits and could read the folder, so the check
    // applies to other users only.
    if (::geteuid() != 0) {
        EXPECT_FALSE(seen.contains("locked/l.jpg"));
    }
    EXPECT_EQ(walked(root + "/missing", true), QStringList());
    EXPECT_EQ(walked(root + "/sub/s.jpg", true), QStringList()) << "a file is no folder to walk";
}
