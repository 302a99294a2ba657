#include "project/CProject.h"

#include "DecoratedBoxes.h"
#include "FakeBookIndex.h"
#include "PageDocuments.h"

#include "foundation/ProgressTask.h"
#include "foundation/TKRCacheData.h"
#include "model/book/TKRAlbumObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "project/PageFileLayout.h"
#include "project/PageTemplateLayout.h"
#include "project/TTKRPageTemplateFiles.h"
#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"

#include <QCryptographicHash>
#include <QDir>

using namespace pagedocuments;
namespace pagelayout = project::pagelayout;

namespace {

constexpr char kEmptySha256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// A task that records the progress it is given.
class RecordingTask : public foundation::ProgressTask {
public:
    RecordingTask() { m_runThreadFlag = true; }
    using ProgressTask::setThreadStateFlag;
    void setValuePI(double value) override
    {
        ProgressTask::setValuePI(value);
        values.push_back(int(value));
    }
    std::vector<int> values;
};

// Records what the engine hands to the album and its pages.
class CountingEngine : public CProject {
public:
    std::vector<std::pair<const TKRPageObject*, QString>> conversions;
    QString loadDir;
    bool doLink = false;
    std::vector<bool> undoable;
    bool RuleConvProcess(TKRPageObject& target, const TKRPageObject& loaded, const QString& dir, bool link,
                         bool isUndo) override
    {
        conversions.emplace_back(&target, loaded.getPageFileId());
        undoable.push_back(isUndo);
        loadDir = dir;
        doLink = link;
        return CProject::RuleConvProcess(target, loaded, dir, link, isUndo);
    }
};

// A page file's fields, read the way the layout puts them.
struct PageBytes {
    QByteArray bytes;
    int byte(qint64 offset) const { return quint8(bytes.at(offset)); }
    quint64 thumbnailSize() const
    {
        quint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(pagelayout::kThumbnailSizeOffset + i));
        return value;
    }
    QByteArray header() const { return bytes.left(pagelayout::kHeaderSize); }
    QByteArray document() const { return bytes.mid(pagelayout::kHeaderSize + qint64(thumbnailSize())); }
    QByteArray headerChecksum() const
    {
        QByteArray hashed = header();
        hashed.replace(pagelayout::kChecksumOffset, pagelayout::kChecksumSize, foundation::kXmlChecksumConstant);
        return QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex();
    }
    void restamp() { bytes.replace(pagelayout::kChecksumOffset, pagelayout::kChecksumSize, headerChecksum()); }
};

QString text(const QString& key) { return platform::LocalizedStrings::localized(key); }

class PageFile : public PageWriting {
protected:
    void SetUp() override
    {
        PageWriting::SetUp();
        QByteArray files = "<files>";
        QByteArray set = "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">";
        for (const QByteArray id : {"cover20", "p1", "p2", "p3"}) {
            // The geometry of pagefixtures::pageInfo, which the index gives for
            // the page files' product: a page keeps its size when it is pasted.
            files += bookfixtures::dataFile(id, 3000, 2100,
                                            "<fill-area x=\"0\" y=\"0\" width=\"1500\" height=\"2100\"/>"
                                            "<fill-area x=\"1500\" y=\"0\" width=\"1500\" height=\"2100\"/>");
            set += "<document file=\"" + id + "\" iofilename=\"io-" + id + "\" pdftitle=\"t\">Page</document>";
        }
        bookfixtures::writeSpec("books/book.xml", bookfixtures::bookSpec(files + "</files>" + set + "</page-set>"));
        FakeBookIndexReader& index = m_books.m_template;
        index.m_bookTypes = {QVariantMap{{project::kBookTypeCode, "HARD"}}, QVariantMap{{project::kBookTypeCode, "bdp"}}};
        index.m_sizeGroups = {QVariantMap{
            {project::kBookTypeCode, QStringList{"ALL"}},
            {project::kBookSizeSet,
             QVariantList{QVariantMap{{project::kBookSizeCode, "a4"}, {project::kBookSizeRaw, "A4"}},
                          QVariantMap{{project::kBookSizeCode, "a3q"}, {project::kBookSizeRaw, "A3Q"}}}}}};
        index.m_bookSpecFilePath = "/books/book.xml";
        for (const char* id : {"cover20", "p1", "p2", "p3", "COVER10"}) {
            QVariantMap info = pagefixtures::pageInfo();
            info.insert(book::kDataFileID, id);
            index.m_specPages.insert(id, info);
        }
        index.m_convRules = QVariantList{};
        m_book = makeBook();
        ASSERT_TRUE(m_book);
    }
    void TearDown() override
    {
        CProject::m_nEventType = 0;
        PageWriting::TearDown();
    }

    static std::shared_ptr<TKRAlbumObject> makeBook(const std::string& bookType = "HARD",
                                                    const std::string& size = "a4")
    {
        return pagedocuments::textBook(bookType, size, false);
    }

    static QString pagePath(const QString& name = "Page.vdpage") { return testsupport::sandboxDir() + "/pages/" + name; }

    bool savePage(CProject& writer, qint64 pageIndex, qint64 event = CProject::kEventSavePageFile, int saveMode = 1,
                  const QString& path = pagePath())
    {
        writer.m_album = m_book;
        writer.m_nSaveMode = event == CProject::kEventPageCopy ? -1 : saveMode;
        const std::string target = path.toStdString();
        return writer.SavePageData(target, target.substr(0, target.rfind('.')), pageIndex, event);
    }
    PageBytes saved(const QString& path = pagePath()) const { return PageBytes{testsupport::readFile(path)}; }

    bool load(CountingEngine& reader, const std::vector<qint64>& selection, qint64 code = CProject::kEventLoadPageFile,
              const QString& path = pagePath())
    {
        reader.m_album = m_book;
        return reader.LoadPageData(path.toStdString(), selection, code);
    }

    static QVariantMap rule(const QStringList& from, const QStringList& to, const QString& noConvert = "false")
    {
        return {{"ConvRule_From", from}, {"ConvRule_To", to}, {"ConvRule_NoConvert", noConvert}};
    }

    FakeBookIndexServices m_books;
    FakeBookIndexServices::Scoped m_installed{&m_books};
    std::shared_ptr<TKRAlbumObject> m_book;
};

} // namespace

TEST_F(PageFile, APageWithoutThumbnailHasAnEmptyThumbnailAndVerifies)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1)) << qPrintable(writer.m_errorMessage);
    const PageBytes file = saved();
    EXPECT_EQ(file.byte(0), 28);
    EXPECT_EQ(file.header().mid(2, 14), QByteArray(14, '\0'));
    EXPECT_EQ(file.header().mid(16, 64), file.headerChecksum());
    EXPECT_EQ(file.header().mid(80, 64), QByteArray(64, '\0'));
    EXPECT_EQ(file.thumbnailSize(), 0u);
    EXPECT_EQ(file.header().mid(152, 8), QByteArray(8, '\0'));
    EXPECT_EQ(file.header().mid(160, 64), QByteArray(kEmptySha256));
    EXPECT_TRUE(file.bytes.mid(224).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VuzavUzodZoriv "));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(file.document()));
    const ParsedXml xml(file.document());
    EXPECT_EQ(xml.text("/VuzavUzodZoriv/book/page/@fileID"), "p1");
    EXPECT_EQ(xml.count("/VuzavUzodZoriv/book/sloppy-border-set"), 1);
    EXPECT_EQ(xml.count("/VuzavUzodZoriv/book/mask-set"), 1);
    EXPECT_TRUE(file.bytes.endsWith("    </mask-set>\n  </book>\n</VuzavUzodZoriv>\n"));
    EXPECT_FALSE(QFile::exists(TKRCacheData::cacheFolderPath() + "/SaveCache.tmp"));
    EXPECT_FALSE(QFile::exists(TKRCacheData::cacheFolderPath() + "/Thumbnail.tmp"));
    EXPECT_TRUE(m_book->getPagecopyFileID().isEmpty());

    // And it reads back onto a page of its own file ID.
    CountingEngine reader;
    ASSERT_TRUE(load(reader, {1})) << qPrintable(reader.m_errorMessage);
    ASSERT_EQ(reader.conversions.size(), 1u);
    EXPECT_EQ(reader.conversions[0].first, m_book->getPageArray()[1].get());
    EXPECT_EQ(reader.conversions[0].second, "p1");
    EXPECT_EQ(reader.GetSaveFormatVersion(), 28);
}

TEST_F(PageFile, ByteOneSaysHowImagesTravel)
{
    const struct {
        const char* name;
        qint64 event;
        int saveMode;
        int code;
    } cases[] = {
        {"page copy", CProject::kEventPageCopy, -1, 0},
        {"one file", CProject::kEventSavePageFile, 1, 1},
        {"packaged", CProject::kEventSavePageFile, 4, 2},
        {"linked", CProject::kEventSavePageFile, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEngine writer;
        ASSERT_TRUE(savePage(writer, 2, c.event, c.saveMode));
        EXPECT_EQ(saved().byte(1), c.code);
        EXPECT_EQ(saved().header().mid(16, 64), saved().headerChecksum());
        // The album notes which page its copy buffer holds.
        EXPECT_EQ(m_book->getPagecopyFileID(), c.event == CProject::kEventPageCopy ? "p2" : "");
        m_book->setPagecopyFileID({});
    }
}

TEST_F(PageFile, TheHeaderChecksumCoversTheThumbnailNotTheDocument)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1));
    const PageBytes plain = saved();

    // Only the document changes: the header stays as it was.
    auto extra = std::make_shared<TKRTextObject>();
    extra->setTextNotCalc(QStringLiteral("more"));
    extra->setRect(QRectF(9000, 9000, 20000, 5000));
    m_book->getPageArray()[1]->addObjectNotUpdate(extra);
    ASSERT_TRUE(savePage(writer, 1));
    EXPECT_NE(saved().document(), plain.document());
    EXPECT_EQ(saved().header(), plain.header());

    // A thumbnail changes the thumbnail fields and so the header checksum.
    m_book->getPageArray()[1]->setThumbnailData();
    ASSERT_TRUE(savePage(writer, 1));
    const PageBytes withThumbnail = saved();
    ASSERT_GT(withThumbnail.thumbnailSize(), 0u);
    const QByteArray jpeg = withThumbnail.bytes.mid(224, qint64(withThumbnail.thumbnailSize()));
    EXPECT_TRUE(jpeg.startsWith("\xff\xd8"));
    EXPECT_EQ(withThumbnail.header().mid(160, 64), QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256).toHex());
    EXPECT_NE(withThumbnail.header().mid(16, 64), plain.header().mid(16, 64));
    EXPECT_EQ(withThumbnail.header().mid(16, 64), withThumbnail.headerChecksum());
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(withThumbnail.document()));

    // The declaration line is part of what the document's checksum covers.
    QByteArray changed = withThumbnail.document();
    changed.replace("encoding=\"UTF-8\"", "encoding=\"utf-8\"");
    EXPECT_FALSE(TKRSha256::checkXmlSHA256FromData(changed));
}

TEST_F(PageFile, AStaleStagingFolderGoesButNeverATemporaryFolder)
{
    const QString stale = testsupport::sandboxDir() + "/pages/Page/Picture/old.jpg";
    ASSERT_TRUE(testsupport::writeFile(stale, "old"));
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1, CProject::kEventSavePageFile, 4));
    EXPECT_FALSE(QFile::exists(stale));

    // A page file named "tmp" in "/" would stage in "/tmp" itself.
    const QString kept = platform::TemporaryFolder::path() + "/staged.vdpage";
    ASSERT_TRUE(testsupport::writeFile(kept, "kept"));
    const QString inTemporary = platform::TemporaryFolder::path() + ".vdpage";
    ASSERT_TRUE(savePage(writer, 1, CProject::kEventSavePageFile, 1, inTemporary));
    EXPECT_TRUE(QFile::exists(kept));
    QFile::remove(inTemporary);
}

TEST_F(PageFile, AStopAtAnyStepReturnsTrueAndLeavesNoScratchFile)
{
    // The task says "stop" when the engine reaches the named point.
    class StoppingEngine : public CountingEngine {
    public:
        bool SavePageThumbnail(const std::string& path, qint64 pageIndex) override
        {
            stopAt("thumbnail");
            return CountingEngine::SavePageThumbnail(path, pageIndex);
        }
        QList<std::shared_ptr<TKRPageObject>> PagesToSave() const override
        {
            stopAt("page");
            return CountingEngine::PagesToSave();
        }
        bool CheckFreeSpace(const std::string& folder, const std::string& image) const override
        {
            stopAt("image copy");
            return CountingEngine::CheckFreeSpace(folder, image);
        }
        void stopAt(const char* point) const
        {
            if (m_point == point)
                m_task.setThreadStateFlag(foundation::ProgressTask::kThreadStop);
        }
        std::string m_point;
        mutable RecordingTask m_task;
    };
    m_book->getPageArray()[1]->setThumbnailData();
    m_book->getPageArray()[1]->addObjectNotUpdate(pagefixtures::photoBox());
    for (const char* point : {"start", "thumbnail", "page", "image copy"}) {
        SCOPED_TRACE(point);
        StoppingEngine writer;
        writer.m_point = point;
        writer.m_progressTask = &writer.m_task;
        writer.m_task.setThreadStateFlag(writer.m_point == "start" ? foundation::ProgressTask::kThreadStop : 0);
        EXPECT_TRUE(savePage(writer, 1, CProject::kEventSavePageFile, 4));
        EXPECT_TRUE(writer.m_errorMessage.isEmpty());
        EXPECT_EQ(writer.m_task.threadStateFlag(), foundation::ProgressTask::kThreadStop);
        EXPECT_FALSE(QFile::exists(TKRCacheData::cacheFolderPath() + "/SaveCache.tmp"));
        EXPECT_FALSE(QFile::exists(TKRCacheData::cacheFolderPath() + "/Thumbnail.tmp"));
    }
}

TEST_F(PageFile, AFailureAtEachStepGivesItsTextAndLeavesNothingOpen)
{
    const QString blocked = testsupport::sandboxDir() + "/blocked";
    ASSERT_TRUE(testsupport::writeFile(blocked, "a file where a folder should be"));
    const QString scratchBody = TKRCacheData::cacheFolderPath() + "/SaveCache.tmp";
    const QString scratchThumbnail = TKRCacheData::cacheFolderPath() + "/Thumbnail.tmp";
    m_book->getPageArray()[1]->setThumbnailData();
    CountingEngine good;
    ASSERT_TRUE(savePage(good, 1));
    const qint64 thumbnailEnd = pagelayout::kHeaderSize + qint64(saved().thumbnailSize());
    const qint64 whole = saved().bytes.size();
    ASSERT_GT(thumbnailEnd, pagelayout::kHeaderSize + 100);
    struct Case {
        const char* name;
        QString path;
        qint64 pageIndex;
        std::function<void()> prepare;
        qint64 fileSizeLimit;   // 0: none
    };
    const auto none = [] {};
    const Case cases[] = {
        {"the page's folder cannot be made", blocked + "/in/Page.vdpage", 1, none, 0},
        {"the page file cannot be opened", pagePath(), 1, [] { QDir().mkpath(pagePath()); }, 0},
        {"the scratch body cannot be opened", pagePath(), 1, [&] { QDir().mkpath(scratchBody); }, 0},
        {"the header cannot be written", pagePath(), 1, none, 100},
        {"the thumbnail cannot be copied", pagePath(), 1, none, thumbnailEnd - 10},
        {"the document cannot be written", pagePath(), 1, none, thumbnailEnd + 10},
        {"the document cannot be written whole", pagePath(), 1, none, whole - 50},
        {"no such page", pagePath(), 9, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pagePath());
        QDir(pagePath()).removeRecursively();
        QDir(scratchBody).removeRecursively();
        c.prepare();
        CountingEngine writer;
        const int descriptors = openDescriptorCount();
        bool written = true;
        const auto run = [&] {
            writer.m_album = m_book;
            writer.m_nSaveMode = 1;
            const std::string target = c.path.toStdString();
            written = writer.SavePageData(target, target.substr(0, target.rfind('.')), c.pageIndex,
                                          CProject::kEventSavePageFile);
        };
        runWithFileSizeLimit(c.fileSizeLimit, run);
        EXPECT_FALSE(written);
        EXPECT_EQ(writer.m_errorMessage, text("STR_ERROR_PAGE_SAVE_DETAIL"));
        EXPECT_EQ(openDescriptorCount(), descriptors);
        EXPECT_FALSE(QFileInfo(scratchBody).isFile());
        EXPECT_FALSE(QFileInfo::exists(scratchThumbnail));
    }
}

TEST_F(PageFile, AMissingPhotoIsNamedInTheMessage)
{
    const QString photo = testsupport::sandboxDir() + "/gone/100%d.png";
    ASSERT_TRUE(QDir().mkpath(testsupport::sandboxDir() + "/gone"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(photo, "PNG"));
    auto box = std::make_shared<TKRBoxObject>(false);
    box->setRect(QRectF(1000, 1000, 4000, 3000));
    box->setImagePath(photo, photo, QSizeF(4, 4), false, true);
    m_book->getPageArray()[1]->addObjectNotUpdate(box);
    ASSERT_TRUE(QFile::remove(photo));
    m_album.mode = 4;
    CountingEngine writer;
    EXPECT_FALSE(savePage(writer, 1, CProject::kEventSavePageFile, 4));
    // The path is an argument, never part of the format.
    const QString expected = text("STR_ERROR_PAGE_SAVE_BROKEN_LINK").replace("%@", photo);
    EXPECT_EQ(writer.m_errorMessage, expected);
    EXPECT_FALSE(QFile::exists(TKRCacheData::cacheFolderPath() + "/SaveCache.tmp"));
}

TEST_F(PageFile, DamagedHeadersAreRefusedWithTheirMessages)
{
    CountingEngine writer;
    m_book->getPageArray()[1]->setThumbnailData();
    ASSERT_TRUE(savePage(writer, 1));
    const PageBytes good = saved();
    const auto loadBytes = [&](const QByteArray& bytes) {
        EXPECT_TRUE(testsupport::writeFile(pagePath(), bytes));
        CountingEngine reader;
        const int descriptors = openDescriptorCount();
        const bool loaded = load(reader, {1});
        EXPECT_EQ(openDescriptorCount(), descriptors);
        EXPECT_TRUE(reader.conversions.empty());
        return std::make_pair(loaded, reader.m_errorMessage);
    };

    // A newer version is refused before anything else, even in a file of one byte.
    auto [loaded, message] = loadBytes(QByteArray(1, char(29)));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, text("STR_ERROR_PAGE_OPEN_VERSION_ERROR"));

    for (const qint64 offset : {0, 1, 5, 16, 79, 100, 144, 150, 155, 160, 223}) {
        SCOPED_TRACE(offset);
        QByteArray bytes = good.bytes;
        bytes[offset] = char(bytes.at(offset) ^ (offset == 0 ? 0x04 : 0x20));
        std::tie(loaded, message) = loadBytes(bytes);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(message, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
    }

    // A thumbnail size past the end, with a right header checksum.
    PageBytes beyond = good;
    beyond.bytes[pagelayout::kThumbnailSizeOffset + 6] = char(0x7f);
    beyond.restamp();
    std::tie(loaded, message) = loadBytes(beyond.bytes);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));

    // Cut at every 1000th byte: its message, never a crash, no page touched.
    for (qint64 size = 0; size < good.bytes.size(); size += 1000) {
        SCOPED_TRACE(size);
        std::tie(loaded, message) = loadBytes(good.bytes.left(size));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(message, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
    }

    // The document cannot be taken out of the file.
    const QString extracted = TKRCacheData::cacheFolderPath() + "/PageData.xml";
    QFile::remove(extracted);
    ASSERT_TRUE(QDir().mkpath(extracted));
    std::tie(loaded, message) = loadBytes(good.bytes);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
    ASSERT_TRUE(QDir(extracted).removeRecursively());

    // Selections the book cannot take.
    ASSERT_TRUE(testsupport::writeFile(pagePath(), good.bytes));
    for (const std::vector<qint64>& selection :
         {std::vector<qint64>{}, std::vector<qint64>{4}, std::vector<qint64>{-1}, std::vector<qint64>{0, 1, 2, 3, 1}}) {
        CountingEngine reader;
        EXPECT_FALSE(load(reader, selection));
        EXPECT_EQ(reader.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_SELECT_PAGE_UNJUST"));
    }
}

TEST_F(PageFile, LinkedBooksTakeOnlyLinkedPagesAndCopies)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1, CProject::kEventPageCopy));
    const QByteArray copy = saved().bytes;
    ASSERT_TRUE(savePage(writer, 1, CProject::kEventSavePageFile, 1));
    const QByteArray exported = saved().bytes;
    ASSERT_TRUE(savePage(writer, 1, CProject::kEventSavePageFile, 4));
    const QByteArray packaged = saved().bytes;
    m_book->setSaveMode(3);

    const struct {
        const char* name;
        QByteArray bytes;
        qint64 code;
        bool loads;
        bool doLink;
    } cases[] = {
        {"page copy pasted", copy, CProject::kEventPageCopy, true, false},
        {"one file replaced", exported, CProject::kEventLoadPageFile, false, false},
        {"packaged replaced", packaged, CProject::kEventLoadPageFile, false, false},
        {"one file as default page", exported, CProject::kEventDefaultPage, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(pagePath(), c.bytes));
        CountingEngine reader;
        EXPECT_EQ(load(reader, {1}, c.code), c.loads);
        if (c.loads) {
            EXPECT_EQ(reader.conversions.size(), 1u);
            EXPECT_EQ(reader.doLink, c.doLink);
            EXPECT_EQ(reader.loadDir, testsupport::sandboxDir() + "/pages/Page");
        } else {
            EXPECT_EQ(reader.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_REPLACE_DISABLE_STYLE"));
        }
    }
}

TEST_F(PageFile, ConversionRulesDecideWhichTargetsTakeThePage)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1));
    const auto& pages = m_book->getPageArray();
    const struct {
        const char* name;
        QVariantList rules;
        std::vector<qint64> selection;
        std::vector<qint64> converted;
    } cases[] = {
        {"own file ID only", {}, {1, 2, 3}, {1}},
        {"from differs in case: no match", {rule({"P1"}, {"p2"})}, {2, 3}, {}},
        {"to differs in case: a match", {rule({"p1"}, {"P2"})}, {2, 3}, {2}},
        {"no-convert in capitals skips the rule", {rule({"p1"}, {"p2"}, "TRUE")}, {2, 3}, {}},
        {"several rules and the own ID convert several times",
         {rule({"p1"}, {"p1", "p3"}), rule({"x", "p1"}, {"p1"})},
         {3, 1},
         {3, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_books.m_template.m_convRules = c.rules;
        CountingEngine reader;
        EXPECT_EQ(load(reader, c.selection), !c.converted.empty());
        std::vector<qint64> converted;
        for (const auto& [target, loadedId] : reader.conversions) {
            EXPECT_EQ(loadedId, "p1");
            for (qsizetype k = 0; k < pages.size(); ++k)
                if (pages[k].get() == target)
                    converted.push_back(k);
        }
        EXPECT_EQ(converted, c.converted);
        if (c.converted.empty()) {
            EXPECT_EQ(reader.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
        }
    }

    // Without rules for the two products, or a page description, nothing loads.
    m_books.m_template.m_convRules = std::nullopt;
    CountingEngine noRules;
    EXPECT_FALSE(load(noRules, {1}));
    EXPECT_EQ(noRules.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_REPLACE_DISABLE"));
    m_books.m_template.m_convRules = QVariantList{};
    m_books.m_template.m_specPages.remove("p1");
    CountingEngine noPage;
    EXPECT_FALSE(load(noPage, {1}));
    EXPECT_EQ(noPage.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_REPLACE_DISABLE"));
}

TEST_F(PageFile, ProgressMovesThroughItsStepsAndPerTarget)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1));
    m_books.m_template.m_convRules = QVariantList{rule({"p1"}, {"p2", "p3", "cover20"})};
    RecordingTask task;
    CountingEngine reader;
    reader.m_progressTask = &task;
    ASSERT_TRUE(load(reader, {0, 1, 2, 3}));
    EXPECT_EQ(task.values, (std::vector<int>{0, 20, 30, 40, 50, 60, 67, 75, 82, 90, 100}));
}

TEST_F(PageFile, OldCoversAreRenumberedInBdpBooks)
{
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 1));
    // The same page as an old file of cover ID "COVER10".
    PageBytes file = saved();
    QByteArray document = file.document();
    document.replace("fileID=\"p1\">", "fileID=\"COVER10\">");
    ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(document));
    const QByteArray header = file.header();

    m_book = makeBook("bdp", "a3q");
    ASSERT_TRUE(m_book);
    for (const int version : {8, 9}) {
        SCOPED_TRACE(version);
        PageBytes old{header + document};
        old.bytes[0] = char(version);
        old.restamp();
        ASSERT_TRUE(testsupport::writeFile(pagePath(), old.bytes));
        CountingEngine reader;
        const bool loaded = load(reader, {0});
        ASSERT_EQ(reader.conversions.size(), version == 8 ? 1u : 0u) << qPrintable(reader.m_errorMessage);
        EXPECT_EQ(loaded, version == 8);
        if (loaded) {
            EXPECT_EQ(reader.conversions[0].second, "cover20");
        }
        EXPECT_EQ(reader.GetSaveFormatVersion(), version);
    }
}

namespace {

QString textOf(const TKRPageObject& page)
{
    for (const auto& object : page.getObjectArray()) {
        if (auto* t = dynamic_cast<TKRTextObject*>(object.get()))
            return t->text();
    }
    return {};
}

} // namespace

TEST_F(PageFile, ACopiedPagePastesWhole)
{
    TKRPageObject& page = *m_book->getPageArray()[1];
    const QString decoration = boxtest::writePng("decoration.png", 64, 48);
    const decoratedboxes::PlacedObjects placed = decoratedboxes::placeOnPage(page, decoration);
    const auto& [photo, bordered, masked, shape] = placed;
    ASSERT_EQ(page.groupObjects().size(), 1);
    page.setGuideLineV({400, 500});
    page.setBackColorArray({ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)});
    page.setBoardFirst(decoration, decoration, false, true);

    const QString buffer = TKRAlbumObject::pageCopyFilePath();
    EXPECT_TRUE(buffer.endsWith("/cachePageCopy/PageCopy.tmp"));
    CountingEngine copier;
    ASSERT_TRUE(savePage(copier, 1, CProject::kEventPageCopy, -1, buffer)) << qPrintable(copier.m_errorMessage);

    const std::shared_ptr<TKRAlbumObject> source = m_book;
    m_book = makeBook();
    ASSERT_TRUE(m_book);
    CountingEngine paster;
    ASSERT_TRUE(load(paster, {1}, CProject::kEventPageCopy, buffer)) << qPrintable(paster.m_errorMessage);
    const TKRPageObject& pasted = *m_book->getPageArray()[1];
    const TKRPageObject::ObjectList& objects = pasted.getObjectArray();
    ASSERT_EQ(objects.size(), page.getObjectArray().size());
    EXPECT_EQ(textOf(pasted), "page 1");
    for (qsizetype k = 0; k < objects.size(); ++k) {
        SCOPED_TRACE(k);
        // A text's frame follows its laid-out text, which the copy lays out afresh.
        if (!dynamic_cast<TKRTextObject*>(objects[k].get())) {
            EXPECT_EQ(objects[k]->getRect(), page.getObjectArray()[k]->getRect());
        }
        EXPECT_EQ(*objects[k]->imageEffect(), *page.getObjectArray()[k]->imageEffect());
    }
    const auto box = [&](const TKRBaseObject* object) {
        const TKRPageObject::ObjectList& all = page.getObjectArray();
        const auto at = std::find_if(all.begin(), all.end(), [object](const auto& o) { return o.get() == object; });
        return dynamic_cast<TKRBoxObject*>(objects[at - all.begin()].get());
    };
    ASSERT_TRUE(box(photo.get()) && box(bordered.get()) && box(masked.get()));
    EXPECT_EQ(QImage(box(photo.get())->imagePath()).size(), QSize(400, 300));
    EXPECT_EQ(QImage(box(bordered.get())->sloppyImagePath()).size(), QSize(64, 48));
    EXPECT_EQ(QImage(box(masked.get())->stencilImagePath()).size(), QSize(64, 48));
    EXPECT_EQ(pasted.groupObjects().size(), 1);
    EXPECT_EQ(pasted.getGuideLineV(), (QList<double>{400, 500}));
    EXPECT_EQ(pasted.getBackColorArray(), (QList<ColorRGB>{ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)}));
    EXPECT_EQ(QImage(pasted.getBoardImagePath()).size(), QSize(64, 48));
    // The other pages keep what they had.
    EXPECT_EQ(textOf(*m_book->getPageArray()[2]), "page 2");
}

TEST_F(PageFile, ADefaultPageFillsANewBookWithoutATask)
{
    for (const auto& object : m_book->getPageArray()[2]->getObjectArray())
        if (auto* t = dynamic_cast<TKRTextObject*>(object.get()))
            t->setTextNotCalc(QStringLiteral("default text"));
    CountingEngine writer;
    ASSERT_TRUE(savePage(writer, 2));
    m_book = makeBook();
    ASSERT_TRUE(m_book);
    CountingEngine reader;
    ASSERT_EQ(reader.m_progressTask, nullptr);
    ASSERT_TRUE(load(reader, {2}, CProject::kEventDefaultPage)) << qPrintable(reader.m_errorMessage);
    EXPECT_EQ(textOf(*m_book->getPageArray()[2]), "default text");
    EXPECT_EQ(m_book->getPageArray()[2]->getObjectArray().size(), 1);
    EXPECT_EQ(textOf(*m_book->getPageArray()[1]), "page 1");
}

namespace {

void setBookAttributes(const QString& bookType, const QString& size, const QString& pageCount)
{
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, bookType}, {settings::kSizeKey, size},
                                               {settings::kPageKey, pageCount}, {settings::kFinishKey, "gloss"},
                                               {foundation::kColorSpaceKey, "RGB"}});
}

} // namespace

TEST_F(PageFile, TemplatesCarryTheirProductAndApplyToAnyBookUnlinked)
{
    const QString path = pagePath("Page.vdpagetpl");
    m_book->getPageArray()[1]->setThumbnailData();
    const auto saveTemplate = [&](CProject& writer) {
        writer.m_album = m_book;
        writer.m_nSaveMode = 1;
        writer.m_bTemplate = true;
        const std::string target = path.toStdString();
        return writer.SavePageTemplateData(target, target.substr(0, target.rfind('.')), 1,
                                           CProject::kEventSavePageFile);
    };

    setBookAttributes("bdp", "a4", QString(127, 'x'));
    CountingEngine writer;
    ASSERT_TRUE(saveTemplate(writer)) << qPrintable(writer.m_errorMessage);
    const PageBytes good = saved(path);
    const qint64 fields = pagelayout::kHeaderSize + qint64(good.thumbnailSize());
    ASSERT_GT(good.thumbnailSize(), 0u);
    EXPECT_EQ(good.bytes.mid(fields, 128), QByteArray("bdp") + QByteArray(125, '\0'));
    EXPECT_EQ(good.bytes.mid(fields + 128, 128), QByteArray("a4") + QByteArray(126, '\0'));
    EXPECT_TRUE(good.bytes.mid(fields + 6 * 128).startsWith("<?xml"));
    TTKRPageTemplateFiles info;
    ASSERT_TRUE(CProject::GetPageTemplateInfo(path.toStdString(), info));
    EXPECT_EQ(info.bookType, "bdp");
    EXPECT_EQ(info.bookNumber, std::string(127, 'x'));
    EXPECT_EQ(info.bookColor, "RGB");
    EXPECT_EQ(info.pageFileID, "p1");

    // A value with no room for its zero byte refuses the save.
    setBookAttributes("bdp", QString(128, 's'), "p4");
    CountingEngine refused;
    EXPECT_FALSE(saveTemplate(refused));
    EXPECT_EQ(refused.m_errorMessage, text("STR_ERROR_PROJECT_SAVE"));

    // The loader reads the header and the document, never the fields or the
    // thumbnail, and never links, even in a linked book.
    m_book->setSaveMode(3);
    QByteArray changedFields = good.bytes;
    changedFields.replace(fields, 128, QByteArray(128, 'q'));
    QByteArray changedThumbnail = good.bytes;
    changedThumbnail[pagelayout::kHeaderSize + 10] = char(changedThumbnail.at(pagelayout::kHeaderSize + 10) ^ 0x55);
    QByteArray newer = good.bytes;
    newer[0] = char(29);
    QByteArray badHeader = good.bytes;
    badHeader[5] = char(1);
    const struct {
        const char* name;
        QByteArray bytes;
        bool listed;
        QString error;
    } cases[] = {
        {"as written", good.bytes, true, {}},
        {"changed fields", changedFields, true, {}},
        {"changed thumbnail", changedThumbnail, false, {}},
        {"newer version", newer, true, text("STR_ERROR_PAGE_OPEN_VERSION_ERROR")},
        {"changed header", badHeader, true, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA")},
        {"cut inside the fields", good.bytes.left(fields + 300), false, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        EXPECT_EQ(CProject::GetPageTemplateInfo(path.toStdString(), info), c.listed);
        CountingEngine reader;
        reader.m_album = m_book;
        EXPECT_EQ(reader.LoadPageTemplateData(path.toStdString(), {1, 2}, CProject::kEventLoadPageFile),
                  c.error.isEmpty());
        EXPECT_EQ(reader.m_errorMessage, c.error);
        if (c.error.isEmpty()) {
            ASSERT_EQ(reader.conversions.size(), 1u);
            EXPECT_FALSE(reader.doLink);
            EXPECT_EQ(reader.undoable, std::vector<bool>{true});
            EXPECT_EQ(reader.loadDir, testsupport::sandboxDir() + "/pages/Page");
        }
    }
}

TEST_F(PageFile, PageSplitFilesFillTheirOwnPagesWithoutUndo)
{
    std::vector<std::string> paths;
    for (qint64 k = 0; k < 4; ++k) {
        for (const auto& object : m_book->getPageArray()[k]->getObjectArray())
            if (auto* t = dynamic_cast<TKRTextObject*>(object.get()))
                t->setTextNotCalc(QStringLiteral("saved %1").arg(k));
        const QString path = pagePath(QStringLiteral("io-%1.vdpage").arg(k));
        CountingEngine writer;
        ASSERT_TRUE(savePage(writer, k, CProject::kEventSavePageFile, 1, path));
        paths.push_back(path.toStdString());
    }
    const auto freshBook = [&] {
        m_book = makeBook();
        for (const auto& page : m_book->getPageArray())
            page->setIsReadPageData(false);
    };
    const auto read = [&](CountingEngine& reader, const std::vector<std::string>& files,
                          const std::vector<qint64>& indexes) {
        reader.m_album = m_book;
        return reader.LoadPageDataInPageSplitFormat(files, indexes, CProject::kEventLoadPageFile);
    };

    freshBook();
    RecordingTask task;
    CountingEngine reader;
    reader.m_progressTask = &task;
    ASSERT_TRUE(read(reader, paths, {0, 1, 2, 3})) << qPrintable(reader.m_errorMessage);
    EXPECT_EQ(task.values, (std::vector<int>{0, 20, 20, 40, 40, 60, 60, 80, 100}));
    EXPECT_EQ(reader.undoable, std::vector<bool>(4, false));
    for (qint64 k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(textOf(*m_book->getPageArray()[k]), QStringLiteral("saved %1").arg(k));
        EXPECT_TRUE(m_book->getPageArray()[k]->isReadPageData());
    }

    // A page file cut short.
    const QString broken = pagePath("broken.vdpage");
    ASSERT_TRUE(testsupport::writeFile(broken, saved(QString::fromStdString(paths[2])).bytes.left(300)));
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::vector<bool> filled;
    } cases[] = {
        // Page 2 gets the file of page 1, which fits nowhere but there.
        {"a file matching nothing", {paths[1], paths[1], paths[3]}, {true, false, true}},
        {"a damaged file stops the read", {paths[1], broken.toStdString(), paths[3]}, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshBook();
        CountingEngine failing;
        EXPECT_FALSE(read(failing, c.files, {1, 2, 3}));
        EXPECT_EQ(failing.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
        for (qint64 k = 1; k < 4; ++k) {
            SCOPED_TRACE(k);
            const TKRPageObject& page = *m_book->getPageArray()[k];
            const bool filled = c.filled[std::size_t(k - 1)];
            EXPECT_EQ(textOf(page), (filled ? QStringLiteral("saved %1") : QStringLiteral("page %1")).arg(k));
            EXPECT_EQ(page.isReadPageData(), filled);
        }
    }

    CountingEngine mismatched;
    EXPECT_FALSE(read(mismatched, {paths[0], paths[1]}, {0, 1, 2}));
    EXPECT_TRUE(mismatched.m_errorMessage.isEmpty());
    EXPECT_TRUE(mismatched.conversions.empty());
}

TEST_F(PageFile, ADocumentThatDoesNotParseWholeLeavesTheTargetAsItWas)
{
    // Page 1 as a page file and as a page template, with a text the target page does not have.
    for (const auto& object : m_book->getPageArray()[1]->getObjectArray())
        if (auto* t = dynamic_cast<TKRTextObject*>(object.get()))
            t->setTextNotCalc(QStringLiteral("saved"));
    CountingEngine pageWriter;
    ASSERT_TRUE(savePage(pageWriter, 1)) << qPrintable(pageWriter.m_errorMessage);
    setBookAttributes("HARD", "a4", "p4");
    const QString templatePath = pagePath("Page.vdpagetpl");
    CountingEngine templateWriter;
    templateWriter.m_album = m_book;
    templateWriter.m_nSaveMode = 1;
    templateWriter.m_bTemplate = true;
    ASSERT_TRUE(templateWriter.SavePageTemplateData(templatePath.toStdString(),
                                                    pagePath("Page").toStdString(), 1, CProject::kEventSavePageFile))
        << qPrintable(templateWriter.m_errorMessage);

    enum class Reader { Page, Template, Split };
    const PageBytes pageFile = saved();
    const PageBytes templateFile = saved(templatePath);
    const qint64 pageDocument = pagelayout::kHeaderSize + qint64(pageFile.thumbnailSize());
    const qint64 templateDocument =
        pagelayout::kHeaderSize + qint64(templateFile.thumbnailSize()) + project::templatelayout::kFieldsSize;
    const struct {
        const char* name;
        Reader reader;
        QByteArray bytes;
        qint64 documentStart;
    } readers[] = {
        {"page file", Reader::Page, pageFile.bytes, pageDocument},
        {"page template", Reader::Template, templateFile.bytes, templateDocument},
        {"page of a page-split project", Reader::Split, pageFile.bytes, pageDocument},
    };
    m_book = makeBook();
    const QByteArray before = m_book->getPageArray()[1]->archive().encodedData();
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        for (const auto& [damage, document] : unparsableDocuments(r.bytes.mid(r.documentStart))) {
            SCOPED_TRACE(damage);
            const QString path = pagePath("damaged.vdpage");
            ASSERT_TRUE(testsupport::writeFile(path, r.bytes.left(r.documentStart) + document));
            CountingEngine reader;
            reader.m_album = m_book;
            bool loaded = true;
            switch (r.reader) {
            case Reader::Page: loaded = load(reader, {1}, CProject::kEventLoadPageFile, path); break;
            case Reader::Template:
                loaded = reader.LoadPageTemplateData(path.toStdString(), {1}, CProject::kEventLoadPageFile);
                break;
            case Reader::Split:
                loaded = reader.LoadPageDataInPageSplitFormat({path.toStdString()}, {1}, CProject::kEventLoadPageFile);
                break;
            }
            EXPECT_FALSE(loaded);
            EXPECT_EQ(reader.m_errorMessage, text("STR_PAGE_REPLACE_WARNING_LOAD_DATA"));
            EXPECT_TRUE(reader.conversions.empty());
            EXPECT_EQ(m_book->getPageArray()[1]->archive().encodedData(), before);
        }
    }
}

// The bytes of a page file, a page template and a page copy, pinned: the
// file is the format, and a rework of the writer must not move one. The
// thumbnail is fixed bytes, so nothing depends on the JPEG encoder. What the
// header says comes back from a reading of each.
TEST_F(PageFile, APageIsWrittenByteForByteAsBeforeAndItsHeaderReadsBack)
{
    class FixedThumbnail : public CountingEngine {
    public:
        bool SavePageThumbnail(const std::string& path, qint64) override
        {
            return testsupport::writeFile(QString::fromStdString(path), "a page's thumbnail");
        }
    };
    TKRPageObject& page = *m_book->getPageArray()[1];
    page.addObjectNotUpdate(pagefixtures::shape());
    page.setGuideLineV({400, 500});
    page.setBackColorArray({ColorRGB(18, 52, 86), ColorRGB(1, 2, 3)});
    struct Case {
        const char* name;
        qint64 event;
        int saveMode;
        bool isTemplate;
        int readSaveMode;
        const char* sha256;
    };
    const Case cases[] = {
        {"one file", CProject::kEventSavePageFile, 1, false, 1,
         "196614becff2f7265936eec1eb740ccfd692177288289c424f80a502a7dbf519"},
        {"packaged", CProject::kEventSavePageFile, 4, false, 4,
         "5430c4c03ded8f59ea6e05cff60dd3a84f980717d88860caebce08b6943e7364"},
        {"template", CProject::kEventSavePageFile, 1, true, 1,
         "819a8e3de249b4fef1fb3046246e985994ed6563a5d1035d1614779504e96a0b"},
        {"page copy", CProject::kEventPageCopy, -1, false, -1,
         "8b633f97c350ade30ef1db4fb3d05b01b30ec6920063da0f21e59e13ef611b77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pagePath(c.isTemplate ? "Page.vdpagetpl" : "Page.vdpage");
        const std::string target = path.toStdString();
        const std::string root = target.substr(0, target.rfind('.'));
        FixedThumbnail writer;
        writer.m_album = m_book;
        writer.m_nSaveMode = c.saveMode;
        ASSERT_TRUE(c.isTemplate ? writer.SavePageTemplateData(target, root, 1, c.event)
                                 : writer.SavePageData(target, root, 1, c.event))
            << qPrintable(writer.m_errorMessage);
        const PageBytes file = saved(path);
        EXPECT_EQ(QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256);
        EXPECT_EQ(file.bytes.mid(pagelayout::kHeaderSize, qint64(file.thumbnailSize())), "a page's thumbnail");

        CountingEngine reader;
        reader.m_album = m_book;
        ASSERT_TRUE(c.isTemplate ? reader.LoadPageTemplateData(target, {1}, CProject::kEventLoadPageFile)
                                 : reader.LoadPageData(target, {1}, CProject::kEventLoadPageFile))
            << qPrintable(reader.m_errorMessage);
        EXPECT_EQ(reader.GetSaveFormatVersion(), CProject::kFormatVersion);
        EXPECT_EQ(reader.m_nSaveMode, c.readSaveMode);
        EXPECT_EQ(reader.m_pageData.pageFileID, "p1");
        EXPECT_EQ(reader.m_pageData.objects.size(), 2u);
        EXPECT_EQ(reader.conversions.size(), 1u);
    }
}
