/*
 * Tests the page strip pane on a real album: its frame, the two-way scroll link with the layout
 * pane, and the renewal of tool tips. The fixture shows a 500 by 200 pane and loads twelve pages,
 * enough to make the strip scroll. The scroll link runs through the default notification center,
 * so a test either posts as the layout pane or lets a small helper echo each scroll. Results are
 * read straight after a post or scroll with no event loop run between, so delivery has to be
 * immediate.
 */
#include "organizer/TKROrgPageViewController.h"

#include "BookFixtures.h"

#include "canvas/CanvasKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "organizer/TKROrgThumbnailItem.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Plays the automatic layout pane: scrolls to what the page pane posts and
// posts its own visible rectangle back, as the pane does after scrolling.
struct EchoingLayoutPane {
    // The callback holds this, so the object must stay where it was built. The guard is declared
    // after the counter and is therefore destroyed before it.
    EchoingLayoutPane()
        : guard(platform::NotificationCenter::defaultCenter(),
                platform::NotificationCenter::defaultCenter().addObserver(
                    organizer::kOrgAutoDidChangeScrollOfPageView, nullptr,
                    [this](const platform::Notification& note) {
                        ++received;
                        platform::NotificationCenter::defaultCenter().post(
                            organizer::kOrgAutodidChangeScrollOfAutoPageView, this,
                            {{organizer::kOrgVisibleRectKey, note.userInfo.value(organizer::kOrgVisibleRectKey)}});
                    }))
    {
    }
    int received = 0;
    platform::ObserverGuard guard;
};

class TKROrgPageViewControllerTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        m_pane = std::make_unique<TKROrgPageViewController>();
        m_pane->resize(500, 200);
        // Qt holds back resize events for hidden widgets, so the pane must be visible for later
        // resizes to lay it out at once.
        m_pane->show();
        m_album = bookfixtures::albumWithPages(12);
        ASSERT_TRUE(m_album);
        m_pane->setInitialOrgData(m_album);
    }

    std::shared_ptr<TKRAlbumObject> m_album;
    std::unique_ptr<TKROrgPageViewController> m_pane;
};

TEST_F(TKROrgPageViewControllerTest, ScrollViewIsInsetByOnePointAndFollowsThePane)
{
    EXPECT_EQ(m_pane->scrollView()->geometry(), QRect(1, 1, 498, 198));
    const double rate = m_pane->thumbView()->thumbnailSizeRate();
    m_pane->resize(640, 260);
    EXPECT_EQ(m_pane->scrollView()->geometry(), QRect(1, 1, 638, 258));
    EXPECT_GT(m_pane->thumbView()->thumbnailSizeRate(), rate) << "a taller pane shows larger pages";
    EXPECT_EQ(m_pane->thumbView()->enclosingScrollArea(), m_pane->scrollView());
}

TEST_F(TKROrgPageViewControllerTest, ScrollPostsOnceAndTheEchoPostsNothingMore)
{
    QScrollBar* bar = m_pane->scrollView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 40) << "twelve pages must not fit in 500 points";
    EchoingLayoutPane layout;
    bar->setValue(40);
    // If the pane answered the echo with a post of its own, the count would pass 1, or the two
    // would call each other without end.
    EXPECT_EQ(layout.received, 1);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(m_pane->thumbView()->visibleRect().left(), 40);
}

TEST_F(TKROrgPageViewControllerTest, LayoutPaneScrollMovesTheStripAndNoRectMeansTheOrigin)
{
    QScrollBar* bar = m_pane->scrollView()->horizontalScrollBar();
    auto& center = platform::NotificationCenter::defaultCenter();
    const QRectF shown = m_pane->thumbView()->visibleRect();
    // The size is kept as shown, so the origin is the one thing that differs.
    center.post(organizer::kOrgAutodidChangeScrollOfAutoPageView, nullptr,
                {{organizer::kOrgVisibleRectKey, QRectF(QPointF(120, 0), shown.size())}});
    EXPECT_EQ(bar->value(), 120);
    // The strip stands at 120 here, so ending at 0 shows that a missing rectangle is not simply
    // ignored.
    center.post(organizer::kOrgAutodidChangeScrollOfAutoPageView, nullptr, {});
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TKROrgPageViewControllerTest, DisplaySettingsRenewTheToolTips)
{
    QTemporaryDir dir;
    QImage image(QSize(32, 24), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("beach.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG"));
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(path);
    m_pane->thumbView()->insertThumbnailItem(item, 0, 0);
    m_pane->thumbView()->setRelatedDispArg(true);
    // Emptying the list first means the single string found below was made in answer to the
    // notification.
    m_pane->thumbView()->removeAllToolTips();
    ASSERT_TRUE(m_pane->thumbView()->toolTipStrings().isEmpty());
    platform::NotificationCenter::defaultCenter().post(canvas::kChnageValueFromShow);
    ASSERT_EQ(m_pane->thumbView()->toolTipStrings().size(), 1);
    EXPECT_TRUE(m_pane->thumbView()->toolTipStrings().constFirst().startsWith(QStringLiteral("beach\n")));
}

} // namespace
