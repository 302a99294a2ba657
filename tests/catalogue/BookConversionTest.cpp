/*
 * Checks how the pages of an old book are carried over to a new book made from another
 * specification. Each old page looks for a free new page, by its own ID or by the targets of the
 * rules that name it, and the file identifiers found afterwards show which old page landed where.
 * Deleted and hidden pages are skipped, progress is reported per converted page, and organizer
 * records travel with their page. Every conversion needs a fresh album, because it fills the pages
 * it is given.
 */
#include "catalogue/BookConversion.h"

#include "ConversionFixtures.h"

#include "catalogue/CatalogueKeys.h"
#include "model/book/TKROrganizerData.h"

using namespace conversionfixtures;

namespace {

class BookConversionTest : public bookfixtures::BookTest {
protected:
    // Converts the old pages onto a new book of the given IDs; the new pages'
    // file identifiers after the work.
    QStringList convert(const QList<QByteArray>& oldIds, const QList<QByteArray>& newIds,
                        const std::optional<QVariantList>& rules = std::nullopt)
    {
        const auto old = oldBook(oldIds);
        const auto album = TKRAlbumObject::albumWithSpecXml(writeBook("new.xml", newIds));
        EXPECT_TRUE(old && album);
        // Ends with an empty list when a book could not be made, so that the test fails on the
        // comparison and does not go on with a null pointer.
        if (!old || !album)
            return {};
        catalogue::BookConversion conversion({album, old->getShownPageArray(), std::nullopt, rules, {}, {}});
        EXPECT_TRUE(conversion.convertBook(nullptr));
        return fileIds(*album);
    }

    // An invalid value leaves its key out, which lets a case build a rule with no From or To at
    // all, as distinct from one with an empty list.
    static QVariantMap rule(const QVariant& from, const QVariant& to, const QVariant& noConvert = QVariant())
    {
        QVariantMap map;
        if (from.isValid())
            map.insert(catalogue::kConvRuleFrom, from);
        if (to.isValid())
            map.insert(catalogue::kConvRuleTo, to);
        if (noConvert.isValid())
            map.insert(catalogue::kConvRuleNoConvert, noConvert);
        return map;
    }
};

} // namespace

TEST_F(BookConversionTest, PagesLandOnTheNextFreePageOfTheirIdOrOfTheRulesTargets)
{
    using L = QStringList;
    struct Case {
        const char* name;
        QList<QByteArray> oldIds;
        QList<QByteArray> newIds;
        // Without a value, pages go by ID alone. A rule that applies to a page replaces the search
        // by ID, so its targets are then the only places the page can land.
        std::optional<QVariantList> rules;
        // In book order of the new pages, with "-" for a page that received nothing.
        QStringList expected; // the file identifier each new page ends with
    };
    // In the first case old0 takes "A", old1 finds that taken and goes on to the last "a", and
    // old2 takes "b", which reads as old0, old2, old1. In the exact From case "Page" does not
    // match the rule for "page", so old0 goes by ID to the second page, while old1 follows its
    // rule to "x" and leaves "b" empty.
    const Case cases[] = {
        {"by ID, ignoring case, in book order", {"a", "a", "b"}, {"A", "b", "a"}, std::nullopt,
         {"old0", "old2", "old1"}},
        {"surplus pages of an ID land nowhere", {"a", "a", "a"}, {"a", "a"}, std::nullopt, {"old0", "old1"}},
        {"a no-convert rule is ignored in any case", {"a", "b"}, {"b", "a"},
         QVariantList{rule(L{"a"}, L{"b"}, "TRUE"), rule(L{"b"}, L{"a"}, "True")}, {"old1", "old0"}},
        {"a rule with an empty To carries the page nowhere, not even by ID", {"a"}, {"a"},
         QVariantList{rule(L{"a"}, L{})}, {"-"}},
        {"From compares exactly, To ignoring case", {"Page", "b"}, {"x", "page", "b"},
         QVariantList{rule(L{"page"}, L{"x"}), rule(L{"b"}, L{"X"})}, {"old1", "old0", "-"}},
        {"two rules with the same From copy once per To", {"a"}, {"x", "y", "x"},
         QVariantList{rule(L{"a"}, L{"x"}), rule(L{"a"}, L{"x", "y"})}, {"old0", "old0", "old0"}},
        {"a From naming the ID twice places twice", {"a"}, {"x", "x"}, QVariantList{rule(L{"a", "a"}, L{"x"})},
         {"old0", "old0"}},
        {"a rule without lists of texts has empty lists", {"a", "b"}, {"a", "b"},
         QVariantList{rule(QVariant(), L{"b"}), rule(L{"b"}, 7), rule(QVariantList{"a", 3}, L{"b"})}, {"old0", "-"}},
        {"rules as variant lists of texts count", {"a"}, {"x"}, QVariantList{rule(QVariantList{"a"}, QVariantList{"x"})},
         {"old0"}},
    };
    // For rules without proper lists: a missing From, or one that mixes in a number, matches no
    // page, so "a" still goes by ID. A To of 7 counts as empty, so "b" lands nowhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.oldIds, c.newIds, c.rules), c.expected);
    }
}

TEST_F(BookConversionTest, ProgressStepsOnlyForKeptShownPagesAndDefaultContentStays)
{
    DefaultContents defaults;
    // Gives pages with the ID "b" a default content. No old page has that ID, so the last new page
    // must keep it.
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::xmlRootFolderPath() + "/pages/b.vdpage", "page"));
    struct Case {
        const char* name;
        qsizetype hidden; // -1 for none
        QList<double> steps;
        QStringList pages;
    };
    // The step is 100 divided by all four old pages, the skipped ones included. With one page
    // deleted three steps add up to 75, and with another hidden two add up to 50. A skipped page
    // uses up no new page either, so old2 moves up to the second place.
    const Case cases[] = {
        {"four pages, the second deleted", -1, {25, 25, 25}, {"old0", "old2", "old3", "default"}},
        {"and the last one hidden", 3, {25, 25}, {"old0", "old2", "-", "default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto old = oldBook({"a", "a", "a", "a"});
        const auto album = TKRAlbumObject::albumWithSpecXml(writeBook("new.xml", {"a", "a", "a", "b"}));
        ASSERT_TRUE(old && album);
        if (c.hidden >= 0)
            old->getPageArray().at(c.hidden)->setShowFlag(false);
        RecordedProgress progress;
        // The full page array is passed here, not just the shown pages, so the conversion itself
        // has to pass over the hidden one. The list {1} names the deleted page by its index
        // counted from zero.
        catalogue::BookConversion conversion({album, old->getPageArray(), QList<qint64>{1}, std::nullopt, {}, {}});
        EXPECT_TRUE(conversion.convertBook(&progress));
        EXPECT_EQ(progress.steps, c.steps) << "one step of 100 / 4 per kept, shown page";
        EXPECT_EQ(fileIds(*album), c.pages) << "a page that no old page reaches keeps its default content";
    }
}

TEST_F(BookConversionTest, OrganizerDataFollowsThePagesAsFarAsTheListReaches)
{
    const auto old = oldBook({"a", "a", "a"});
    const auto album = TKRAlbumObject::albumWithSpecXml(writeBook("new.xml", {"a", "a", "a"}));
    ASSERT_TRUE(old && album);
    // Builds a list with one record for one page; the path is what identifies the record after the
    // conversion.
    auto photo = [](const QString& path) {
        auto record = std::make_shared<TKROrganizerData>();
        record->setOriginalPath(path);
        record->setCachePath(path + ".cache");
        return TKRAlbumObject::OrganizerDataList{record};
    };
    // Two lists for three pages: the third page gets none, and nothing is read past the list.
    const QVariantList thumbnails{QVariantMap{{"path", "t"}}};
    catalogue::BookConversion conversion(
        {album, old->getShownPageArray(), std::nullopt, std::nullopt, thumbnails, {photo("p0"), photo("p1")}});
    ASSERT_TRUE(conversion.convertBook(nullptr));
    const auto& pages = album->getPageArray();
    // Checked with an assertion that stops the test, since the next line takes the first element.
    ASSERT_EQ(pages.at(0)->organizerData().size(), 1);
    EXPECT_EQ(pages.at(0)->organizerData().first()->originalPath(), "p0");
    EXPECT_EQ(pages.at(1)->organizerData().first()->originalPath(), "p1");
    EXPECT_TRUE(pages.at(2)->organizerData().isEmpty());
    // The thumbnail data belongs to the album as a whole and is handed over unchanged, whatever
    // the number of pages.
    EXPECT_EQ(album->organizerThumbnailDatas(), thumbnails);
}
