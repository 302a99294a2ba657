/*
 * Pins how CProject reads a page template file and decides whether a template's page may replace a
 * page of the album. The first two tests build template files in memory, store them in the sandbox
 * and hand the path to GetPageTemplateInfo, which fills the info record or returns false. The
 * TemplateFit tests set the page IDs of an album and the answers of a fake book index, then check
 * both the verdict and the warning text left in m_errorMessage.
 */
#include "BookFixtures.h"
#include "FakeBookIndex.h"
#include "TemplateFiles.h"

#include "foundation/TKRCacheData.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "project/CProject.h"
#include "project/ProjectKeys.h"
#include "project/TTKRPageTemplateFiles.h"

#include <gtest/gtest.h>

using namespace templatefiles;

namespace {

// Each call overwrites the same sandbox file, so a template has to be read before the next one is
// written.
QString write(const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + "/PageTpl/page.vdpagetpl";
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

QVariantMap rule(const QStringList& from, const QStringList& to, const QString& noConvert = "false")
{
    return {{book::kConvRuleFrom, from}, {book::kConvRuleTo, to}, {book::kConvRuleNoConvert, noConvert}};
}

} // namespace

TEST(PageTemplateInfo, ReadsTheFieldsAndTheThumbnail)
{
    const QByteArray thumbnail = jpeg(QSize(60, 40), qRgb(255, 0, 0));
    // 127 characters and the ending zero byte fill a 128-byte field exactly.
    const std::string longest(127, 'x');
    const QByteArray file = templateFile(thumbnail, {"bdp", "a4", "p24", "gloss", longest, "cover20"});
    TTKRPageTemplateFiles info;
    ASSERT_TRUE(CProject::GetPageTemplateInfo(write(file).toStdString(), info));
    EXPECT_EQ(info.bookType, "bdp");
    EXPECT_EQ(info.bookSize, "a4");
    EXPECT_EQ(info.bookNumber, "p24");
    EXPECT_EQ(info.bookFinish, "gloss");
    EXPECT_EQ(info.bookColor, longest);
    EXPECT_EQ(info.pageFileID, "cover20");
    EXPECT_EQ(info.thumbnailImage.size(), QSize(60, 40));

    // The fields are covered by no checksum; a field without a zero byte
    // reads as its 128 bytes.
    QByteArray changed = file;
    // The fields start right behind the thumbnail, which itself starts at byte 224, and follow
    // every 128 bytes: type at +0, size at +128. Both replacements keep the length, so the number
    // at +256 still reads "p24".
    changed.replace(224 + thumbnail.size(), 3, "abc");
    changed.replace(224 + thumbnail.size() + 128, 128, QByteArray(128, 'z'));
    ASSERT_TRUE(CProject::GetPageTemplateInfo(write(changed).toStdString(), info));
    EXPECT_EQ(info.bookType, "abc");
    EXPECT_EQ(info.bookSize, std::string(128, 'z'));
    EXPECT_EQ(info.bookNumber, "p24");

    // Without a thumbnail the template is listed without an image.
    ASSERT_TRUE(CProject::GetPageTemplateInfo(write(templateFile({}, {"bdp", "a4"})).toStdString(), info));
    EXPECT_EQ(info.bookSize, "a4");
    EXPECT_TRUE(info.thumbnailImage.isNull());
}

TEST(PageTemplateInfo, DamagedFilesAreNotListed)
{
    const QByteArray thumbnail = jpeg(QSize(60, 40), qRgb(255, 0, 0));
    const QByteArray file = templateFile(thumbnail, {"bdp", "a4"});
    QByteArray changedThumbnail = file;
    changedThumbnail[224 + thumbnail.size() / 2] ^= 0x10;
    QByteArray pastEnd = file;
    // The thumbnail's length is stored at byte 144. This value is 2^64 - 101, so adding the 224
    // bytes in front of it in 64 bits wraps to 123, which would pass for a position inside the
    // file.
    putNumber(pastEnd, 144, ~quint64(0) - 100);
    // Six fields take 768 bytes, so keeping 700 ends 60 bytes into the sixth; 200 bytes stop short
    // of the thumbnail.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"changed thumbnail", changedThumbnail},
        {"thumbnail size beyond the file", pastEnd},
        {"fields cut off", file.left(224 + thumbnail.size() + 700)},
        {"header only", file.left(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.bytes);
        TTKRPageTemplateFiles info;
        EXPECT_FALSE(CProject::GetPageTemplateInfo(path.toStdString(), info));
        EXPECT_EQ(testsupport::readFile(path), c.bytes);
    }
    TTKRPageTemplateFiles info;
    EXPECT_FALSE(CProject::GetPageTemplateInfo("/no/such/template.vdpagetpl", info));
    const QDir cache(TKRCacheData::cacheFolderPath());
    // A refused file leaves nothing in the cache; the folder itself may not exist yet.
    EXPECT_TRUE(!cache.exists() || cache.entryList(QDir::Files).isEmpty());
}

class TemplateFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString spec = bookfixtures::writeSpec("fit.xml",
            bookfixtures::bookSpec(
                "<files>" + bookfixtures::dataFile("P") + "</files>" + bookfixtures::pageSet("ALL", 2)));
        m_engine.m_album = TKRAlbumObject::albumWithSpecXml(spec);
        ASSERT_TRUE(m_engine.m_album);
        // Page 0 differs from the index's "cover20" only in letter case, while page 1 matches "p1"
        // exactly.
        m_engine.m_album->getPageArray()[0]->setPageFileId("COVER20");
        m_engine.m_album->getPageArray()[1]->setPageFileId("p1");
        m_index.m_bookSpecFilePath = "/books/other.xml";
        m_index.m_specPages = {{"cover20", QVariantMap{{"id", "cover20"}}}, {"p1", QVariantMap{{"id", "p1"}}}};
    }

    bool fits(qint64 page, const QString& templatePage)
    {
        // Accepted cases expect an empty text, so the previous case's message must not remain.
        m_engine.m_errorMessage.clear();
        return m_engine.isUsePageTemplateData(
            m_index, "/t/page.vdpagetpl", page, templatePage, "bdp", "a4", "p24", "", "");
    }

    CProject m_engine;
    FakeBookIndexReader m_index;
};

TEST_F(TemplateFit, TheSamePageOrARuleOfTheTemplatesProductFits)
{
    const QString loadData = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningLoadData);
    const QString disabled = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningReplaceDisable);
    // Page IDs and a rule's "from" are compared with letter case, a rule's "to" without it:
    // "Cover20" reaches the book's "COVER20", but a "from" of "COVER20" misses the template's
    // "cover20". An empty rule list still lets equal IDs fit, whereas nullopt refuses even "p1" on
    // "p1".
    const struct {
        const char* name;
        std::optional<QVariantList> rules;
        qint64 page;
        QString templatePage;
        bool fits;
        QString error;
    } cases[] = {
        {"same data-file ID", QVariantList{}, 1, "p1", true, {}},
        {"same ID in other letter case, no rule", QVariantList{}, 0, "cover20", false, loadData},
        {"rule, \"to\" in other letter case", QVariantList{rule({"cover20"}, {"cover20"})}, 0, "cover20", true, {}},
        {"rule \"from\" in other letter case", QVariantList{rule({"COVER20"}, {"COVER20"})}, 0, "cover20", false,
            loadData},
        {"a later entry of a later rule", QVariantList{rule({"x"}, {"y"}), rule({"a", "cover20"}, {"b", "Cover20"})}, 0,
            "cover20", true, {}},
        {"rule marked not to convert", QVariantList{rule({"cover20"}, {"COVER20"}, "TRUE")}, 0, "cover20", false,
            loadData},
        {"no rules towards the book", std::nullopt, 1, "p1", false, disabled},
        {"page the template's book spec lacks", QVariantList{}, 1, "p9", false, disabled},
        {"page index outside the book", QVariantList{}, 2, "p1", false, loadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_index.m_convRules = c.rules;
        EXPECT_EQ(fits(c.page, c.templatePage), c.fits);
        EXPECT_EQ(m_engine.m_errorMessage, c.error);
    }
}

TEST_F(TemplateFit, ATemplateProductWithoutBookSpecNeverFits)
{
    m_index.m_bookSpecFilePath.clear();
    // Page 1 with "p1" and an empty rule list fits in the table above; here the cleared path alone
    // turns it down.
    m_index.m_convRules = QVariantList{};
    EXPECT_FALSE(fits(1, "p1"));
    EXPECT_EQ(
        m_engine.m_errorMessage, platform::LocalizedStrings::localized(project::kStrPageReplaceWarningReplaceDisable));
}
