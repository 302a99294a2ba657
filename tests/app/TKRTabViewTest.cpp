/*
 * Checks that the page area of a window follows its tab strip. The two are not connected directly:
 * the strip posts the change with its window number, and the view applies it when the number is
 * that of its own window. The second part covers how a page object gets into the view.
 */
#include "app/windows/TKRTabView.h"

#include "PageFixtures.h"

#include "app/windows/TKRMainView.h"
#include "app/windows/TKRTab.h"
#include "foundation/ui/WindowNumber.h"

#include <gtest/gtest.h>

TEST(TKRTabView, FollowsSelectionOfItsOwnWindowsStrip)
{
    QWidget window;
    auto* strip = new TKRTab(&window);
    auto* tabView = new TKRTabView(&window);
    QWidget other;
    auto* otherStrip = new TKRTab(&other);
    // The page numbers differ from the positions, so mixing them up would show.
    for (qint64 page : {4, 9, 2}) {
        tabView->insertTkrTabViewItemLast(new QWidget, page);
        strip->addTkrTabItem(QStringLiteral("Page %1").arg(page), page);
        otherStrip->addTkrTabItem(QStringLiteral("Page %1").arg(page), page);
    }
    EXPECT_EQ(tabView->currentIndex(), 2);

    strip->selectTkrTabItem(strip->tkrTabItemArray()[1]);
    EXPECT_EQ(tabView->currentIndex(), 1);
    strip->selectTkrTabItemAtIndex(0);
    EXPECT_EQ(tabView->currentIndex(), 0);
    // Another window's strip and positions outside change nothing.
    otherStrip->selectTkrTabItemAtIndex(2);
    EXPECT_EQ(tabView->currentIndex(), 0);
    // The window number is right here, so the index 5 beyond the three tabs is the sole reason to
    // ignore the change.
    tabView->handleTkrTabChanged({{QStringLiteral("Page"), -1}, {QStringLiteral("Index"), 5}, {QStringLiteral("WinNo"), foundation::windowNumber(&window)}});
    EXPECT_EQ(tabView->currentIndex(), 0);

    EXPECT_TRUE(tabView->delTkrTabViewItem(0));
    EXPECT_FALSE(tabView->delTkrTabViewItem(3));
    // With page 4 removed, page 9 moves up to position 0.
    EXPECT_EQ(tabView->pageNumberAt(0), 9);
}

class TKRTabViewPageTest : public pagefixtures::PageTest {};

TEST_F(TKRTabViewPageTest, AddingAPageGivesItToTheWindowsPageView)
{
    TKRTabView tabView;
    auto shared = std::make_shared<TKRPageObject>(3, pagefixtures::pageInfo(), nullptr);
    tabView.addTkrTabViewItem(shared);
    // Without a main view there is nothing to show the page in, so no tab is added.
    EXPECT_EQ(tabView.count(), 0);

    auto* view = new TKRMainView;
    tabView.setMainView(view);
    tabView.addTkrTabViewItem(shared);
    EXPECT_EQ(view->getPageObject(), shared);
    EXPECT_EQ(tabView.currentWidget(), view);
    EXPECT_EQ(tabView.pageNumberAt(0), 3);
}
