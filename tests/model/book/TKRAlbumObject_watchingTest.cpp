/*
 * Calls the album's file watcher directly and checks which pages are redrawn and marked as edited.
 * The fake canvases say which open pages show the photo at shownPath, and the album must touch
 * only those. SetUp clears the edit flags after the album is built, so a mark found later comes
 * from the watcher.
 */
#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"
#include "FakeBookCanvases.h"

#include "model/book/TKRPageObject.h"

using namespace bookfixtures;

namespace {

class AlbumWatching : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        album = albumWithPages(3);
        ASSERT_TRUE(album);
        m_canvases.shownPath = QStringLiteral("/photos/a.jpg");
        album->cancelEditedFlag();
        for (const auto& page : album->getPageArray())
            page->cancelProofBookEditFlag();
    }

    QList<bool> edited() const
    {
        QList<bool> flags;
        // Both flags have to be set for a page to count, so a watcher that sets only one of them
        // shows up as false.
        for (const auto& page : album->getPageArray())
            flags.append(page->isEdited() && page->isProofBookEditFlag());
        return flags;
    }

    FakeBookCanvases m_canvases;
    BookCanvasServices::Scoped m_canvasGuard{&m_canvases};
    std::shared_ptr<TKRAlbumObject> album;
};

} // namespace

TEST_F(AlbumWatching, AChangedPhotoRedrawsAndMarksEveryOpenPageShowingIt)
{
    m_canvases.showing = {0, 2};
    album->watcher(nullptr, foundation::kWatchingRenewFile, "/photos/a.jpg");
    EXPECT_EQ(m_canvases.redrawn, (QList<qint64>{0, 2}));
    EXPECT_EQ(edited(), (QList<bool>{true, false, true}));

    // Another event name, or another file, changes nothing.
    album->cancelEditedFlag();
    m_canvases.redrawn.clear();
    album->watcher(nullptr, QStringLiteral("WatchingSomethingElse"), "/photos/a.jpg");
    album->watcher(nullptr, foundation::kWatchingDeleteFile, "/photos/b.jpg");
    EXPECT_TRUE(m_canvases.redrawn.isEmpty());
    EXPECT_FALSE(album->isEdited());
}

TEST_F(AlbumWatching, WithNoOpenPageNothingHappens)
{
    // Event and path both match here; only the list of pages showing the photo is empty.
    album->watcher(nullptr, foundation::kWatchingRenewFile, "/photos/a.jpg");
    EXPECT_TRUE(m_canvases.redrawn.isEmpty());
    EXPECT_EQ(edited(), QList<bool>(3, false));
}
