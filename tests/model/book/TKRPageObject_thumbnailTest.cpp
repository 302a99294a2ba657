#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>

using namespace pagefixtures;

namespace {

class Thumbnail : public PageTest {
protected:
    void SetUp() override
    {
        // Notices that workers of earlier tests queued for the main thread
        // would reach this test's page if it took a freed page's address.
        QCoreApplication::processEvents();
        PageTest::SetUp();
    }

    // Counts "UpdateThumbnailNotification" from the page and where it arrived.
    int updates = 0;
    bool allOnMainThread = true;
    platform::ObserverGuard m_guard{platform::NotificationCenter::defaultCenter(),
                                    platform::NotificationCenter::defaultCenter().addObserver(
                                        book::kUpdateThumbnailNotification, nullptr,
                                        [this](const platform::Notification& n) {
                                            if (n.sender == page.get())
                                                ++updates;
                                            allOnMainThread = allOnMainThread
                                                && QThread::currentThread() == QCoreApplication::instance()->thread();
                                        })};
};

} // namespace

TEST_F(Thumbnail, SizesFitIntoEightHundredPixels)
{
    struct Case {
        const char* size;
        QSizeF thumbnail;
    };
    for (const Case& c : {Case{"{3000, 2000}", {800, 533}}, Case{"{2000, 3000}", {533, 800}},
                          Case{"{500, 500}", {800, 800}}}) {
        SCOPED_TRACE(c.size);
        TKRPageObject p(0, {{book::kWhiteBase, QVariantMap{{book::kSize, c.size}, {book::kDPI, "300"}}}}, nullptr);
        EXPECT_EQ(p.getThumbnailSize(), c.thumbnail);
        QImage image(4, 3, QImage::Format_RGBA8888_Premultiplied);
        p.setThumbnailData(image);
        EXPECT_EQ(p.thumbnailData().size(), QSize(4, 3));
        EXPECT_EQ(p.getThumbnailSize(), c.thumbnail);
    }
}

TEST_F(Thumbnail, EditsAnnounceTheThumbnailUnlessSwitchedOff)
{
    page->setFillRectColor(ColorRGB(4, 5, 6), 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(page->thumbnailData().size(), page->getThumbnailSize().toSize());

    page->setThumbnailRedrawFlag(false);
    page->setFillRectColor(ColorRGB(7, 8, 9), 0);
    page->addObject(shape());
    EXPECT_EQ(updates, 1);

    // A fill task edits pages on its worker: the palettes hear it on the main thread.
    page->setThumbnailRedrawFlag(true);
    std::thread worker([this] { page->thumbnailRedraw(); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(allOnMainThread);
}
