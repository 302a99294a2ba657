/*
 * Posts the page commands as notifications carrying lists of page indexes, then checks which calls
 * reached the shell, the canvases, the project tasks and the export output. Each test first builds
 * an album with makeAlbum, because album and page(i) refer to it. Several tests compare the live
 * page with its recovery-cache file read back from disk, since a command has to keep both in step.
 * Answers for panels and alerts are set before the post, which runs the command to its end before
 * it returns.
 */
#include "model/book/TKRAlbumObject.h"

#include "AlbumCommandFixtures.h"
#include "PageFixtures.h"

#include "foundation/TKRUtils_units.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"

#include <QFileInfo>

using namespace albumcommands;

namespace {

// The page archived in a recovery-cache file; null when there is none.
std::shared_ptr<TKRPageObject> cachedPage(qint64 index)
{
    QFile file(TKRAlbumObject::pageCashName(index));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The bytes are decoded against the page's own class list. A decoder that comes back empty
    // also gives null, so tests assert the result before looking into it.
    const auto coder = platform::ArchiveDecoder::fromData(file.readAll(), TKRPageObject::archiveClasses());
    return coder ? TKRPageObject::initWithCoder(*coder) : nullptr;
}

// The number of shapes acts as a mark: tests recognise contents by objectCount alone, so the
// shapes need not differ.
void addShapes(TKRPageObject& page, int count)
{
    for (int i = 0; i < count; ++i)
        page.addObjectNotUpdate(pagefixtures::shape());
}

class AlbumPageCommands : public AlbumCommandTest {};

} // namespace

TEST_F(AlbumPageCommands, OpenAndCloseGoThroughTheShell)
{
    ASSERT_TRUE(makeAlbum(3));
    // Index 5 lies outside the three pages and is dropped. The other two are opened in the order
    // given, 2 before 0, not in page order.
    post(book::kOpenPage, indexes({2, 0, 5}));
    EXPECT_EQ(shell.made, (QList<qint64>{2, 0}));
    post(book::kClosePageNotification, indexes({1}));
    EXPECT_EQ(shell.closed, QList<qint64>{1});
}

TEST_F(AlbumPageCommands, AnIndexEqualToThePageCountNamesNoPage)
{
    ASSERT_TRUE(makeAlbum(3));
    shell.saveAnswer = QStringLiteral("/out/p.jpg");
    // With three pages the last valid index is 2, so 3 is the first one past the end, the value a
    // wrong comparison would let through. The 2 beside it shows that a bad index does not stop the
    // good one.
    post(book::kOpenPage, indexes({3, 2}));
    EXPECT_EQ(shell.made, QList<qint64>{2});
    post(book::kClosePageNotification, indexes({3, 2}));
    EXPECT_EQ(shell.closed, QList<qint64>{2});
    post(book::kCopyPage, indexes({3}));
    EXPECT_FALSE(QFileInfo::exists(TKRAlbumObject::pageCopyFilePath()));
    // The JPEG export filters the same way: nothing, then the one real page.
    post(book::kExportJpegData, indexes({3}));
    EXPECT_TRUE(shell.panels.isEmpty());
    post(book::kExportJpegData, indexes({3, 2}));
    ASSERT_EQ(output.exports.size(), 1);
    // The output type follows the pages left after filtering, one here, and not the two indexes
    // that were posted.
    EXPECT_EQ(output.exports.last().outputType, BookOutputServices::OnePageToFile);
    EXPECT_EQ(output.exports.last().page, album->getPageArray().at(2));
}

TEST_F(AlbumPageCommands, CopiedPageIsPastedOntoOtherPages)
{
    ASSERT_TRUE(makeAlbum(8));
    // Nothing copied yet: a paste does nothing.
    post(book::kPastePage, indexes({5}));
    EXPECT_TRUE(project.tasks.isEmpty());

    // Only page 3 gets shapes, so a count of 2 on another page can only come from the copy.
    addShapes(page(3), 2);
    post(book::kCopyPage, indexes({3}));
    EXPECT_TRUE(QFileInfo(TKRAlbumObject::pageCopyFilePath()).isFile());
    // Besides the file, the album keeps the data file id of the copied page; canPageCopy compares
    // it with the pages to paste onto.
    EXPECT_EQ(album->getPagecopyFileID(), QStringLiteral("P"));

    // Of the two targets only page 5 is open, so it alone is redrawn; page 7 changes just in the
    // model and its cache file.
    canvases.openPages = {5};
    post(book::kPastePage, indexes({5, 7}));
    // Both targets are served by a single task that loads the copy file.
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::LoadPageCopyEvent);
    EXPECT_EQ(project.tasks.first().fileName, TKRAlbumObject::pageCopyFilePath());
    EXPECT_EQ(project.tasks.first().saveMode, 4);
    for (qint64 index : {5, 7}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(page(index).objectCount(), 2);
        const auto cached = cachedPage(index);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->objectCount(), 2);
    }
    // Page 6 lies between the targets and stays empty: the indexes are a list, not a range from 5
    // to 7.
    EXPECT_EQ(page(6).objectCount(), 0);
    EXPECT_EQ(canvases.redrawn, QList<qint64>{5});
}

TEST_F(AlbumPageCommands, GuideLinesKeepTheirPixelPositionsOnAnotherDpi)
{
    ASSERT_TRUE(makeAlbum({"H", "P"}, "<datafile id=\"H\"><name>H</name>"
                                      "<whitebase width=\"3500\" height=\"3500\" dpi=\"350\"/></datafile>"));
    // Nothing copied yet: a paste does nothing.
    page(1).addGuideLineV(1000);
    post(book::kPasteGuideline, indexes({1}));
    EXPECT_EQ(page(1).guideLineVCount(), 1);
    // Drops the history of the line just added, so that the undo steps counted below belong to the
    // paste alone.
    page(1).undoManager().removeAllActions();

    page(0).addGuideLineV(TKRUtils::convertMicroMUnitFrom(3, 350, 350));
    page(0).addGuideLineH(TKRUtils::convertMicroMUnitFrom(3, 700, 350));
    post(book::kCopyGuideline, indexes({0}));
    EXPECT_TRUE(album->isCanPasteGuideLine());
    // The copied position is the pixel value 350, not a length. At 350 dpi that is 1 inch, while
    // the same 350 pixels at the 300 dpi of page 1 are 350 / 300, about 1.17 inches, so the stored
    // position must change for the pixel position to stay.
    EXPECT_NEAR(album->copyGuideLineDict().value(book::kPosVArray).toList().value(0).toDouble(), 350, 0.01);

    post(book::kPasteGuideline, indexes({1}));
    // Pasting replaces the guide lines: with the earlier line at 1000 still there, the count would
    // be 2.
    ASSERT_EQ(page(1).guideLineVCount(), 1);
    ASSERT_EQ(page(1).guideLineHCount(), 1);
    EXPECT_NEAR(page(1).guideLineVAt(0), TKRUtils::convertMicroMUnitFrom(3, 350, 300), 0.01);
    EXPECT_NEAR(page(1).guideLineHAt(0), TKRUtils::convertMicroMUnitFrom(3, 700, 300), 0.01);
    ASSERT_TRUE(cachedPage(1));
    EXPECT_EQ(cachedPage(1)->guideLineVCount(), 1);

    // Undo takes the pasted lines away one by one; the earlier line stays gone.
    page(1).undoManager().undo();
    // Only the sum is checked, so either line may go first: 2 after the paste, then 1, then 0.
    EXPECT_EQ(page(1).guideLineVCount() + page(1).guideLineHCount(), 1);
    page(1).undoManager().undo();
    EXPECT_EQ(page(1).guideLineVCount() + page(1).guideLineHCount(), 0);
    EXPECT_FALSE(page(1).undoManager().canUndo());
}

TEST_F(AlbumPageCommands, ReorderMovesContentsAndCacheFilesButNotNames)
{
    ASSERT_TRUE(makeAlbum(5));
    // Page i gets i shapes, so an object count tells which page the contents came from.
    for (int i = 0; i < 5; ++i)
        addShapes(page(i), i);
    album->createAllPageCash();
    // The reorder moves cache files, so all five must be on disk before it starts.
    album->waitForPageCashWrites();
    // Keeps the page objects in their old order; the comparisons below are about which object
    // stands where.
    const TKRAlbumObject::PageList before = album->getPageArray();

    struct Case {
        const char* name;
        QVariant order;
    };
    // A valid order names each of the five pages exactly once. Each list here breaks that in its
    // own way and must be ignored as a whole, without a shell update.
    const Case ignored[] = {
        {"an index twice", indexes({0, 0, 1, 2, 3})},
        {"too short", indexes({1, 0, 2, 3})},
        {"outside the book", indexes({1, 2, 3, 4, 5})},
        {"no numbers", QVariantList{"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : ignored) {
        SCOPED_TRACE(c.name);
        post(book::kReplacePageNotification, c.order);
        EXPECT_EQ(album->getPageArray(), before);
        EXPECT_EQ(shell.updates, 0);
    }

    post(book::kReplacePageNotification, indexes({1, 2, 3, 4, 0}));
    // Entry i is the old index of the page that comes to place i: old page 1 moves to the front
    // and old page 0 to the end. No page keeps its place, so every cache file has to move too.
    const QList<qint64> from = {1, 2, 3, 4, 0};
    for (qint64 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(album->getPageArray().at(i), before.at(from.at(i)));
        // Number, name and file name belong to the place in the book, so the moved page takes
        // those of its new index.
        EXPECT_EQ(page(i).getPageNum(), i);
        EXPECT_EQ(page(i).getPageName(), QStringLiteral("Page %1").arg(i));
        EXPECT_EQ(page(i).getIOFileName(), QStringLiteral("io%1").arg(i));
        EXPECT_TRUE(page(i).isEdited());
        const auto cached = cachedPage(i);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->objectCount(), from.at(i));
    }
    // The order is one cycle through all the pages, so moving the files needs a spare name, which
    // must not be left behind.
    EXPECT_FALSE(QFileInfo::exists(TKRAlbumObject::pageCashTmpName()));
    EXPECT_EQ(shell.updates, 1);
}

TEST_F(AlbumPageCommands, PageExportAsksForAFileOrAFolder)
{
    ASSERT_TRUE(makeAlbum(3));
    shell.saveChoice = BookShellServices::SaveChoice{QStringLiteral("/out/x.vdpage"), 3};
    post(book::kExportPageData, indexes({1}));
    ASSERT_EQ(shell.panels.size(), 1);
    EXPECT_EQ(shell.panels.first().kind, 4);
    EXPECT_EQ(shell.panels.first().defaultName, QStringLiteral("io1"));
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::SavePageFilesEvent);
    EXPECT_EQ(project.tasks.first().fileName, QStringLiteral("/out/x.vdpage"));
    EXPECT_FALSE(project.tasks.first().isDirectory);
    EXPECT_EQ(project.tasks.first().saveMode, 3);

    // More than one page asks for a folder instead of a file. Names and selection both keep the
    // posted order, 2 before 0.
    post(book::kExportPageData, indexes({2, 0}));
    EXPECT_EQ(shell.panels.last().names, (QStringList{QStringLiteral("io2"), QStringLiteral("io0")}));
    EXPECT_TRUE(project.tasks.last().isDirectory);
    EXPECT_EQ(project.tasks.last().selectPageArray, (QList<qint64>{2, 0}));

    // A missing photo stops before any panel; a cancelled panel saves nothing.
    auto box = std::make_shared<TKRBoxObject>(QStringLiteral("/gone/photo.jpg"), false);
    box->setRect(QRectF(10000, 10000, 20000, 20000));
    page(0).addObjectNotUpdate(box);
    scriptedUi().expectAlert(0);
    post(book::kExportPageData, indexes({0}));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(scriptedUi().alerts().first().message.contains(QStringLiteral("/gone/photo.jpg")));
    shell.saveChoice.reset();
    post(book::kExportPageData, indexes({1}));
    // Three panels: one file, one folder and the cancelled one. The missing photo added none, and
    // the tasks stay at the two real exports.
    EXPECT_EQ(shell.panels.size(), 3);
    EXPECT_EQ(project.tasks.size(), 2);
}

TEST_F(AlbumPageCommands, ReplacingByAPageFileWarnsForOldFiles)
{
    ASSERT_TRUE(makeAlbum(3));
    canvases.openPages = {2};
    struct Case {
        const char* name;
        std::optional<QString> chosen;
        bool success;
        qint64 version;
        bool warns;
    };
    // The warning needs a chosen file, a successful read and a version below 24. The cancelled and
    // failed cases keep version 23, so the version alone does not bring it up.
    const Case cases[] = {
        {"cancelled", std::nullopt, true, 23, false},
        {"version 23", QStringLiteral("/p.vdpage"), true, 23, true},
        {"version 24", QStringLiteral("/p.vdpage"), true, 24, false},
        {"failed read", QStringLiteral("/p.vdpage"), false, 23, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.tasks.clear();
        canvases.redrawn.clear();
        shell.openAnswer = c.chosen;
        project.output = {c.success, nullptr, -1, c.version};
        if (c.warns)
            scriptedUi().expectAlert(0);
        post(book::kReplacePageData, indexes({1, 2}));
        ASSERT_EQ(project.tasks.size(), c.chosen ? 1 : 0);
        EXPECT_EQ(shell.panels.last().kind, 5);
        if (c.chosen) {
            EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::LoadPageFileEvent);
            EXPECT_EQ(project.tasks.first().saveMode, -1);
            // Page 2 is the only open page of the two. It is redrawn after the failed read as
            // well.
            EXPECT_EQ(canvases.redrawn, QList<qint64>{2});
        }
    }
}

TEST_F(AlbumPageCommands, ClearAsksFirstAndClearsOpenPagesThroughTheirCanvas)
{
    ASSERT_TRUE(makeAlbum(3));
    addShapes(page(0), 1);
    addShapes(page(1), 1);
    canvases.openPages = {1};

    // Answer 1 declines and answer 0 agrees, so the same post first changes nothing and then
    // clears.
    scriptedUi().expectAlert(1);
    post(book::kClearPage, indexes({0, 1}));
    EXPECT_EQ(page(0).objectCount(), 1);
    EXPECT_TRUE(canvases.cleared.isEmpty());

    scriptedUi().expectAlert(0);
    post(book::kClearPage, indexes({0, 1}));
    EXPECT_EQ(page(0).objectCount(), 0);
    // Page 1 is open and its clearing goes to the canvas; page 0 is not, so it is emptied in the
    // model and its cache file is rewritten.
    EXPECT_EQ(canvases.cleared, QList<qint64>{1});
    ASSERT_TRUE(cachedPage(0));
    EXPECT_EQ(cachedPage(0)->objectCount(), 0);

    // No pages: no question.
    post(book::kClearPage, QVariantList{});
}
