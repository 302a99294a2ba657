/*
 * Follows the pages of a book into their cache files and back into a new album. Each page has a
 * file named by its index, written in the background after a request or an edit, and recovery
 * builds a book from the spec path in the user defaults and then loads the files page by page. The
 * tests therefore wait for pending writes, or poll, before they look at the folder. They read
 * files directly to see what is on disk, apart from what the album holds in memory.
 */
#include "model/book/TKRAlbumObject.h"

#include "PageFixtures.h"
#include "AddressSpaceLimit.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/PageCacheRefresh.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>
#include <thread>

using namespace bookfixtures;

namespace {

class PageCache : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_album.mode = 3;
    }

    // A book of the given number of pages, its file named in the user defaults.
    std::shared_ptr<TKRAlbumObject> album(int pages)
    {
        // The spec is written below the XML root, and the defaults keep its path relative to that
        // root. Recovery later finds the book through this entry, so tests that recover must first
        // make their book here.
        writeSpec(QStringLiteral("book.xml"), bookSpec("<files>" + dataFile("P") + "</files>" + pageSet("ALL", pages)));
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, QStringLiteral("/book.xml"));
        platform::UserDefaults::standard().setValue(settings::kCurrentSaveMode, 3);
        auto a = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + QStringLiteral("/book.xml"));
        EXPECT_TRUE(a);
        // Waits here so that callers find the first set of cache files complete.
        if (a)
            a->waitForPageCashWrites();
        return a;
    }

    // Lists folders as well as files, so that stray entries of either kind show up. The order is
    // by plain string comparison, in which apc10 comes before apc2.
    static QStringList cacheFolder()
    {
        QStringList names = QDir(TKRUtils::pageCashFolderPath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Decodes a cache file without going through an album. The result is null when the file cannot
    // be opened or does not decode to a page, which callers use to tell a missing or damaged file
    // from an empty page.
    static std::shared_ptr<TKRPageObject> readBack(qint64 page)
    {
        QFile file(TKRAlbumObject::pageCashName(page));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const auto coder = platform::ArchiveDecoder::fromData(file.readAll(), TKRPageObject::archiveClasses());
        return coder ? TKRPageObject::initWithCoder(*coder) : nullptr;
    }

    // Asks for a write the way other code does, by notification, with the page index in the user
    // info. The write may still be pending on return.
    static void requestCache(qint64 page)
    {
        platform::NotificationCenter::defaultCenter().post(book::kCreatePageCashNotification, nullptr,
                                                           {{platform::kNotificationObjectKey, page}});
    }

    // Must be declared before the guard, which holds its address: members are destroyed in reverse
    // order, so the guard is gone before the album it points to.
    boxtest::FakeAlbum m_album;
    ObjectsAlbumServices::Scoped m_albumGuard{&m_album};
};

} // namespace

TEST_F(PageCache, EveryPageHasItsFileUntilTheBookCloses)
{
    EXPECT_EQ(TKRAlbumObject::pageCashName(), TKRUtils::pageCashFolderPath() + QStringLiteral("/apc"));
    EXPECT_EQ(TKRAlbumObject::pageCashName(12), TKRUtils::pageCashFolderPath() + QStringLiteral("/apc12"));
    EXPECT_EQ(TKRAlbumObject::pageCashTmpName(), TKRUtils::pageCashFolderPath() + QStringLiteral("/apctmp"));

    const auto book = album(12);
    ASSERT_TRUE(book);
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("apc%1").arg(i);
    // The names were built in number order and have to be sorted like the folder listing, or apc2
    // would stand before apc10.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cacheFolder(), expected);
    ASSERT_TRUE(readBack(11));
    EXPECT_EQ(readBack(11)->getPageNum(), 11);

    // Requests outside the pages write nothing.
    requestCache(12);
    requestCache(-1);
    book->waitForPageCashWrites();
    EXPECT_EQ(cacheFolder(), expected);

    // Only the cache's own files may go; a file with another name in the same folder has to
    // survive.
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::pageCashFolderPath() + QStringLiteral("/notes.txt"), "keep"));
    TKRAlbumObject::deletePageCash();
    EXPECT_EQ(cacheFolder(), QStringList{QStringLiteral("notes.txt")});
    // Deleting an empty or missing cache does nothing.
    QDir(TKRUtils::pageCashFolderPath()).removeRecursively();
    TKRAlbumObject::deletePageCash();
}

// Each case after the first takes away one of the three conditions, and any one missing is enough
// to rule recovery out.
TEST_F(PageCache, RecoveryNeedsProductBookFileAndCacheFiles)
{
    struct Case {
        const char* name;
        bool bookType;
        bool specPath;
        bool files;
        bool exists;
    };
    const Case cases[] = {
        {"all three", true, true, true, true},
        {"no book file", true, false, true, false},
        {"no product", false, true, true, false},
        {"no cache file", true, true, false, false},
    };
    auto& defaults = platform::UserDefaults::standard();
    // Kept before the loop, because the case without a product overwrites the attributes and the
    // case after it needs them back.
    const QVariant attributes = defaults.value(foundation::kBookAttributes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(TKRUtils::pageCashFolderPath()).removeRecursively();
        QDir().mkpath(TKRUtils::pageCashFolderPath());
        // This file is there in every case, so a folder that merely isn't empty must not pass for
        // a cache.
        ASSERT_TRUE(testsupport::writeFile(TKRUtils::pageCashFolderPath() + QStringLiteral("/other"), "x"));
        if (c.files) {
            // The content is no archive. The question is only whether a cache file exists; whether
            // it can be read shows when it is loaded.
            ASSERT_TRUE(testsupport::writeFile(TKRAlbumObject::pageCashName(0), "x"));
        }
        defaults.setValue(foundation::kBookAttributes,
                          c.bookType ? attributes : QVariant(QVariantMap{{QStringLiteral("SizeKey"), "M"}}));
        if (c.specPath)
            defaults.setValue(settings::kBookSpecFilePath, QStringLiteral("/book.xml"));
        else
            defaults.remove(settings::kBookSpecFilePath);
        EXPECT_EQ(TKRAlbumObject::existCashData(), c.exists);
    }
}

// Fills page 1 with one of each kind of state, writes the files and recovers the book from them.
// The first book is released at the end of its block, so what is checked afterwards has to come
// from disk.
TEST_F(PageCache, RestoredPagesKeepTheirStateAndTakeTheirPlace)
{
    const QString board = boxtest::writePng(QStringLiteral("board.png"), 8, 8);
    {
        const auto book = album(3);
        ASSERT_TRUE(book);
        TKRPageObject& page = *book->getPageArray().at(1);
        const auto a = pagefixtures::shape();
        const auto b = pagefixtures::shape(QRectF(40000, 10000, 5000, 5000));
        ASSERT_TRUE(page.addObjects({a, b}));
        page.addGroupObject(TKRGroupObject::initWithObjectArray({a, b}));
        page.setGuideLineV({12000});
        page.setBoardFirst(board, board, false, true);
        // Leaves the page edited but not proof-book edited. With the two flags differing, a file
        // that mixed them up or stored just one would be noticed.
        page.cancelEditedFlag();
        page.cancelProofBookEditFlag();
        page.setEditFlag();
        auto photo = std::make_shared<TKROrganizerData>();
        photo->setOriginalPath(QStringLiteral("/p/a.jpg"));
        page.setOrganizerData({photo});
        // Number and name come from the page's place, not from its file.
        page.setPageNum(7);
        page.setPageName(QStringLiteral("elsewhere"));
        // Has to come after the last change, since recovery sees only what is in the files.
        book->createAllPageCash();
    }

    const auto restored = TKRAlbumObject::loadProjectWithCashData();
    ASSERT_TRUE(restored);
    // The recovering state must be over once the call returns; the next test checks the same for a
    // failed recovery.
    EXPECT_FALSE(TKRAlbumObject::isRecoveringPageCash());
    EXPECT_EQ(restored->saveMode(), 3);
    const TKRPageObject& page = *restored->getPageArray().at(1);
    EXPECT_EQ(page.objectCount(), 2);
    ASSERT_EQ(page.groupObjects().size(), 1);
    EXPECT_EQ(page.groupObjects().at(0)->allObjects().size(), 2);
    EXPECT_EQ(page.getGuideLineV(), QList<double>{12000});
    EXPECT_FALSE(page.getDrawBoardImage().isNull());
    EXPECT_TRUE(page.isEdited());
    EXPECT_FALSE(page.isProofBookEditFlag());
    ASSERT_EQ(page.organizerData().size(), 1);
    EXPECT_EQ(page.getPageNum(), 1);
    EXPECT_EQ(page.getPageName(), QStringLiteral("Page 1"));
    // Page 0 was left alone, so objects here would mean that files and pages had been mixed up.
    EXPECT_EQ(restored->getPageArray().at(0)->objectCount(), 0);

    // The restored pages were written back.
    restored->waitForPageCashWrites();
    // The file said page 7 before recovery; reading 1 shows that it was written again with the
    // corrected number.
    const auto rewritten = readBack(1);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->getPageNum(), 1);
    EXPECT_EQ(rewritten->objectCount(), 2);
}

// One unreadable page makes recovery return no book at all, while a single failed read leaves the
// page in memory as it was. Both parts use page numbers as markers that show who wrote last.
TEST_F(PageCache, AMissingOrDamagedPageFailsTheWholeRecovery)
{
    {
        const auto book = album(5);
        ASSERT_TRUE(book);
        // The number 9 fits none of the five pages. A file that was restored and written back
        // carries its own index, and one that recovery never reached still says 9.
        for (const auto& page : book->getPageArray())
            page->setPageNum(9);
        book->createAllPageCash();
    }
    ASSERT_TRUE(QFile::remove(TKRAlbumObject::pageCashName(3)));
    EXPECT_EQ(TKRAlbumObject::loadProjectWithCashData(), nullptr);
    EXPECT_FALSE(TKRAlbumObject::isRecoveringPageCash());
    // Pages before the missing one were restored and written back; the empty
    // new pages never overwrote a file.
    for (qint64 i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(i));
        EXPECT_EQ(readBack(i)->getPageNum(), i);
    }
    // Page 4 comes after the missing page 3, so its file was neither read nor replaced by that of
    // a blank page.
    ASSERT_TRUE(readBack(4));
    EXPECT_EQ(readBack(4)->getPageNum(), 9);

    // Damaged files, a folder in a file's place: the page stays as it is.
    const auto book = album(1);
    ASSERT_TRUE(book);
    // Page 0 would normally have number 0, so the 5 reveals a failed read that changed the page
    // anyway.
    book->getPageArray().at(0)->setPageNum(5);
    const QByteArray good = book->getPageArray().at(0)->archive().encodedData();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool folder = false;
    };
    // The damage reaches different stages: a file that cannot be read as one, bytes that do not
    // decode, an archive that ends 10 bytes early, and an intact archive whose class is not a
    // page.
    const Case cases[] = {
        {"cut off", good.left(good.size() - 10)},
        {"not an archive", QByteArrayLiteral("not cbor at all")},
        {"empty", QByteArray()},
        {"another class", platform::ArchiveEncoder(QStringLiteral("TKRBaseObject")).encodedData()},
        {"a folder", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file or a folder. Both removals are tried and their
        // results ignored, because only one can apply.
        QFile::remove(TKRAlbumObject::pageCashName(0));
        QDir().rmdir(TKRAlbumObject::pageCashName(0));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(TKRAlbumObject::pageCashName(0)));
        else
            ASSERT_TRUE(testsupport::writeFile(TKRAlbumObject::pageCashName(0), c.bytes));
        EXPECT_FALSE(book->readPageCash(0));
        EXPECT_EQ(book->getPageArray().at(0)->getPageNum(), 5);
    }
}

TEST_F(PageCache, ASmallCacheFileIsReadWithoutABufferOfTheLargestArchive)
{
    if (!testsupport::kAddressSpaceLimitUsable)
        GTEST_SKIP() << "the sanitizer reserves the address space itself";
    const auto book = album(1);
    ASSERT_TRUE(book);
    // One byte is enough to open and read the file but not to decode it, so the read is expected
    // to end with false.
    ASSERT_TRUE(testsupport::writeFile(TKRAlbumObject::pageCashName(0), "x"));
    // Recovery reads one file per page; each may only cost what it holds.
    EXPECT_EQ(testsupport::inChildWithAddressSpaceHeadroom(64 << 20, [&] { return book->readPageCash(0); }),
              std::optional<bool>(false));
}

TEST_F(PageCache, CacheWritesRacingWithEditsLeaveConsistentPages)
{
    const auto book = album(1);
    ASSERT_TRUE(book);
    TKRPageObject& page = *book->getPageArray().at(0);
    page.setThumbnailRedrawFlag(false);

    // Every edit keeps one guide line per object and groups objects in pairs;
    // a file written from a page in the middle of an edit would break that.
    std::atomic<bool> done{false};
    std::atomic<int> decoded{0};
    std::atomic<int> inconsistent{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto p = readBack(0);
            // A file that cannot be decoded at this moment is passed over and counts neither as
            // decoded nor as inconsistent.
            if (!p)
                continue;
            ++decoded;
            const bool groupsPaired = std::all_of(p->groupObjects().cbegin(), p->groupObjects().cend(),
                                                  [](const auto& g) { return g->allObjects().size() == 2; });
            // The halves are whole numbers: with 3 objects there is one group, and the third
            // object waits for its partner.
            if (p->getGuideLineH().size() != p->objectCount() || p->groupObjects().size() != p->objectCount() / 2
                || !groupsPaired)
                ++inconsistent;
        }
    });
    for (int i = 0; i < 120; ++i) {
        const auto object = pagefixtures::shape(QRectF(1000 * (i % 100), 1000, 2000, 2000));
        ASSERT_TRUE(page.addObject(object));
        QList<double> lines = page.getGuideLineH();
        lines.append(i);
        page.setGuideLineH(lines);
        // Each odd round groups the two newest objects, so round 3 pairs objects 2 and 3.
        if (i % 2 == 1) {
            const auto& objects = page.getObjectArray();
            page.addGroupObject(TKRGroupObject::initWithObjectArray({objects.at(i - 1), objects.at(i)}));
        }
        // Requested only once object, guide line and group agree, because the written file must
        // pass the reader's check.
        requestCache(0);
    }
    book->waitForPageCashWrites();
    // The flag must be set before the join, or the reader would loop forever.
    done = true;
    reader.join();
    EXPECT_EQ(inconsistent.load(), 0);
    // Without a single decoded file, zero inconsistencies would prove nothing.
    EXPECT_GT(decoded.load(), 0);
    const auto last = readBack(0);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->objectCount(), 120);
    EXPECT_EQ(last->groupObjects().size(), 60);
}

TEST_F(PageCache, AnEditedPageReachesItsFileWithoutItsWindowClosing)
{
    // Each step waits for the refresh interval to pass; a person's two
    // seconds would make that the whole of the test's time.
    struct ShortInterval {
        ShortInterval() { book::PageCacheRefresh::setInterval(250); }
        ~ShortInterval() { book::PageCacheRefresh::setInterval(book::PageCacheRefresh::kDefaultInterval); }
    } shortInterval;
    const auto book = album(3);
    ASSERT_TRUE(book);
    // Gives -1 for an unreadable file, which keeps it apart from a page with no objects.
    const auto objectsInFile = [](qint64 page) {
        const auto p = readBack(page);
        return p ? p->objectCount() : -1;
    };
    ASSERT_EQ(objectsInFile(1), 0);
    TKRPageObject& page = *book->getPageArray().at(1);
    page.setThumbnailRedrawFlag(false);

    struct Step {
        const char* name;
        std::function<void()> edit;
        qsizetype objects;
    };
    // The steps build on one another, so the expected counts are running totals: 1, then 2, back
    // to 1 by the undo, then 3 after two more objects.
    const Step steps[] = {
        {"an edit after a quiet spell", [&] { ASSERT_TRUE(page.addObject(pagefixtures::shape())); }, 1},
        // Within the interval of the first: written once that has passed.
        {"an edit right after", [&] { ASSERT_TRUE(page.addObject(pagefixtures::shape())); }, 2},
        {"an undo", [&] { page.undoManager().undo(); }, 1},
        {"an edit while every album's cache is held",
         [&] {
             // The hold ends when this function returns, after both edits. The file is checked
             // only then, so the edits made under the hold must still be written once it is gone.
             TKRAlbumObject::PageCashHold hold;
             ASSERT_TRUE(page.addObject(pagefixtures::shape()));
             ASSERT_TRUE(page.addObject(pagefixtures::shape()));
         },
         3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        // Polls because the write comes some time after the edit; until then the file still shows
        // the count of the step before.
        EXPECT_TRUE(testsupport::waitUntil([&] { return objectsInFile(1) == step.objects; }, 20000))
            << objectsInFile(1);
    }
    EXPECT_EQ(objectsInFile(0), 0) << "only the edited page is written again";
    EXPECT_EQ(objectsInFile(2), 0);
}
