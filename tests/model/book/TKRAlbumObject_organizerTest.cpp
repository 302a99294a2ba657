/*
 * Checks how an album of six pages is reordered and how organizer records are dealt out to its
 * pages. A reordering moves page objects between slots, and a moved page takes the number and
 * names of its new slot. The fixture keeps the page list as it was at the start, so that the tests
 * can tell objects from positions.
 */
#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"

#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"

using namespace bookfixtures;

namespace {

class AlbumOrder : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = albumWithPages(6);
        ASSERT_TRUE(album);
        // Starts with clean flags, so that an edited page later on can only come from the test
        // itself.
        album->cancelEditedFlag();
        pages = album->getPageArray();
    }

    // The flags follow the present order of the album, not the order kept in pages.
    QList<bool> edited() const
    {
        QList<bool> flags;
        for (const auto& page : album->getPageArray())
            flags.append(page->isEdited());
        return flags;
    }

    std::shared_ptr<TKRAlbumObject> album;
    TKRAlbumObject::PageList pages;
};

} // namespace

TEST_F(AlbumOrder, OnlyPagesThatMoveTakeTheirNewSlot)
{
    album->replacePageOfAutolayout({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(album->getPageArray(), pages);
    EXPECT_EQ(edited(), QList<bool>(6, false));

    // Slots 2 and 5 trade pages. The object that was page 5 becomes page 2 with that slot's name,
    // IO name and PDF title, and just these two count as edited.
    album->replacePageOfAutolayout({0, 1, 5, 3, 4, 2});
    const auto& now = album->getPageArray();
    EXPECT_EQ(now.at(2), pages.at(5));
    EXPECT_EQ(now.at(5), pages.at(2));
    EXPECT_EQ(edited(), (QList<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(now.at(2)->getPageNum(), 2);
    EXPECT_EQ(now.at(2)->getPageName(), "Page 2");
    EXPECT_EQ(now.at(2)->getIOFileName(), "io2");
    EXPECT_EQ(now.at(2)->getPdfTitle(), "t2");
    EXPECT_EQ(now.at(5)->getPageName(), "Page 5");
    // Cache files are written in the background, so the read has to wait for them.
    album->waitForPageCashWrites();
    EXPECT_TRUE(album->readPageCash(2)) << "the moved position's cache file was written again";
}

TEST_F(AlbumOrder, AListThatIsNoPermutationChangesNothing)
{
    // The cases run on one album in turn, so a partial change by one would also show in the next.
    struct Case {
        const char* name;
        QList<qint64> list;
    };
    const Case cases[] = {{"short", {1, 0, 2, 3, 4}},
                          {"repeated", {1, 1, 2, 3, 4, 5}},
                          {"beyond the pages", {6, 1, 2, 3, 4, 5}},
                          {"negative", {-1, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        album->replacePageOfAutolayout(c.list);
        EXPECT_EQ(album->getPageArray(), pages);
        EXPECT_EQ(edited(), QList<bool>(6, false));
    }
}

TEST_F(AlbumOrder, OrganizerRecordsGoToTheShownPages)
{
    QList<TKRAlbumObject::OrganizerDataList> records;
    for (int i = 0; i < 6; ++i)
        records.append({std::make_shared<TKROrganizerData>()});

    pages.at(1)->setShowFlag(false);
    // With one record list per page, the position in the list is the page index, and the hidden
    // page's list is passed over.
    album->setOrganizerDatas(records);
    EXPECT_EQ(pages.at(0)->organizerData(), records.at(0));
    EXPECT_TRUE(pages.at(1)->organizerData().isEmpty()) << "a hidden page takes none";
    EXPECT_EQ(pages.at(2)->organizerData(), records.at(2));
    const auto shown = album->organizerDatas();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.at(1), records.at(2));

    // A list made per shown page goes in shown order; a short one as far as it reaches.
    album->setOrganizerDatas(records.mid(1));
    // Five lists for five shown pages: the second goes to page 2 because page 1 is hidden, and the
    // fifth goes to page 5.
    EXPECT_EQ(pages.at(2)->organizerData(), records.at(2));
    EXPECT_EQ(pages.at(5)->organizerData(), records.at(5));
    for (const auto& page : pages)
        page->setOrganizerData({});
    // Two lists match neither count and go by page index: the second belongs to hidden page 1, so
    // page 2 stays without.
    album->setOrganizerDatas(records.mid(0, 2));
    EXPECT_EQ(pages.at(0)->organizerData(), records.at(0));
    EXPECT_TRUE(pages.at(2)->organizerData().isEmpty());

    album->setOrganizerThumbnailDatas({QStringLiteral("a")});
    EXPECT_EQ(album->organizerThumbnailDatas(), QVariantList{QStringLiteral("a")});
    EXPECT_TRUE(album->autolayoutThumbnailDatas().isEmpty());
}
