/*
 * Exercises the image cache in its two roles: copies of original files in a folder on disk, and
 * decoded pictures in memory. Both belong to one shared instance, so the fixture clears the folder
 * and its set-aside form before each test, and the picture tests count decodes from a starting
 * value. Sharing is proved by those counts and by image cache keys, where equal keys mean the same
 * pixel data and not merely equal pixels. Tests with eight threads check that one copy or one
 * decode serves them together.
 */
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Gives each test an empty cache and an empty folder of originals. Its helpers look at the cache
// folder directly, so a test can compare what is on disk with the entries the cache reports.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache folder lies inside this one, so it has to exist before a copy can be made.
        ASSERT_TRUE(TKRUtils::makeDirectory(TKRUtils::appUserRootFolderPath()));
        cache().deleteCache();
        // A folder set aside by a test that stopped halfway could otherwise be renamed back into a
        // later test.
        cache().deleteTmp();
        m_originals = testsupport::sandboxDir() + QStringLiteral("/originals");
        QDir(m_originals).removeRecursively();
        QDir().mkpath(m_originals);
    }
    void TearDown() override { cache().deleteCache(); }

    static TKRImageCache& cache() { return TKRImageCache::sharedInstance(); }
    static QString cacheFolder() { return TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache"); }
    // Counts files on disk, not entries. A cache folder that does not exist counts as 0.
    static int copiesInCache() { return int(QDir(cacheFolder()).entryList(QDir::Files).size()); }

    // Writing under a name already used replaces the content, which is how the tests change an
    // original.
    QString original(const QString& name, const QByteArray& content = "image bytes")
    {
        const QString path = m_originals + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    // Moves the modification time on from the file's present one. setFileTime needs an open file,
    // and ReadWrite opens it without cutting its content.
    static void touch(const QString& path, int secondsLater)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime when = QFileInfo(path).lastModified().addSecs(secondsLater);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    static QByteArray contentOf(const QString& path)
    {
        return testsupport::readFile(path);
    }

    QString m_originals;
};

} // namespace

TEST_F(ImageCache, UnchangedOriginalIsCopiedOnce)
{
    const QString photo = original(QStringLiteral("photo.jpg"), "first");
    const QString copy = cache().cachePath(photo);
    EXPECT_TRUE(copy.startsWith(cacheFolder() + QLatin1Char('/')));
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(contentOf(copy), QByteArray("first"));
    // Asking again gives the same path and adds neither a file nor an entry.
    EXPECT_EQ(cache().cachePath(photo), copy);
    EXPECT_EQ(copiesInCache(), 1);
    EXPECT_EQ(cache().imageCache().size(), 1);

    // A copy is its own answer and makes no entry.
    EXPECT_EQ(cache().cachePath(copy), copy);
    EXPECT_EQ(cache().imageCache().size(), 1);
    // An empty path gives an empty answer.
    EXPECT_TRUE(cache().cachePath(QString()).isEmpty());
}

TEST_F(ImageCache, ChangedOriginalOrVanishedCopyIsCopiedAgain)
{
    const QString photo = original(QStringLiteral("photo.png"), "old");
    const QString first = cache().cachePath(photo);

    original(QStringLiteral("photo.png"), "new");
    // "old" and "new" have the same length, and both writes may fall close together. Moving the
    // time ten seconds makes the change certain to be seen.
    touch(photo, 10);
    const QString second = cache().cachePath(photo);
    EXPECT_NE(second, first);
    EXPECT_EQ(contentOf(second), QByteArray("new"));
    // The old copy stays until the cache is deleted.
    EXPECT_EQ(contentOf(first), QByteArray("old"));

    // The copy goes but its entry stays, so the cache has to check the disk and not rely on the
    // entry alone.
    ASSERT_TRUE(QFile::remove(second));
    const QString third = cache().cachePath(photo);
    EXPECT_NE(third, second);
    EXPECT_EQ(contentOf(third), QByteArray("new"));
    // The entry of the vanished copy was replaced and the one of the outdated copy is kept: first
    // and third remain.
    EXPECT_EQ(cache().imageCache().size(), 2);

    cache().deleteCache();
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
    EXPECT_TRUE(cache().imageCache().isEmpty());
    // The folder was deleted with its entries, so this request has to create it again before
    // copying.
    const QString fourth = cache().cachePath(photo);
    EXPECT_TRUE(QFileInfo::exists(fourth));
    EXPECT_EQ(copiesInCache(), 1);
}

TEST_F(ImageCache, CopyNamesKeepTheExtension)
{
    const struct {
        const char* name;
        // The ending is the last suffix with its dot, in the original's letter case. The dot stays
        // even without a suffix, and the leading dot of ".hidden" starts none.
        const char* ending;
    } cases[] = {{"trailing.", "."}, {"no-extension", "."}, {"two.dots.TIF", ".TIF"}, {".hidden", "."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = cache().cachePath(original(QString::fromUtf8(c.name)));
        const QString name = QFileInfo(copy).fileName();
        // The part before the ending has 36 characters whatever the original is called, so
        // "two.dots.TIF" gives 36 + 4 = 40 and "no-extension" gives 37.
        EXPECT_EQ(name.size(), 36 + qsizetype(qstrlen(c.ending))) << c.name << " -> " << qPrintable(name);
        EXPECT_TRUE(name.endsWith(QLatin1String(c.ending))) << c.name << " -> " << qPrintable(name);
        EXPECT_TRUE(QFileInfo::exists(copy)) << c.name;
    }
}

TEST_F(ImageCache, FailedCopyIsTriedAgain)
{
    // Nothing exists at this path yet, so the copy must fail.
    const QString photo = m_originals + QStringLiteral("/later.jpg");
    // A path comes back even though the copy failed. Only the disk or existCacheData tells the
    // caller that nothing is there.
    const QString planned = cache().cachePath(photo);
    EXPECT_FALSE(planned.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(planned));
    ASSERT_EQ(cache().imageCache().size(), 1);
    EXPECT_FALSE(cache().imageCache().first().existCacheData());
    // Asking again drops the failed entry instead of adding another.
    EXPECT_NE(cache().cachePath(photo), planned);
    EXPECT_EQ(cache().imageCache().size(), 1);

    original(QStringLiteral("later.jpg"), "here now");
    // The failed attempt is not remembered as final: once the original exists, the next request
    // copies it.
    const QString copy = cache().cachePath(photo);
    EXPECT_EQ(contentOf(copy), QByteArray("here now"));
}

TEST_F(ImageCache, NeighbourFolderOfTheCacheIsNoCache)
{
    // The folder's name begins with the cache folder's name. A comparison of path beginnings
    // without the closing slash would take the file for a copy and return it as its own answer.
    const QString download = TKRUtils::appUserRootFolderPath() + QStringLiteral("/cacheDownload");
    QDir().mkpath(download);
    QFile file(download + QStringLiteral("/board.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("board");
    // Closing writes the buffered bytes out, so the copy finds the full content.
    file.close();
    const QString copy = cache().cachePath(file.fileName());
    EXPECT_TRUE(copy.startsWith(cacheFolder() + QLatin1Char('/')));
    // SetUp does not clear this folder, so the test removes it itself.
    QDir(download).removeRecursively();
}

TEST_F(ImageCache, SetAsideWhileOneBookReplacesAnother)
{
    const QString copy = cache().cachePath(original(QStringLiteral("kept.jpg")));
    // The whole folder is renamed, so paths handed out earlier lead nowhere until it is named
    // back.
    cache().renameCache2Tmp();
    EXPECT_FALSE(QFileInfo::exists(copy));
    // Must not touch the folder set aside. If it did, the copy could not return in the next step.
    cache().deleteCache(); // the previous book closes
    cache().renameTmp2Cache();
    EXPECT_TRUE(QFileInfo::exists(copy));

    cache().renameCache2Tmp();
    cache().deleteTmp();
    EXPECT_FALSE(QFileInfo::exists(TKRUtils::appUserRootFolderPath() + QStringLiteral("/.tmp_cache")));
    // Folders that are not there: nothing happens.
    cache().renameTmp2Cache();
    cache().deleteTmp();
    EXPECT_FALSE(QFileInfo::exists(cacheFolder()));
}

TEST_F(ImageCache, ThreadsAskingForTheSameOriginalShareOneCopy)
{
    // A larger file makes the copy take longer, so the threads are more likely to meet while it is
    // under way.
    const QString photo = original(QStringLiteral("shared.jpg"), QByteArray(256 * 1024, 'p'));
    // The vector has its full size before the threads start, so each writes to its own element and
    // no lock is needed.
    std::vector<QString> answers(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] { answers[i] = cache().cachePath(photo); });
    for (std::thread& t : threads)
        t.join();
    for (const QString& answer : answers)
        EXPECT_EQ(answer, answers.front());
    // The count on disk would also reveal a second copy that was made and then not handed out.
    EXPECT_EQ(copiesInCache(), 1);
}

namespace {

// A 1600 x 1200 JPEG of one colour in the originals folder.
QString jpegOf(const QString& folder, const QString& name, const QColor& colour)
{
    // One flat colour comes through JPEG loss nearly unchanged, so a single pixel tells two
    // versions of the file apart.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(picture, {}), false));
    return path;
}

} // namespace

TEST_F(ImageCache, PicturesAreDecodedOnceAndServeEverySmallerNeed)
{
    const QString path = jpegOf(m_originals, QStringLiteral("photo.jpg"), QColor(200, 40, 40));
    const qint64 start = cache().pictureDecodes();
    const auto decodes = [&] { return cache().pictureDecodes() - start; };

    // An eighth of 1600 x 1200 is 200 x 150, which still covers 150 x 100, so the file is decoded
    // at that scale. storedSize keeps reporting the full size.
    const TKRImageCache::Picture eighth = cache().picture(path, nullptr, QSize(150, 100));
    EXPECT_EQ(eighth.scaleDenominator, 8);
    EXPECT_EQ(eighth.image.size(), QSize(200, 150));
    EXPECT_EQ(eighth.storedSize, QSize(1600, 1200));
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(cache().picture(path, platform::ColorSpace::sRGB(), QSize(200, 150)).image.cacheKey(),
              eighth.image.cacheKey()) << "no space reads as sRGB";
    EXPECT_EQ(decodes(), 1);

    // A larger need reads once more; the smallest kept picture that covers serves.
    const TKRImageCache::Picture half = cache().picture(path, nullptr, QSize(700, 500));
    EXPECT_EQ(half.image.size(), QSize(800, 600));
    EXPECT_EQ(cache().picture(path, nullptr, QSize(600, 400)).image.cacheKey(), half.image.cacheKey());
    // Both kept pictures cover this need, and the smaller one is handed out.
    EXPECT_EQ(cache().picture(path, nullptr, QSize(100, 50)).image.cacheKey(), eighth.image.cacheKey());
    EXPECT_EQ(decodes(), 2);
    // An empty size asks for the whole picture.
    const TKRImageCache::Picture whole = cache().picture(path, nullptr, QSize());
    EXPECT_EQ(whole.image.size(), QSize(1600, 1200));
    // No picture can be larger than the file holds, so the whole one serves a need beyond it
    // without another decode.
    EXPECT_EQ(cache().picture(path, nullptr, QSize(5000, 5000)).image.cacheKey(), whole.image.cacheKey());
    EXPECT_EQ(decodes(), 3);

    // The file changed on disk: its old pictures no longer serve.
    jpegOf(m_originals, QStringLiteral("photo.jpg"), QColor(40, 40, 200));
    const QColor changed = cache().picture(path, nullptr, QSize(150, 100)).image.pixelColor(10, 10);
    // Red was 200 in the old file and is 40 in the new one, so a value below 80 can only come from
    // the new one.
    EXPECT_LT(changed.red(), 80);
    EXPECT_EQ(decodes(), 4);

    // Nothing is kept of a file that cannot be read.
    EXPECT_TRUE(cache().picture(m_originals + QStringLiteral("/missing.jpg"), nullptr, QSize(10, 10)).image.isNull());
    EXPECT_TRUE(cache().picture(original("text.jpg"), nullptr, QSize(10, 10)).image.isNull());
    EXPECT_TRUE(cache().picture(original("text.jpg"), nullptr, QSize(10, 10)).image.isNull());
    EXPECT_EQ(decodes(), 6) << "an unreadable file is tried again, never kept";

    // The eighth read after the change would have served this request; once forgotten, it costs a
    // new decode.
    cache().forgetPictures();
    cache().picture(path, nullptr, QSize(150, 100));
    EXPECT_EQ(decodes(), 7);
}

TEST_F(ImageCache, ThreadsAskingForOnePictureShareOneDecode)
{
    const QString path = jpegOf(m_originals, QStringLiteral("shared.jpg"), QColor(40, 160, 40));
    const qint64 start = cache().pictureDecodes();
    std::vector<qint64> keys(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < keys.size(); ++i)
        threads.emplace_back([&, i] { keys[i] = cache().picture(path, nullptr, QSize(300, 200)).image.cacheKey(); });
    for (std::thread& t : threads)
        t.join();
    // Seven of the eight threads have to take the result of the one decode, whether they wait for
    // it or come after it.
    EXPECT_EQ(cache().pictureDecodes() - start, 1);
    for (const qint64 key : keys)
        EXPECT_EQ(key, keys.front());
}

TEST_F(ImageCache, ReadersOfBytesAndDrawsShareOneDecodeEachInItsFormat)
{
    using Use = TKRImageCache::Use;
    const QString path = jpegOf(m_originals, QStringLiteral("drawn.jpg"), QColor(30, 90, 200));
    const qint64 start = cache().pictureDecodes();
    const auto decodes = [&] { return cache().pictureDecodes() - start; };

    const TKRImageCache::Picture drawn = cache().picture(path, nullptr, QSize(150, 100), Use::DrawsOnly);
    // A caller that only draws gets the drawing format, which may differ from the byte order that
    // readers rely on.
    EXPECT_EQ(drawn.image.format(), platform::ImageReader::kDrawingFormat);
    EXPECT_EQ(drawn.scaleDenominator, 8);
    EXPECT_EQ(cache().picture(path, nullptr, QSize(100, 50), Use::DrawsOnly).image.cacheKey(), drawn.image.cacheKey());
    EXPECT_EQ(decodes(), 1);

    // A caller reading the bytes gets them in RGBA order, reordered from the
    // picture drawn, once.
    const TKRImageCache::Picture bytes = cache().picture(path, nullptr, QSize(150, 100));
    EXPECT_EQ(bytes.image.format(), QImage::Format_RGBA8888_Premultiplied);
    // Converting back gives the same pixels, so the reordering changed only the layout.
    EXPECT_EQ(bytes.image.convertToFormat(drawn.image.format()), drawn.image);
    EXPECT_EQ(bytes.scaleDenominator, 8);
    EXPECT_EQ(bytes.storedSize, drawn.storedSize);
    // The reordered picture is kept as well, so a second reader gets the same data without another
    // conversion.
    EXPECT_EQ(cache().picture(path, nullptr, QSize(150, 100)).image.cacheKey(), bytes.image.cacheKey());
    EXPECT_EQ(cache().picture(path, nullptr, QSize(150, 100), Use::DrawsOnly).image.cacheKey(),
              drawn.image.cacheKey()) << "a draw still takes its own";
    EXPECT_EQ(decodes(), 1);

    // Bytes in RGBA order serve a draw as they are.
    const TKRImageCache::Picture whole = cache().picture(path, nullptr, QSize());
    // The eighth is too small for 1000 x 700, and the only larger picture is the whole one in RGBA
    // order. It is handed out without conversion.
    EXPECT_EQ(cache().picture(path, nullptr, QSize(1000, 700), Use::DrawsOnly).image.cacheKey(),
              whole.image.cacheKey());
    EXPECT_EQ(decodes(), 2);

    // Threads drawing and reading at once share one decode; the readers
    // never take the drawing format, whichever decode they meet under way.
    cache().forgetPictures();
    std::vector<QImage::Format> formats(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < formats.size(); ++i)
        threads.emplace_back([&, i] {
            // Odd threads draw and even ones read the bytes, so both uses compete for the same
            // picture.
            formats[i] = cache().picture(path, nullptr, QSize(300, 200), i % 2 ? Use::DrawsOnly : Use::ReadsBytes)
                             .image.format();
        });
    for (std::thread& t : threads)
        t.join();
    // Only the readers are checked. A draw may get either format, depending on which request came
    // first.
    for (std::size_t i = 0; i < formats.size(); i += 2)
        EXPECT_EQ(formats[i], QImage::Format_RGBA8888_Premultiplied);
    // Two decodes came before and one is added, so eight mixed requests cost a single decode.
    EXPECT_EQ(decodes(), 3);
}
