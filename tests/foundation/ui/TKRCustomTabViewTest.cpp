/*
 * Checks the tab strip of TKRCustomTabView and the page area below it: tab geometry, hit testing,
 * hover, press and keyboard selection, and what happens to the selection when tabs come and go.
 * Mouse events are sent straight to the view, so no real pointer is needed. Results are read from
 * the state the view reports, from the regions PaintRecorder collects, and from grabbed pixels
 * compared with the image resources.
 */
#include "foundation/ui/TKRCustomTabView.h"

#include "PaintRecorder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Delivers the event before returning, so the state can be checked on the next line. button is the
// one that changed and buttons those held down; a drag therefore has NoButton with LeftButton
// held.
void send(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

void leaveTab(QWidget& w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &event);
}

// Reads the leftmost column, which can stand for the whole width of a centre image as long as that
// image does not vary from left to right.
QRgb imagePixel(const char* name, int row)
{
    return QImage(QStringLiteral(":/images/%1.png").arg(QLatin1String(name))).pixel(0, row);
}

// A pixel of a tab's centre image, clear of its label.
QRgb tabPixel(TKRCustomTabView& view, int index)
{
    const QRect rect = view.tabRectAtIndex(index);
    // grab() paints the view in its present state, even when it was never shown. The point lies 2
    // rows below the tab's top, which is why the tests pass row 2 to imagePixel().
    return view.grab().toImage().pixel(rect.x() + 3, rect.y() + 2);
}

// A view with tabs A, B and C. The view takes over the pages, so these pointers are good only
// while their tabs exist.
struct ThreeTabs {
    TKRCustomTabView view;
    QLabel* pages[3];

    explicit ThreeTabs(int width = 322)
    {
        const char* labels[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QLabel(QString::number(i));
            view.addTabViewItem(std::make_unique<TKRCustomTabViewItem>(QLatin1String(labels[i]), pages[i]));
        }
        view.resize(width, 200);
    }
    QPoint centreOf(int index) const { return view.tabRectAtIndex(index).center(); }
};

} // namespace

TEST(TKRCustomTabView, TabRectanglesShrinkTheMarginThenTheTabs)
{
    struct Case {
        const char* name;
        double viewWidth;
        int x[3];
        int width;
    };
    // Three tabs of 100 with two gaps of 1 need 302. Room beyond that goes to the left margin,
    // from 2 up to 8. Below it the tabs shrink: (280 - 2) / 3 is 92.67, drawn 93 wide with starts
    // cut to 0, 93 and 187. At 250 that share would be 82.67, under the least width of 84, so the
    // tabs stay at 84 and run past the edge.
    const Case cases[] = {
        {"full margin", 322, {8, 109, 210}, 100},
        {"wider than needed", 500, {8, 109, 210}, 100},
        {"margin shrinking", 312, {4, 105, 206}, 100},
        {"margin at its least", 307, {2, 103, 204}, 100},
        {"tabs just fit", 302, {2, 103, 204}, 100},
        {"tabs shrinking", 280, {0, 93, 187}, 93},
        {"tabs at their least", 250, {0, 85, 170}, 84},
        {"narrower than the least", 100, {0, 85, 170}, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TKRCustomTabView::tabRect(i, 3, c.viewWidth, 84, 100), QRect(c.x[i], 1, c.width, 19));
    }
    EXPECT_EQ(TKRCustomTabView::tabRect(0, 1, 200, 120, 100), QRect(8, 1, 120, 19)) << "the larger width counts";
    // An index outside the tabs, or no tabs at all, gives a null rectangle.
    EXPECT_TRUE(TKRCustomTabView::tabRect(3, 3, 322, 84, 100).isNull());
    EXPECT_TRUE(TKRCustomTabView::tabRect(0, 0, 322, 84, 100).isNull());
    EXPECT_TRUE(TKRCustomTabView::tabRect(-1, 3, 322, 84, 100).isNull());
}

TEST(TKRCustomTabView, StripContentAndHitTesting)
{
    ThreeTabs tabs;
    TKRCustomTabView& view = tabs.view;
    // Qt holds back the resize event of a hidden widget until it is shown, so the page container's
    // geometry is compared after this.
    view.show();
    EXPECT_EQ(view.tabRectAtIndex(1), QRect(109, 1, 100, 19));
    EXPECT_EQ(view.tabAllRect(), QRect(0, 0, 322, 20));
    EXPECT_EQ(view.contentRect(), QRect(0, 20, 322, 180));
    EXPECT_EQ(tabs.pages[0]->parentWidget()->geometry(), view.contentRect());
    view.resize(250, 100);
    EXPECT_EQ(view.tabRectAtIndex(2), QRect(170, 1, 84, 19));
    EXPECT_EQ(view.contentRect(), QRect(0, 20, 250, 80));
    EXPECT_EQ(tabs.pages[0]->parentWidget()->geometry(), view.contentRect());
    view.resize(322, 200);

    struct Case {
        QPoint point;
        int index;
    };
    // Tab 0 covers x 8 to 107 and y 1 to 19, both ends included. x 108 is the gap, and the last
    // tab ends at 309.
    const Case cases[] = {
        {{8, 1}, 0}, {{107, 19}, 0}, {{108, 10}, -1}, {{109, 10}, 1}, {{5, 10}, -1}, {{50, 0}, -1}, {{50, 20}, -1},
        {{309, 10}, 2}, {{310, 10}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        // For a miss the index is -1, and both calls have to give the same answer.
        EXPECT_EQ(view.tabViewItemAtPoint(c.point), view.tabViewItemAtIndex(c.index));
    }

    TKRCustomTabViewItem* item = view.tabViewItemAtIndex(0);
    EXPECT_EQ(item->sizeOfLabel(true), QSizeF(84, 19));
    EXPECT_EQ(item->sizeOfLabel(false), QSizeF(100, 19));
    // A default width of 60 is below the minimum of 84, so the minimum wins.
    item->setDefaultWidth(60);
    EXPECT_EQ(item->sizeOfLabel(false), QSizeF(84, 19));
    EXPECT_EQ(TKRCustomTabViewItem::labelFont().pointSizeF(), 10.5);
    // Measured before the label changes, so a width kept from the old text would show up below.
    const double narrow = item->sizeOfDrawLabelString().width();
    item->setLabel(QStringLiteral("A much longer label"));
    EXPECT_GT(narrow, 0);
    EXPECT_GT(item->sizeOfDrawLabelString().width(), narrow);
}

TEST(TKRCustomTabView, HoverRepaintsOnlyTheTabsThatChanged)
{
    ThreeTabs tabs;
    TKRCustomTabView& view = tabs.view;
    view.show();
    // The first paint covers the whole window. It has to be over before the recorder is installed,
    // or the first take() would include it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    PaintRecorder paints(&view);
    EXPECT_EQ(view.mouseOverIndex(), -1);
    send(view, QEvent::MouseMove, tabs.centreOf(1));
    EXPECT_EQ(view.mouseOverIndex(), 1);
    EXPECT_EQ(paints.take(), QRegion(view.tabRectAtIndex(1)));
    send(view, QEvent::MouseMove, tabs.centreOf(1) + QPoint(20, 3));
    EXPECT_TRUE(paints.take().isEmpty()) << "a move inside one tab";
    send(view, QEvent::MouseMove, tabs.centreOf(2));
    EXPECT_EQ(view.mouseOverIndex(), 2);
    // Both the tab left and the tab entered must be repainted, and nothing between or around them.
    EXPECT_EQ(paints.take(), QRegion(view.tabRectAtIndex(1)) + view.tabRectAtIndex(2));
    send(view, QEvent::MouseMove, QPoint(50, 100));
    EXPECT_EQ(view.mouseOverIndex(), -1) << "below the strip";
    EXPECT_EQ(paints.take(), QRegion(view.tabRectAtIndex(2)));
    send(view, QEvent::MouseMove, QPoint(60, 110));
    EXPECT_TRUE(paints.take().isEmpty());
    send(view, QEvent::MouseMove, tabs.centreOf(0));
    leaveTab(view);
    EXPECT_EQ(view.mouseOverIndex(), -1);
    // Throws away the repaint of the first leave, so the next take() shows the second one alone.
    paints.take();
    leaveTab(view);
    EXPECT_TRUE(paints.take().isEmpty()) << "nothing to take back";
}

TEST(TKRCustomTabView, PressedSelectedAndHoveredTabsShowTheirImages)
{
    ThreeTabs tabs;
    TKRCustomTabView& view = tabs.view;
    QSignalSpy selected(&view, &TKRCustomTabView::didSelectTabViewItem);
    // Nothing was selected by hand: the first tab added becomes the selected one.
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 0);
    EXPECT_EQ(tabPixel(view, 0), imagePixel("info_tab_on_center", 2));
    EXPECT_EQ(tabPixel(view, 1), imagePixel("info_tab_off_center", 2));

    send(view, QEvent::MouseMove, tabs.centreOf(2));
    EXPECT_EQ(tabPixel(view, 2), imagePixel("info_tab_off_center_hov", 2));

    // No move to tab 1 comes first, so the press itself has to end the mouse-over of tab 2.
    send(view, QEvent::MouseButtonPress, tabs.centreOf(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view.tabState(1), TKRCustomTabView::TabState::Pressed);
    EXPECT_EQ(tabPixel(view, 1), imagePixel("info_tab_off_center_pus", 2)) << "pressed wins over the mouse-over";
    EXPECT_EQ(tabPixel(view, 2), imagePixel("info_tab_off_center", 2));

    // Dragged off, the tab is no longer pressed; back on, it is again.
    send(view, QEvent::MouseMove, tabs.centreOf(2), Qt::NoButton, Qt::LeftButton);
    // Tab 1 still owns the press while the pointer is over tab 2, so coming back makes it pressed
    // again without a new press.
    EXPECT_EQ(view.tabState(1), TKRCustomTabView::TabState::Normal);
    EXPECT_EQ(view.tabState(2), TKRCustomTabView::TabState::MouseOver);
    send(view, QEvent::MouseMove, tabs.centreOf(1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view.tabState(1), TKRCustomTabView::TabState::Pressed);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 0) << "selecting waits for the release";

    send(view, QEvent::MouseButtonRelease, tabs.centreOf(1), Qt::LeftButton);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(tabPixel(view, 1), imagePixel("info_tab_on_center", 2));
    EXPECT_EQ(tabPixel(view, 0), imagePixel("info_tab_off_center", 2));
    // The view is not shown in this test, so isVisible() would be false for all pages;
    // isVisibleTo() asks whether a page would show along with the view.
    EXPECT_TRUE(tabs.pages[1]->isVisibleTo(&view));
    EXPECT_FALSE(tabs.pages[0]->isVisibleTo(&view));

    // Released over another tab, a press selects nothing.
    send(view, QEvent::MouseButtonPress, tabs.centreOf(2), Qt::LeftButton, Qt::LeftButton);
    // The release still has to end the press, or tab 2 would stay pressed.
    send(view, QEvent::MouseButtonRelease, tabs.centreOf(0), Qt::LeftButton);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 1);
    EXPECT_EQ(view.tabState(2), TKRCustomTabView::TabState::Normal);
    EXPECT_EQ(selected.count(), 1);
}

TEST(TKRCustomTabView, KeysAndChangesToTheTabsKeepTheSelection)
{
    ThreeTabs tabs;
    TKRCustomTabView& view = tabs.view;
    QSignalSpy selected(&view, &TKRCustomTabView::didSelectTabViewItem);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 1);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 2);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 2);
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.indexOfSelectedTabViewItem(), 0);
    // Right, End and Home changed the selection. Right on the last tab and Left on the first did
    // not, and they must not emit the signal.
    EXPECT_EQ(selected.count(), 3);

    view.selectTabViewItemAtIndex(1);
    TKRCustomTabViewItem* b = view.tabViewItemAtIndex(1);
    view.insertTabViewItem(std::make_unique<TKRCustomTabViewItem>(QStringLiteral("first")), 0);
    // The insertion moves B from index 1 to 2; the selection follows the item and not the number.
    EXPECT_EQ(view.selectedTabViewItem(), b);
    EXPECT_NE(view.tabViewItemAtIndex(0)->view(), nullptr) << "a tab without a page gets an empty one";

    // A QPointer turns null when its object is destroyed, which shows that removing a tab deletes
    // its page.
    QPointer<QLabel> page = tabs.pages[1];
    // The order is first, A, B, C, so C moves into index 2. b must not be used after this call.
    view.removeTabViewItem(b);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(view.numberOfTabViewItems(), 3);
    EXPECT_EQ(view.selectedTabViewItem()->label(), QStringLiteral("C")) << "the next tab takes the place";
    EXPECT_TRUE(tabs.pages[2]->isVisibleTo(&view));
    // C is now the last tab and has no successor, so the selection falls back to A before it.
    view.removeTabViewItem(view.tabViewItemAtIndex(2));
    EXPECT_EQ(view.selectedTabViewItem()->label(), QStringLiteral("A"));
}
