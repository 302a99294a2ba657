/*
 * Exercises a store of shared thumbnail items keyed by path: what lookups answer for unknown,
 * replaced and removed paths, when the small picture is made, and how one cache behaves with two
 * threads on it. Items come back as the very pointer that was stored, so comparing pointers shows
 * whether an entry was replaced. Pictures are compared by QImage::cacheKey, which matches only
 * while the same pixel data is shared. Only the test that has a picture made writes a JPEG into
 * the sandbox.
 */
#include "autolayout/TKRAutoLayoutThumbnailCache.h"

#include "AutolayoutPhotoFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(TKRAutoLayoutThumbnailCache, UnknownPathsAnswerNothingAndMakeNothing)
{
    TKRAutoLayoutThumbnailCache cache;
    EXPECT_EQ(cache.thumbnail("/photos/none.jpg"), nullptr);
    cache.updateThumbnailForPath("/photos/none.jpg");
    cache.removeThumbnailForPath("/photos/none.jpg");
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.thumbnail(QString()), nullptr);
}

TEST(TKRAutoLayoutThumbnailCache, AThumbnailIsMadeOnceAndRemadeOnlyWhenTheFileChanged)
{
    const QString path = alphotos::writeJpeg("photo.jpg", {300, 200}, QColor(200, 30, 30));
    TKRAutoLayoutThumbnailCache cache;
    const auto item = alphotos::photoOf(path);
    cache.setThumbnail(item, path);
    EXPECT_TRUE(item->smallThumbCGImage().isNull()) << "made only when asked for";

    const auto found = cache.thumbnail(path);
    ASSERT_EQ(found, item);
    const QImage made = found->smallThumbCGImage();
    // The 300 x 200 JPEG comes back at half size, both sides scaled alike.
    EXPECT_EQ(made.size(), QSize(150, 100));
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(made), QColor(200, 30, 30)));

    // Drawing again reads no file: the very same picture, even without the file.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(cache.thumbnail(path)->smallThumbCGImage().cacheKey(), made.cacheKey());

    // The file rewritten: the watcher's reload reads it again.
    alphotos::writeJpeg("photo.jpg", {300, 200}, QColor(30, 30, 200));
    cache.updateThumbnailForPath(path);
    const QImage remade = cache.thumbnail(path)->smallThumbCGImage();
    EXPECT_TRUE(alphotos::isNear(alphotos::middleColour(remade), QColor(30, 30, 200)));
}

TEST(TKRAutoLayoutThumbnailCache, StoringReplacesAndRemovingForgets)
{
    TKRAutoLayoutThumbnailCache cache;
    const auto first = std::make_shared<TKRAutolayoutThumbnailItem>();
    first->setSmallThumbCGImage(QImage(4, 4, QImage::Format_RGB32));
    const auto second = first->copyItem();
    const auto other = first->copyItem();
    cache.setThumbnail(first, "/p/a.jpg");
    cache.setThumbnail(second, "/p/a.jpg");
    cache.setThumbnail(other, "/p/b.jpg");
    EXPECT_EQ(cache.thumbnail("/p/a.jpg"), second);
    EXPECT_EQ(cache.count(), 2);

    cache.removeThumbnailForPath("/p/a.jpg");
    EXPECT_EQ(cache.thumbnail("/p/a.jpg"), nullptr);
    EXPECT_EQ(cache.thumbnail("/p/b.jpg"), other);
    // Storing a null item leaves the path answering null, just as a removal does.
    cache.setThumbnail(nullptr, "/p/b.jpg");
    EXPECT_EQ(cache.thumbnail("/p/b.jpg"), nullptr);

    cache.setThumbnail(first, "/p/a.jpg");
    cache.setThumbnail(other, "/p/b.jpg");
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.thumbnail("/p/a.jpg"), nullptr);
    // One owner left means the local pointer only; second and other are copies of the item, not
    // further owners of it.
    EXPECT_EQ(first.use_count(), 1) << "the cache holds nothing any more";
}

TEST(TKRAutoLayoutThumbnailCache, LookupsWhileAWorkerStoresAndPrunes)
{
    // The photo pane's reading task fills and prunes the cache while the main
    // thread draws pages from it.
    TKRAutoLayoutThumbnailCache cache;
    const QImage picture(8, 8, QImage::Format_RGB32);
    constexpr int kPaths = 64;
    QStringList paths;
    for (int i = 0; i < kPaths; ++i)
        paths.append(QStringLiteral("/photos/%1.jpg").arg(i));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 200; ++round) {
            for (const QString& path : paths) {
                auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
                item->setFilePath(path);
                item->setSmallThumbCGImage(picture);
                // The item is filled before it is stored, so a reader that finds it must see both
                // its path and its picture.
                cache.setThumbnail(item, path);
            }
            cache.removeThumbnailForPath(paths.at(round % kPaths));
            if (round % 50 == 25)
                cache.removeAll();
        }
        done.store(true);
    });
    qint64 found = 0;
    while (!done.load()) {
        for (const QString& path : paths) {
            // The returned shared pointer keeps the item alive here even if the worker removes its
            // entry meanwhile.
            if (const auto item = cache.thumbnail(path)) {
                EXPECT_EQ(item->filePath(), path);
                EXPECT_FALSE(item->smallThumbCGImage().isNull());
                ++found;
            }
        }
    }
    worker.join();
    EXPECT_GT(found, 0);
    // The last round, 199, stores all 64 paths and then removes number 199 % 64 = 7. The full
    // clearings happen in rounds 25, 75, 125 and 175, so 63 entries remain.
    EXPECT_EQ(cache.count(), kPaths - 1);
}
