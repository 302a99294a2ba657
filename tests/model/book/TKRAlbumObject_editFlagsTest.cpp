/*
 * Compares the album's flags and checks with those of its pages, first for an album without pages
 * and then for one with two. Edited and proof-book flags hold as soon as one page has them, while
 * the user-changed flag needs both pages. The steps on the two-page album build on each other, so
 * their order matters.
 */
#include "model/book/TKRAlbumObject.h"

#include "PageFixtures.h"

using namespace bookfixtures;

namespace {

class AlbumFlags : public BookTest {
protected:
    std::shared_ptr<TKRAlbumObject> twoPages()
    {
        const QString path =
            writeSpec(QStringLiteral("book.xml"), bookSpec("<files>" + dataFile("P") + "</files>" + pageSet("ALL", 2)));
        return TKRAlbumObject::albumWithSpecXml(path);
    }
};

} // namespace

TEST_F(AlbumFlags, FlagsAndChecksRunOverEveryPage)
{
    // Without pages nothing is edited or cautioned, and the book counts as changed.
    TKRAlbumObject empty;
    QStringList messages{QStringLiteral("replaced")};
    EXPECT_FALSE(empty.isEdited());
    EXPECT_FALSE(empty.isProofBookEditedFlagForAllPage());
    EXPECT_TRUE(empty.isUserChanged());
    EXPECT_FALSE(empty.isCautionObject(&messages));
    EXPECT_TRUE(messages.isEmpty());

    const auto album = twoPages();
    ASSERT_TRUE(album);
    const auto& pages = album->getPageArray();
    album->setEditedFlag();
    for (const auto& page : pages) {
        EXPECT_TRUE(page->isEdited());
        EXPECT_TRUE(page->isProofBookEditFlag());
    }
    // Takes back the edited flags but leaves the proof-book flags that setEditedFlag also raised;
    // those are cleared page by page below.
    album->cancelEditedFlag();
    EXPECT_FALSE(album->isEdited());
    EXPECT_TRUE(album->isProofBookEditedFlagForAllPage());
    pages.at(0)->cancelProofBookEditFlag();
    EXPECT_TRUE(album->isProofBookEditedFlagForAllPage());
    pages.at(1)->cancelProofBookEditFlag();
    EXPECT_FALSE(album->isProofBookEditedFlagForAllPage());
    pages.at(1)->setEditFlag();
    EXPECT_TRUE(album->isEdited());

    // Changed only when every page is.
    pages.at(0)->addObjectNotUpdate(pagefixtures::shape());
    EXPECT_FALSE(album->isUserChanged());
    pages.at(1)->addObjectNotUpdate(pagefixtures::shape());
    EXPECT_TRUE(album->isUserChanged());

    // The list is filled beforehand to show that the check empties it even when it finds nothing
    // to report.
    messages = {QStringLiteral("replaced")};
    EXPECT_FALSE(album->isCautionObject(&messages));
    EXPECT_TRUE(messages.isEmpty());
}
