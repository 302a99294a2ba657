/*
 * Checks reading a book index, choosing files for a product, and taking conversion rules and page
 * areas from book specs, first on generated files and finally on the installed ones. ReadXMLFile
 * has to come first for the lists, setUserDefault, GetBookSpecFilePath and ReadConvRuleInfo, which
 * work on what it loaded; GetSpecPageInfo takes a spec path and needs no index. The user defaults
 * are shared state: setUserDefault writes the chosen book and its file paths there, and
 * ReadConvRuleInfo compares scopes with the current book held there.
 */
#include "catalogue/CTKRXmlBookIndex.h"

#include "CatalogueFixtures.h"
#include "AddressSpaceLimit.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/BookIndexService.h"
#include "catalogue/CatalogueKeys.h"
#include "foundation/GeometryText.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "project/CProject.h"

#include <QDir>
#include <QDirIterator>

using namespace cataloguefixtures;

namespace {

// The rules as "from>to/noconvert" texts, for comparing in one line.
QString rulesText(const std::optional<QVariantList>& rules)
{
    // Tells "no conv applies" apart from "a conv applies but has no rules", which gives an empty
    // text.
    if (!rules)
        return QStringLiteral("(none)");
    QStringList texts;
    for (const QVariant& value : *rules) {
        const QVariantMap rule = value.toMap();
        // The noconvert value is shown as the reader stores it, so "TRUE" keeps its case and a
        // missing attribute appears as "false".
        texts.append(rule.value(catalogue::kConvRuleFrom).toStringList().join(',') + '>'
                     + rule.value(catalogue::kConvRuleTo).toStringList().join(',') + '/'
                     + rule.value(catalogue::kConvRuleNoConvert).toString());
    }
    return texts.join(' ');
}

} // namespace

TEST(CTKRXmlBookIndex, ReadsThroughTheServiceAsTheProjectCodeDoes)
{
    writeDefinition("bookindex_test.xml",
                    bookIndex("<booktype><booktype-item val=\"HC\" visible=\"false\" convert=\"1\">Hard</booktype-item>"
                              "</booktype><size><size-set booktype=\"ALL\"><size-item val=\"A4\">A4</size-item>"
                              "</size-set></size><page/><finish/><colorspace/>"));
    // ReadBookIndex gets no path from its caller, so the file to read has to be named in the
    // office dictionary first.
    platform::UserDefaults::standard().setValue(foundation::kOffice,
                                                QVariantMap{{foundation::kOfficeBookIndex, "bookindex_test.xml"}});

    EXPECT_FALSE(CProject::ReadBookIndex("HC", "A4")); // nothing installed
    // The service is declared before the object that receives its address, so it is destroyed
    // after it.
    catalogue::BookIndexService service;
    ProjectBookIndexServices::Scoped installed(&service);
    const std::unique_ptr<ProjectBookIndexReader> index = CProject::ReadBookIndex("HC", "A4");
    ASSERT_TRUE(index);
    // The flags belong to the product passed in: HC has visible="false", convert="1" counts as set
    // because it is not "false", and the absent message attribute is not set.
    EXPECT_TRUE(index->isHidden());
    EXPECT_TRUE(index->isConvert());
    EXPECT_FALSE(index->isMessage());
    // The hidden type is still listed, so callers have to ask isHidden() and cannot conclude it
    // from the list.
    EXPECT_EQ(codes(index->bookTypes(), catalogue::kBookTypeCode), "HC");
    EXPECT_EQ(index->sizeGroups().size(), 1);
    EXPECT_TRUE(index->pageGroups().isEmpty());

    // A file that is no index reads, with empty lists; one that cannot be read does not.
    CTKRXmlBookIndex reader;
    EXPECT_TRUE(reader.ReadXMLFile(writeDefinition("other.xml", document("office", ""))));
    EXPECT_TRUE(reader.bookTypes().isEmpty());
    EXPECT_TRUE(reader.bookIndexDict().isEmpty());
    EXPECT_FALSE(reader.ReadXMLFile(TKRUtils::xmlRootFolderPath() + "/none.xml"));
}

TEST(CTKRXmlBookIndex, ASmallDamagedIndexIsReadWithoutABufferOfTheLargestIndex)
{
    if (!testsupport::kAddressSpaceLimitUsable)
        GTEST_SKIP() << "the sanitizer reserves the address space itself";
    // The text stops inside the opening tag and is written without a checksum stamp, so there is
    // nothing in it to load.
    const QString path = writeDefinition("bookindex_small.xml", "<bookindex", false);
    // The index is created inside the lambda so that its memory is claimed under the limit. The
    // result of ReadXMLFile is dropped on purpose: what counts is that the read finishes and
    // leaves the type list empty.
    const auto read = [&] {
        CTKRXmlBookIndex index;
        index.ReadXMLFile(path);
        return index.bookTypes().isEmpty();
    };
    // 64 << 20 is 67,108,864 bytes, or 64 MiB. The limit applies to a whole process, so a child
    // takes it and the remaining tests keep their address space.
    EXPECT_EQ(testsupport::inChildWithAddressSpaceHeadroom(64 << 20, read), std::optional<bool>(true));
}

TEST(CTKRXmlBookIndex, SetUserDefaultReplacesTheAttributesAndKeepsUnmatchedPaths)
{
    // Each element probes one outcome: the spec admits both cases below, the order form needs the
    // finish MATT, and the xmlfmt element with colorspace="" admits only a product without a
    // colour space.
    const QString path = writeDefinition(
        "bookindex_test.xml",
        bookIndex("<spec booktype=\"HC\" size=\"A4\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" filepath=\"/hc.xml\"/>"
                  "<orderform booktype=\"HC\" size=\"A4\" page=\"ALL\" finish=\"MATT\" colorspace=\"ALL\" "
                  "filepath=\"/matt.xml\"/>"
                  "<xmlfmt booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"\" filepath=\"\"/>"));
    CTKRXmlBookIndex index;
    ASSERT_TRUE(index.ReadXMLFile(path));
    platform::UserDefaults& defaults = platform::UserDefaults::standard();

    struct Case {
        const char* name;
        TTKRXMLValue finish;
        TTKRColorSpace colorSpace;
        // QVariantMap returns its keys sorted, so these lists have to be in alphabetical order.
        QStringList keys;      // of the new "BookAttributes"
        const char* orderForm; // "OrderFormFilePath" afterwards
        const char* xmlFormat; // "XMLFormatFilePath" afterwards
    };
    // An empty code leaves out the whole group of keys, even when a value comes with it, as
    // "Gloss" does here. A path is overwritten only when an entry matches: the second case matches
    // xmlfmt and stores its empty path, while its order form finds no match and stays "old".
    const Case cases[] = {
        {"everything chosen",
         {"MATT", "Matt"},
         {"SRGB", "sRGB.icc", "sRGB"},
         {"BookTypeKey", "BookTypeValue", "ColorSpaceFile", "ColorSpaceKey", "ColorSpaceValue", "FinishKey",
          "FinishValue", "PageKey", "PageValue", "SizeKey", "SizeValue"},
         "/matt.xml",
         "old"},
        {"no finish, no colour space",
         {"", "Gloss"},
         {"", "x.icc", "X"},
         {"BookTypeKey", "BookTypeValue", "PageKey", "PageValue", "SizeKey", "SizeValue"},
         "old",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover key shows that the dictionary is replaced and not merged, because it must
        // be gone from the keys compared below.
        defaults.setValue(foundation::kBookAttributes, QVariantMap{{"Leftover", "1"}});
        for (const QString& key : {settings::kBookSpecFilePath, settings::kOrderFormFilePath,
                                   settings::kXMLFormatFilePath, settings::kUIFilePath})
            defaults.setValue(key, "old");

        index.setUserDefault({"HC", "Hardcover"}, {"A4", "A4 raw"}, {"p24", "24"}, c.finish, c.colorSpace);
        // Written to disk at once: a fresh reading of the file sees it.
        const platform::UserDefaults onDisk(platform::UserDefaults::standardFilePath());
        const QVariantMap attributes = onDisk.dictionary(foundation::kBookAttributes);
        EXPECT_EQ(attributes.keys(), c.keys);
        EXPECT_EQ(attributes.value("BookTypeValue"), "Hardcover");
        EXPECT_EQ(attributes.value("SizeKey"), "A4");
        // A missing key yields an invalid QVariant, which differs from a stored empty string.
        EXPECT_EQ(attributes.value("ColorSpaceFile"), c.colorSpace.code.empty() ? QVariant() : QVariant("sRGB.icc"));
        EXPECT_EQ(onDisk.string(settings::kBookSpecFilePath), "/hc.xml");
        EXPECT_EQ(onDisk.string(settings::kOrderFormFilePath), c.orderForm);
        EXPECT_EQ(onDisk.string(settings::kXMLFormatFilePath), c.xmlFormat);
        // The index has no element for this path, so the old value must survive in both cases.
        EXPECT_EQ(onDisk.string(settings::kUIFilePath), "old");
    }

    EXPECT_EQ(index.GetBookSpecFilePath({"HC", "A4", "p1", "", "X"}), "/hc.xml");
    // With no matching spec the getter returns an empty string, so callers have to test for that
    // before using the path.
    EXPECT_EQ(index.GetBookSpecFilePath({"SC", "A4", "p1", "", "X"}), "");
}

// Two books are involved: the product passed in selects the spec file, and the current book from
// the user defaults is compared with the scopes of converts and conv inside it. An absent scope
// applies to any book here, whereas in the choice of a file it admits none.
TEST(CTKRXmlBookIndex, ConversionRulesComeFromTheFirstConvThatAdmitsTheCurrentBook)
{
    const QString index = writeDefinition(
        "bookindex_test.xml",
        bookIndex("<spec booktype=\"HC\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" "
                  "filepath=\"/books/hc.xml\"/>"
                  "<spec booktype=\"ODD\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" "
                  "filepath=\"/books/odd.xml\"/>"
                  "<spec booktype=\"OUT\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\" "
                  "filepath=\"/../outside.xml\"/>"));
    // The first conv names HC, the product's type and not the current book's, so its NOT>CURRENT
    // rule would show up if the wrong book were compared. The LATER conv also admits p24 but
    // stands behind one that already applied.
    writeDefinition("books/hc.xml", bookSpec(R"(
      <converts booktype="SC" size="A4" page="ALL" finish="MATT">
        <conv booktype="HC" size="A4"><conv-rule from="NOT" to="CURRENT"/></conv>
        <conv booktype="SC" size="A4"><conv-rule from="C1" to="C2"/></conv>
      </converts>
      <converts booktype="SC" size="A4" page="ALL">
        <conv booktype="SC" size="A5"><conv-rule from="X" to="Y"/></conv>
        <conv booktype="ALL" size="A4,B5" page="p24">
          <conv-rule from="P1,P2" to="Q1"/><conv-rule from="P3" to="Q3" noconvert="TRUE"/><conv-rule from="R"/>
        </conv>
        <conv booktype="ALL" page="p24"><conv-rule from="LATER" to="LATER"/></conv>
      </converts>
      <converts booktype="LF"><conv/></converts>
      <converts booktype="ALL" size="ALL" colorspace="CMYK"><conv><conv-rule from="CM" to="YK"/></conv></converts>
    )"));
    writeDefinition("books/odd.xml", document("catalogue", "<converts><conv><conv-rule from=\"A\"/></conv></converts>"));
    // This file exists and its rule has no scopes, so it would apply to any book. An answer of
    // "(none)" for OUT therefore means the path was refused, not that no rule fitted.
    testsupport::writeFile(TKRUtils::appUserRootFolderPath() + "/outside.xml",
                           bookSpec("<converts><conv><conv-rule from=\"OUT\" to=\"OUT\"/></conv></converts>"));

    CTKRXmlBookIndex reader;
    ASSERT_TRUE(reader.ReadXMLFile(index));
    struct Case {
        const char* name;
        const char* product; // the book type of the file's product
        QStringList current; // type, size, page, finish, colour space of the open book
        const char* rules;
    };
    // With page p32, finish GLOSS and colour space CMYK the second converts applies, but its conv
    // elements want A5 or p24, so the search goes on to the last converts and finds CM>YK. With
    // RGB that one does not apply either, and the result is "(none)".
    const Case cases[] = {
        {"absent finish applies to every finish", "HC", {"SC", "A4", "p24", "GLOSS", "RGB"},
         "P1,P2>Q1/false P3>Q3/TRUE R>/false"},
        {"first applying converts", "HC", {"SC", "A4", "p24", "MATT", "RGB"}, "C1>C2/false"},
        {"no applying conv falls through", "HC", {"SC", "A4", "p32", "GLOSS", "CMYK"}, "CM>YK/false"},
        {"conv without rules", "HC", {"LF", "A4", "p24", "", ""}, ""},
        {"nothing applies", "HC", {"SC", "A4", "p32", "GLOSS", "RGB"}, "(none)"},
        {"no spec for the product", "XX", {"SC", "A4", "p24", "GLOSS", "RGB"}, "(none)"},
        {"spec of another root", "ODD", {"SC", "A4", "p24", "GLOSS", "RGB"}, "(none)"},
        {"spec outside the definition folder", "OUT", {"SC", "A4", "p24", "GLOSS", "RGB"}, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to run before each reading, since the rules depend on the book stored in the user
        // defaults at that moment.
        setCurrentBook(c.current[0], c.current[1], c.current[2], c.current[3], c.current[4]);
        EXPECT_EQ(rulesText(reader.ReadConvRuleInfo({c.product, "A4", "p24", "MATT", "RGB"})).toStdString(), c.rules);
    }
    // Without a current book only scopes that are absent or "ALL" apply.
    platform::UserDefaults::standard().remove(foundation::kBookAttributes);
    // Every converts in hc.xml names at least one code: SC in the first two, LF in the third and
    // CMYK in the last. With no current book none of them can apply.
    EXPECT_EQ(rulesText(reader.ReadConvRuleInfo({"HC", "A4", "p24", "MATT", "RGB"})).toStdString(), "(none)");
}

TEST(CTKRXmlBookIndex, SpecPageInfoOfTheFirstDataFileWithTheId)
{
    // The fragment goes in without a stamp, and its data file must still be found through the spec
    // that includes it.
    writeDefinition("parts/extra.xml",
                    "<datafile id=\"INC\"><finish-area x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></datafile>", false);
    testsupport::writeFile(TKRUtils::appUserRootFolderPath() + "/outside.xml",
                           "<datafile id=\"OUT\"><fill-area x=\"1\" y=\"1\" width=\"1\" height=\"1\"/></datafile>");
    // The spec holds repeated and malformed parts on purpose: two finish areas, two data files
    // named P, a width too large for a double and a height that is no number.
    const QString spec = writeDefinition("books/page.xml", bookSpec(R"(
      <files>
        <datafile id="P">
          <whitebase width="3000.5" height="2000" dpi="300" origin-x="9"/>
          <finish-area x="10" y="20" width="2980" height="1960"/>
          <finish-area x="0" y="0" width="1" height="1"/>
          <adsorb left="5" right="6" top="7"/>
          <fill-area x="0" y="0" width="1500" height="2000"/>
          <fill-area x="1500" y="0" width="1e999" height="abc"/>
          <box-area boxid="B1" name="Box">
            <box-mount-area offset="1" x="1" y="2" width="3" height="4" max-x="0" max-y="0" max-width="5" max-height="6"/>
            <box-mount-area x="7" y="8" width="9" height="10"/>
          </box-area>
        </datafile>
        <datafile id="P"><finish-area x="99" y="99" width="99" height="99"/></datafile>
        <datafile id="Q"><name>No areas</name></datafile>
      </files>
      <files xmlns:xi="http://www.w3.org/2001/XInclude">
        <xi:include href="../parts/extra.xml"/>
        <xi:include href="../../outside.xml"/>
      </files>
    )"));

    CTKRXmlBookIndex reader; // needs no reading of the index
    const QVariantMap page = reader.GetSpecPageInfo(spec, "P");
    // The first finish-area of the first data file wins, so neither the 1 by 1 area nor the 99s of
    // the second P may appear.
    EXPECT_EQ(page.value(book::kFinishArea), foundation::stringFromRect(QRectF(10, 20, 2980, 1960)));
    // The whole map is compared, so an attribute outside this set, such as origin-x, must not be
    // passed on.
    EXPECT_EQ(page.value(book::kWhiteBase).toMap(),
              (QVariantMap{{book::kSize, foundation::stringFromSize(QSizeF(3000.5, 2000))}, {book::kDPI, "300"}}));
    EXPECT_EQ(page.value(book::kAdsorb).toMap(),
              (QVariantMap{{book::kLeft, "5"}, {book::kRight, "6"}, {book::kTop, "7"}, {book::kBottom, ""}}));
    // 1e999 overflows a double and "abc" is no number. Both become 0, and the area stays in the
    // list with its position 1500, 0.
    EXPECT_EQ(page.value(book::kFillArea).toStringList(),
              QStringList({foundation::stringFromRect(QRectF(0, 0, 1500, 2000)),
                           foundation::stringFromRect(QRectF(1500, 0, 0, 0))}));
    const QVariantList boxAreas = page.value(book::kBoxArea).toList();
    ASSERT_EQ(boxAreas.size(), 1);
    EXPECT_EQ(boxAreas.first().toMap().value(book::kBoxArea), "B1");
    const QVariantList mounts = boxAreas.first().toMap().value(book::kBoxMountArea).toList();
    ASSERT_EQ(mounts.size(), 2);
    EXPECT_EQ(mounts.first().toMap(),
              (QVariantMap{{book::kOffset, "1"},
                           {book::kBoxMountAreaBox, foundation::stringFromRect(QRectF(1, 2, 3, 4))},
                           {book::kBoxMountAreaMax, foundation::stringFromRect(QRectF(0, 0, 5, 6))}}));
    // A missing offset is stored as an empty string, so the key is present for each mount area.
    EXPECT_EQ(mounts.last().toMap().value(book::kOffset), "");

    // The page reads what was written: the same rectangle comes back.
    EXPECT_EQ(foundation::rectFromString(page.value(book::kFinishArea).toString()), QRectF(10, 20, 2980, 1960));

    const QVariantMap bare = reader.GetSpecPageInfo(spec, "Q");
    // The box and fill area lists are present even when empty, while finish area, white base and
    // adsorb are left out if the data file has none.
    EXPECT_EQ(bare.keys(), QStringList({book::kBoxArea, book::kFillArea}));
    EXPECT_TRUE(bare.value(book::kFillArea).toList().isEmpty());

    // The include is resolved from the folder of the spec: from books, ../parts/extra.xml leads to
    // parts/extra.xml inside the definition folder.
    EXPECT_EQ(reader.GetSpecPageInfo(spec, "INC").value(book::kFinishArea),
              foundation::stringFromRect(QRectF(1, 2, 3, 4)));
    // ../../outside.xml leads out of the definition folder and is not included, although the file
    // is there. The next lines show that ids are case-sensitive and that an empty id or a missing
    // spec gives an empty map and no error.
    EXPECT_TRUE(reader.GetSpecPageInfo(spec, "OUT").isEmpty());
    EXPECT_TRUE(reader.GetSpecPageInfo(spec, "p").isEmpty());
    EXPECT_TRUE(reader.GetSpecPageInfo(spec, "").isEmpty());
    EXPECT_TRUE(reader.GetSpecPageInfo(spec + ".missing", "P").isEmpty());
}

// Walks each installed index through every type, size and page count its scopes allow, with finish
// MATT and colour space SRGB fixed, and builds the album for each. The assertions inside the loops
// end the whole test, so one broken product hides the results of those after it.
TEST(CTKRXmlBookIndex, EveryShippedProductHasAReadableBookSpec)
{
    const QString installedRoot = TKRUtils::xmlOriginalRootFolderPath();
    QDirIterator indexes(installedRoot, {"bookindex_*.xml"}, QDir::Files);
    QStringList names;
    while (indexes.hasNext()) {
        const QString path = indexes.next();
        names.append(QFileInfo(path).fileName());
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(TKRSha256::checkXmlSHA256(path));
        CTKRXmlBookIndex index;
        ASSERT_TRUE(index.ReadXMLFile(path));
        EXPECT_FALSE(index.bookTypes().isEmpty());

        // Every product the lists offer has a spec that makes an album with pages.
        int products = 0;
        for (const QVariant& type : index.bookTypes()) {
            const QString typeCode = type.toMap().value(catalogue::kBookTypeCode).toString();
            for (const QVariant& sizeSet : index.sizeGroups()) {
                // Sizes are grouped by type and pages by type and size, so combinations that the
                // scopes rule out are skipped and need no spec.
                if (!catalogue::scopeAdmits(sizeSet.toMap().value(catalogue::kBookTypeCode).toStringList(), typeCode))
                    continue;
                for (const QVariant& size : sizeSet.toMap().value(catalogue::kBookSizeSet).toList()) {
                    const QString sizeCode = size.toMap().value(catalogue::kBookSizeCode).toString();
                    for (const QVariant& pageSet : index.pageGroups()) {
                        const QVariantMap set = pageSet.toMap();
                        if (!catalogue::scopeAdmits(set.value(catalogue::kBookTypeCode).toStringList(), typeCode)
                            || !catalogue::scopeAdmits(set.value(catalogue::kBookSizeCode).toStringList(), sizeCode))
                            continue;
                        for (const QVariant& page : set.value(catalogue::kPageSet).toList()) {
                            const QString pageCode = page.toMap().value(catalogue::kPageCode).toString();
                            SCOPED_TRACE((typeCode + ' ' + sizeCode + ' ' + pageCode).toStdString());
                            const CBookInfo product{typeCode.toStdString(), sizeCode.toStdString(),
                                                    pageCode.toStdString(), "MATT", "SRGB"};
                            const QString spec = index.GetBookSpecFilePath(product);
                            ASSERT_FALSE(spec.isEmpty());
                            setCurrentBook(typeCode, sizeCode, pageCode, "MATT", "SRGB");
                            QString title, message;
                            const auto album
                                = TKRAlbumObject::albumWithSpecXml(installedRoot + spec, &title, &message, nullptr);
                            ASSERT_TRUE(album) << message.toStdString();
                            // The number follows the first character of the page code: "p24" gives
                            // 24, so the album must have 25 pages.
                            EXPECT_EQ(album->getPageCount(), pageCode.mid(1).toInt() + 1);
                            const QString pageId = album->getPageArray().first()->getPageFileId();
                            // Uses an id taken from the album, which ties the two readers of the
                            // spec together: a page the album knows must also be found by
                            // GetSpecPageInfo.
                            EXPECT_FALSE(index.GetSpecPageInfo(installedRoot + spec, pageId).isEmpty());
                            // The organizer's layout chooser and the guide-line sets read each
                            // page's autolayout mount area; it names one of the page's box areas.
                            for (const auto& page : album->getPageArray()) {
                                const QString mount = page->getAlBoxMountAreaDict().value(book::kBoxArea).toString();
                                QStringList areas;
                                for (const QVariant& area : page->getBoxAreaArray())
                                    areas.append(area.toMap().value(book::kBoxArea).toString());
                                // An empty mount name fails even if a box area had an empty name
                                // too. Upper and lower case count as equal here, unlike the data
                                // file ids.
                                EXPECT_TRUE(!mount.isEmpty() && areas.contains(mount, Qt::CaseInsensitive))
                                    << page->getPageFileId().toStdString();
                                // The order PDF's page is the page picture with its bleed, the
                                // picture at its corner: without a size the PDF has no page.
                                EXPECT_EQ(page->getPdfPageSize(), QSizeF(page->getPageWidth(), page->getPageHeight()))
                                    << page->getPageFileId().toStdString();
                                EXPECT_EQ(page->getPdfPageOffset(), QPointF(0, 0)) << page->getPageFileId().toStdString();
                            }
                            ++products;
                        }
                    }
                }
            }
        }
        // If the scopes admitted no combination, the loops would check nothing and the test would
        // pass, so at least one product is required.
        EXPECT_GT(products, 0);
    }
    // QDirIterator promises no order, so the names are sorted before the comparison. The list is
    // exact: adding or removing an installed index means changing it here.
    names.sort();
    EXPECT_EQ(names, QStringList({"bookindex_eu.xml", "bookindex_jp.xml", "bookindex_us.xml"}));
}
