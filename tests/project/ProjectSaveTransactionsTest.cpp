/*
 * Runs the saves of whole books, page-split books, templates and pages against a scripted engine
 * and checks what is on disk afterwards. The fake writes a staging file and, if asked, an image
 * into the folder that goes with it; the save under test then looks for a stop or lack of room and
 * commits the staged items to the target. After a failure the tests expect the user's files back
 * and no staging or backups left. The fake's settings last from one save to the next within a
 * test, so a test that goes on after a failure has to reset them.
 */
#include "project/ProjectSaveTransactions.h"

#include "BookFixtures.h"
#include "BoxTestSupport.h"

#include "foundation/TKRCacheData.h"
#include "foundation/TKRImageCache.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectKeys.h"

#include <QDir>
#include <QFileInfo>

using namespace bookfixtures;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Writes what an engine would: the staging file, and images into the staging
// folder when asked; every knob makes one step of a save fail.
class FakeStaging : public project::SaveStaging {
public:
    bool writeProject(TKRAlbumObject&, int, const QString& s, const QString&, QString* error) override
    {
        return write(s, error);
    }
    bool writePageSplitProject(TKRAlbumObject&, const QString& s, const QString&, QString* error) override
    {
        return write(s, error);
    }
    bool writeTemplateProject(TKRAlbumObject&, int, const QString& s, const QString&, const QString&, bool,
                              QString* error) override
    {
        return write(s, error);
    }
    bool writePage(TKRAlbumObject&, const QString& s, const QString&, qint64 index, int, QString* error) override
    {
        // Recorded before anything can fail, so the list holds attempts, including the one that
        // breaks. Its size is the count that the two page settings below are compared with; they
        // name the nth call and not a page index.
        pagesWritten.append(index);
        // The write itself still succeeds; the lack of room shows when hasRoom is asked
        // afterwards. The value stays at 0 for later saves until the test sets it back.
        if (noRoomAtPage == pagesWritten.size())
            freeBytes = 0;
        if (!write(s, error))
            return false;
        // By now the file and the image exist, so the caller has something to clean up.
        if (failAfterWritingPage == pagesWritten.size()) {
            *error = QStringLiteral("engine failed");
            return false;
        }
        return true;
    }
    // Unlike writePage, this ignores the settings for the nth page; failWrite and failAfterWriting
    // still work through write().
    bool writePageTemplate(TKRAlbumObject&, const QString& s, const QString&, qint64 index, int, const QString&, bool,
                           QString* error) override
    {
        pagesWritten.append(index);
        return write(s, error);
    }
    // A user's stop is reported as 2, and 0 lets the save go on.
    int threadState() const override { return stopped ? 2 : 0; }
    bool hasRoom(const QString&, const QString& file) const override
    {
        // With freeBytes at 0 even an empty or absent file is refused, since 0 < 0 is false.
        return freeBytes < 0 || QFileInfo(file).size() < freeBytes;
    }
    bool copyItem(const QString& from, const QString& to) const override
    {
        // The empty setting needs its own test because endsWith is true for an empty text, which
        // would make all copies fail.
        if (failCopyFrom.isEmpty() || !from.endsWith(failCopyFrom))
            return SaveStaging::copyItem(from, to);
        // Leaves a damaged destination behind, so a save that copied straight over the user's file
        // without putting it back would be caught.
        writeFile(to, "half");   // a copy that broke off
        return false;
    }
    bool renameItem(const QString& from, const QString& to) const override
    {
        // Fails once: putting the old item back must still work.
        if (!failRenameTo.isEmpty() && to.endsWith(failRenameTo)) {
            failRenameTo.clear();
            return false;
        }
        return SaveStaging::renameItem(from, to);
    }
    bool isSaveAs() const override { return saveAs; }
    void setOpenPageSplitFormatProject(bool on) const override { pageSplitOpen = on; }

    // Three bytes long, which the full-disk test relies on: with freeBytes at 3 the file does not
    // fit, with 4 it would.
    QByteArray content = "new";
    QString stagedImage;          // a file name put into the staging folder
    bool failWrite = false;
    bool failAfterWriting = false;   // the file and the staged image are written first
    bool stopped = false;
    qint64 freeBytes = -1;        // -1: unlimited
    int noRoomAtPage = 0;         // the nth page write finds the disk full
    int failAfterWritingPage = 0; // the nth page write fails after writing its file and image
    QString failCopyFrom;
    // Mutable because renameItem is const and clears it after the one failure.
    mutable QString failRenameTo;
    bool saveAs = false;
    // Stays -1 until the save calls the setter, so a test can tell "switched off" (0) from "not
    // called".
    mutable int pageSplitOpen = -1;
    QList<qint64> pagesWritten;

private:
    // The place of a failure decides what is left: failWrite stops before anything exists,
    // failAfterWriting once the file and image are there. Either way the error text is set, as the
    // tests expect it to reach the caller unchanged.
    bool write(const QString& s, QString* error)
    {
        if (failWrite) {
            *error = QStringLiteral("engine failed");
            return false;
        }
        EXPECT_TRUE(writeFile(s, content));
        if (!stagedImage.isEmpty()) {
            // The staging folder is the staging path without its extension: for x/Book.vd2 the
            // image "Picture/Book-1.jpg" goes to x/Book/Picture/Book-1.jpg.
            EXPECT_TRUE(writeFile(project::pathWithoutExtension(s) + QLatin1Char('/') + stagedImage, "img"));
        }
        if (failAfterWriting) {
            *error = QStringLiteral("engine failed");
            return false;
        }
        return true;
    }
};

class SaveTransactions : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = albumWithPages(3);
        ASSERT_TRUE(album);
        dir = testsupport::sandboxDir() + QStringLiteral("/books");
        QDir().mkpath(dir);
    }

    // Puts a photo box on a page and returns it while the page shares it, so a test can watch its
    // image path change during a save. The page index must exist; the album has pages 0 to 2.
    std::shared_ptr<TKRBoxObject> addPhoto(qint64 page, const QString& path)
    {
        auto box = std::make_shared<TKRBoxObject>(path, false);
        box->setRect(QRectF(10000, 10000, 20000, 20000));
        album->getPageArray().at(page)->addObjectNotUpdate(box);
        return box;
    }

    // The request points at the fixture's album without owning it, so it must not outlive the
    // test. The name may hold subfolders, or be a folder when several pages are saved. No pages
    // are selected until the test fills selectPageArray.
    project::SaveRequest request(const QString& name, int mode) const
    {
        project::SaveRequest r;
        r.album = album.get();
        r.filePath = dir + QLatin1Char('/') + name;
        r.saveMode = mode;
        return r;
    }

    static QString localized(const QString& key) { return platform::LocalizedStrings::localized(key); }

    boxtest::FakeAlbum m_objects;
    // Declared after m_objects so that it is destroyed first; the other order would leave the
    // album services pointing at a dead object.
    ObjectsAlbumServices::Scoped m_objectsGuard{&m_objects};
    std::shared_ptr<TKRAlbumObject> album;
    QString dir;
    FakeStaging staging;
    QString error;
};

} // namespace

TEST_F(SaveTransactions, EnteringLinkModeKeepsTheOldFolderUntilCommitAndRestoresItOnRollback)
{
    // The album starts in mode 1 and the request asks for 3, so this save changes the mode and has
    // album state to undo as well as files.
    album->setSaveMode(1);
    const QString photo = boxtest::writePng("photo.png", 8, 8);
    const auto box = addPhoto(0, photo);
    const QString before = box->imagePath();   // its copy in the image cache
    // A file that belongs to no photo: finding it again after the rollback shows that the cache
    // came back whole, not just the images in use.
    const QString cacheMarker = TKRCacheData::cacheFolderPath() + QStringLiteral("/marker");
    ASSERT_TRUE(writeFile(cacheMarker, "cached"));
    const auto req = request("Book.vd2l", 3);
    const QString folder = dir + QStringLiteral("/Book");
    // The book's image folder already exists with a file of the user's, which the rollback must
    // bring back.
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/old.png"), "old"));
    ASSERT_TRUE(writeFile(req.filePath, "previous"));

    // The user stops after the write: everything goes back.
    staging.stopped = true;
    EXPECT_FALSE(project::ProjectSave(staging, req, &error));
    EXPECT_EQ(album->saveMode(), 1);
    EXPECT_EQ(box->imagePath(), before);
    EXPECT_TRUE(QFileInfo::exists(before));
    EXPECT_EQ(readFile(folder + QStringLiteral("/old.png")), "old");
    EXPECT_EQ(readFile(cacheMarker), "cached");
    EXPECT_EQ(readFile(req.filePath), "previous");
    EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(req.filePath)));
    // The backup must be gone because it was moved back into place, not merely copied.
    EXPECT_FALSE(QFileInfo::exists(project::backupPath(folder)));

    // Saves again with the same album and files, which also shows that the rollback left a state
    // that can be saved from.
    staging.stopped = false;
    EXPECT_TRUE(project::ProjectSave(staging, req, &error));
    EXPECT_EQ(readFile(req.filePath), "new");
    EXPECT_EQ(album->saveMode(), 3);
    // After the commit the box refers to its image in the book's own folder, no longer to the
    // cache copy.
    EXPECT_TRUE(box->imagePath().startsWith(folder + QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(box->imagePath()));
    EXPECT_FALSE(QFileInfo::exists(project::backupPath(folder)));
    EXPECT_FALSE(QFileInfo::exists(project::cacheBackupPath()));
    EXPECT_EQ(staging.pageSplitOpen, 0);
}

TEST_F(SaveTransactions, LeavingLinkModeWithAMissingPhotoFailsAtOnce)
{
    album->setSaveMode(3);
    // The fake album services keep a mode of their own, which has to agree with the album's.
    m_objects.mode = 3;
    const QString gone = boxtest::sandboxPath("gone.png");
    // The path is placed on a page but no file is made for it, so the image cannot be taken over
    // when the book leaves link mode. The error has to name this path, so that the user can tell
    // which photo is missing.
    addPhoto(1, gone);
    const auto req = request("Book.vd2", 1);

    EXPECT_FALSE(project::ProjectSave(staging, req, &error));
    EXPECT_TRUE(error.contains(gone));
    EXPECT_EQ(album->saveMode(), 3);
    EXPECT_FALSE(QFileInfo::exists(req.filePath));
    EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(req.filePath)));
}

TEST_F(SaveTransactions, EngineFailureAndFullDiskLeaveTheTargetAndNoStaging)
{
    struct Case {
        const char* name;
        bool failWrite;
        qint64 freeBytes;
        QString message;
    };
    const QList<Case> cases = {
        {"engine fails", true, -1, QStringLiteral("engine failed")},
        // Strictly smaller: a staging file exactly as large as the room fails.
        {"exactly the room", false, 3, localized(project::kStrErrorProjectSaveDiskfull)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album->setSaveMode(1);
        const auto req = request("Book.vd2", 4);
        ASSERT_TRUE(writeFile(req.filePath, "previous"));
        // Both settings are assigned in each case, so the write failure of the first does not
        // carry over into the second, which must fail for room alone.
        staging.failWrite = c.failWrite;
        staging.freeBytes = c.freeBytes;
        EXPECT_FALSE(project::ProjectSave(staging, req, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(readFile(req.filePath), "previous");
        EXPECT_FALSE(QFileInfo::exists(project::stagingFilePath(req.filePath)));
    }
}

TEST_F(SaveTransactions, AnEngineFailingAfterPartOfItsOutputLeavesNothingStaged)
{
    staging.stagedImage = QStringLiteral("Picture/Book-1.jpg");
    staging.failAfterWriting = true;
    enum class Save { Project, PageSplit, Template, Page, PageTemplate };
    struct Case {
        const char* name;
        Save save;
        QString file;
        int mode;
    };
    // The engine gets the staging paths in composed form; a name typed in
    // decomposed form must not leave the composed staging behind.
    const QString decomposed = QStringLiteral("Cafe\u0301.vd2");
    const QList<Case> cases = {
        {"one file", Save::Project, QStringLiteral("Book.vd2"), 1},
        {"linked", Save::Project, QStringLiteral("Book.vd2"), 3},
        {"packaged", Save::Project, QStringLiteral("Book.vd2"), 4},
        {"packaged, decomposed name", Save::Project, decomposed, 4},
        {"page split, decomposed name", Save::PageSplit, decomposed, 2},
        {"template", Save::Template, QStringLiteral("Tmpl.vd2t"), 1},
        {"page", Save::Page, QStringLiteral("Page.vdpagep"), 4},
        {"page template", Save::PageTemplate, QStringLiteral("Page.vdtemplate"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the mode back so that each case starts from 1, and the change of mode is the one
        // its row describes.
        album->setSaveMode(1);
        auto req = request(c.file, c.mode);
        req.selectPageArray = {1};
        // Starts as true so that a kind of save the switch does not handle fails the check below
        // and does not pass unnoticed.
        bool saved = true;
        switch (c.save) {
        case Save::Project: saved = project::ProjectSave(staging, req, &error); break;
        case Save::PageSplit: saved = project::ProjectSaveSplitPage(staging, req, &error); break;
        case Save::Template: saved = project::ProjectSaveTemplate(staging, req, &error); break;
        case Save::Page: saved = project::PageSave(staging, req, false, &error); break;
        case Save::PageTemplate: saved = project::PageTemplateSave(staging, req, &error); break;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, QStringLiteral("engine failed"));
        EXPECT_FALSE(QFileInfo::exists(req.filePath));
        const QString S = project::stagingFilePath(req.filePath);
        // For a plain ASCII name both forms are the same path; they differ for the decomposed name
        // alone.
        for (const QString& form : {S, S.normalized(QString::NormalizationForm_C)}) {
            EXPECT_FALSE(QFileInfo::exists(form)) << qPrintable(form);
            EXPECT_FALSE(QFileInfo::exists(project::pathWithoutExtension(form))) << qPrintable(form);
        }
        // A save that changes the mode may have set the image cache aside, and that backup must
        // not remain either.
        EXPECT_FALSE(QFileInfo::exists(project::cacheBackupPath()));
    }
}

TEST_F(SaveTransactions, APageWriteFailingAfterPartOfItsOutputLeavesNothingStaged)
{
    staging.stagedImage = QStringLiteral("Picture/Book-1.jpg");
    // The first page goes through, the second leaves its output and then reports failure, and the
    // third must not be tried, hence {0, 1} below.
    staging.failAfterWritingPage = 2;
    // Makes the page-split save write all pages. Without it the choice would depend on the pages'
    // read and edited flags, and the second write might not happen.
    staging.saveAs = true;
    struct Case {
        const char* name;
        bool pageSplit;   // else several pages into a folder
        QString target;
        // The two kinds of save stage under different names: the page of a split book under the
        // book's own path, one of several pages under its page file, io1.vdpage for index 1.
        QString failing;  // the file whose staging the failed write made
    };
    const QList<Case> cases = {
        {"a page of a page-split book", true, QStringLiteral("split/Book.vd2m"), QStringLiteral("split/Book.vd2m")},
        {"one of several pages", false, QStringLiteral("pages"), QStringLiteral("pages/io1.vdpage")},
    };
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/pages")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake counts calls by the size of this list. Left at two entries from the first case,
        // it would never equal 2 after a write in the second, and nothing would fail.
        staging.pagesWritten.clear();
        auto req = request(c.target, c.pageSplit ? 2 : 1);
        req.selectPageArray = {0, 1, 2};
        const bool saved = c.pageSplit ? project::ProjectSaveSplitPage(staging, req, &error)
                                       : project::PageSave(staging, req, true, &error);
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, QStringLiteral("engine failed"));
        EXPECT_EQ(staging.pagesWritten, (QList<qint64>{0, 1})) << "no page is written after the failure";
        const QString S = project::stagingFilePath(dir + QLatin1Char('/') + c.failing);
        EXPECT_FALSE(QFileInfo::exists(S)) << qPrintable(S);
        EXPECT_FALSE(QFileInfo::exists(project::pathWithoutExtension(S))) << qPrintable(S);
    }
}

TEST_F(SaveTransactions, PackagedCommitReplacesTheImageFolderLinkCommitKeepsIt)
{
    struct Case {
        const char* name;
        int mode;
        bool oldKept;
    };
    for (const Case& c : {Case{"packaged", 4, false}, Case{"link", 3, true}}) {
        SCOPED_TRACE(c.name);
        // Album and request have the same mode, so the commit is tested without a change of mode.
        album->setSaveMode(c.mode);
        m_objects.mode = c.mode;
        // The mode is part of the name (Book4.vd2, Book3.vd2), so the two cases do not share an
        // image folder.
        const auto req = request(QStringLiteral("Book%1.vd2").arg(c.mode), c.mode);
        const QString folder = project::pathWithoutExtension(req.filePath);
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/old.png"), "old"));
        staging.stagedImage = QStringLiteral("new.png");
        EXPECT_TRUE(project::ProjectSave(staging, req, &error));
        // In mode 4 the staged folder takes the place of the old one, so old.png goes. In mode 3
        // the new image is added and old.png stays, as linked files may still be needed.
        EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("/old.png")), c.oldKept);
        EXPECT_EQ(readFile(folder + QStringLiteral("/new.png")), "img");
        EXPECT_FALSE(QFileInfo::exists(project::pathWithoutExtension(project::stagingFilePath(req.filePath))));
        // Staging and backup names begin with a dot, so without the Hidden filter this list would
        // be empty whatever was left behind.
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral(".*saving"), QStringLiteral(".*old")},
                                        QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

TEST_F(SaveTransactions, AFailedCommitLeavesTheUsersFilesAsTheyWere)
{
    struct Case {
        const char* name;
        QString failCopyFrom;
        QString failRenameTo;
    };
    // The first case breaks the commit of the book file, the second the step after it, when the
    // staged folder is renamed to "Book". That rename fails once, so the rename that puts the old
    // folder back under the same name can succeed.
    const QList<Case> cases = {
        {"copy of the staging file", QStringLiteral("Book.vd2p"), {}},
        {"swap of the image folder", {}, QStringLiteral("/Book")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album->setSaveMode(4);
        const auto req = request("Book.vd2p", 4);
        const QString folder = dir + QStringLiteral("/Book");
        ASSERT_TRUE(writeFile(req.filePath, "previous"));
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/old.png"), "old"));
        staging.stagedImage = QStringLiteral("new.png");
        staging.failCopyFrom = c.failCopyFrom;
        staging.failRenameTo = c.failRenameTo;
        EXPECT_FALSE(project::ProjectSave(staging, req, &error));
        EXPECT_EQ(error, localized(project::kStrErrorProjectSave));
        // The book file is committed before the image folder is swapped. A failed copy therefore
        // leaves the previous file, while a failed swap leaves the new file beside the old folder.
        if (c.failCopyFrom.isEmpty())
            EXPECT_EQ(readFile(req.filePath), "new");   // the file itself was committed
        else
            EXPECT_EQ(readFile(req.filePath), "previous");
        EXPECT_EQ(readFile(folder + QStringLiteral("/old.png")), "old");
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/new.png")));
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral(".*saving"), QStringLiteral(".*old")},
                                        QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

TEST_F(SaveTransactions, PageSplitWritesReadAndEditedPagesAndASaveAsEveryPage)
{
    const auto pages = album->getPageArray();
    // The three pages cover the combinations that matter: page 0 is read but not edited, page 1 is
    // both, page 2 is edited but not read. A normal save needs both flags, so page 1 alone is
    // written.
    pages.at(0)->setIsReadPageData(true);
    pages.at(0)->cancelEditedFlag();
    pages.at(1)->setIsReadPageData(true);
    pages.at(1)->setEditFlag();
    pages.at(2)->setIsReadPageData(false);
    pages.at(2)->setEditFlag();
    const auto req = request("split/Book.vd2m", 2);

    EXPECT_TRUE(project::ProjectSaveSplitPage(staging, req, &error));
    EXPECT_EQ(staging.pagesWritten, (QList<qint64>{1}));
    EXPECT_EQ(readFile(req.filePath), "new");
    // Page files lie beside the book file and are named after the page, here io1 for index 1.
    EXPECT_EQ(readFile(dir + QStringLiteral("/split/io1.vdpage")), "new");
    EXPECT_EQ(staging.pageSplitOpen, 1);
    EXPECT_FALSE(QFileInfo::exists(project::backupPath(dir + QStringLiteral("/split/io1.vdpage"))));

    staging.pagesWritten.clear();
    // A save under a new name has no earlier page files to rely on, so the flags are ignored and
    // the unread page 2 is written as well.
    staging.saveAs = true;
    EXPECT_TRUE(project::ProjectSaveSplitPage(staging, req, &error));
    EXPECT_EQ(staging.pagesWritten, (QList<qint64>{0, 1, 2}));
}

TEST_F(SaveTransactions, SeveralPagesFailingForRoomRestoreThoseWritten)
{
    // For several pages the request names a folder, and the page files go into it as io0.vdpage to
    // io2.vdpage.
    auto req = request("pages", 1);
    req.selectPageArray = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeFile(req.filePath + QStringLiteral("/io%1.vdpage").arg(i), "old"));
    // Pages 0 and 1 have been written when the third runs out of room. All three files must read
    // "old" again, so the save has to undo finished pages and not just the one that failed.
    staging.noRoomAtPage = 3;

    EXPECT_FALSE(project::PageSave(staging, req, true, &error));
    EXPECT_EQ(error, localized(project::kStrErrorPageSaveDiskfull));
    for (int i = 0; i < 3; ++i) {
        const QString page = req.filePath + QStringLiteral("/io%1.vdpage").arg(i);
        SCOPED_TRACE(page.toStdString());
        EXPECT_EQ(readFile(page), "old");
        EXPECT_FALSE(QFileInfo::exists(project::backupPath(page)));
    }

    // Both are reset: the fake itself set freeBytes to 0 when the third page was written, and
    // clearing noRoomAtPage alone would leave the disk full.
    staging.noRoomAtPage = 0;
    staging.freeBytes = -1;
    EXPECT_TRUE(project::PageSave(staging, req, true, &error));
    EXPECT_EQ(readFile(req.filePath + QStringLiteral("/io2.vdpage")), "new");
}

TEST_F(SaveTransactions, SinglePageSaves)
{
    auto req = request("Page.vdpage", 1);
    // The entry is a page index and not a position in the request, so index 2 reaches the engine
    // unchanged.
    req.selectPageArray = {2};
    EXPECT_TRUE(project::PageSave(staging, req, false, &error));
    EXPECT_EQ(staging.pagesWritten, (QList<qint64>{2}));
    EXPECT_EQ(readFile(req.filePath), "new");

    // A page template is requested with no page selected, and the save must still succeed.
    EXPECT_TRUE(project::PageTemplateSave(staging, request("Page.vdtemplate", 1), &error));

    // From here on nothing fits. The template save reports the same full-disk text as a page save,
    // and no target file appears.
    staging.freeBytes = 0;
    EXPECT_FALSE(project::PageTemplateSave(staging, request("Other.vdtemplate", 1), &error));
    EXPECT_EQ(error, localized(project::kStrErrorPageSaveDiskfull));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Other.vdtemplate")));

    // A save mode outside the four is an internal error: nothing is written.
    staging.pagesWritten.clear();
    // Mode 5 is refused before the engine is called, which the empty list shows; the error is the
    // general page-save text.
    EXPECT_FALSE(project::PageSave(staging, request("Bad.vdpage", 5), false, &error));
    EXPECT_TRUE(staging.pagesWritten.isEmpty());
    EXPECT_EQ(error, localized(project::kStrErrorPageSaveDetail));
}

TEST_F(SaveTransactions, TemplateSaveCommitsWithoutTheStagingFolder)
{
    album->setSaveMode(3);
    m_objects.mode = 3;
    // The image does reach the staging folder, so the missing "Tmpl" folder below shows that a
    // template commits its file and drops the rest.
    staging.stagedImage = QStringLiteral("new.png");
    const auto req = request("Tmpl.vd2t", 1);
    EXPECT_TRUE(project::ProjectSaveTemplate(staging, req, &error));
    EXPECT_EQ(readFile(req.filePath), "new");
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Tmpl")));
}
