/*
 * Follows a stored product, given as a list of codes, on its way to becoming the current book. The
 * codes are looked up in a fake book index, the matches go to the user defaults as the book
 * attributes, and an album is made from the book spec that the index names. The fixture installs
 * the index services and writes a two-page spec; the builders before it make the maps such an
 * index hands out. User defaults are shared state, so cases set or remove what they depend on
 * before calling the engine. A failing open must leave that state as it was.
 */
#include "project/CProject.h"

#include "BookFixtures.h"
#include "FakeBookIndex.h"

#include "model/book/TKRAlbumObject.h"
#include "project/ProjectKeys.h"

using namespace bookfixtures;

namespace {

using Codes = std::vector<std::string>;

QVariantMap bookType(const QString& code, const QString& raw)
{
    return {{project::kBookTypeCode, code}, {project::kBookTypeRaw, raw}};
}

// Common shape of an index entry: a code to match against and the raw text kept beside it. The key
// names differ from list to list, so the caller passes them in.
QVariantMap entry(const QString& codeKey, const QString& code, const QString& rawKey, const QString& raw)
{
    return {{codeKey, code}, {rawKey, raw}};
}

// A group pairs the book types it admits with the sizes it offers. The type code is a list here,
// unlike the single string in bookType.
QVariantMap sizeGroup(const QStringList& types, const QVariantList& sizes)
{
    return {{project::kBookTypeCode, types}, {project::kBookSizeSet, sizes}};
}

QVariantMap size(const QString& code, const QString& raw)
{
    return entry(project::kBookSizeCode, code, project::kBookSizeRaw, raw);
}

QVariantMap pageGroup(const QStringList& types, const QStringList& sizes, const QVariantList& pages)
{
    return {{project::kBookTypeCode, types}, {project::kBookSizeCode, sizes}, {project::kPageSet, pages}};
}

QVariantMap page(const QString& code, const QString& raw)
{
    return entry(project::kPageCode, code, project::kPageRaw, raw);
}

// Book type and size are left open with ALL, so the page list alone decides whether the group
// admits a product.
QVariantMap finishGroup(const QStringList& pages, const QVariantList& finishes)
{
    return {{project::kBookTypeCode, QStringList{"ALL"}},
            {project::kBookSizeCode, QStringList{"ALL"}},
            {project::kPageCode, pages},
            {project::kFinishingSet, finishes}};
}

QVariantMap finish(const QString& code, const QString& raw)
{
    return entry(project::kFinishingCode, code, project::kFinishingRaw, raw);
}

// One level further down: type, size and page are open, and just the finish list can shut a
// product out.
QVariantMap colorSpaceGroup(const QStringList& finishes, const QVariantList& spaces)
{
    return {{project::kBookTypeCode, QStringList{"ALL"}},
            {project::kBookSizeCode, QStringList{"ALL"}},
            {project::kPageCode, QStringList{"ALL"}},
            {project::kFinishingCode, finishes},
            {project::kColorSpaceSet, spaces}};
}

QVariantMap colorSpace(const QString& code, const QString& file, const QString& raw)
{
    return {{project::kColorSpaceCode, code}, {project::kColorSpaceFile, file}, {project::kColorSpaceRaw, raw}};
}

// A catalogue of two book types: every list has one group that admits the
// hardcover, and the softcover is offered no size at all.
FakeBookIndexReader catalogue()
{
    FakeBookIndexReader index;
    index.m_bookTypes = {bookType("HARD", "Hardcover"), bookType("SOFT", "Softcover")};
    index.m_sizeGroups = {sizeGroup({"HARD"}, {size("A4", "A4 portrait"), size("A5", "A5 portrait")})};
    // The ALL entry stands first and fits the page code asked for, so p24 yields ALL and not the
    // p24 entry behind it. The order is part of what the tests rely on.
    index.m_pageGroups = {pageGroup({"ALL"}, {"ALL"}, {page("ALL", "20 to 100"), page("p24", "24 pages")})};
    index.m_finishGroups = {finishGroup({"ALL"}, {finish("MATT", "Matt"), finish("GLOSS", "Gloss")})};
    index.m_colorSpaceGroups = {colorSpaceGroup({"ALL"}, {colorSpace("srgb", "/icc/srgb.icc", "sRGB"),
                                                          colorSpace("ALL", "/icc/any.icc", "Any")})};
    index.m_bookSpecFilePath = "/books/book.xml";
    return index;
}

class BookAttributes : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The file name matches the catalogue's m_bookSpecFilePath without its leading slash. The
        // page set of 2 is what getPageCount reports once the album is made.
        writeSpec("books/book.xml",
                  bookSpec("<files>" + dataFile("P", 1000, 800) + "</files>" + pageSet("ALL", 2, "P",
                                                                                         "booktype=\"ALL\" size=\"ALL\" finish=\"ALL\"")));
        // Tests adjust this index before they call CreateBook; the engine meets it through the
        // installed services.
        m_books.m_template = catalogue();
    }

    QVariantMap attributes() const
    {
        return platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    }

    FakeBookIndexServices m_books;
    // Declared after m_books and so destroyed before it: the installation ends while the services
    // still exist.
    FakeBookIndexServices::Scoped m_installed{&m_books};
};

} // namespace

TEST_F(BookAttributes, AStoredProductBecomesTheCurrentBookInTheIndexSpelling)
{
    m_books.m_template.m_message = true;
    m_books.m_template.m_openMessage = "Read this first";
    m_books.m_template.m_convert = true;

    CProject engine;
    // The codes come in the order file id, book type, size, page, finish, colour space. Here hard,
    // a4 and SRGB match in another case and are stored as HARD, A4 and srgb.
    ASSERT_TRUE(engine.CreateBook({"FILE-7", "hard", "a4", "p24", "", "SRGB"}));

    // The codes as the index writes them; the "ALL" page entry stands for the
    // stored count with its own code; no finish was stored.
    EXPECT_EQ(attributes(), (QVariantMap{{"BookTypeKey", "HARD"},
                                         {"BookTypeValue", "Hardcover"},
                                         {"SizeKey", "A4"},
                                         {"SizeValue", "A4 portrait"},
                                         {"PageKey", "ALL"},
                                         {"PageValue", "20 to 100"},
                                         {"ColorSpaceKey", "srgb"},
                                         {"ColorSpaceValue", "sRGB"},
                                         {"ColorSpaceFile", "/icc/srgb.icc"}}));
    EXPECT_TRUE(engine.m_bOpenMessage);
    EXPECT_EQ(engine.m_strOpenMessage, "Read this first");
    EXPECT_TRUE(engine.m_bConvertMode);
    ASSERT_TRUE(engine.curentAlbum());
    EXPECT_EQ(engine.curentAlbum()->getFileId(), "FILE-7");
    EXPECT_EQ(engine.curentAlbum()->getPageCount(), 2);

    // The writers read the codes back.
    EXPECT_EQ(CProject::GetBookType(), "HARD");
    EXPECT_EQ(CProject::GetPageSize(), "A4");
    EXPECT_EQ(CProject::GetPageNum(), "ALL");
    // No FinishKey was stored, and the accessor turns the missing key into an empty string.
    EXPECT_EQ(CProject::GetFinish(), "");
    EXPECT_EQ(CProject::GetColorSpace(), "srgb");
}

// The catalogue's single size group admits HARD, so for SOFT no group applies and B5 is not held
// against a list: the book opens and both size keys stay out. The same B5 fails for HARD, where a
// group applies and lacks it.
TEST_F(BookAttributes, ABookTypeNoSizeGroupAdmitsOpensWithoutSize)
{
    CProject engine;
    ASSERT_TRUE(engine.CreateBook({"F", "SOFT", "B5", "p24", "MATT", "srgb"}));
    const QVariantMap stored = attributes();
    EXPECT_EQ(stored.value("BookTypeKey"), "SOFT");
    EXPECT_FALSE(stored.contains("SizeKey") || stored.contains("SizeValue"));
    EXPECT_EQ(stored.value("FinishKey"), "MATT");
}

TEST_F(BookAttributes, AFailingOpenLeavesThePreviousBookAlone)
{
    struct Case {
        const char* name;
        Codes codes;
        // Does nothing unless a case supplies its own change, so most cases run against the plain
        // catalogue.
        std::function<void(FakeBookIndexServices&)> change = [](FakeBookIndexServices&) {};
    };
    // The cases fail at different stages: at the lookup of one code, at reading the index, or
    // because five codes were given where six are needed.
    const Case cases[] = {
        {"unknown book type", {"F", "PHOTO", "A4", "p24", "", "srgb"}},
        {"size not offered", {"F", "HARD", "B5", "p24", "", "srgb"}},
        {"finish not offered", {"F", "HARD", "A4", "p24", "SILK", "srgb"}},
        {"page not offered",
         {"F", "HARD", "A4", "p30", "", "srgb"},
         [](FakeBookIndexServices& books) {
             // The usual page list opens with an ALL entry that would fit p30, so it is replaced
             // by one that offers p24 alone.
             books.m_template.m_pageGroups = {pageGroup({"HARD"}, {"A4"}, {page("p24", "24 pages")})};
         }},
        {"colour space not offered",
         {"F", "HARD", "A4", "p24", "", "cmyk"},
         [](FakeBookIndexServices& books) {
             // Drops the catalogue's ALL colour space as well, leaving srgb as the sole offer,
             // which cmyk cannot match.
             books.m_template.m_colorSpaceGroups = {colorSpaceGroup({"ALL"}, {colorSpace("srgb", "/s.icc", "s")})};
         }},
        {"unreadable index", {"F", "HARD", "A4", "p24", "", "srgb"}, [](FakeBookIndexServices& books) {
             books.m_readable = false;
         }},
        {"too few codes", {"F", "HARD", "A4", "p24", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A change made by the previous case would otherwise carry over, be it a replaced group
        // list or the unreadable index.
        m_books.m_template = catalogue();
        m_books.m_readable = true;
        c.change(m_books);
        // An earlier book is planted in the defaults, attributes and spec path both, so that a
        // partial write by the failing call shows up below.
        setProduct("OLD", "OLD", "OLD", "OLD", "OLD");
        platform::UserDefaults::standard().setValue(settings::kBookSpecFilePath, "/books/old.xml");
        const QVariantMap before = attributes();

        CProject engine;
        EXPECT_FALSE(engine.CreateBook(c.codes));
        EXPECT_EQ(attributes(), before);
        EXPECT_EQ(platform::UserDefaults::standard().string(settings::kBookSpecFilePath), "/books/old.xml");
        EXPECT_FALSE(engine.curentAlbum());
    }

    // With no services installed, even codes that the catalogue offers cannot be opened.
    FakeBookIndexServices::Scoped none(nullptr);
    CProject engine;
    EXPECT_FALSE(engine.CreateBook({"F", "HARD", "A4", "p24", "", "srgb"}));
}

// Calls the lookups directly, without CreateBook or the user defaults. Groups are tried in list
// order and the first one admitting the product decides; later groups are not consulted, even if
// they name the product more exactly.
TEST_F(BookAttributes, LookupsTakeTheFirstAdmittingGroupAndItsFirstFittingEntry)
{
    enum Kind { Size, Page, Finish, ColorSpace };
    struct Case {
        const char* name;
        Kind kind;
        QVariantList groups;
        Codes codes; // book type, size, page, finish, colour space
        bool found;
        // The file is set by colour-space cases alone; the default keeps the other rows short.
        std::string code, raw, file = {};
    };
    const Codes product{"HARD", "A4", "p24", "MATT", "srgb"};
    // Three outcomes are told apart. A fitting entry gives true with its code and raw text. No
    // admitting group gives true with empty values, as with a size list for the type all, since
    // ALL counts as a wildcard just in capitals. An admitting group without a fitting entry gives
    // false: HARD is admitted, but its entry ALL is not taken for A4. For pages it is otherwise,
    // where an ALL entry does fit p24.
    const Case cases[] = {
        {"an ALL group first wins over a later named one",
         Size,
         {sizeGroup({"ALL"}, {size("A4", "first")}), sizeGroup({"HARD"}, {size("A4", "second")})},
         product, true, "A4", "first"},
        {"a size code matches in another case", Size, {sizeGroup({"hard"}, {size("a4", "raw")})}, product, true,
         "a4", "raw"},
        {"an ALL size entry does not stand for the size", Size, {sizeGroup({"HARD"}, {size("ALL", "any")})},
         product, false, "", ""},
        {"a lower-case all in a list is an ordinary code", Size, {sizeGroup({"all"}, {size("A4", "raw")})},
         product, true, "", ""},
        {"no size groups", Size, {}, product, true, "", ""},
        {"an ALL page entry first gives ALL", Page,
         {pageGroup({"HARD"}, {"A4"}, {page("ALL", "any count"), page("p24", "24")})}, product, true, "ALL",
         "any count"},
        {"a page group must admit the size", Page,
         {pageGroup({"HARD"}, {"A5"}, {page("p30", "30")}), pageGroup({"ALL"}, {"A4"}, {page("p24", "24")})},
         product, true, "p24", "24"},
        {"an empty finish code needs no group", Finish, {finishGroup({"ALL"}, {finish("GLOSS", "g")})},
         {"HARD", "A4", "p24", "", "srgb"}, true, "", ""},
        {"a finish ALL entry", Finish, {finishGroup({"p24"}, {finish("ALL", "every finish")})}, product, true,
         "ALL", "every finish"},
        {"a finish group admits the page", Finish, {finishGroup({"p30"}, {finish("GLOSS", "g")})}, product, true,
         "", ""},
        {"an empty colour space fits an ALL entry", ColorSpace,
         {colorSpaceGroup({"ALL"}, {colorSpace("srgb", "/s", "s"), colorSpace("ALL", "/a", "a")})},
         {"HARD", "A4", "p24", "MATT", ""}, true, "ALL", "a", "/a"},
        {"an empty colour space fits an entry without code", ColorSpace,
         {colorSpaceGroup({"ALL"}, {colorSpace("", "/n", "none")})}, {"HARD", "A4", "p24", "MATT", ""}, true, "",
         "none", "/n"},
        {"an empty colour space fits no named entry", ColorSpace,
         {colorSpaceGroup({"ALL"}, {colorSpace("srgb", "/s", "s")})}, {"HARD", "A4", "p24", "MATT", ""}, false, "",
         ""},
        {"no colour-space group admits the finish", ColorSpace,
         {colorSpaceGroup({"GLOSS"}, {colorSpace("srgb", "/s", "s")})}, product, true, "", ""},
        {"a colour space in another case", ColorSpace, {colorSpaceGroup({"matt"}, {colorSpace("SRGB", "/s", "s")})},
         product, true, "SRGB", "s", "/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Index and results are new in each round, so the lists not under test stay empty and an
        // untouched result reads as empty text.
        FakeBookIndexReader index;
        TTKRXMLValue value;
        TTKRColorSpace space;
        bool found = false;
        switch (c.kind) {
        case Size:
            index.m_sizeGroups = c.groups;
            found = CProject::SetBookSizeData(c.codes[0], c.codes[1], value, index);
            break;
        case Page:
            index.m_pageGroups = c.groups;
            // A lookup takes the codes decided before it as well as its own: a page group is
            // chosen by type and size, a finish group by page too, a colour-space group by finish
            // too.
            found = CProject::SetBookPageData(c.codes[0], c.codes[1], c.codes[2], value, index);
            break;
        case Finish:
            index.m_finishGroups = c.groups;
            found = CProject::SetBookFinishData(c.codes[0], c.codes[1], c.codes[2], c.codes[3], value, index);
            break;
        case ColorSpace:
            index.m_colorSpaceGroups = c.groups;
            found = CProject::SetBookColorSpaceData(c.codes[0], c.codes[1], c.codes[2], c.codes[3], c.codes[4], space,
                                                    index);
            // Code and raw text are moved into the common value so that the checks below serve the
            // four kinds alike.
            value = {space.code, space.raw};
            break;
        }
        EXPECT_EQ(found, c.found);
        // Holds for failures too: a lookup that returns false must not leave a half-filled value.
        EXPECT_EQ(value.code, c.code);
        EXPECT_EQ(value.raw, c.raw);
        EXPECT_EQ(space.file, c.file);
    }
}

TEST_F(BookAttributes, AnAlbumNeedsABookSpecInsideTheDefinitionFolder)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    struct Case {
        const char* name;
        // An invalid QVariant means that the key is to be missing, which differs from storing an
        // empty path.
        QVariant specPath;
        bool made;
    };
    const Case cases[] = {
        {"no book spec stored", QVariant(), false},
        {"a path out of the definition folder", "/../books/book.xml", false},
        {"the stored spec", "/books/book.xml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults outlive the round, so the key has to be removed explicitly when a case
        // wants none.
        if (c.specPath.isValid())
            defaults.setValue(settings::kBookSpecFilePath, c.specPath);
        else
            defaults.remove(settings::kBookSpecFilePath);
        CProject engine;
        EXPECT_EQ(engine.CreateProject("ID"), c.made);
        // The album exists exactly when CreateProject reports success; a failed call leaves none
        // behind.
        EXPECT_EQ(bool(engine.curentAlbum()), c.made);
    }
}

TEST_F(BookAttributes, TheAccessorsAreEmptyWithoutAttributes)
{
    // Removes the whole dictionary, so the accessors have to cope with a missing map and not just
    // with a missing key.
    platform::UserDefaults::standard().remove(foundation::kBookAttributes);
    for (const auto accessor : {&CProject::GetBookType, &CProject::GetPageSize, &CProject::GetPageNum,
                                &CProject::GetFinish, &CProject::GetColorSpace})
        EXPECT_EQ(accessor(), "");
    // The five values differ from one another, so an accessor that read a neighbour's key would
    // change the joined text: A4, M, 24, F, srgb.
    setProduct("A4", "M", "24", "F", "srgb");
    EXPECT_EQ(CProject::GetBookType() + CProject::GetPageSize() + CProject::GetPageNum() + CProject::GetFinish()
                  + CProject::GetColorSpace(),
              "A4M24Fsrgb");
}
