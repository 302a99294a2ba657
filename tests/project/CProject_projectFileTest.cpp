/*
 * Saves small books through the project engine and reads the written file back to check its
 * header, folder records, page table, thumbnails and page documents. BookEngine supplies the
 * pages, FileScriptedTask records progress and can stop or cancel a save at a chosen value, and
 * SavedFile works out where each part lies from the counts and sizes stored in the file itself.
 * The fixture prepares a four-page book and puts the changed run-wide state back afterwards.
 * Failing saves are also checked for their error text, open descriptors and leftover scratch
 * files. The last test pins whole files by their SHA-256.
 */
#include "PageDocuments.h"
#include "FakeAppDelegate.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/JpegCodec.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectFileLayout.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QCryptographicHash>
#include <QDir>

#include <functional>

using namespace pagedocuments;
namespace layout = project::layout;

namespace {

// A task whose progress the test records and whose state it turns at a given value.
class FileScriptedTask : public foundation::ProgressTask {
public:
    FileScriptedTask() { m_runThreadFlag = true; }
    void setValuePI(double value) override
    {
        ProgressTask::setValuePI(value);
        // Progress is cut to a whole number before it is recorded or compared, so 26.9 counts as
        // 26. The default of -1 for both limits matches no progress from 0 to 100.
        values.push_back(int(value));
        // A stop goes through the thread state and a cancel through a flag of its own. The writer
        // tells them apart: a stopped save returns true, a cancelled one false.
        if (int(value) == stopAt)
            setThreadStateFlag(kThreadStop);
        if (int(value) == cancelAt)
            m_cancelFlag = true;
    }
    std::vector<int> values;
    int stopAt = -1;
    int cancelAt = -1;
};

// Writes the given pages; a test may take away a page's scratch thumbnail.
class BookEngine : public CProject {
public:
    // Hands the writer the test's own list, so a test can swap or edit pages without building up
    // an album.
    QList<std::shared_ptr<TKRPageObject>> PagesToSave() const override { return pages; }
    bool SavePageThumbnail(const std::string& path, qint64 pageIndex) override
    {
        // The real thumbnail is written first and the success is still reported after the removal.
        // The loss therefore comes to light only when the writer goes back to the scratch file.
        const bool written = CProject::SavePageThumbnail(path, pageIndex);
        if (pageIndex == unreadableThumbnail)
            QFile::remove(QString::fromStdString(path));
        return written;
    }
    QList<std::shared_ptr<TKRPageObject>> pages;
    qint64 unreadableThumbnail = -1;
};

// Reports a lack of room for any pair of paths, so the disk-full branch can be reached without
// filling a disk.
class FullDiskBookEngine : public BookEngine {
public:
    bool CheckFreeSpace(const std::string&, const std::string&) const override { return false; }
};

// The folders listed here are the ones a saved book should carry as folder records.
struct FolderTabs : testsupport::FakeAppDelegate {
    QStringList folderPathList() const override { return folders; }
    QStringList folders;
};

// Fields of a written file, read the way the layout puts them.
struct SavedFile {
    QByteArray bytes;
    quint64 number(qint64 offset, int size) const
    {
        // Numbers are stored with the lowest byte first, so the loop starts at the highest one.
        // The bytes 04 03 02 01 give 0x01020304.
        quint64 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(offset + i));
        return value;
    }
    int byte(qint64 offset) const { return quint8(bytes.at(offset)); }
    QByteArray field(qint64 offset, qint64 size) const { return bytes.mid(offset, size); }
    int folderCount() const { return byte(layout::kFolderCountOffset); }
    int pageCount() const { return byte(layout::kPageCountOffset); }
    // The start of the table depends on byte 0 and on the number of folder records before it. With
    // two folders it is 560 + 2 * 2048 = 4656.
    qint64 pageTable() const { return layout::PageTableOffset(byte(0), folderCount()); }
    // An index equal to pageCount() is allowed and gives the end of the table, which bodyStart()
    // uses.
    qint64 entry(int k) const { return pageTable() + layout::kPageEntrySize * k; }
    // An entry starts with the thumbnail's size in 8 bytes, then the document's size in 8 bytes,
    // then 64 characters of the thumbnail's checksum.
    quint64 thumbnailSize(int k) const { return number(entry(k), 8); }
    quint64 documentSize(int k) const { return number(entry(k) + 8, 8); }
    qint64 bodyStart() const { return entry(pageCount()); }
    qint64 thumbnailStart(int k) const
    {
        // The body opens with the sections, whose sizes stand in the header as 8-byte numbers. The
        // thumbnails follow them back to back in page order. With k equal to the page count, the
        // result is the end of the last thumbnail.
        qint64 at = bodyStart();
        for (int i = 0; i < layout::kSectionCount; ++i)
            at += qint64(number(layout::kSectionSizesOffset + 8 * i, 8));
        for (int i = 0; i < k; ++i)
            at += qint64(thumbnailSize(i));
        return at;
    }
    QByteArray thumbnail(int k) const { return bytes.mid(thumbnailStart(k), qint64(thumbnailSize(k))); }
    QByteArray document(int k) const
    {
        // The page documents begin right after the last thumbnail and lie in page order without
        // gaps, so adding up the earlier sizes finds document k.
        qint64 at = thumbnailStart(pageCount());
        for (int i = 0; i < k; ++i)
            at += qint64(documentSize(i));
        return bytes.mid(at, qint64(documentSize(k)));
    }
    QByteArray headerChecksum() const
    {
        // The checksum covers all bytes before the body, and its own field lies within them. The
        // field must therefore hold the fixed constant while the hash is made, or the result could
        // not match. Body bytes are not covered: thumbnails have a checksum in their page entry,
        // and page documents carry their own.
        QByteArray hashed = bytes.left(bodyStart());
        hashed.replace(layout::kChecksumOffset, layout::kChecksumSize, foundation::kXmlChecksumConstant);
        return QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex();
    }
};

QString cacheFile(const char* name) { return TKRCacheData::cacheFolderPath() + "/" + name; }

class ProjectFile : public PageWriting {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown(), so its environment exists for
        // as long as this class uses it.
        PageWriting::SetUp();
        // Both values are kept because tests change them in a state shared by the whole process.
        m_displayMode = AppDelegateState::sharedInstance().displayMode();
        m_handOver = AppDelegateState::sharedInstance().isMoveOrganizerFromTemplate();
        m_book.m_album = std::make_shared<TKRAlbumObject>();
        m_book.m_album->setFileId("ALBUM-ID");
        m_book.m_nSaveMode = 1;
        m_book.m_strRootPath = "/final/Book";
        m_book.pages = makePages(4);
    }
    void TearDown() override
    {
        AppDelegateState::sharedInstance().setDisplayMode(m_displayMode);
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(m_handOver);
        // Drops the operating system version that the byte-for-byte test sets, so that it does not
        // reach later tests.
        TKRSystemValues::sharedInstance().releaseSystemValueTmp();
        PageWriting::TearDown();
    }

    // Pages "p1" ... with a stored thumbnail whose top-left quarter is red.
    static QList<std::shared_ptr<TKRPageObject>> makePages(int count)
    {
        QList<std::shared_ptr<TKRPageObject>> pages;
        for (int i = 0; i < count; ++i) {
            auto page = std::make_shared<TKRPageObject>(i, pagefixtures::pageInfo(), nullptr);
            page->setIOFileName(QStringLiteral("p%1").arg(i + 1));
            // Width and height differ and only one corner is coloured, so a turned, mirrored or
            // wrongly sized thumbnail can be told from a right one.
            QImage thumbnail(80, 60, QImage::Format_ARGB32);
            thumbnail.fill(Qt::white);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    thumbnail.setPixel(x, y, qRgb(255, 0, 0));
            page->setThumbnailData(thumbnail);
            pages.append(page);
        }
        return pages;
    }

    static QString target() { return testsupport::sandboxDir() + "/out/Book.vd2"; }

    // What the header takes from the run: the proof queue, the display mode,
    // the organizer hand-over.
    static void setRunsHeaderFields()
    {
        // The four bytes all differ, so a wrong byte order or a shifted field cannot pass
        // unnoticed.
        TKRConfigurationData::sharedInstance().setConfigurationIntData(
            0x01020304, TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        AppDelegateState::sharedInstance().setDisplayMode(1);
        AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(true);
    }

    bool save(CProject& engine) { return engine.SaveProject(target().toStdString(), staging().toStdString()); }
    SavedFile saved() const { return SavedFile{testsupport::readFile(target())}; }

    static void expectNoScratchFiles()
    {
        // Called after successful, stopped, cancelled and failed saves alike: whichever way a save
        // ends, it has to clear the cache folder of its scratch files.
        EXPECT_FALSE(QFile::exists(cacheFile(layout::kSaveCacheFileName)));
        EXPECT_FALSE(QFile::exists(cacheFile(layout::kObjectDataFileName)));
        EXPECT_EQ(QDir(TKRCacheData::cacheFolderPath()).entryList({"Thumbnail*.tmp"}, QDir::Files), QStringList{});
    }

    BookEngine m_book;
    int m_displayMode = 0;
    bool m_handOver = false;
};

} // namespace

TEST_F(ProjectFile, ASavedBookHasItsLayoutAndVerifies)
{
    FolderTabs tabs;
    tabs.folders = {"/photos/summer", "/photos/winter"};
    AppDelegateServices::Scoped installed(&tabs);
    setRunsHeaderFields();
    FileScriptedTask task;
    m_book.m_progressTask = &task;

    // The code in the header is not the save mode itself: mode 4 is stored as 2 and mode 2 as 4.
    const struct {
        int saveMode;
        int code;
    } modes[] = {{1, 1}, {4, 2}, {3, 3}, {2, 4}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.saveMode);
        // One task serves all four saves, so the earlier values must go before the sequence is
        // compared.
        task.values.clear();
        m_book.m_nSaveMode = mode.saveMode;
        ASSERT_TRUE(save(m_book));
        EXPECT_TRUE(m_book.m_errorMessage.isEmpty());
        const SavedFile file = saved();
        // Offsets are written here as plain numbers and not taken from the layout constants. A
        // constant changed by mistake would move writer and constant-based reader together, but
        // not these checks.
        EXPECT_EQ(file.byte(0), 28);
        EXPECT_EQ(file.byte(7), 4);
        EXPECT_EQ(file.byte(12), 2);
        EXPECT_EQ(file.byte(13), mode.code);
        EXPECT_EQ(file.byte(14), 1);
        EXPECT_EQ(file.byte(15), 0);
        // The zero byte after the eight characters is part of the expectation.
        EXPECT_EQ(file.field(80, 9), QByteArray("ALBUM-ID\0", 9));
        EXPECT_EQ(file.byte(1), 8);
        EXPECT_EQ(file.field(144, 3), QByteArray("A4\0", 3));
        EXPECT_EQ(file.number(464, 4), 0x01020304u);
        EXPECT_EQ(file.byte(469), 2);
        EXPECT_EQ(file.byte(475), 1);
        EXPECT_EQ(file.field(560, 15), QByteArray("/photos/summer\0", 15));
        // A folder record takes 2048 bytes whatever the length of its path, so the second one
        // starts at 2608.
        EXPECT_EQ(file.field(560 + 2048, 15), QByteArray("/photos/winter\0", 15));
        EXPECT_EQ(file.pageTable(), 560 + 2048 * 2);
        EXPECT_EQ(file.field(16, 64), file.headerChecksum());

        // Starts at the first document and grows by each document's size. It has to land exactly
        // on the file's size, which rules out gaps and trailing bytes.
        qint64 end = file.thumbnailStart(4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_GT(file.thumbnailSize(k), 0u);
            EXPECT_EQ(file.field(file.entry(k) + 16, 64),
                      QCryptographicHash::hash(file.thumbnail(k), QCryptographicHash::Sha256).toHex());
            const QByteArray document = file.document(k);
            EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(document));
            end += qint64(file.documentSize(k));
        }
        EXPECT_EQ(end, file.bytes.size());
        // The whole sequence is pinned, with its step back from 36 to 30 and its repeated 60 and
        // 80. The test for stops and cancels picks its moments from such values, so a change here
        // can move them too.
        EXPECT_EQ(task.values,
                  (std::vector<int>{0, 7, 14, 20, 26, 28, 31, 33, 36, 30, 37, 45, 52, 60, 60, 70, 72, 75, 77, 80, 80,
                                    90, 100}));
        expectNoScratchFiles();
    }

    // Stored upright: the red quarter stays at the top left.
    const QByteArray jpeg = saved().thumbnail(0);
    const QImage decoded =
        platform::JpegCodec::decode(reinterpret_cast<const uchar*>(jpeg.constData()), std::size_t(jpeg.size()), 0);
    ASSERT_EQ(decoded.size(), QSize(80, 60));
    // JPEG loses detail, so the colours are compared with wide limits. The pixel at (2, 57) lies
    // in the white lower left; in an image stored upside down it would be red.
    EXPECT_GT(qRed(decoded.pixel(2, 2)), 200);
    EXPECT_LT(qGreen(decoded.pixel(2, 2)), 60);
    EXPECT_GT(qGreen(decoded.pixel(2, 57)), 200);
    // The task is a local of this test while the book lives on in the fixture, so the pointer must
    // not outlast it.
    m_book.m_progressTask = nullptr;
}

TEST_F(ProjectFile, ATemplateProjectHasNoFolderRecordsAndFreshThumbnails)
{
    FolderTabs tabs;
    // A folder is offered on purpose. The page table at 560, directly behind the fixed header,
    // shows that a template project leaves it out.
    tabs.folders = {"/photos/summer"};
    AppDelegateServices::Scoped installed(&tabs);
    // With no stored thumbnail, the writer has to draw each one, and the decoding below shows that
    // it produced real images.
    for (auto& page : m_book.pages)
        page->setThumbnailData(QImage());
    m_book.m_bTemplate = true;
    // Template modes are coded like save modes except for mode 2, which becomes 3 here and not 4.
    const struct {
        int templateSaveMode;
        int code;
    } modes[] = {{1, 1}, {4, 2}, {3, 3}, {2, 3}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.templateSaveMode);
        m_book.m_nTemplateSaveMode = mode.templateSaveMode;
        ASSERT_TRUE(save(m_book));
        const SavedFile file = saved();
        EXPECT_EQ(file.byte(15), mode.code);
        EXPECT_EQ(file.byte(469), 0);
        EXPECT_EQ(file.pageTable(), 560);
        EXPECT_EQ(file.field(16, 64), file.headerChecksum());
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(platform::JpegCodec::decode(reinterpret_cast<const uchar*>(file.thumbnail(k).constData()),
                                                     std::size_t(file.thumbnailSize(k)), 0)
                             .isNull());
    }
}

TEST_F(ProjectFile, APageSplitMainFileLeavesThePagesContentToThePageFiles)
{
    // Switched on so that the zero expected in byte 475 means something: a normal save stores 1
    // there under the same setting.
    AppDelegateState::sharedInstance().setIsMoveOrganizerFromTemplate(true);
    // Each page gets an object and a guide line, because their absence from the saved documents
    // would prove nothing for empty pages.
    for (auto& page : m_book.pages) {
        page->addObjectNotUpdate(pagefixtures::shape());
        page->addGuideLineV(1000);
    }
    FileScriptedTask task;
    m_book.m_progressTask = &task;
    const std::string root = (testsupport::sandboxDir() + "/final/Book").toStdString();
    ASSERT_TRUE(m_book.SaveProjectInPageSplitFormat(target().toStdString(), root));
    EXPECT_TRUE(m_book.m_errorMessage.isEmpty());
    // The call itself changes the engine: it starts with save mode 1 and another root path, and
    // keeps mode 2 and the given root afterwards.
    EXPECT_EQ(m_book.m_nSaveMode, 2);
    EXPECT_EQ(m_book.m_strRootPath, root);
    const SavedFile file = saved();
    EXPECT_EQ(file.byte(13), 4);
    EXPECT_EQ(file.byte(475), 0);
    EXPECT_EQ(file.number(528, 8), 0u);
    EXPECT_EQ(file.number(536, 8), 0u);
    EXPECT_EQ(file.field(16, 64), file.headerChecksum());
    qint64 end = file.thumbnailStart(4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QByteArray document = file.document(k);
        EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(document));
        const ParsedXml xml(document);
        EXPECT_EQ(xml.count("//page"), 1);
        EXPECT_EQ(xml.count("//organizer-set"), 1);
        EXPECT_EQ(xml.count("//proof-set"), 1);
        for (const char* absent : {"//object-set", "//whitebase", "//guideline-set", "//group-set"})
            EXPECT_EQ(xml.count(absent), 0) << absent;
        end += qint64(file.documentSize(k));
    }
    EXPECT_EQ(end, file.bytes.size());
    // Compared with a save into one file, the steps 7 and 14 and the second 60 are missing.
    EXPECT_EQ(task.values, (std::vector<int>{0, 20, 26, 32, 34, 37, 39, 42, 30, 37, 45, 52, 60, 70, 72, 75, 77, 80,
                                             80, 90, 100}));
    expectNoScratchFiles();
    m_book.m_progressTask = nullptr;

    // The file's first thumbnail is the first page's.
    CProject reader;
    // A new engine does the reading, so nothing that m_book kept from the save can help it.
    const QImage first = reader.GetFirstThumbnail(target().toStdString(), CProject::kFileTypeProject);
    EXPECT_EQ(first.size(), QSize(80, 60));
    EXPECT_GT(qRed(first.pixel(2, 2)), 200);
    EXPECT_GT(qGreen(first.pixel(70, 50)), 200);
}

TEST_F(ProjectFile, TheIdentifierFileOverridesIdentifiers)
{
    const QString idSet = TKRUtils::appUserRootFolderPath() + "/Book.idset";
    // The identifier field runs from offset 80 to 143, so 64 bytes is the longest code that fits.
    const QByteArray longest(64, 'F');
    const QString pageName = m_book.pages.at(1)->getPageName();
    ASSERT_TRUE(testsupport::writeFile(idSet, "[IDSET]\nfileid=" + longest + "\n" + pageName.toUtf8() + "=A&B\n"));
    ASSERT_TRUE(save(m_book));
    SavedFile file = saved();
    // A code of 64 bytes fills its field with no zero byte after it.
    EXPECT_EQ(file.field(80, 64), longest);
    // Offset 144 is the first byte of the next field. It still holds the start of "A4", so the
    // full identifier has not run over.
    EXPECT_EQ(file.byte(144), 'A');
    // The ampersand must be escaped in the XML, or the document could not be parsed. That the
    // checksum also verifies shows that it was made with the overriding identifier in place.
    EXPECT_EQ(ParsedXml(file.document(1)).text("//page/@pageID"), "A&B");
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(file.document(1)));

    // One byte more would shift the layout: refused.
    ASSERT_TRUE(testsupport::writeFile(idSet, "[IDSET]\nfileid=" + longest + "F\n"));
    EXPECT_FALSE(save(m_book));
    EXPECT_EQ(m_book.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_SAVE"));
    expectNoScratchFiles();

    // A file that does not read as INI is ignored.
    ASSERT_TRUE(testsupport::writeFile(idSet, QByteArray("[IDSET]\nfileid=\xff\xfe\n")));
    m_book.m_errorMessage.clear();
    ASSERT_TRUE(save(m_book));
    // The album's own identifier is back, since the unreadable file overrides nothing.
    EXPECT_EQ(saved().field(80, 9), QByteArray("ALBUM-ID\0", 9));
}

TEST_F(ProjectFile, StopsAndCancelsLeaveNoScratchFiles)
{
    // Each case turns the task at one progress value that a save is known to report. A stop counts
    // as a success and a cancel does not, yet neither may leave an error text.
    const struct {
        const char* name;
        int stopAt;
        int cancelAt;
        bool result;
    } cases[] = {
        {"stop while the first object set is written", 30, -1, true},
        {"stop in the final body copy", 90, -1, true},
        {"stop in a thumbnail's copy", 28, -1, true},
        {"cancel in the page table", -1, 70, false},
        {"cancel in the thumbnail phase", -1, 26, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each case, because a stop or cancel stays set on the task that took it.
        FileScriptedTask task;
        task.stopAt = c.stopAt;
        task.cancelAt = c.cancelAt;
        m_book.m_progressTask = &task;
        EXPECT_EQ(save(m_book), c.result);
        EXPECT_TRUE(m_book.m_errorMessage.isEmpty());
        // The last recorded value is the one that turned the task, so the writer reports no
        // further progress after noticing.
        EXPECT_EQ(task.values.back(), c.stopAt >= 0 ? c.stopAt : c.cancelAt);
        expectNoScratchFiles();
        m_book.m_progressTask = nullptr;
    }
}

TEST_F(ProjectFile, AFailureAtEachStepGivesItsTextAndLeavesNothingOpen)
{
    // A path below an ordinary file can never be created, whatever the rights of the user who runs
    // the test.
    const QString blocked = testsupport::sandboxDir() + "/blocked";
    ASSERT_TRUE(testsupport::writeFile(blocked, "a file where a folder should be"));
    struct Case {
        const char* name;
        QString target;
        QString staging;
        std::function<void()> prepare;
        qint64 fileSizeLimit;   // 0: none
    };
    const auto none = [] {};
    // A complete save comes first to learn the full size. Page documents lie at the end of the
    // file, so a limit 100 bytes short of it lets all else be written and cuts into the last
    // document.
    ASSERT_TRUE(save(m_book));
    const qint64 whole = saved().bytes.size();
    // The size limits move the failure along the file: 100 bytes ends inside the fixed header of
    // 560 bytes, and larger limits reach later parts. The page count is a single byte, so 255
    // pages is the most it can hold and 256 must be refused.
    const Case cases[] = {
        {"the target's folder cannot be made", blocked + "/Book.vd2", staging(), none, 0},
        {"the target cannot be opened", target(), staging(), [] { QDir().mkpath(target()); }, 0},
        {"the header's room cannot be made", target(), staging(), none, 100},
        {"a section cannot be written", target(), staging(), none, 1000},
        {"the staging folder cannot be made", target(), blocked + "/in/Book", none, 0},
        {"a thumbnail cannot be made", target(), staging(), [] { QDir().mkpath(cacheFile("Thumbnail2.tmp")); }, 0},
        {"a thumbnail cannot be copied", target(), staging(), none, 4000},
        {"the last page document cannot be written", target(), staging(), none, whole - 100},
        {"more pages than the file holds", target(), staging(), [this] { m_book.pages = makePages(256); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a file or a folder at the target, and a folder in place of
        // the third scratch thumbnail. Each kind needs its own removal, or the next case would
        // fail for the wrong reason.
        QFile::remove(target());
        QDir(target()).removeRecursively();
        QDir(cacheFile("Thumbnail2.tmp")).removeRecursively();
        m_book.pages = makePages(4);
        c.prepare();
        m_book.m_errorMessage.clear();
        // Counted after the preparation, so the difference comes from the save alone.
        const int descriptors = openDescriptorCount();
        // Starts as true, so the check below fails unless the save really ran and reported a
        // failure.
        bool written = true;
        const auto run = [&] { written = m_book.SaveProject(c.target.toStdString(), c.staging.toStdString()); };
        runWithFileSizeLimit(c.fileSizeLimit, run);
        EXPECT_FALSE(written);
        EXPECT_EQ(m_book.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_SAVE"));
        EXPECT_EQ(openDescriptorCount(), descriptors);
        // The folder that blocks Thumbnail2.tmp does not count as a leftover, since the check
        // lists only files.
        expectNoScratchFiles();
    }
}

TEST_F(ProjectFile, FailuresGiveTheirTexts)
{
    // A board that cannot be copied into the packaged folder.
    m_book.m_nSaveMode = 4;
    const QString boardPath = testsupport::sandboxDir() + "/board.png";
    QImage boardImage(4, 4, QImage::Format_RGB32);
    boardImage.fill(Qt::green);
    ASSERT_TRUE(boardImage.save(boardPath, "PNG"));
    m_book.pages.at(2)->setBoard(QString(), QString(), false, false);
    m_book.pages.at(2)->setBoardFirst(boardPath, boardPath, false, true);
    // Makes sure the page refers to the board before its file is deleted. Otherwise no copy would
    // be tried and the expected failure could not happen.
    ASSERT_EQ(m_book.pages.at(2)->getBoardImagePath(), boardPath);
    ASSERT_TRUE(QFile::remove(boardPath));
    EXPECT_FALSE(save(m_book));
    EXPECT_EQ(m_book.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PAGE_SAVE_DETAIL"));
    expectNoScratchFiles();

    // No room for the packaged copy of a photo.
    FullDiskBookEngine full;
    full.m_album = m_book.m_album;
    full.m_strRootPath = "/final/Book";
    full.pages = makePages(2);
    full.m_nSaveMode = 4;
    m_album.mode = 4;
    const QString photoPath = testsupport::sandboxDir() + "/photo.png";
    // The photo stays on disk this time, so the save fails because CheckFreeSpace() refuses and
    // not because the source is missing.
    ASSERT_TRUE(boardImage.save(photoPath, "PNG"));
    auto box = std::make_shared<TKRBoxObject>(false);
    box->setRect(QRectF(1000, 1000, 4000, 3000));
    box->setImagePath(photoPath, photoPath, QSizeF(4, 4), false, true);
    full.pages.at(1)->addObjectNotUpdate(box);
    EXPECT_FALSE(full.SaveProject(target().toStdString(), staging().toStdString()));
    EXPECT_EQ(full.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_SAVE_DISKFULL"));
    expectNoScratchFiles();
}

TEST_F(ProjectFile, APageThatWasNeverShownIsSavedWithAThumbnailDrawnForIt)
{
    // A new book's pages have no thumbnail until they are shown.
    m_book.pages[2]->setThumbnailData(QImage());
    ASSERT_TRUE(save(m_book));
    EXPECT_TRUE(m_book.m_errorMessage.isEmpty());
    EXPECT_TRUE(m_book.pages[2]->thumbnailData().isNull()) << "the page keeps nothing of the writer's draw";
    const SavedFile file = saved();
    const QByteArray jpeg = file.thumbnail(2);
    const QImage decoded =
        platform::JpegCodec::decode(reinterpret_cast<const uchar*>(jpeg.constData()), std::size_t(jpeg.size()), 0);
    // The drawn image is measured against the page's own thumbnail size, as there is no stored
    // picture to compare it with.
    EXPECT_EQ(decoded.size(), m_book.pages[2]->getThumbnailSize().toSize());
    EXPECT_EQ(file.field(16, 64), file.headerChecksum());
}

TEST_F(ProjectFile, AnUnreadableScratchThumbnailIsStoredEmpty)
{
    m_book.unreadableThumbnail = 1;
    ASSERT_TRUE(save(m_book));
    const SavedFile file = saved();
    EXPECT_EQ(file.thumbnailSize(1), 0u);
    // This is the SHA-256 of no bytes at all, so the entry's checksum still agrees with its empty
    // thumbnail.
    EXPECT_EQ(file.field(file.entry(1) + 16, 64),
              QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // The following page keeps its thumbnail. An empty one takes no room, so offsets added up from
    // the stored sizes stay right.
    EXPECT_GT(file.thumbnailSize(2), 0u);
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(file.document(1)));
    EXPECT_EQ(file.field(16, 64), file.headerChecksum());
}

TEST(ProjectFileHelpers, ChecksumsAndAppendedTexts)
{
    EXPECT_EQ(CProject::CreateStringDataCheckSum("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QString path = testsupport::sandboxDir() + "/appended";
    ASSERT_TRUE(testsupport::writeFile(path, "head"));
    // Opened without O_APPEND, so the position is 0 and a plain write would replace "head" instead
    // of following it.
    const int fd = ::open(qPrintable(path), O_RDWR);
    ASSERT_GE(fd, 0);
    // The descriptor's position does not matter: the text goes to the end.
    EXPECT_EQ(CProject::SaveStringData("tail", fd), 4);
    // An empty text counts as 0 bytes written, which callers can tell from the -1 of a failed
    // write.
    EXPECT_EQ(CProject::SaveStringData("", fd), 0);
    ::close(fd);
    EXPECT_EQ(testsupport::readFile(path), "headtail");
    const int full = ::open("/dev/full", O_WRONLY);
    // Where the device does not exist, this one check is left out and the rest of the test still
    // counts.
    if (full >= 0) {
        EXPECT_EQ(CProject::SaveStringData("x", full), -1);
        ::close(full);
    }

    // An unknown mode is stored with code 4, so it does not survive the round trip: 7 becomes 4
    // and is read back as 2.
    const struct {
        int mode;
        int code;
        int back;
    } modes[] = {{1, 1, 1}, {4, 2, 4}, {3, 3, 3}, {2, 4, 2}, {0, 4, 2}, {7, 4, 2}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        EXPECT_EQ(layout::SaveModeCode(m.mode), m.code);
        EXPECT_EQ(layout::SaveModeFromCode(m.code), m.back);
    }
    // Only the codes 1 to 4 have a mode; the neighbours on both sides give -1.
    EXPECT_EQ(layout::SaveModeFromCode(0), -1);
    EXPECT_EQ(layout::SaveModeFromCode(5), -1);
}

// The bytes of a small book, pinned: the file is the format, and a rework of
// the writer must not move one. Every input the header takes from the run is
// set here, and the thumbnails are fixed bytes, so nothing depends on the
// machine or the JPEG encoder.
TEST_F(ProjectFile, ASmallBookIsWrittenByteForByteAsBefore)
{
    class FixedThumbnails : public BookEngine {
    public:
        bool SavePageThumbnail(const std::string& path, qint64 pageIndex) override
        {
            // Each page gets different bytes, such as "thumbnail 1", so exchanged thumbnails would
            // change the file's hash.
            return testsupport::writeFile(QString::fromStdString(path), "thumbnail " + QByteArray::number(pageIndex));
        }
    };
    FolderTabs tabs;
    tabs.folders = {"/photos/summer", "/photos/winter"};
    AppDelegateServices::Scoped installed(&tabs);
    setRunsHeaderFields();
    TKRSystemValues::sharedInstance().setSystemValueTmp(
        QVariantMap{{"os-version-major", "12"}, {"os-version-minor", "4"}, {"os-version-revision", "1"}});
    // Fills a new engine for each case, so nothing that one save changes in the pages can reach
    // the next. Only the album object is shared. The middle page carries the content: a shape, a
    // text, guide lines, colours and an old page number.
    const auto fixedBook = [&](FixedThumbnails& engine, int saveMode) {
        engine.m_album = m_book.m_album;
        engine.m_nSaveMode = saveMode;
        engine.m_strRootPath = "/final/Book";
        engine.pages = makePages(3);
        TKRPageObject& page = *engine.pages.at(1);
        page.addObjectNotUpdate(pagefixtures::shape());
        auto words = pagefixtures::text();
        words->setTextNotCalc(QStringLiteral("Fixed words"));
        words->setAttribute(QStringLiteral("DejaVuSans"), objects::kAppMenuFontFamily);
        page.addObjectNotUpdate(words);
        page.setGuideLineH({300});
        page.setGuideLineV({400, 500});
        page.setBackColorArray({ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)});
        page.setOldPageNum(7);
    };
    struct Case {
        const char* name;
        int saveMode;
        bool pageSplit;
        const char* sha256;
    };
    const Case cases[] = {
        {"one file", 1, false, "046095c16c5d42a00ea7472a046e545b285497a842dd2c2fd46e8a55733e2b84"},
        {"linked", 3, false, "e742e355f3eb15f6e5fb0a453294cb28f32ce8124f6552ec6d401a84c5e3f936"},
        {"page split", 2, true, "69aeccdea6b84d59c508743fdc42b88afe63e1740cf25606cd35be2e49ac1ab6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedThumbnails engine;
        fixedBook(engine, c.saveMode);
        // The page-split form has its own entry point, which takes the root path as an argument.
        // The other cases go through save() and use the root set by fixedBook().
        ASSERT_TRUE(c.pageSplit ? engine.SaveProjectInPageSplitFormat(target().toStdString(), "/final/Book")
                                : save(engine))
            << qPrintable(engine.m_errorMessage);
        const QByteArray bytes = testsupport::readFile(target());
        // A sandbox path in the file would make the hash differ between runs. Checking for it
        // first names the cause, where the hash alone would only show that some byte changed.
        EXPECT_FALSE(bytes.contains(testsupport::sandboxDir().toUtf8())) << "a run's folder is in the file";
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256);
    }
}
