/*
 * Exercises the tab bar of docking windows: dragging, layout, scrolling, titles and the drag
 * payload. The tests build windows from lists of tab types, send mouse events straight to a tab or
 * call the bar, and then read the state of tab, bar and window together. Cursor changes are read
 * from a list kept by the fixture's shell.
 */
#include "PalettesFixtures.h"

#include "palettes/PaletteTabTypes.h"
#include "platform/LocalizedStrings.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

using palettefixtures::PaletteTest;

namespace {

using TabBar = PaletteTest;

// Delivers the event synchronously, so its effect can be checked on the next line. As in Qt's own
// events, a move names no causing button but reports the left one as held, while a release names
// the left button and reports none held.
void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& local)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, {});
    QApplication::sendEvent(widget, &event);
}

// The threshold is exclusive: a move of exactly 10 leaves a plain press, and 10.5 starts the drag.
TEST_F(TabBar, APressBecomesADragPastTenPoints)
{
    DockingWindowController* w = window({0, 1});
    DockingTabItem* tab = w->tabItemAt(0);
    const QPointF down(5, 5);
    sendMouse(tab, QEvent::MouseButtonPress, down);
    EXPECT_EQ(selected(w), 0);
    sendMouse(tab, QEvent::MouseMove, down + QPointF(10, 0));
    EXPECT_FALSE(tab->isDragging());
    EXPECT_TRUE(shell.cursors.isEmpty());
    sendMouse(tab, QEvent::MouseMove, down + QPointF(10.5, 0));
    EXPECT_TRUE(tab->isDragging());
    EXPECT_TRUE(tab->isTabAvailable()) << "over its own window with another tab beside it";
    // The first move added nothing to the list, so the single entry comes from the start of the
    // drag; the release then ends the list with 0.
    EXPECT_EQ(shell.cursors, QList<int>{2});
    // Released over its own window, nothing moves.
    sendMouse(tab, QEvent::MouseButtonRelease, down + QPointF(10.5, 0));
    EXPECT_EQ(types(w), (QList<int>{0, 1}));
    EXPECT_EQ(shell.cursors.last(), 0);
}

TEST_F(TabBar, TheOnlyTabOfAWindowCannotBeTornOff)
{
    DockingWindowController* w = window({0}, {100, 100, 400, 274});
    DockingTabItem* tab = w->tabItemAt(0);
    sendMouse(tab, QEvent::MouseButtonPress, {5, 5});
    // A local y of -3000 is far outside the window, so the tab is over free space, yet a window's
    // single tab stays unavailable and the cursor code is 3 instead of 2.
    sendMouse(tab, QEvent::MouseMove, {5, -3000});
    EXPECT_TRUE(tab->isFreeSpace());
    EXPECT_FALSE(tab->isTabAvailable());
    EXPECT_EQ(shell.cursors, QList<int>{3});
    sendMouse(tab, QEvent::MouseButtonRelease, {5, -3000});
    EXPECT_EQ(manager->dockingWindows().size(), 1u);
}

TEST_F(TabBar, LaysOutSelectsAndRemovesTabs)
{
    DockingWindowController* w = window({0, 1, 11});
    DockingTab* bar = w->dockingTab();
    // Fixed widths make the positions below independent of the font and of the translated titles.
    const QList<double> widths{80, 90, 100};
    for (int i = 0; i < 3; ++i)
        bar->tabItemAt(i)->setTabSize({widths.at(i), 20});
    // The tabs end at 80, 170 and 270. So 85 is just inside the second tab and gives 1, 300 is
    // past them all and gives the tab count, and 0 inserts in front.
    EXPECT_EQ(bar->getInsertIndex(85), 1);
    EXPECT_EQ(bar->getInsertIndex(300), 3);
    EXPECT_EQ(bar->getInsertIndex(0), 0);

    int posts = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard counting(
        center, center.addObserver(palettes::kDockingTabChanged, nullptr, [&](const platform::Notification&) { ++posts; }));
    // Index 3 is one past the last tab: it posts no change, and no tab is active afterwards.
    bar->selectDockingTabItemAtIndex(3);
    EXPECT_EQ(posts, 0);
    for (DockingTabItem* item : bar->dockingTabItemArray())
        EXPECT_FALSE(item->isActive());

    bar->selectDockingTabItemAtIndex(1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(w->tabView()->currentIndex(), 1);

    // Removing the last of three selects the first.
    w->delDockingTabItem(2);
    // Tab 1 was selected before the removal and still exists, yet the selection goes to 0, and the
    // tab view has to follow the bar in both index and count.
    EXPECT_TRUE(bar->tabItemAt(0)->isActive());
    EXPECT_FALSE(bar->tabItemAt(1)->isActive());
    EXPECT_EQ(selected(w), 0);
    EXPECT_EQ(w->tabView()->currentIndex(), 0);
    EXPECT_EQ(w->tabView()->count(), 2);
}

TEST_F(TabBar, ScrollsARowTooLongForTheBar)
{
    DockingWindowController* w = window({0, 1, 11}, {100, 100, 200, 274});
    DockingTab* bar = w->dockingTab();
    bar->resize(200, 24);
    const QList<double> widths{80, 90, 100};
    for (int i = 0; i < 3; ++i)
        bar->tabItemAt(i)->setTabSize({widths.at(i), 20});
    bar->updateDockingTab();
    // 80 + 90 + 100 makes 270, more than the 200 points of the bar, so the right arrow appears.
    EXPECT_EQ(bar->tabWidthSum(), 270);
    EXPECT_FALSE(bar->arrowRightButton()->isHidden());
    EXPECT_TRUE(bar->arrowRightButton()->isEnabled());

    // One step hides one whole tab. The sum then covers the shown tabs only, 90 + 100, and
    // position 95 is just past the 90 of the first shown tab. The insert index still counts the
    // hidden tab, hence 2 and not 1.
    bar->actionArrowRight();
    EXPECT_EQ(bar->firstTabIndex(), 1);
    EXPECT_TRUE(bar->tabItemAt(0)->isHidden());
    EXPECT_EQ(bar->tabWidthSum(), 190);
    EXPECT_EQ(bar->getInsertIndex(95), 2) << "counted from the first tab shown";

    // Wide enough again, the bar scrolls back and the arrows go.
    bar->resize(400, 24);
    EXPECT_EQ(bar->firstTabIndex(), 0);
    EXPECT_TRUE(bar->arrowRightButton()->isHidden());
}

TEST_F(TabBar, TitlesAndSizesATabFromItsLabel)
{
    DockingTabItem tab;
    // A folder tab without a path shows a placeholder, with a path it shows the folder's name, and
    // a box tab ignores its path.
    tab.setTabType(palettes::kTabFolder, QString());
    EXPECT_EQ(tab.labelText(), platform::localized("STR_PAIN_FOLDER_NOTHING"));
    tab.setTabType(palettes::kTabFolder, QStringLiteral("/home/someone/Holiday"));
    EXPECT_TRUE(tab.labelText().contains(QStringLiteral("Holiday"))) << tab.labelText().toStdString();
    tab.setTabType(palettes::kTabBox, QStringLiteral("/boxes"));
    EXPECT_EQ(tab.labelText(), platform::localized("STR_COMMON_BOX"));

    const QLabel* label = tab.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(tab.tabSize(), QSizeF(label->width() + 35, label->height() + 8));
    // The close button sits 16 past the label, 3 above the tab's bottom edge.
    const QRect close = tab.closeButton()->geometry();
    EXPECT_EQ(close.x(), label->width() + 16);
    // QRect::bottom() is y + height - 1, so one more is subtracted to get the real gap of 3.
    EXPECT_EQ(tab.height() - close.bottom() - 1, 3);
    EXPECT_EQ(close.size(), QSize(13, 13));

    // A code outside the table keeps its title.
    tab.setTabType(7, QString());
    EXPECT_EQ(tab.labelText(), platform::localized("STR_COMMON_BOX"));
}

TEST_F(TabBar, ATabPayloadCarriesItsWindowTypePathAndPlace)
{
    DockingWindowController* w = window({0, 4}, {100, 100, 750, 274}, {"/b", "/photos"});
    // The payload is written and read back through the tab's own functions, while the format name
    // is compared as a literal, so changing that name fails here.
    const auto payload = w->tabItemAt(1)->dragPayload();
    const auto fields = DockingTabItem::readPayload(*payload);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->winNum, w->windowNumber());
    EXPECT_EQ(fields->tabType, 4);
    EXPECT_EQ(fields->tabFolderPath, "/photos");
    EXPECT_EQ(fields->tabIndex, 1);
    EXPECT_TRUE(payload->hasFormat(QStringLiteral("application/x-vuzavuzodzoriv.tabItemDragging")));
}

} // namespace
