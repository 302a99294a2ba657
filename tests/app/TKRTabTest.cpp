/*
 * Tests the tab strip of a page window: layout, scrolling by arrows, removal, selection, dragging
 * and closing. The strip reports in two ways, and the fixture records both: notifications end up
 * in posted, while cursor changes and tab drops reach a fake window link. Tabs get fixed widths in
 * a strip 300 points wide, so that each test decides whether they fit. Mouse events are sent
 * directly to the items, which lets a drag end anywhere without a real pointer.
 */
#include "app/windows/TKRTab.h"

#include "app/windows/AppKeys.h"
#include "app/windows/PageTabWindowLink.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/ui/WindowMetrics.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct FakeWindowLink : PageTabWindowLink {
    // An arbitrary number that must come back as the source window in requests and drag data.
    int winContNo() const override { return 7; }
    // The area is empty until a test sets it, and an empty rectangle contains no point, so by
    // default no page window lies under the pointer.
    bool isRectInWindow(const QPointF& globalPoint) const override { return pageWindowArea.contains(globalPoint); }
    void dropTabPayload(const QPointF& globalPoint, const QMimeData& payload) override
    {
        droppedAt = globalPoint;
        // The bytes are copied because the payload belongs to the caller. Empty data later means
        // that no tab was handed over.
        droppedData = payload.data(TKRTabItem::kDragMimeType);
    }
    void setDragCursor(int type) override { cursors.push_back(type); }

    QRectF pageWindowArea;
    QPointF droppedAt;
    QByteArray droppedData;
    std::vector<int> cursors;
};

struct Posted {
    QString name;
    QVariantMap userInfo;
};

class TKRTabTest : public ::testing::Test {
protected:
    TKRTabTest()
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : {appkeys::kDocumentTabChanged, appkeys::kMoveTKRTabForNewWin, appkeys::kCloseTKRTab})
            m_guards.emplace_back(center, center.addObserver(name, nullptr, [this, name](const platform::Notification& n) {
                                      posted.push_back({name, n.userInfo});
                                  }));
        // The strip gets a plain pointer. The link is declared before the strip and so outlives
        // it.
        strip.setWindowLink(&link);
        strip.resize(300, 24);
    }

    // count tabs of the given width.
    void addTabs(int count, double width)
    {
        for (int i = 0; i < count; ++i) {
            // The item first takes its width from its label; setTabSize then replaces it, and the
            // positions are right only after updateTkrTab.
            TKRTabItem* item = strip.addTkrTabItem(QStringLiteral("Page %1").arg(i), i);
            item->setTabSize({width, 24});
        }
        strip.updateTkrTab();
        // Adding tabs selects them and may post changes, which the tests do not want to count.
        posted.clear();
    }

    void mouse(QWidget* target, QEvent::Type type, QPoint local, QPointF global, Qt::MouseButtons buttons)
    {
        // A move event names no button in Qt; the buttons held down are given separately. Local
        // and global positions are independent, so they need not describe the same spot.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    std::vector<Posted> posted;
    FakeWindowLink link;
    TKRTab strip;

private:
    std::vector<platform::ObserverGuard> m_guards;
};

TEST_F(TKRTabTest, ItemGeometryFollowsItsLabel)
{
    // The item is 35 points wider and 8 higher than its label: 80 + 35 = 115 and 16 + 8 = 24. The
    // close button starts 16 points after the label's width, at 96.
    EXPECT_EQ(TKRTabItem::tabSizeForLabel({80, 16}), QSizeF(115, 24));
    EXPECT_EQ(TKRTabItem::closeButtonFrame({80, 16}), QRectF(96, 3, 13, 13));

    TKRTabItem* item = strip.addTkrTabItem(QStringLiteral("Cover"), 0);
    EXPECT_TRUE(item->isActive());
    EXPECT_FALSE(item->closeButton()->isHidden());
    // The close button sits 3 points above the item's bottom edge.
    EXPECT_EQ(item->closeButton()->geometry().bottom() + 1, item->height() - 3);
}

TEST_F(TKRTabTest, LayoutCutsRunningSumToWholePoints)
{
    // The cut sum is carried on, not the exact one: 100.6 becomes 100, then 200.6 becomes 200 and
    // 300.6 becomes 300. Exact sums would put the third tab at 201.
    addTabs(3, 100.6);
    const auto& items = strip.tkrTabItemArray();
    EXPECT_EQ(items[0]->x(), 0);
    EXPECT_EQ(items[1]->x(), 100);
    EXPECT_EQ(items[2]->x(), 200);
    EXPECT_EQ(strip.tabWidthSum(), 300);
}

TEST_F(TKRTabTest, ArrowsAppearOnlyWhenTabsDoNotFit)
{
    // Two tabs take 230 of the 300 points; a third makes 345 and brings the arrows.
    addTabs(2, 115);
    EXPECT_TRUE(strip.arrowLeftButton()->isHidden());
    EXPECT_TRUE(strip.arrowRightButton()->isHidden());

    TKRTabItem* third = strip.addTkrTabItem(QStringLiteral("Page 2"), 2);
    third->setTabSize({115, 24});
    strip.updateTkrTab();
    EXPECT_FALSE(strip.arrowLeftButton()->isHidden());
    EXPECT_FALSE(strip.arrowRightButton()->isHidden());

    strip.arrowRightButton()->click();
    EXPECT_EQ(strip.firstTabIndex(), 1);
    EXPECT_TRUE(strip.arrowLeftButton()->isEnabled());
    EXPECT_TRUE(strip.tkrTabItemArray()[0]->isHidden());

    // Back at 230 points everything fits again, so the scroll position returns to 0 and the hidden
    // first tab has its place back.
    EXPECT_TRUE(strip.delTkrTabItem(1));
    EXPECT_EQ(strip.firstTabIndex(), 0);
    EXPECT_TRUE(strip.arrowLeftButton()->isHidden());
    EXPECT_TRUE(strip.arrowRightButton()->isHidden());
}

TEST_F(TKRTabTest, RemovalSelectsTheLastTab)
{
    addTabs(3, 90);
    strip.selectTkrTabItem(strip.tkrTabItemArray()[1]);
    // Taken before the removal, which moves this tab from position 2 to 1.
    TKRTabItem* last = strip.tkrTabItemArray()[2];
    EXPECT_TRUE(strip.delTkrTabItem(1));
    EXPECT_TRUE(last->isActive());
    EXPECT_EQ(last->tabIndex(), 1);
    EXPECT_FALSE(strip.delTkrTabItem(5));
    EXPECT_FALSE(strip.delTkrTabItem(-1));

    // The last tab scrolled out to the left becomes the first visible one.
    while (strip.countTkrTabItem() > 0)
        strip.delTkrTabItem(0);
    // Three tabs of 200 points leave two after the removal, and their 400 points still do not fit.
    // The strip therefore stays scrolled, with the first visible index falling from 2 to 1 instead
    // of 0.
    addTabs(3, 200);
    strip.setFirstTabIndex(2);
    strip.updateTkrTab();
    // Makes sure the layout kept the position, so that the 1 below comes from the removal.
    ASSERT_EQ(strip.firstTabIndex(), 2);
    EXPECT_TRUE(strip.delTkrTabItem(2));
    EXPECT_EQ(strip.firstTabIndex(), 1);
    EXPECT_TRUE(strip.tkrTabItemArray()[1]->isActive());
    EXPECT_FALSE(strip.tkrTabItemArray()[1]->isHidden());
}

TEST_F(TKRTabTest, DropPositionCountsFromFirstVisibleTab)
{
    strip.resize(2000, 24);
    addTabs(5, 100);
    strip.setFirstTabIndex(2);
    // 150 lies in the second visible tab, position 1 after the first visible index 2, which gives
    // 3.
    EXPECT_EQ(strip.getInsertIndex(150), 3);
    EXPECT_TRUE(strip.delTkrTabItem(4));
    strip.setFirstTabIndex(0);
    // Past the last of the four remaining tabs the answer is their count, which means at the end.
    EXPECT_EQ(strip.getInsertIndex(1000), 4);
    EXPECT_EQ(strip.getInsertIndex(0), 0);
}

TEST_F(TKRTabTest, SelectionByItemRaisesRecencyByPositionKeepsIt)
{
    addTabs(3, 90);
    const auto& items = strip.tkrTabItemArray();
    const std::vector<qint64> before{items[0]->activeTabNo(), items[1]->activeTabNo(), items[2]->activeTabNo()};
    // 0 marks the tab used last, and higher numbers lie further back. Each added tab took 0 and
    // pushed the others up by one.
    EXPECT_EQ(before, (std::vector<qint64>{2, 1, 0}));

    strip.selectTkrTabItemAtIndex(0);
    EXPECT_TRUE(items[0]->isActive());
    EXPECT_FALSE(items[2]->isActive());
    EXPECT_EQ((std::vector<qint64>{items[0]->activeTabNo(), items[1]->activeTabNo(), items[2]->activeTabNo()}), before);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].userInfo.value(appkeys::kTabIndex).toLongLong(), 0);
    // A selection by position sends -1 for the page and leaves the index to name the tab.
    EXPECT_EQ(posted[0].userInfo.value(appkeys::kTabPage).toLongLong(), -1);
    EXPECT_GT(posted[0].userInfo.value(appkeys::kTabWinNo).toLongLong(), 0);

    posted.clear();
    strip.selectTkrTabItemAtIndex(3);
    EXPECT_TRUE(posted.empty());

    // Press and release at one point make a click, which selects by item. The clicked tab gets 0
    // and the others rise by one, so 2, 1, 0 becomes 3, 0, 1; the numbers may have gaps.
    mouse(items[1], QEvent::MouseButtonPress, {5, 5}, items[1]->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    mouse(items[1], QEvent::MouseButtonRelease, {5, 5}, items[1]->mapToGlobal(QPoint(5, 5)), Qt::NoButton);
    EXPECT_EQ((std::vector<qint64>{items[0]->activeTabNo(), items[1]->activeTabNo(), items[2]->activeTabNo()}),
              (std::vector<qint64>{3, 0, 1}));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].userInfo.value(appkeys::kTabPage).toLongLong(), 1);
}

TEST_F(TKRTabTest, DragDecidesAtRelease)
{
    struct Case {
        const char* name;
        int tabs;
        QPoint moveTo; // in strip coordinates
        bool overPageWindow;
        std::vector<int> cursors;
        bool postsNewWindow;
        bool handsOver;
    };
    // The press is at x 5. A move to 15 is 10 points and no drag yet; 16 starts one. While
    // dragging, the cursor is 2 where the tab can be handed over, 1 where it would open a new
    // window and 3 where a lone tab would do nothing. The release sets it back to 0.
    const Case cases[] = {
        {"within threshold", 3, {15, 5}, false, {0}, false, false},
        {"inside own window", 3, {16, 5}, false, {2, 0}, false, true},
        {"only tab in free space", 1, {5, 500}, false, {3, 0}, false, false},
        {"only tab over page window", 1, {5, 500}, true, {2, 0}, false, true},
        {"free space", 3, {5, 500}, false, {1, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (strip.countTkrTabItem() > 0)
            strip.delTkrTabItem(0);
        addTabs(c.tabs, 100);
        // Clears the records of the last case. The object keeps its address, so the strip's
        // pointer stays valid.
        link = FakeWindowLink();
        TKRTabItem* item = strip.tkrTabItemArray()[0];
        const QPoint down(5, 5);
        const QPointF globalUp(500, 600);
        if (c.overPageWindow)
            link.pageWindowArea = QRectF(globalUp - QPointF(10, 10), QSizeF(20, 20));
        mouse(item, QEvent::MouseButtonPress, down, item->mapToGlobal(down), Qt::LeftButton);
        mouse(item, QEvent::MouseMove, c.moveTo, c.moveTo == QPoint(15, 5) || c.moveTo == QPoint(16, 5)
                                                     ? QPointF(item->mapToGlobal(c.moveTo))
                                                     : globalUp,
              Qt::LeftButton);
        // The press may have selected the tab; what remains is posted by the release.
        posted.clear();
        mouse(item, QEvent::MouseButtonRelease, c.moveTo, globalUp, Qt::NoButton);
        EXPECT_EQ(link.cursors, c.cursors);
        EXPECT_EQ(!link.droppedData.isEmpty(), c.handsOver);
        EXPECT_EQ(!posted.empty(), c.postsNewWindow);
        if (c.postsNewWindow) {
            bool ok = false;
            const auto info = foundation::DockingTabNotifyInfo::fromUserInfo(posted[0].userInfo, &ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(info.notifyType(), 3);
            EXPECT_EQ(info.fromWinNumber(), 7);
            EXPECT_EQ(info.fromTabIndex(), 0);
            // No target window exists yet, so its number is 0.
            EXPECT_EQ(info.toWinNumber(), 0);
            EXPECT_EQ(info.toMousePoint(),
                      foundation::WindowMetrics::flippedScreenRect(QRectF(globalUp, QSizeF(0, 0))).topLeft());
        }
        if (c.handsOver) {
            // The drag data names the tab by its window number and index, under the class name the
            // decoder is told to accept.
            const auto decoder = platform::ArchiveDecoder::fromData(link.droppedData, {TKRTabItem::kArchiveClassName});
            ASSERT_TRUE(decoder.has_value());
            EXPECT_EQ(decoder->decodeInt64(QStringLiteral("_winNum")), 7);
            EXPECT_EQ(decoder->decodeInt64(QStringLiteral("_tabIndex")), 0);
        }
    }
}

TEST_F(TKRTabTest, CloseButtonPostsCloseRequest)
{
    addTabs(2, 100);
    static_cast<QToolButton*>(strip.tkrTabItemArray()[1]->closeButton())->click();
    // A single entry also shows that clicking the close button does not select the tab. The strip
    // asks for the closing by a request of type 2, while a move to a new window has type 3.
    ASSERT_EQ(posted.size(), 1u);
    bool ok = false;
    const auto info = foundation::DockingTabNotifyInfo::fromUserInfo(posted[0].userInfo, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.notifyType(), 2);
    EXPECT_EQ(info.fromWinNumber(), 7);
    EXPECT_EQ(info.fromTabIndex(), 1);
}

} // namespace
