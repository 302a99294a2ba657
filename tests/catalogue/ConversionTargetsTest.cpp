#include "catalogue/ConversionTargets.h"

#include "CatalogueFixtures.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"

using namespace cataloguefixtures;
using catalogue::ConversionTargetsUser;

namespace {

// Types, sizes, page counts, finishes and colour spaces whose sets overlap, so
// that duplicates and first matches show.
const QByteArray kIndex = bookIndex(R"(
  <booktype>
    <booktype-item val="HC">Hardcover</booktype-item>
    <booktype-item val="SC">Softcover</booktype-item>
    <booktype-item val="HID" visible="false">Hidden</booktype-item>
    <booktype-item val="LF">Hardcover</booktype-item>
    <booktype-item val="PH">Photo</booktype-item>
  </booktype>
  <size>
    <size-set booktype="HC,SC,LF,HID"><size-item val="A4"/><size-item val="A5"/></size-set>
    <size-set booktype="ALL"><size-item val="SQ"/></size-set>
    <size-set booktype="PH"><size-item val="CARD"/></size-set>
  </size>
  <page>
    <page-set booktype="HC,SC,LF,HID" size="ALL"><page-item val="p24">24 pages</page-item><page-item val="p32">32 pages</page-item></page-set>
    <page-set booktype="HC" size="A4"><page-item val="p24">24 again</page-item><page-item val="p48">48 pages</page-item></page-set>
  </page>
  <finish>
    <finish-set booktype="ALL" size="ALL" page="ALL"><finish-item val="MATT"/><finish-item val="GLOSS"/></finish-set>
    <finish-set booktype="HC" size="A4" page="p24"><finish-item val="GLOSS"/></finish-set>
  </finish>
  <colorspace>
    <colorspace-set booktype="ALL" size="ALL" page="ALL" finish="ALL">
      <colorspace-item val="RGB" filepath="rgb.icc"/><colorspace-item val="CMYK"/>
    </colorspace-set>
  </colorspace>
)");

const ConversionTargetsUser kConversionUsers[] = {ConversionTargetsUser::ChangeBookWindow, ConversionTargetsUser::Autolayout};

// Each entry of a catalogue list as "type/size/page/finish:item codes", the
// scopes it has, entries joined by "; ".
QString summary(const QVariantMap& catalogue, const QString& listKey, const QString& setKey, const QString& codeKey)
{
    QStringList entries;
    for (const QVariant& value : catalogue.value(listKey).toList()) {
        const QVariantMap entry = value.toMap();
        QStringList scopes;
        for (const QString& key : {catalogue::kBookTypeCode, catalogue::kBookSizeCode, catalogue::kPageCode,
                                   catalogue::kFinishingCode}) {
            if (entry.contains(key))
                scopes.append(entry.value(key).toStringList().join('|'));
        }
        entries.append(scopes.join('/') + ':' + codes(entry.value(setKey).toList(), codeKey));
    }
    return entries.join("; ");
}

class ConversionTargets : public ::testing::Test {
protected:
    catalogue::ConversionTargets build(const QByteArray& converts, ConversionTargetsUser user)
    {
        writeDefinition("books/current.xml", bookSpec(converts));
        QVariantMap model;
        EXPECT_TRUE(catalogue::readBookIndex(writeDefinition("bookindex_test.xml", kIndex),
                                             user == ConversionTargetsUser::Autolayout
                                                 ? catalogue::BookIndexUser::Autolayout
                                                 : catalogue::BookIndexUser::ChangeBookWindow,
                                             model));
        return catalogue::buildConversionTargets(model, user);
    }

    void SetUp() override { setCurrentBook("SC", "A4", "p24", "MATT", "RGB", "/books/current.xml"); }
};

} // namespace

TEST_F(ConversionTargets, BothBuildersFollowTheirOwnRules)
{
    const QByteArray anySource = R"(<converts booktype="SC" size="A4" page="ALL" finish="ALL">)";
    struct Case {
        const char* name;
        QByteArray converts;
        // Expected summaries: [0] change-book window, [1] autolayout; nullptr is not looked at.
        const char* types[2];
        const char* sizes[2];
        const char* pages[2];
        const char* finishes[2];
        const char* colorSpaces[2];
    };
    const Case cases[] = {
        {"finish scope skips a converts",
         R"(<converts booktype="SC" size="A4" page="ALL" finish="GLOSS"><conv booktype="HC" size="A4"/></converts>)"
             + anySource + R"(<conv booktype="SC" size="A5" page="p24" finish="MATT" colorspace="RGB"/></converts>)",
         {"SC", "SC"},
         {"SC:A5", "SC:A5"},
         {"SC/A5:p24", "SC/A5:p24"},
         {"SC/A5/p24:MATT", "SC/A5/p24:MATT"},
         {"SC/A5/p24/MATT:RGB", "SC/A5/p24/MATT:RGB"}},
        {"absent finish, absent colour space",
         R"(<converts booktype="SC" size="A4" page="ALL"><conv booktype="HC" size="A4" page="p48"/></converts>
            <converts booktype="SC" size="A4" page="ALL" finish="MATT"><conv booktype="LF" size="A5" page="p32"/></converts>)",
         {"LF", "HC LF"},
         {"LF:A5", "HC:A4; HC:A5; LF:A5"},
         {"LF/A5:p32", "HC/A4:p48; HC/A4:p32; LF/A5:p32"},
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {"two page codes offered", anySource + R"(<conv booktype="SC" size="A5" page="p32,p24"/></converts>)",
         {"SC", "SC"},
         {nullptr, nullptr},
         {"SC/A5:p32", "SC/A5:p32 p24"},
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {"unknown page code, then a known one",
         anySource + R"(<conv booktype="SC" size="A5" page="p99,p24"/></converts>)",
         {"SC", "SC"},
         {nullptr, nullptr},
         {"SC/A5:p24", "SC/A5:p24"},
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {"ALL keeps duplicates", anySource + R"(<conv booktype="HC" size="A4" page="ALL"/></converts>)",
         {"HC", "HC"},
         {"HC:A4", "HC:A4"},
         {"HC/A4:p24 p32 p24 p48", "HC/A4:p24 p32 p24 p48"},
         {"HC/A4/p24:MATT GLOSS GLOSS; HC/A4/p32:MATT GLOSS; HC/A4/p24:MATT GLOSS GLOSS; HC/A4/p48:MATT GLOSS",
          "HC/A4/p24:MATT GLOSS GLOSS; HC/A4/p32:MATT GLOSS; HC/A4/p24:MATT GLOSS GLOSS; HC/A4/p48:MATT GLOSS"},
         {nullptr, nullptr}},
        {"specific codes",
         anySource + R"(<conv booktype="HC" size="A4" page="p24" finish="GLOSS,MATT" colorspace="CMYK,RGB"/></converts>)",
         {"HC", "HC"},
         {"HC:A4", "HC:A4"},
         {"HC/A4:p24", "HC/A4:p24 p24"},
         {"HC/A4/p24:GLOSS GLOSS", "HC/A4/p24:GLOSS GLOSS MATT; HC/A4/p24:GLOSS GLOSS MATT"},
         {"HC/A4/p24/GLOSS:CMYK; HC/A4/p24/GLOSS:CMYK",
          "HC/A4/p24/GLOSS:CMYK RGB; HC/A4/p24/GLOSS:CMYK RGB; HC/A4/p24/MATT:CMYK RGB; "
          "HC/A4/p24/GLOSS:CMYK RGB; HC/A4/p24/GLOSS:CMYK RGB; HC/A4/p24/MATT:CMYK RGB"}},
        {"two convs of one type",
         anySource + R"(<conv booktype="HC" size="A4" page="p48"/><conv booktype="HC" size="A5" page="p32"/></converts>)",
         {"HC HC", "HC HC"},
         {"HC:A4; HC:A5", "HC:A4; HC:A5; HC:A5"},
         {"HC/A4:p48; HC/A4:p32", "HC/A4:p48; HC/A4:p32; HC/A4:p32"},
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {"a conv naming two types", anySource + R"(<conv booktype="LF,HC" size="A4,SQ" page="p24"/></converts>)",
         {"LF", "LF HC"},
         {"LF,HC:SQ", "LF:A4 SQ; HC:A4 SQ"},
         {"LF,HC/SQ:", "LF/A4:p24; LF/SQ:p24; HC/A4:p24 p24; HC/SQ:p24"},
         {"", nullptr},
         {nullptr, nullptr}},
        {"a type the window hides", anySource + R"(<conv booktype="HID" size="SQ" page="p24"/></converts>)",
         {"", "HID"},
         {":SQ", "HID:SQ"},
         {"/SQ:", "HID/SQ:p24"},
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {"a size without page counts",
         anySource + R"(<conv booktype="PH" size="CARD" colorspace="CMYK,RGB"/></converts>)",
         {"PH", "PH"},
         {"PH:CARD", "PH:CARD"},
         {"PH/CARD:", "PH/CARD:"},
         {"", ""},
         {"PH/CARD:CMYK RGB", "PH/CARD:CMYK RGB"}},
        {"no applying converts", R"(<converts booktype="HC" size="A4" page="ALL" finish="ALL"><conv/></converts>)",
         {"", ""},
         {"", ""},
         {"", ""},
         {"", ""},
         {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int u = 0; u < 2; ++u) {
            SCOPED_TRACE(u == 0 ? "change-book window" : "autolayout");
            const QVariantMap result = build(c.converts, kConversionUsers[u]).bookSpecDict;
            const auto check = [&](const char* expected, const QString& list, const QString& set, const QString& code) {
                if (expected) {
                    EXPECT_EQ(summary(result, list, set, code), expected) << list.toStdString();
                }
            };
            if (c.types[u]) {
                EXPECT_EQ(codes(result.value(catalogue::kBookTypeList).toList(), catalogue::kBookTypeCode), c.types[u]);
            }
            check(c.sizes[u], catalogue::kSizeList, catalogue::kBookSizeSet, catalogue::kBookSizeCode);
            check(c.pages[u], catalogue::kPageList, catalogue::kPageSet, catalogue::kPageCode);
            check(c.finishes[u], catalogue::kFinishList, catalogue::kFinishingSet, catalogue::kFinishingCode);
            check(c.colorSpaces[u], catalogue::kColorSpaceList, catalogue::kColorSpaceSet, catalogue::kColorSpaceCode);
        }
    }
}

TEST_F(ConversionTargets, TableAndPreselection)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QVariantMap attributes = defaults.dictionary(foundation::kBookAttributes);
    attributes.insert(settings::kBookTypeValue, "Hardcover");
    defaults.setValue(foundation::kBookAttributes, attributes);
    const QByteArray converts = R"(<converts booktype="ALL" size="A4,A5" page="p24" finish="MATT">
        <conv booktype="HC" size="A4"><conv-rule from="C" to="C"/><conv-rule from="P" to="P,Q" noconvert="TRUE"/></conv>
        <conv booktype="SC" size="A4" page="p32" finish="MATT" colorspace="RGB"/>
        <conv booktype="LF" size="A4"/>
      </converts>)";

    // The window preselects the last target named like the current book.
    const catalogue::ConversionTargets window = build(converts, ConversionTargetsUser::ChangeBookWindow);
    EXPECT_EQ(codes(window.bookSpecDict.value(catalogue::kBookTypeList).toList(), catalogue::kBookTypeCode),
              "HC SC LF");
    EXPECT_EQ(window.currentTypeIndex, 2);
    ASSERT_EQ(window.convertsArray.size(), 3);
    const QVariantMap first = window.convertsArray.first().toMap();
    EXPECT_EQ(first.value(catalogue::kBookTypeCode).toStringList(), QStringList({"HC"}));
    EXPECT_EQ(first.value(catalogue::kPageCode).toStringList(), QStringList({"ALL"}));
    EXPECT_EQ(first.value(catalogue::kColorSpaceCode).toStringList(), QStringList({"ALL"}));
    const QVariantList rules = first.value(catalogue::kConvRule).toList();
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules.last().toMap(), (QVariantMap{{catalogue::kConvRuleFrom, QStringList{"P"}},
                                                 {catalogue::kConvRuleTo, QStringList{"P", "Q"}},
                                                 {catalogue::kConvRuleNoConvert, "TRUE"}}));
    EXPECT_TRUE(window.convertsArray.last().toMap().value(catalogue::kConvRule).toList().isEmpty());

    // The autolayout goes by code.
    EXPECT_EQ(build(converts, ConversionTargetsUser::Autolayout).currentTypeIndex, 1);

    // Nothing without a current book, a readable spec or a spec at all.
    const struct {
        const char* name;
        std::function<void()> change;
    } empties[] = {
        {"no book attributes", [&] { defaults.remove(foundation::kBookAttributes); }},
        {"empty book attributes", [&] { defaults.setValue(foundation::kBookAttributes, QVariantMap()); }},
        {"spec of another root",
         [&] { writeDefinition("books/other.xml", document("office", converts)); defaults.setValue(settings::kBookSpecFilePath, "/books/other.xml"); }},
        {"spec outside the folder", [&] { defaults.setValue(settings::kBookSpecFilePath, "/../books/current.xml"); }},
    };
    for (const auto& e : empties) {
        SCOPED_TRACE(e.name);
        SetUp();
        e.change();
        QVariantMap model;
        catalogue::readBookIndex(writeDefinition("bookindex_test.xml", kIndex),
                                 catalogue::BookIndexUser::ChangeBookWindow, model);
        const catalogue::ConversionTargets none
            = catalogue::buildConversionTargets(model, ConversionTargetsUser::ChangeBookWindow);
        EXPECT_TRUE(none.bookSpecDict.isEmpty());
        EXPECT_TRUE(none.convertsArray.isEmpty());
        EXPECT_EQ(none.currentTypeIndex, -1);
    }
}
