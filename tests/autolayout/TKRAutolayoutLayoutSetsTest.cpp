/*
 * Drives the layout-set functions through real files in a sandbox: XML sets are written by hand,
 * read back as LayoutSetRecord lists and turned into page entries, and a custom set is written and
 * read again. Reading unpacks each kept item into a cache file of its own, so later steps work
 * with paths instead of XML text. The helpers reduce records and entries to plain string lists,
 * which lets a test compare order and content at once. AutolayoutCustomSetWriter adds a two-page
 * book for the saving half, whose output goes back through the reader.
 */
#include "autolayout/TKRAutolayoutLayoutSets.h"

#include "AutolayoutPageFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/objects/TKRBoxObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using autolayout::LayoutSetItem;
using autolayout::LayoutSetRecord;

// Tests that count the sets they read rely on this folder holding nothing but the files they wrote
// themselves.
QString layoutSetFolder()
{
    return testsupport::sandboxDir() + QStringLiteral("/sets");
}

void writeSet(const QString& relativePath, const QByteArray& bytes)
{
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on and
    // then fails on the sets it misses.
    ASSERT_TRUE(testsupport::writeFile(layoutSetFolder() + QLatin1Char('/') + relativePath, bytes));
}

// The body goes in unescaped, so a test can pass broken markup or bytes that are not UTF-8. Book
// types and sizes are comma-separated lists inside one attribute.
QByteArray setText(const QByteArray& booktype, const QByteArray& size, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout-set booktype=\"" + booktype + "\" size=\"" + size
           + "\">\n" + body + "</layout-set>";
}

QStringList namesOf(const QList<LayoutSetRecord>& sets)
{
    QStringList names;
    for (const LayoutSetRecord& set : sets)
        names.append(set.name);
    return names;
}

// Gives "page:file" for each entry. An entry without a template has an empty path and shows as
// "1:", which keeps it distinct from a page that got no entry at all.
QStringList entryFiles(const QList<autolayout::LayoutSetEntry>& entries)
{
    QStringList files;
    for (const auto& entry : entries)
        files.append(QStringLiteral("%1:%2").arg(entry.pageNo).arg(QFileInfo(entry.filePath).fileName()));
    return files;
}

// An item whose cache file exists, named after its text.
LayoutSetItem item(const QString& id, const QString& file, bool once = false, const QString& matching = QString())
{
    const QString path = testsupport::sandboxDir() + QLatin1Char('/') + file;
    testsupport::writeFile(path, "x");
    // With true in the last field the item serves a single page and is then used up; with false it
    // can be taken again.
    return {id, matching, path, once};
}

class AutolayoutLayoutSets : public pagefixtures::PageTest {};

// The two lists follow different rules. For book types ALL counts only as the whole text, so
// "SC,ALL" does not serve HC; for sizes ALL may stand anywhere in the list, so SQ21 with ALL
// serves A4L.
TEST_F(AutolayoutLayoutSets, ASetIsOfferedByItsBookTypeTextAndItsSizeList)
{
    struct Case {
        const char* name;
        QString booktype;
        QStringList sizes;
        bool offered;
    };
    const QList<Case> cases{
        {"ALL serves every type", "ALL", {"A4L"}, true},
        {"a listed type", "SC,HC", {"A4L"}, true},
        {"another type", "SC", {"A4L"}, false},
        {"ALL in a type list is not searched", "SC,ALL", {"A4L"}, false},
        {"ALL in a size list matches every size", "HC", {"SQ21", "ALL"}, true},
        {"another size", "HC", {"SQ21"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(autolayout::isLayoutSetOffered(c.booktype, c.sizes, "HC", "A4L"), c.offered);
    }
}

// The files are written out of order on purpose. Ignoring case gives A, b, Custom/Mine, sub/plain;
// a plain byte comparison would put Custom before b, as capitals sort first.
TEST_F(AutolayoutLayoutSets, ReadingKeepsTheOfferedWellFormedSetsInCaseInsensitivePathOrder)
{
    // Without a type element the set counts as a preset, which is checked below at index 1.
    writeSet("b.xml", setText("HC", "ALL", "<name>Second</name>\n<item id=\"P\">[information]\nboxid = A</item>\n"));
    // When a name element occurs twice the first one wins, so "ignored" must not turn up.
    writeSet("A.xml", setText("ALL", "A4L", "<type>extra</type>\n<name>First</name>\n<name>ignored</name>\n"));
    // No name element: the name becomes the path relative to the folder, without its suffix. The
    // folder also overrules the preset type written here.
    writeSet("Custom/Mine.xml", setText("HC", "A4L", "<type>preset</type>\n"));
    // The suffix is matched in either case, and subfolders are searched too.
    writeSet("sub/plain.XML", setText("HC", "A4L", ""));
    // Passed over silently: hidden, not offered, another document, malformed, not UTF-8, no XML.
    writeSet(".hidden.xml", setText("HC", "A4L", "<name>Hidden</name>\n"));
    writeSet("c.xml", setText("SC", "A4L", "<name>Other type</name>\n"));
    writeSet("d.xml", "<?xml version=\"1.0\"?>\n<plist><name>Other</name></plist>");
    // The bare "<" inside the text makes the XML ill-formed, and that drops the whole set, not
    // just its name.
    writeSet("e.xml", setText("HC", "A4L", "<name>Broken < name</name>\n"));
    // The byte e9 opens a three-byte UTF-8 sequence, but "<" follows it, so the text cannot be
    // decoded.
    writeSet("f.xml", setText("HC", "A4L", "<name>caf\xe9</name>\n"));
    writeSet("g.txt", "not xml at all");

    const QList<LayoutSetRecord> sets = autolayout::readLayoutSets(layoutSetFolder(), "HC", "A4L");

    EXPECT_EQ(namesOf(sets), (QStringList{"First", "Second", "Custom/Mine", "sub/plain"}));
    ASSERT_EQ(sets.size(), 4);
    EXPECT_EQ(sets.at(0).type, "extra");
    EXPECT_EQ(sets.at(0).bookType, QStringList{"ALL"});
    EXPECT_EQ(sets.at(1).type, autolayout::kLayoutSetPreset);
    EXPECT_EQ(sets.at(1).bookSize, QStringList{"ALL"});
    EXPECT_EQ(sets.at(2).type, autolayout::kLayoutSetCustom) << "a set of the Custom folder is custom";
    EXPECT_EQ(sets.at(2).filePath, layoutSetFolder() + "/Custom/Mine.xml");
    // Index 0 has type "extra", so the first preset is the set at index 1.
    EXPECT_EQ(autolayout::startingLayoutSet(sets), 1);
}

// Traced for the first item: dropping spaces and tabs leaves a newline, "[information]", a
// newline, "boxid=AB" and a newline; trimming the ends removes the outer newlines. The inner one
// has to stay, since it separates the lines of the template.
TEST_F(AutolayoutLayoutSets, ItemTextsLoseSpacesAndTabsAndTheirOuterControlCharacters)
{
    writeSet("s.xml",
             setText("ALL", "ALL",
                     "<item id=\"P\" id-matching=\"part\" norepeat=\"true\">\n\t[information]\n  boxid = A B\n</item>\n"
                     "<item id=\"\">[information]</item>\n<item>[information]</item>\n"
                     "<item id=\"Q\" norepeat=\"TRUE\">x = 1</item>\n"));
    const QList<LayoutSetRecord> sets = autolayout::readLayoutSets(layoutSetFolder(), "HC", "A4L");
    ASSERT_EQ(sets.size(), 1);
    const QList<LayoutSetItem>& items = sets.at(0).item;
    ASSERT_EQ(items.size(), 2) << "items without an id are left out";
    EXPECT_EQ(items.at(0).id, "P");
    EXPECT_EQ(items.at(0).idMatching, "part");
    EXPECT_TRUE(items.at(0).repeat);
    EXPECT_EQ(testsupport::readFile(items.at(0).file), "[information]\nboxid=AB");
    // The unpacked text lies in the folder of the general cache file, not beside the set it came
    // from.
    EXPECT_TRUE(items.at(0).file.startsWith(QFileInfo(TKRUtils::cacheFilePath()).path()));
    EXPECT_TRUE(items.at(1).idMatching.isEmpty());
    // A missing id-matching attribute gives an empty string that is not null, and callers can tell
    // the two apart.
    EXPECT_FALSE(items.at(1).idMatching.isNull());
    EXPECT_FALSE(items.at(1).repeat) << "only \"true\" serves one page";
}

TEST_F(AutolayoutLayoutSets, TheStartingSetIsTheFirstPresetElseTheFirst)
{
    // Just the type is filled in, as the choice goes by nothing else here.
    const auto set = [](const char* type) {
        LayoutSetRecord record;
        record.type = QString::fromLatin1(type);
        return record;
    };
    EXPECT_EQ(autolayout::startingLayoutSet({}), -1);
    EXPECT_EQ(autolayout::startingLayoutSet({set("custom"), set("preset"), set("preset")}), 1);
    EXPECT_EQ(autolayout::startingLayoutSet({set("custom"), set("other")}), 0);
}

// A page takes the first item in the list that matches its id, and a repeating item then moves to
// the end. With items 1 and 2 and three pages, page 0 takes 1 (list now 2, 1), page 1 takes 2
// (list 1, 2) and page 2 takes 1 again.
TEST_F(AutolayoutLayoutSets, PagesTakeTheMatchingItemsInTurn)
{
    struct Case {
        const char* name;
        QList<LayoutSetItem> items;
        QStringList pageIds;
        QStringList entries;
    };
    // The last case separates two outcomes: page 0 matches an item whose file is gone and gets no
    // entry, while page 1 matches nothing and gets an entry with an empty path.
    const QList<Case> cases{
        {"a one-page item, then the other serves the rest",
         {item("P", "1", true), item("P", "2")},
         {"P", "P", "P"},
         {"0:1", "1:2", "2:2"}},
        {"repeating items alternate", {item("P", "1"), item("P", "2")}, {"P", "P", "P"}, {"0:1", "1:2", "2:1"}},
        {"a part of the id in another case",
         {item("cov", "1", false, "PART")},
         {"HC_COVER", "HC_PAGE", "Cover"},
         {"0:1", "1:", "2:1"}},
        {"without part the whole id", {item("cov", "1")}, {"HC_COVER", "COV"}, {"0:", "1:1"}},
        {"no items: every page without a template", {}, {"P", "Q"}, {"0:", "1:"}},
        {"a file found nowhere gives no entry",
         {{"P", "", testsupport::sandboxDir() + "/gone.txt", false}},
         {"P", "Q"},
         {"1:"}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // layoutSetEntries reorders the list of the record it is given, so each case builds a
        // record of its own.
        LayoutSetRecord set;
        set.item = c.items;
        EXPECT_EQ(entryFiles(autolayout::layoutSetEntries(set, c.pageIds)), c.entries);
    }
}

// The order left behind by one call is the starting point of the next. Page P takes file 1, which
// goes behind 2 and 3, so a second call for P begins with file 2.
TEST_F(AutolayoutLayoutSets, TheItemListRotatesInPlace)
{
    LayoutSetRecord set;
    set.item = {item("P", "1"), item("P", "2"), item("Q", "3")};
    autolayout::layoutSetEntries(set, {"P"});
    QStringList order;
    for (const LayoutSetItem& it : set.item)
        order.append(QFileInfo(it.file).fileName());
    EXPECT_EQ(order, (QStringList{"2", "3", "1"}));
    EXPECT_EQ(entryFiles(autolayout::layoutSetEntries(set, {"P"})), QStringList{"0:2"});
}

// An existing xml suffix is kept as typed, in either case; any other ending is treated as part of
// the name and gets .xml appended.
TEST_F(AutolayoutLayoutSets, ACustomSetIsNamedAfterItsFileInTheCustomFolder)
{
    const QString custom = TKRUtils::layoutSetCustomRootFolderPath();
    EXPECT_EQ(autolayout::outputFilePath("x.XML"), custom + "/x.XML");
    EXPECT_EQ(autolayout::outputFilePath("x"), custom + "/x.xml");
    EXPECT_EQ(autolayout::outputFilePath("x.txt"), custom + "/x.txt.xml");

    // The name check has to complete "Taken" to Taken.xml before it looks for the file, otherwise
    // the clash would go unnoticed.
    ASSERT_TRUE(testsupport::writeFile(custom + "/Taken.xml", "x"));
    struct Case {
        const char* name;
        QString text;
        autolayout::CustomSetName fares;
    };
    using autolayout::CustomSetName;
    for (const Case& c : QList<Case>{{"empty", "", CustomSetName::Empty},
                                     {"a leading point", ".x", CustomSetName::Refused},
                                     {"a colon", "a:b", CustomSetName::Refused},
                                     {"a file that exists", "Taken", CustomSetName::Exists},
                                     {"free", "Trip & more", CustomSetName::Accepted}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(autolayout::checkCustomSetName(c.text), c.fares);
    }
}

// The lists come from the first set with the given name, else from the last set in the list, else
// from the type and size passed in. Two sets share the name "Same" to show that the first one,
// with HC, is used.
TEST_F(AutolayoutLayoutSets, ACustomSaveTakesTheListsOfTheSetAppliedLast)
{
    LayoutSetRecord first;
    first.name = "Same";
    first.bookType = {"HC"};
    LayoutSetRecord second = first;
    second.bookType = {"SC"};
    LayoutSetRecord last;
    last.name = "Last";
    last.bookType = {"LF"};
    const QList<LayoutSetRecord> sets{first, second, last};

    EXPECT_EQ(autolayout::customLayoutSetRecord(sets, "Same", "X", "Y", "/t.xml", "n").bookType, QStringList{"HC"});
    EXPECT_EQ(autolayout::customLayoutSetRecord(sets, "None", "X", "Y", "/t.xml", "n").bookType, QStringList{"LF"});
    const LayoutSetRecord fresh = autolayout::customLayoutSetRecord({}, "None", "X", "Y", "/t.xml", "n");
    EXPECT_EQ(fresh.bookType, QStringList{"X"});
    EXPECT_EQ(fresh.bookSize, QStringList{"Y"});
    EXPECT_EQ(fresh.filePath, "/t.xml");
    EXPECT_EQ(fresh.name, "n");
    // The record must survive the trip into a user info map and back with its lists, path and name
    // intact.
    const LayoutSetRecord carried = autolayout::layoutSetFromUserInfo(autolayout::layoutSetToUserInfo(fresh));
    EXPECT_EQ(carried.bookType, fresh.bookType);
    EXPECT_EQ(carried.bookSize, fresh.bookSize);
    EXPECT_EQ(carried.filePath, fresh.filePath);
    EXPECT_EQ(carried.name, fresh.name);
}

class AutolayoutCustomSetWriter : public AutolayoutLayoutSets {
protected:
    // Two pages of file id "P"; the first holds one photo box over the top-left
    // quarter of its mount area, the second nothing.
    void SetUp() override
    {
        // The base fixture is set up before the book is built on top of it.
        AutolayoutLayoutSets::SetUp();
        book = std::make_unique<alpages::LayoutsAlbum>(2);
        auto box = std::make_shared<TKRBoxObject>();
        // The mount area starts at 15000, 15000 and is twice this size, 107000 by 147800, so the
        // box ends at 50 percent both ways. That is where the 50.00000 for x2 and y2 in the
        // written file comes from.
        box->setRect(QRectF(15000, 15000, 53500, 73900));
        book->page(0).addObjectNotUpdate(box);
    }

    LayoutSetRecord target(const QString& name) const
    {
        LayoutSetRecord set;
        // The Custom folder in this path is what makes the reader report the saved set as custom;
        // the record itself carries no type.
        set.filePath = layoutSetFolder() + "/Custom/out.xml";
        set.bookType = {"HC", "SC"};
        set.bookSize = {"A4L"};
        set.name = name;
        return set;
    }

    QList<std::shared_ptr<TKRPageObject>> pages() const { return book->album->getPageArray(); }

    std::unique_ptr<alpages::LayoutsAlbum> book;
};

// The comparison covers every byte: keys in alphabetical order, spaces around the equals signs,
// the escaped ampersand and no newline after the closing tag. A page without boxes still writes an
// empty item, which keeps items and pages in step.
TEST_F(AutolayoutCustomSetWriter, TwoPagesAreWrittenExactly)
{
    ASSERT_TRUE(autolayout::writeCustomLayoutSet(target("Trip & more"), pages()));
    EXPECT_EQ(testsupport::readFile(layoutSetFolder() + "/Custom/out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<layout-set booktype=\"HC,SC\" size=\"A4L\">\n"
              "<name>Trip &amp; more</name>\n"
              "<item id=\"P\">\n"
              "[information]\nboxid = A\n"
              "[num1]\nfit = false\noffset = L\nrotate = 0.0\nx1 = 0.00000\nx2 = 50.00000\ny1 = 0.00000\ny2 = 50.00000\n"
              "</item>\n"
              "<item id=\"P\">\n"
              "</item>\n"
              "</layout-set>");
    EXPECT_FALSE(QFileInfo::exists(layoutSetFolder() + "/Custom/layoutBox.tmp"));
}

TEST_F(AutolayoutCustomSetWriter, EveryXmlSpecialCharacterOfANameRoundTrips)
{
    const QString name = QStringLiteral("A&B<C>\\D \"E\" 'F'");
    ASSERT_TRUE(autolayout::writeCustomLayoutSet(target(name), pages()));
    // Reading for SC, the second type of "HC,SC", also shows that the joined list is understood
    // again.
    const QList<LayoutSetRecord> sets = autolayout::readLayoutSets(layoutSetFolder(), "SC", "A4L");
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.at(0).name, name);
    EXPECT_EQ(sets.at(0).type, autolayout::kLayoutSetCustom);
    ASSERT_EQ(sets.at(0).item.size(), 2);
    // The saved layout reads back as the template it was written from.
    foundation::FileError error;
    // The reader has stripped the spaces around the equals signs by now, and the template must
    // still parse.
    const auto layout = TKRBoxTemplate::readBoxTemplateFile(sets.at(0).item.at(0).file, &error);
    ASSERT_TRUE(layout);
    EXPECT_EQ(TKRBoxTemplate::getBoxCount(*layout), 1);
    EXPECT_EQ(layout->value("num1").value("x2"), "50.00000");
}

// The good page comes first, so the save fails after one page has already been handled. The old
// file must survive even then, and no working file may stay beside it.
TEST_F(AutolayoutCustomSetWriter, APageWithoutABoxAreaStopsTheSaveAndLeavesTheOldFile)
{
    ASSERT_TRUE(testsupport::writeFile(layoutSetFolder() + "/Custom/out.xml", "old"));
    auto bare = std::make_shared<TKRPageObject>(0, pagefixtures::pageInfo(), nullptr);
    EXPECT_FALSE(autolayout::writeCustomLayoutSet(target("n"), {book->album->getPageArray().at(0), bare}));
    EXPECT_EQ(testsupport::readFile(layoutSetFolder() + "/Custom/out.xml"), "old");
    EXPECT_FALSE(QFileInfo::exists(layoutSetFolder() + "/Custom/layoutBox.tmp"));
}

} // namespace
