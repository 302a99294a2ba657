/*
 * Posts the rasterize command through the notification center and checks that the installed task
 * service gets all pages in book order and that each page is redrawn. The command has no effect
 * while no task service is installed, nor after the album has been deleted.
 */
#include "model/book/TKRAlbumObject.h"

#include "BookFixtures.h"
#include "FakeBookCanvases.h"

#include "model/book/BookTaskServices.h"
#include "model/book/TKRPageObject.h"

using namespace bookfixtures;

namespace {

struct RecordingTasks : BookTaskServices {
    QList<PageList> rasterized;
    void rasterizeAllPages(const PageList& pages) override { rasterized.append(pages); }
    void changeBackgroundColorOfAllPages(const PageList&, const ColorRGB&) override {}
};

class AlbumRasterize : public BookTest {
protected:
    FakeBookCanvases m_canvases;
    BookCanvasServices::Scoped m_canvasGuard{&m_canvases};
};

} // namespace

TEST_F(AlbumRasterize, TheMenuCommandRunsTheTaskOverEveryPageAndRedraws)
{
    const auto album = albumWithPages(3);
    ASSERT_TRUE(album);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();

    // No task installed: nothing runs.
    center.post(book::kRasterizeAllPageText, nullptr, {});
    EXPECT_TRUE(m_canvases.redrawn.isEmpty());

    RecordingTasks tasks;
    BookTaskServices::Scoped taskGuard(&tasks);
    center.post(book::kRasterizeAllPageText, nullptr, {});
    ASSERT_EQ(tasks.rasterized.size(), 1);
    EXPECT_EQ(tasks.rasterized.first(), album->getPageArray());
    EXPECT_EQ(m_canvases.redrawn, (QList<qint64>{0, 1, 2}));

    // A closed book no longer answers.
    album->deleteAlbum();
    // The task service is still installed here, so a count that stays at 1 shows that the album
    // itself has stopped listening.
    center.post(book::kRasterizeAllPageText, nullptr, {});
    EXPECT_EQ(tasks.rasterized.size(), 1);
}
