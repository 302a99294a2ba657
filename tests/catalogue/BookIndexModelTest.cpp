/*
 * Writes small book index files, reads them with catalogue::readBookIndex as one or more of its
 * four users, and compares the return value, the alerts and the resulting QVariantMap. The users
 * differ in whether a bad file raises an alert, whether it still counts as read, and whether
 * hidden types and sizes stay in the lists. The fixture's text table must be set before a read,
 * because names such as #TYPE_HC are looked up in it. The last test needs neither files nor table:
 * it builds entries in memory and checks which one chosenFilePath picks for a product.
 */
#include "catalogue/BookIndexModel.h"

#include "CatalogueFixtures.h"

#include "catalogue/CatalogueKeys.h"
#include "platform/LocalizedStrings.h"
#include "settings/DefinitionXml.h"
#include "settings/TKRSystemValues.h"

#include <QFile>

using namespace cataloguefixtures;
using catalogue::BookIndexUser;

namespace {

const BookIndexUser kUsers[] = {BookIndexUser::Pickers, BookIndexUser::ChangeBookWindow, BookIndexUser::PlainReader,
                                BookIndexUser::Autolayout};
// Indexed by position in kUsers in one test and by int(c.user) in another, so the order has to
// match both the array above and the enumerator values.
const char* const kUserNames[] = {"pickers", "change-book window", "plain reader", "autolayout"};

// A catalogue with one of everything the model holds.
const QByteArray kIndexBody = R"(
  <booktype>
    <booktype-item val="HC" message="yes" convert="false">#TYPE_HC</booktype-item>
    <booktype-item val="OLD" visible="false">Old type</booktype-item>
    <booktype-item val="SC" visible="False">Softcover</booktype-item>
  </booktype>
  <booktype><booktype-item val="SECOND">Second container</booktype-item></booktype>
  <size>
    <size-set booktype="HC,SC"><size-item val="A4">A4</size-item><size-item val="A3" visible="false">A3</size-item></size-set>
    <size-set><size-item val="NOSCOPE">No scope</size-item></size-set>
  </size>
  <page><page-set booktype="ALL" size="A4"><page-item val="p24">24</page-item></page-set></page>
  <finish><finish-set booktype="HC" size="ALL" page="p24"><finish-item val="MATT">Matt</finish-item></finish-set></finish>
  <colorspace>
    <colorspace-set booktype="ALL" size="ALL" page="ALL" finish="">
      <colorspace-item val="SRGB" filepath="sRGB.icc">sRGB</colorspace-item>
    </colorspace-set>
  </colorspace>
  <spec booktype="HC" size="A4" page="ALL" finish="ALL" colorspace="ALL" filepath="/books/hc.xml"/>
  <orderform booktype="ALL" size="ALL" page="ALL" finish="ALL" colorspace="ALL" filepath="/order/form.xml"/>
  <bookopen-message booktype="HC">first</bookopen-message>
  <bookopen-message booktype="HC,SC">listed</bookopen-message>
  <bookopen-message booktype="HC">#MESSAGE_HC</bookopen-message>
)";

// Gives each test that reads a file a text table with two known entries. The table sits in a
// shared instance that outlives the fixture object, so TearDown clears it again and later tests in
// the same process do not see these texts.
class BookIndexModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Display texts that begin with "#" go through the text table.
        const QString table = writeDefinition(
            "charset_TEST.xml", document("charset", "<item id=\"TYPE_HC\">Hardcover</item>"
                                                    "<item id=\"MESSAGE_HC\">Handle with care</item>"));
        // A failed assertion here keeps the test body from running, so a missing table shows up as
        // itself and not as wrong display names.
        ASSERT_TRUE(TKRSystemValues::sharedInstance().setCharsetDic(table));
    }
    void TearDown() override { TKRSystemValues::sharedInstance().clearCharsetDic(); }
};

} // namespace

TEST_F(BookIndexModel, EachUserEndsAFailureAsItsSwitchesSay)
{
    QByteArray altered = bookIndex(kIndexBody);
    // The order matters: the checksum is stamped first and the text changed afterwards, so the
    // stored checksum no longer fits. Both words have nine letters and the XML stays well formed,
    // which leaves the checksum as the one thing wrong with the file.
    ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(altered));
    altered.replace("Softcover", "Hardcover");

    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file
        // Must be false for the altered bytes, since a new stamp would make their checksum fit
        // again.
        bool stamp;
        const char* pickersAlert; // nullptr: the pickers build the model
        bool othersRead;          // what the three other users answer
        bool modelEmpty;          // for the users that read
    };
    // For the pickers, a missing file or a checksum that does not fit gives
    // STR_LANG_ERR_XML_FAILED, while stamped content that cannot be used gives
    // STR_LANG_ERR_XML_READ_FAILED. The other users ignore the checksum and keep the altered
    // file's content. They answer true with an empty model for plain words or declared entities,
    // and false for a missing file or bytes that are not UTF-8.
    const Case cases[] = {
        {"another root", document("catalogue", kIndexBody), true, nullptr, true, true},
        {"missing", {}, false, "STR_LANG_ERR_XML_FAILED", false, true},
        {"altered", altered, false, "STR_LANG_ERR_XML_FAILED", true, false},
        {"not UTF-8", bookIndex("<booktype><booktype-item val=\"\xff\xfe\"/></booktype>"), true,
         "STR_LANG_ERR_XML_READ_FAILED", false, true},
        {"no XML", "plain words checksum=\"" + QByteArray(foundation::kXmlChecksumConstant) + "\"", true,
         "STR_LANG_ERR_XML_READ_FAILED", true, true},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE bookindex [<!ENTITY a \"x\">]>" + bookIndex("<booktype/>").mid(39), true,
         "STR_LANG_ERR_XML_READ_FAILED", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TKRUtils::xmlRootFolderPath() + "/bookindex_test.xml";
        // The cases share one path. Without the removal, "missing" would find the file that
        // "another root" wrote just before it.
        QFile::remove(path);
        if (!c.bytes.isEmpty())
            writeDefinition("bookindex_test.xml", c.bytes, c.stamp);

        for (size_t u = 0; u < std::size(kUsers); ++u) {
            SCOPED_TRACE(kUserNames[u]);
            const bool pickers = kUsers[u] == BookIndexUser::Pickers;
            // The answer has to be scripted before the read, because the alert comes up inside
            // readBookIndex.
            if (pickers && c.pickersAlert)
                scriptedUi().expectAlert(0);
            // The stale entry makes the emptiness checks meaningful: they pass only if the read
            // clears what the caller's map held before, on failure as well.
            QVariantMap model{{"stale", 1}};
            const bool read = catalogue::readBookIndex(path, kUsers[u], model);
            if (pickers && c.pickersAlert) {
                EXPECT_FALSE(read);
                ASSERT_EQ(scriptedUi().alerts().size(), 1);
                const auto expected = settings::DefinitionXml::failureTexts(c.pickersAlert, path);
                EXPECT_EQ(scriptedUi().alerts().first().message, expected.message);
                EXPECT_TRUE(model.isEmpty());
                // The pickers come first in kUsers, so their alert has to be dropped before the
                // next user's check that no alert was raised.
                scriptedUi().reset();
                continue;
            }
            EXPECT_TRUE(scriptedUi().alerts().isEmpty());
            // The pickers get this far only in cases without an expected alert, and there they
            // must succeed whatever othersRead says.
            EXPECT_EQ(read, pickers || c.othersRead);
            // A wrong root gives an empty model, the pickers' not-selected entry included.
            EXPECT_EQ(model.isEmpty(), c.modelEmpty);
        }
    }
}

TEST_F(BookIndexModel, ModelKeepsTheIndexOrderWithTheUsersSwitches)
{
    const QString path = writeDefinition("bookindex_test.xml", bookIndex(kIndexBody));
    struct Case {
        BookIndexUser user;
        // The leading blank in the pickers' row is the empty code of their not-selected entry,
        // joined in front of HC.
        const char* types; // codes of "BookType"
        const char* sizes; // codes of the first size set
    };
    // OLD and A3 carry visible="false" and drop out for the first two users, while the last two
    // keep them. SC stays everywhere because its "False" is not the exact lower-case text. SECOND
    // appears in no row, as only the first booktype container is read.
    const Case cases[] = {
        {BookIndexUser::Pickers, " HC SC", "A4"},
        {BookIndexUser::ChangeBookWindow, "HC SC", "A4"},
        {BookIndexUser::PlainReader, "HC OLD SC", "A4 A3"},
        {BookIndexUser::Autolayout, "HC OLD SC", "A4 A3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kUserNames[int(c.user)]);
        QVariantMap model;
        ASSERT_TRUE(catalogue::readBookIndex(path, c.user, model));
        const QVariantList types = model.value(catalogue::kBookTypeList).toList();
        EXPECT_EQ(codes(types, catalogue::kBookTypeCode), c.types);
        const QVariantList sizeSets = model.value(catalogue::kSizeList).toList();
        // The set without a booktype attribute counts too, so a missing scope does not remove a
        // set from the list.
        ASSERT_EQ(sizeSets.size(), 2);
        EXPECT_EQ(codes(sizeSets.first().toMap().value(catalogue::kBookSizeSet).toList(), catalogue::kBookSizeCode),
                  c.sizes);

        // The not-selected entry takes position 0 for the pickers and moves HC to position 1.
        const QVariantMap hardcover = types.at(c.user == BookIndexUser::Pickers ? 1 : 0).toMap();
        // The raw key keeps the text as written in the file, and the name key holds what the text
        // table made of it.
        EXPECT_EQ(hardcover.value(catalogue::kBookTypeRaw), "#TYPE_HC");
        EXPECT_EQ(hardcover.value(catalogue::kBookTypeName), "Hardcover");
        if (c.user == BookIndexUser::Pickers) {
            EXPECT_EQ(types.first().toMap().value(catalogue::kBookTypeName),
                      platform::LocalizedStrings::localized("STR_LANG_NOTSELECTED"));
            EXPECT_EQ(types.first().toMap().value(catalogue::kBookTypeRaw).toString(), "");
        }
    }

    QVariantMap model;
    ASSERT_TRUE(catalogue::readBookIndex(path, BookIndexUser::PlainReader, model));
    EXPECT_EQ(model.value(catalogue::kBookIndexID), "bookindex_test");
    EXPECT_EQ(model.value(catalogue::kBookIndexVersion), "1.2");
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
    EXPECT_EQ(model.value(catalogue::kBookIndexChecksum).toString().size(), 64);
    // Scope lists split at every comma; an absent one is empty.
    EXPECT_EQ(model.value(catalogue::kSizeList).toList().first().toMap().value(catalogue::kBookTypeCode).toStringList(),
              QStringList({"HC", "SC"}));
    EXPECT_TRUE(model.value(catalogue::kSizeList).toList().last().toMap().value(catalogue::kBookTypeCode).toStringList().isEmpty());
    const QVariantMap colorSpaceSet = model.value(catalogue::kColorSpaceList).toList().first().toMap();
    // finish="" is present but empty and gives a list with one empty code, unlike an absent
    // attribute, which gives an empty list. The choice of a file depends on this difference.
    EXPECT_EQ(colorSpaceSet.value(catalogue::kFinishingCode).toStringList(), QStringList({""}));
    const QVariantMap srgb = colorSpaceSet.value(catalogue::kColorSpaceSet).toList().first().toMap();
    EXPECT_EQ(srgb.value(catalogue::kColorSpaceFile), "sRGB.icc");
    EXPECT_EQ(srgb.value(catalogue::kColorSpaceName), "sRGB");
    EXPECT_EQ(model.value(catalogue::kBookSpecList).toList().first().toMap().value(catalogue::kFilePath),
              "/books/hc.xml");
    EXPECT_EQ(model.value(catalogue::kOrderFormList).toList().size(), 1);
    EXPECT_TRUE(model.contains(catalogue::kUIList));

    // Missing containers leave their lists out; the file lists are always there.
    const QString bare = writeDefinition("bookindex_bare.xml", bookIndex("<size/>"));
    // The map still holds the full model of the previous read, so the absent type list also shows
    // that a new read does not merge into old content.
    ASSERT_TRUE(catalogue::readBookIndex(bare, BookIndexUser::ChangeBookWindow, model));
    EXPECT_FALSE(model.contains(catalogue::kBookTypeList));
    EXPECT_TRUE(model.contains(catalogue::kSizeList));
    EXPECT_FALSE(model.contains(catalogue::kPageList));
    EXPECT_TRUE(model.value(catalogue::kXMLFormatList).toList().isEmpty());
    ASSERT_TRUE(catalogue::readBookIndex(bare, BookIndexUser::Pickers, model));
    // Even without a booktype container the pickers get a type list, and its single entry is the
    // not-selected one.
    EXPECT_EQ(model.value(catalogue::kBookTypeList).toList().size(), 1);
}

TEST_F(BookIndexModel, PlainReaderNotesTheCurrentProduct)
{
    struct Case {
        const char* name;
        QByteArray typeAttributes;
        const char* type;
        const char* size;
        // message and convert are true when the attribute is present and not exactly "false", so
        // an empty value or "FALSE" sets them. hidden is true when the type, or the size within a
        // set that admits the type, has visible="false".
        bool message, convert, hidden;
        const char* openMessage;
    };
    // The opening message comes from the last element whose booktype is exactly the product's
    // code: HC skips "first" and gets the text of #MESSAGE_HC. "HC,SC" is not split here, so SC
    // gets an empty message. XX with A3 is not hidden, since the set that hides A3 names HC and SC
    // alone.
    const Case cases[] = {
        {"flags set", "message=\"yes\" convert=\"\"", "HC", "A4", true, true, false, "Handle with care"},
        {"exactly false", "message=\"false\" convert=\"false\"", "HC", "A4", false, false, false, "Handle with care"},
        {"False is set", "message=\"False\" convert=\"FALSE\"", "HC", "A4", true, true, false, "Handle with care"},
        {"absent", "", "HC", "A4", false, false, false, "Handle with care"},
        {"hidden type", "visible=\"false\"", "HC", "A4", false, false, true, "Handle with care"},
        {"hidden size", "", "HC", "A3", false, false, true, "Handle with care"},
        {"size hidden only for another type", "", "XX", "A3", false, false, false, ""},
        {"type named in a list only", "", "SC", "A4", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The attributes of the case go into the HC item alone, so the rows for SC and XX run
        // against fixed items.
        const QString path = writeDefinition(
            "bookindex_test.xml",
            bookIndex("<booktype><booktype-item val=\"HC\" " + c.typeAttributes
                      + ">Hardcover</booktype-item><booktype-item val=\"SC\">Softcover</booktype-item>"
                        "<booktype-item val=\"XX\">Other</booktype-item></booktype>"
                        "<size><size-set booktype=\"HC,SC\"><size-item val=\"A3\" visible=\"false\"/>"
                        "<size-item val=\"A4\"/></size-set></size>"
                        "<bookopen-message booktype=\"HC\">first</bookopen-message>"
                        "<bookopen-message booktype=\"HC,SC\">listed</bookopen-message>"
                        "<bookopen-message booktype=\"HC\">#MESSAGE_HC</bookopen-message>"));
        catalogue::CurrentProduct current;
        // The type and size codes are inputs and must be filled in before the read, which then
        // sets the flags and the message in the same object.
        current.typeCode = c.type;
        current.sizeCode = c.size;
        QVariantMap model;
        ASSERT_TRUE(catalogue::readBookIndex(path, BookIndexUser::PlainReader, model, &current));
        EXPECT_EQ(current.message, c.message);
        EXPECT_EQ(current.convert, c.convert);
        EXPECT_EQ(current.hidden, c.hidden);
        EXPECT_EQ(current.openMessage, c.openMessage);
        // The plain reader keeps hidden products in its lists.
        EXPECT_EQ(model.value(catalogue::kBookTypeList).toList().size(), 3);
    }
}

// A scope admits a code when its list holds that code or "ALL", and all five scopes have to admit
// theirs. Text is compared as it stands: "X, A" splits into "X" and " A", so the code "A" finds
// nothing while " A" does.
TEST(BookIndexChoiceRule, FirstEntryWhoseFiveListsAdmitTheProductWins)
{
    const auto entry = [](const char* type, const char* size, const char* page, const char* finish,
                          const char* colorSpace, const char* path) {
        // A null pointer becomes a null QString and stands for an absent attribute, while ""
        // stands for one that is present but empty. Turning both into "" would lose the "absent
        // scope" case.
        const auto list = [](const char* attribute) {
            return catalogue::scopeList(attribute ? QString::fromUtf8(attribute) : QString());
        };
        return QVariant(QVariantMap{{catalogue::kBookTypeCode, list(type)},
                                    {catalogue::kBookSizeCode, list(size)},
                                    {catalogue::kPageCode, list(page)},
                                    {catalogue::kFinishingCode, list(finish)},
                                    {catalogue::kColorSpaceCode, list(colorSpace)},
                                    {catalogue::kFilePath, path}});
    };
    struct Case {
        const char* name;
        QVariantList entries;
        catalogue::ProductCodes product;
        const char* expected; // nullptr: none
        // Where the new-book window's rule, under which an empty page or finish
        // code also meets an empty element, answers otherwise.
        std::optional<const char*> newBookExpected = std::nullopt;
    };
    // By default an empty page or finish code is admitted by "ALL" but not by an empty element, so
    // the empty finish passes over "/empty" and takes "/all". Type and colour space do match an
    // empty element under both rules. An empty list admits nothing, not even an empty code.
    const Case cases[] = {
        {"exact", {entry("A", "S", "p1", "F", "C", "/a")}, {"A", "S", "p1", "F", "C"}, "/a"},
        {"blank after the comma", {entry("X, A", "S", "p1", "F", "C", "/a")}, {"A", "S", "p1", "F", "C"}, nullptr},
        {"blank kept in the code", {entry("X, A", "S", "p1", "F", "C", "/a")}, {" A", "S", "p1", "F", "C"}, "/a"},
        {"ALL beside a code", {entry("X,ALL", "ALL", "ALL", "ALL", "ALL", "/a")}, {"A", "S", "p", "F", "C"}, "/a"},
        {"first of two", {entry("A", "S", "ALL", "ALL", "ALL", "/first"), entry("A", "S", "p1", "F", "C", "/second")},
         {"A", "S", "p1", "F", "C"}, "/first"},
        {"empty finish against named finishes",
         {entry("A", "S", "p1", "F", "C", "/named"), entry("A", "S", "p1", "", "C", "/empty"),
          entry("A", "S", "p1", "ALL", "C", "/all")},
         {"A", "S", "p1", "", "C"}, "/all", "/empty"},
        {"empty page against an empty element", {entry("A", "S", ",p1", "F", "C", "/a")}, {"A", "S", "", "F", "C"},
         nullptr, "/a"},
        {"empty colour space against an empty element", {entry("A", "S", "p1", "F", "X,", "/a")},
         {"A", "S", "p1", "F", ""}, "/a"},
        {"empty type against an empty element", {entry("", "S", "p1", "F", "C", "/a")}, {"", "S", "p1", "F", "C"},
         "/a"},
        {"absent scope", {entry("A", "S", "p1", "F", nullptr, "/a")}, {"A", "S", "p1", "F", ""}, nullptr},
        {"no entries", {}, {"A", "S", "p1", "F", "C"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> path = catalogue::chosenFilePath(c.entries, c.product);
        // The result is an optional, so "(none)" keeps the case of no matching entry apart from a
        // match whose path is empty.
        EXPECT_EQ(path.value_or("(none)"), c.expected ? c.expected : "(none)");
        // Cases that leave newBookExpected unset must answer the same under both rules, including
        // those whose expected value is nullptr.
        const char* newBook = c.newBookExpected.value_or(c.expected);
        EXPECT_EQ(catalogue::chosenFilePath(c.entries, c.product, catalogue::EmptyCodeMatch::EmptyElement)
                      .value_or("(none)"),
                  newBook ? newBook : "(none)")
            << "new-book rule";
    }
}
