/*
 * Drives the automatic allocation of collaboration photos to book pages. A test builds a page
 * strip, has the office name a checksummed allocation file, puts photos with their folders into
 * the shared AppDelegateState, then runs the task and compares the photo names page by page. The
 * strip has to exist before allocate(), which hands m_strip to the task; the file and the photos
 * reach the task through user defaults and shared state rather than through arguments. The cases
 * cover how entries are matched, where the photos land, and how the task ends when the file cannot
 * be used.
 */
#include "organizer/TKROrgAutoAllocationMatchingPIController.h"

#include "PageStripFixtures.h"
#include "ScriptedUiServices.h"

#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace pagestrip;

// One row of the collaboration list. The same name may stand in several rows with different
// folders, which is how a photo comes to lie in two folders. The angle is a code, not degrees: 2
// comes out as a rotation of 90.
struct CollaborationPhoto {
    const char* name;
    const char* folder;
    qint64 angleCode = 0;
};

class AllocationTest : public PageStripTest<TKROrgPageThumbnailView> {
protected:
    void TearDown() override
    {
        // The state is a singleton that outlives the fixture, so photos left here would still be
        // there for the next test.
        AppDelegateState::sharedInstance().setPirolexInfoDict({});
        PageStripTest::TearDown();
    }

    // The office names the allocation file, or none.
    static void setOfficeAllocation(const QString& fileName)
    {
        // The id is written in either case; for an empty name the allocation key is left out
        // altogether instead of holding an empty text.
        QVariantMap office{{QStringLiteral("id"), QStringLiteral("O1")}};
        if (!fileName.isEmpty())
            office.insert(foundation::kOfficePirolex, fileName);
        platform::UserDefaults::standard().setValue(foundation::kOffice, office);
    }

    // The allocation file with these entries, checksummed, named by the office.
    static QString writeAllocation(const QByteArray& entries, const QByteArray& root = "pirolex")
    {
        setOfficeAllocation(QStringLiteral("alloc.xml"));
        return bookfixtures::writeSpec(QStringLiteral("alloc.xml"), bookfixtures::bookSpec(entries, "", root));
    }

    // Replaces the whole dictionary, so each call leaves just its own photos for the next run.
    void setCollaboration(const QList<CollaborationPhoto>& photos)
    {
        QVariantList list;
        for (const CollaborationPhoto& entry : photos) {
            TKRPirolexCollaboItem item;
            item.setCategory(QLatin1String(entry.folder));
            item.setFilePath(photo(QLatin1String(entry.name)));
            item.setAngle(entry.angleCode);
            item.setRate(3);
            item.setKeywords();
            list.append(QVariant::fromValue(item));
        }
        AppDelegateState::sharedInstance().setPirolexInfoDict({{settings::kPirolexFileArray, list}});
    }

    // Runs the task over the strip; the task is kept for its state.
    std::unique_ptr<TKROrgAutoAllocationMatchingPIController> allocate()
    {
        // The strip is set before exec(), and callers read the strip and the task as soon as
        // exec() returns, so the work must be finished by then.
        auto task = std::make_unique<TKROrgAutoAllocationMatchingPIController>();
        task->setPageThumbView(m_strip);
        task->exec();
        return task;
    }

    // A page without photos still gives an empty list, so expected values need one entry for each
    // page.
    QList<QStringList> allPages() const
    {
        QList<QStringList> pages;
        for (qsizetype p = 0; p < m_strip->pageAreaArray().size(); ++p)
            pages.append(namesOnPage(p));
        return pages;
    }
};

TEST_F(AllocationTest, EachPageTakesTheFoldersOfItsFirstMatchingEntry)
{
    // In the first row the book is A4: the entry for X does not apply, but ALL in "Y,ALL" does, so
    // Cover takes p3 and p4 from F2, and Inner, which has no entry, stays empty. In the fourth row
    // "A, B" is split at the comma alone, which leaves " B", and that does not equal B.
    const struct {
        const char* name;
        QList<QByteArray> pages;
        QByteArray entries;
        QString bookType;
        QList<QStringList> expected;
    } rows[] = {
        {"an entry for ALL after one for another type",
         {"Cover", "Inner"},
         "<e booktype=\"X\" tkr-page-name=\"Cover\"><prx-folder-name>F1</prx-folder-name></e>"
         "<e booktype=\"Y,ALL\" tkr-page-name=\"Cover\"><prx-folder-name>F2</prx-folder-name></e>",
         "A4", {{"p3", "p4"}, {}}},
        {"the first entry counts, even when it takes nothing",
         {"Cover", "Inner"},
         "<e booktype=\"A4\" tkr-page-name=\"Cover\"><prx-folder-name>None</prx-folder-name></e>"
         "<e booktype=\"A4\" tkr-page-name=\"Cover\"><prx-folder-name>F1</prx-folder-name></e>"
         "<e booktype=\"A4\" tkr-page-name=\"Inner\"></e>",
         "A4", {{}, {}}},
        {"alike-named pages: the second finds the photos taken",
         {"Same", "Same"},
         "<e booktype=\"ALL\" tkr-page-name=\"Same\"><prx-folder-name>F1</prx-folder-name>"
         "<prx-folder-name>F2</prx-folder-name></e>",
         "A4", {{"p1", "p2", "p3", "p4"}, {}}},
        {"a space after the comma names another code",
         {"Cover"},
         "<e booktype=\"A, B\" tkr-page-name=\"Cover\"><prx-folder-name>F1</prx-folder-name></e>",
         "B", {{}}},
        {"a photo in two folders goes once for each",
         {"Cover", "Inner"},
         "<e booktype=\"ALL\" tkr-page-name=\"Cover\"><prx-folder-name>F1</prx-folder-name></e>"
         "<e booktype=\"ALL\" tkr-page-name=\"Inner\"><prx-folder-name>F3</prx-folder-name></e>",
         "A4", {{"p1", "p2"}, {"p1"}}},
        {"unknown elements and entries without names",
         {"Cover"},
         "<note/><e><prx-folder-name>F1</prx-folder-name></e>"
         "<e booktype=\"ALL\" tkr-page-name=\"Cover\" colour=\"red\"><what>x</what>"
         "<prx-folder-name>F2</prx-folder-name></e>",
         "A4", {{"p3", "p4"}}},
    };
    // The rows share one fixture, so the strip, product, file and photos are all set anew before
    // each run.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        show(albumOfPages(row.pages, QList<QByteArray>(row.pages.size(), "P")));
        BookTest::setProduct(row.bookType, "M", "24", "F", "srgb");
        writeAllocation(row.entries);
        // p1 is listed under both F1 and F3. Photos are used up by list row, not by path: p1 can
        // go to Cover through F1 and again to Inner through F3, while a second page asking for F1
        // finds nothing left.
        setCollaboration({{"p1", "F1"}, {"p2", "F1"}, {"p3", "F2"}, {"p4", "F2"}, {"p1", "F3"}});
        const auto task = allocate();
        // Allocating no photo at all still counts as a completed run.
        EXPECT_FALSE(task->isCancel());
        EXPECT_EQ(allPages(), row.expected);
    }
}

TEST_F(AllocationTest, AllocatedPhotosStandBeforeThePagesOwnAndTheBarEndsAt85)
{
    buildWithPhotos({{"own"}, {}, {}});
    writeAllocation("<e booktype=\"ALL\" tkr-page-name=\"Page 0\"><prx-folder-name>F1</prx-folder-name></e>");
    // No entry names F9, so p3 must not turn up on any page.
    setCollaboration({{"p1", "F1", 2}, {"p2", "F1"}, {"p3", "F9"}});
    const auto task = allocate();
    EXPECT_EQ(allPages(), (QList<QStringList>{{"p1", "p2", "own"}, {}, {}}));
    EXPECT_NEAR(task->valuePI(), 85, 0.01);

    // This is p1, the photo given angle code 2, now standing ahead of the page's own photo.
    const OrgItemPtr first = m_strip->orgAllPageThumbArray().at(0).at(0);
    EXPECT_FALSE(first->isLaytout());
    EXPECT_EQ(first->rotate(), 90);
    EXPECT_EQ(first->originalPath(), first->filePath());
    ASSERT_TRUE(first->pirolexKeywords());
    EXPECT_FALSE(first->pirolexKeywords()->isEmpty());

    // Run by the strip, which leaves nothing selected.
    m_strip->autoAllocationMatching();
    EXPECT_TRUE(m_strip->selIndexes().isEmpty());
    EXPECT_EQ(namesOnPage(0), (QStringList{"p1", "p2", "own"})) << "nothing twice on a page";
}

TEST_F(AllocationTest, AnUnusableAllocationFileAllocatesNothing)
{
    build(2);
    setCollaboration({{"p1", "F1"}});
    // These entries would put p1 on Page 0, so an empty page in any of the runs below comes from
    // the file and not from the matching.
    const QByteArray entries = "<e booktype=\"ALL\" tkr-page-name=\"Page 0\"><prx-folder-name>F1</prx-folder-name></e>";

    // No allocation file for the office: no, without a word.
    setOfficeAllocation({});
    auto task = allocate();
    EXPECT_TRUE(task->isCancel());
    EXPECT_TRUE(task->errMsg().isEmpty());
    EXPECT_NEAR(task->valuePI(), 5, 0.01);

    // Another root element: read, with nothing to allocate.
    writeAllocation(entries, "other");
    task = allocate();
    EXPECT_FALSE(task->isCancel());
    EXPECT_TRUE(task->prxCollaboInfo().isEmpty());

    // An altered file.
    const QString path = writeAllocation(entries);
    QByteArray bytes = testsupport::readFile(path);
    // Swapping one folder name for another of equal length keeps the XML well formed, so it is the
    // checksum that no longer fits.
    bytes.replace("F1", "F2");
    ASSERT_TRUE(testsupport::writeFile(path, bytes));
    // The answer is scripted before the run because the alert comes up inside exec().
    scriptedUi().expectAlert(0);
    task = allocate();
    EXPECT_TRUE(task->isCancel());
    const auto alert = scriptedUi().alerts().last();
    const auto texts = settings::DefinitionXml::failureTexts(settings::kLangErrXmlFailed, path);
    EXPECT_EQ(alert.title, texts.title);
    EXPECT_EQ(alert.message, texts.message);
    EXPECT_TRUE(alert.message.contains(path));
    // Checked once at the end, this covers all three runs: none of them put a photo on either
    // page.
    EXPECT_EQ(pageCounts(), (QList<qint64>{0, 0}));
}

} // namespace
