#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"

#include "foundation/GeometryText.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "settings/DefinitionXml.h"

using namespace bookfixtures;

namespace {

class SpecReading : public BookTest {};

QVariantMap firstDataFile(const QVariantMap& spec) { return spec.value(book::kDataFile).toList().value(0).toMap(); }

} // namespace

TEST_F(SpecReading, BadFilesGiveTheirFailureTextsToThePlacesOrOneAlert)
{
    const QByteArray good = bookSpec(dataFile("P") + pageSet("24", 2));
    QByteArray altered = good;
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(altered));
    altered.replace("Page 1", "Page 9"); // parses, but no longer matches its checksum
    QByteArray truncated = good;
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(truncated));
    truncated.chop(truncated.size() / 3);

    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
        bool stamp;
        QString failure;
    };
    const Case cases[] = {
        {"missing", {}, false, settings::kLangErrXmlFailed},
        {"altered", altered, false, settings::kLangErrXmlFailed},
        {"unstamped", good, false, settings::kLangErrXmlFailed},
        {"truncated", truncated, false, settings::kLangErrXmlFailed},
        {"not UTF-8", bookSpec("<files><datafile id=\"\xff\xfe\"/></files>"), true, settings::kLangErrXmlReadFailed},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY a \"aaaaaaaa\">]><bookspec id=\"&a;\" version=\"1\" checksum=\""
             + QByteArray(foundation::kXmlChecksumConstant) + "\"/>",
         true, settings::kLangErrXmlReadFailed},
        {"no version", bookSpec("", "id=\"B1\""), true, settings::kLangErrXmlReadFailed},
        {"data file without id", bookSpec("<files><datafile/></files>"), true, settings::kLangErrXmlReadFailed},
        {"page set without finish", bookSpec("<page-set booktype=\"A\" size=\"B\" page=\"C\"/>"), true,
         settings::kLangErrXmlReadFailed},
        {"document without title",
         bookSpec("<page-set booktype=\"A\" size=\"B\" page=\"C\" finish=\"D\"><document file=\"P\" "
                  "iofilename=\"x\"/></page-set>"),
         true, settings::kLangErrXmlReadFailed},
        {"guide stop without y", bookSpec("<files><datafile id=\"P\"><h-guideline-stop/></datafile></files>"), true,
         settings::kLangErrXmlReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TKRUtils::xmlRootFolderPath() + QStringLiteral("/bad.xml");
        QFile::remove(path);
        if (!c.bytes.isEmpty()) {
            if (c.stamp)
                writeSpec(QStringLiteral("bad.xml"), c.bytes);
            else
                ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        }
        const settings::DefinitionXml::FailureTexts expected = settings::DefinitionXml::failureTexts(c.failure, path);
        EXPECT_TRUE(expected.message.contains(path));

        QString title, message, button;
        EXPECT_FALSE(TKRAlbumObject::albumWithSpecXml(path, &title, &message, &button));
        EXPECT_EQ(title, expected.title);
        EXPECT_EQ(message, expected.message);
        EXPECT_EQ(button, expected.okButton);
        EXPECT_TRUE(scriptedUi().alerts().isEmpty());

        scriptedUi().expectAlert(0);
        EXPECT_FALSE(TKRAlbumObject::albumWithSpecXml(path));
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().first().title, expected.title);
        EXPECT_EQ(scriptedUi().alerts().first().message, expected.message);
        scriptedUi().reset();
    }
}

TEST_F(SpecReading, AnotherRootGivesAnEmptyBook)
{
    const QString path = writeSpec("other.xml", bookSpec(dataFile("P") + pageSet("24", 2), "id=\"B1\" version=\"3\"",
                                                         "productspec"));
    const auto album = TKRAlbumObject::albumWithSpecXml(path);
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->origDocumentDict().isEmpty());
    EXPECT_TRUE(album->getPageArray().isEmpty());
    EXPECT_EQ(album->getPageCount(), 0);
}

TEST_F(SpecReading, DataFilesKeepTheirRecordsAndDefaults)
{
    const QByteArray extra =
        "<finish-area x=\"10\" y=\"20\" width=\"12.5px\" height=\"abc\"/>"
        "<adsorb left=\"1\" right=\"2\"/>"
        "<box-area boxid=\"A1\"><box-mount-area offset=\"o\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
        "</box-area><box-area boxid=\"A2\" name=\"n\"><box-mount-area x=\"5\"/></box-area>"
        "<wb-quadrangle x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>"
        "<pdf-quadrangle x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>"
        "<flip x=\"0\" y=\"0\" width=\"10\" height=\"10\">Top</flip>"
        "<wb-path dash=\"1\"><line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\"/><arc cx=\"1\" cy=\"2\" xradius=\"3\"/></wb-path>";
    const QString path = writeSpec(
        "spec.xml",
        bookSpec("<files>" + dataFile("P", 3000, 2000, extra) + "<datafile id=\"P\" filepath=\"/second\"/>"
                 + "<datafile id=\"Q\" removable=\"TRUE\"/></files>"
                 + "<autolayout><variable-page>A,B</variable-page></autolayout>"
                 + "<autolayout><variable-page>C</variable-page></autolayout>"));
    QString failure;
    const auto spec = TKRAlbumObject::readSpecDictionary(path, &failure);
    ASSERT_TRUE(spec) << failure.toStdString();
    EXPECT_EQ(spec->value(book::kBookSpecID), "B1");
    EXPECT_EQ(spec->value(book::kAutoLayoutDelPageKey).toStringList(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(spec->value(book::kPageSet).toList().isEmpty());

    const QVariantMap p = firstDataFile(*spec);
    EXPECT_EQ(p.value(book::kDataFileFilePath), ""); // the first "P" wins over the second
    EXPECT_EQ(p.value(book::kRemovable), "false");
    EXPECT_EQ(foundation::rectFromString(p.value(book::kFinishArea).toString()), QRectF(10, 20, 12.5, 0));
    EXPECT_EQ(p.value(book::kAdsorb).toMap(), (QVariantMap{{"Left", "1"}, {"Right", "2"}}));
    EXPECT_EQ(p.value(book::kMaxImageSize), "{0, 0}");
    EXPECT_EQ(p.value(book::kWhiteBase).toMap().value(book::kDPI), "300");

    const QVariantMap boxArea = p.value(book::kBoxArea).toList().value(0).toMap();
    EXPECT_EQ(boxArea.keys(), QStringList{"BoxArea"}) << "a box area without name ends at its id";
    const QVariantMap named = p.value(book::kBoxArea).toList().value(1).toMap();
    EXPECT_EQ(named.keys(), (QStringList{"BoxArea", "BoxAreaName", "BoxMountArea"})) << "no autofit";
    EXPECT_EQ(named.value(book::kBoxMountArea).toList(), QVariantList{QVariantMap()}) << "a mount area ends at its offset";
    const QVariantMap quad = p.value(book::kWBQuadrangle).toList().value(0).toMap();
    EXPECT_EQ(quad.value(book::kType), "STANDERD");
    EXPECT_EQ(quad.value(book::kSColor), "000000");
    EXPECT_EQ(quad.value(book::kFOpacity), "0");
    EXPECT_EQ(quad, p.value(book::kPDFQuadrangle).toList().value(0).toMap());
    EXPECT_EQ(p.value(book::kFlip).toList().value(0).toMap().value(book::kFlipName), "Top");
    EXPECT_FALSE(p.contains(book::kPdfPath));

    const QVariantMap wbPath = p.value(book::kWhiteBasePath).toList().value(0).toMap();
    EXPECT_EQ(wbPath.value(book::kDash), "1");
    EXPECT_EQ(wbPath.value(book::kFColor), "000000");
    EXPECT_EQ(wbPath.value(book::kLine).toList().value(0).toList(), (QVariantList{QPointF(0, 0), QPointF(5, 0)}));
    EXPECT_EQ(wbPath.value(book::kArc).toList().value(0).toMap(),
              (QVariantMap{{"CenterPoint", "{1, 2}"}, {"XRadius", "3"}}));

    const QVariantMap q = spec->value(book::kDataFile).toList().value(2).toMap();
    EXPECT_EQ(q.value(book::kRemovable), "TRUE");
    EXPECT_FALSE(q.contains(book::kWhiteBase));
    EXPECT_FALSE(q.contains(book::kDataFileName));
}

TEST_F(SpecReading, PageSetsMatchTheProductChoice)
{
    struct Case {
        const char* name;
        QByteArray attributes; // of the only page set, but its page list
        QByteArray pageList;
        QString page;
        QString colorSpace;
        bool matches;
    };
    const QByteArray any = "booktype=\"A4,A5\" size=\"ALL\" finish=\"F\"";
    const Case cases[] = {
        {"no colour space matches any", any, "24", "24", "cmyk", true},
        {"an empty colour space matches only empty", any + " colorspace=\"\"", "24", "24", "srgb", false},
        {"... and the empty one", any + " colorspace=\"\"", "24", "24", "", true},
        {"listed colour space", any + " colorspace=\"cmyk,srgb\"", "24", "24", "srgb", true},
        {"second entry of a list", any, "24,32", "32", "srgb", true},
        {"blanks are kept", any, "24, 32", "32", "srgb", false},
        {"ALL pages", any, "ALL", "48", "srgb", true},
        {"another book type", "booktype=\"A3\" size=\"ALL\" finish=\"F\"", "24", "24", "srgb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProduct("A4", "M", c.page, "F", c.colorSpace);
        const QString path = writeSpec("sets.xml", bookSpec("<files>" + dataFile("P") + "</files>"
                                                            + pageSet(c.pageList, 3, "P", c.attributes)));
        const auto album = TKRAlbumObject::albumWithSpecXml(path);
        ASSERT_TRUE(album);
        EXPECT_EQ(album->getPageArray().size(), c.matches ? 3 : 0);
        EXPECT_EQ(album->getPageCount(), c.matches ? 3 : 0);
    }
}

TEST_F(SpecReading, PerPageDictionariesMergeTheFirstDataFileOfTheirDocument)
{
    const QString path = writeSpec(
        "merge.xml",
        bookSpec("<files>" + dataFile("P", 1000, 800, "<fill-area x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>")
                 + dataFile("P", 5, 5) + "</files>"
                 + "<page-set booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\">"
                   "<document file=\"P\" iofilename=\"cover\" pdftitle=\"Cover\">Front</document>"
                   "<document file=\"none\" iofilename=\"p1\" pdftitle=\"One\">Inside</document></page-set>"));
    const auto album = TKRAlbumObject::albumWithSpecXml(path);
    ASSERT_TRUE(album);
    ASSERT_EQ(album->curDocumentArray().size(), 2);
    const QVariantMap front = album->curDocumentArray().at(0);
    EXPECT_EQ(front.value(book::kDocumentName), "Front");
    EXPECT_EQ(front.value(book::kWhiteBase).toMap().value(book::kSize), "{1000, 800}");
    EXPECT_EQ(album->curDocumentArray().at(1).keys(),
              (QStringList{"Document_File", "Document_IOFileName", "Document_Name", "Document_PDFTitle"}));

    const auto cover = album->getPageArray().at(0);
    EXPECT_EQ(cover->getIOFileName(), "cover");
    EXPECT_EQ(cover->getPdfTitle(), "Cover");
    EXPECT_EQ(cover->getPageName(), "Front");
    EXPECT_EQ(cover->getPageWidth(), 1000);
    EXPECT_EQ(cover->getFillAreaArray(), QStringList{"{{1, 2}, {3, 4}}"});
    EXPECT_EQ(cover->getBackColorArray().size(), 1);
}

TEST_F(SpecReading, TheAutolayoutOffersOnePageCountPerDocumentCount)
{
    const QByteArray sets = pageSet("24", 24, "V") + pageSet("26", 24, "V") + pageSet("32,40", 32, "V");
    const QString path = writeSpec("counts.xml", bookSpec("<files>" + dataFile("V") + dataFile("W") + "</files>" + sets
                                                          + "<autolayout><variable-page>V,W</variable-page>"
                                                            "</autolayout>"));
    setProduct("A4", "M", "40", "F", "srgb");
    auto album = TKRAlbumObject::albumWithSpecXml(path);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->getAutolayoutPagepageUpDownDataArray(), (QStringList{"24", "32"}));
    EXPECT_EQ(album->getAutolayoutPageDecreaseProcessDic().value("32").toMap(),
              (QVariantMap{{"V", 32}, {"W", 0}}));
    EXPECT_EQ(album->getAutolayoutPageNameDic().value("24").toStringList().size(), 24);
    EXPECT_FALSE(album->getAutolayoutPageNameDic().contains("26"));
    EXPECT_EQ(album->getPageCount(), 32); // "40" is in the third set's list

    // A book made for the autolayout with a page count it does not offer takes the last one.
    setProduct("A4", "M", "26", "F", "srgb");
    AppDelegateState::sharedInstance().setIsNewAutolayout(true);
    album = TKRAlbumObject::albumWithSpecXml(path);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->getPageCount(), 32);
    AppDelegateState::sharedInstance().setIsNewAutolayout(false);
    album = TKRAlbumObject::albumWithSpecXml(path);
    EXPECT_EQ(album->getPageCount(), 24);
}
