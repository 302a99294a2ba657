/*
 * Checks how the image cache is moved aside while a book is opened and is then put back or
 * dropped. A flow parks the old cache, fills a fresh one as an open would, and calls restore after
 * a failure or discard after a success. Both folders have fixed paths shared by all the tests, so
 * the first test removes the cache it made: the second one needs to start without any.
 */
#include "project/ParkedImageCache.h"

#include "foundation/TKRCacheData.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString parkedTestCacheFile(const QString& name) { return TKRCacheData::cacheFolderPath() + QLatin1Char('/') + name; }

bool parkedExists() { return QFileInfo::exists(project::ParkedImageCache::folderPath()); }

} // namespace

TEST(ParkedImageCache, TheOutcomeOfTheOpenDecidesWhichCacheStays)
{
    // With the same parent folder, parking can be a plain rename, and the leading dot hides the
    // parked folder from ordinary listings.
    EXPECT_EQ(QFileInfo(project::ParkedImageCache::folderPath()).dir(), QFileInfo(TKRCacheData::cacheFolderPath()).dir());
    EXPECT_TRUE(QFileInfo(project::ParkedImageCache::folderPath()).fileName().startsWith(QLatin1Char('.')));

    struct Case {
        const char* name;
        bool opened;
        QByteArray kept;   // what the cache holds afterwards under "photo.jpg"
    };
    const QList<Case> cases = {
        {"failed open puts the old cache back", false, "old"},
        {"successful open keeps the new cache", true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("photo.jpg"), "old"));
        {
            project::ParkedImageCache parked;
            ASSERT_TRUE(parked.park());
            // Parking moves the cache and does not copy it, so the open starts from nothing.
            EXPECT_FALSE(QFileInfo::exists(TKRCacheData::cacheFolderPath()));
            EXPECT_EQ(testsupport::readFile(project::ParkedImageCache::folderPath() + "/photo.jpg"), "old");
            // What the open restores into the fresh cache.
            ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("photo.jpg"), "new"));
            // This name exists in the new cache alone. It shows that restore replaces the cache as
            // a whole: merging the old files back would leave it behind.
            ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("only-new.jpg"), "new"));
            if (c.opened)
                parked.discard();
            else
                parked.restore();
            // Checked while the holder is still alive, so it is the explicit call and not the
            // destructor that must have removed the folder.
            EXPECT_FALSE(parkedExists());
        }
        EXPECT_EQ(testsupport::readFile(parkedTestCacheFile("photo.jpg")), c.kept);
        EXPECT_EQ(QFileInfo::exists(parkedTestCacheFile("only-new.jpg")), c.opened);
        QDir(TKRCacheData::cacheFolderPath()).removeRecursively();
    }
}

TEST(ParkedImageCache, WithoutACacheAFailedOpenLeavesNoneAndNothingOutlivesTheFlow)
{
    {
        project::ParkedImageCache parked;
        // With no cache to move, park reports false. The restore below must still delete what the
        // failed open put there, so that the state is again "no cache".
        EXPECT_FALSE(parked.park());
        ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("half.jpg"), "half"));
        parked.restore();
        EXPECT_FALSE(QFileInfo::exists(TKRCacheData::cacheFolderPath()));
    }
    {
        // A flow that ends without deciding still leaves no parked folder.
        ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("photo.jpg"), "old"));
        project::ParkedImageCache parked;
        ASSERT_TRUE(parked.park());
    }
    EXPECT_FALSE(parkedExists());

    // A leftover of an earlier run, even a plain file, goes at start.
    ASSERT_TRUE(testsupport::writeFile(project::ParkedImageCache::folderPath() + "/stale.jpg", "stale"));
    project::ParkedImageCache::removeLeftover();
    EXPECT_FALSE(parkedExists());
    // Here the parked path itself is a plain file, which a folder removal alone would not delete.
    ASSERT_TRUE(testsupport::writeFile(project::ParkedImageCache::folderPath(), "stale"));
    project::ParkedImageCache::removeLeftover();
    EXPECT_FALSE(parkedExists());
}

TEST(ParkedImageCache, AnInnerHolderLeavesTheOuterOnesFolderAlone)
{
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened);
        ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("photo.jpg"), "old"));
        project::ParkedImageCache outer;
        ASSERT_TRUE(outer.park());
        {
            project::ParkedImageCache inner;
            // The cache has already been moved away, so the inner holder owns nothing. Its discard
            // or restore must not touch the parked folder, which holds the sole copy of the old
            // images.
            EXPECT_FALSE(inner.park()) << "the outer holder took the cache";
            ASSERT_TRUE(testsupport::writeFile(parkedTestCacheFile("photo.jpg"), "new"));
            if (opened)
                inner.discard();
            else
                inner.restore();
        }
        EXPECT_EQ(testsupport::readFile(project::ParkedImageCache::folderPath() + "/photo.jpg"), "old");
        if (opened)
            outer.discard();
        else
            outer.restore();
        // After two discards the cache the inner flow filled stays, "new"; after two restores the
        // outer holder brings back "old".
        EXPECT_EQ(testsupport::readFile(parkedTestCacheFile("photo.jpg")), opened ? "new" : "old");
        EXPECT_FALSE(parkedExists());
        QDir(TKRCacheData::cacheFolderPath()).removeRecursively();
    }
}
