#include "catalogue/TKRAutoLayoutBookSpecUtilty.h"

#include "CatalogueFixtures.h"

#include "catalogue/CatalogueKeys.h"

#include <QFile>

using namespace cataloguefixtures;

TEST(TKRAutoLayoutBookSpecUtilty, AnswersTheRawTextOfTheFirstTargetPageItem)
{
    platform::UserDefaults::standard().setValue(foundation::kOffice,
                                                QVariantMap{{foundation::kOfficeBookIndex, "bookindex_test.xml"}});
    writeDefinition("bookindex_test.xml", bookIndex(R"(
      <booktype><booktype-item val="HC">Hard</booktype-item><booktype-item val="SC">Soft</booktype-item></booktype>
      <size><size-set booktype="ALL"><size-item val="A4"/><size-item val="A5"/></size-set></size>
      <page>
        <page-set booktype="SC" size="ALL"><page-item val="p24">#SOFT_24</page-item></page-set>
        <page-set booktype="HC" size="A5"><page-item val="p24">24 on A5</page-item></page-set>
        <page-set booktype="HC" size="A4"><page-item val="p24">24 on A4</page-item><page-item val="p99">99</page-item></page-set>
      </page>
    )"));
    writeDefinition("books/current.xml", bookSpec(R"(
      <converts booktype="HC" size="A4">
        <conv booktype="SC" size="A4" page="p24"/>
        <conv booktype="HC" size="A5,A4" page="p24"/>
      </converts>)"));
    setCurrentBook("HC", "A4", "p24", "", "", "/books/current.xml");

    const TKRAutoLayoutBookSpecUtilty books;
    struct Case {
        const char* name;
        const char* pageCode;
        const char* raw; // nullptr: nothing
    };
    const Case cases[] = {
        {"earlier conv first", "p24", "#SOFT_24"},
        {"offered by the index, not a target", "p99", nullptr},
        {"letter case differs", "P24", nullptr},
        {"empty code", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> raw = books.getBookPageRaw(c.pageCode);
        if (c.raw) {
            EXPECT_EQ(raw.value_or("(none)"), c.raw);
        } else {
            EXPECT_FALSE(raw);
        }
    }
    // Within one conv the earlier target type and size come first; every type
    // gathered so far is offered again with a later conv's codes: SC for the
    // first conv, SC again, then HC on A5 (listed first) and on A4 for the second.
    QStringList raws;
    for (const QVariant& entry : books.convPageArray())
        raws.append(codes(entry.toMap().value(catalogue::kPageSet).toList(), catalogue::kPageRaw));
    EXPECT_EQ(raws, QStringList({"#SOFT_24", "#SOFT_24", "24 on A5", "24 on A4"}));

    // The answers stay those of the book that was current at creation.
    platform::UserDefaults::standard().remove(foundation::kBookAttributes);
    EXPECT_EQ(books.getBookPageRaw("p24").value_or("(none)"), "#SOFT_24");
    // Without a current book, or without a readable index, nothing is offered.
    EXPECT_FALSE(TKRAutoLayoutBookSpecUtilty().getBookPageRaw("p24"));
    setCurrentBook("HC", "A4", "p24", "", "", "/books/current.xml");
    EXPECT_TRUE(TKRAutoLayoutBookSpecUtilty().getBookPageRaw("p24"));
    QFile::remove(TKRUtils::xmlRootFolderPath() + "/bookindex_test.xml");
    const TKRAutoLayoutBookSpecUtilty noIndex;
    EXPECT_FALSE(noIndex.getBookPageRaw("p24"));
    EXPECT_TRUE(noIndex.bookIndexDict().isEmpty());
}
