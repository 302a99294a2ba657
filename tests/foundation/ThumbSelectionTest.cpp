/*
 * Drives ThumbSelection without a view, through clicks, arrow keys and context menus. Its state is
 * a list of selected indexes with the current one first, an anchor from which Shift extends (-1
 * for none), and a temporary selection that exists while a context menu is in use. The tables give
 * this state before and after one action, so both the order of the list and the anchor are part of
 * what is checked.
 */
#include "foundation/ThumbSelection.h"

#include <gtest/gtest.h>

using foundation::ThumbSelection;
using Indexes = QList<qint64>;

namespace {

// The multi flag has to be set before the list, because single selection cuts a list down to its
// first index. The anchor comes last, so neither earlier setter can alter the value a test asks
// for.
ThumbSelection selectionOf(const Indexes& selected, qint64 anchor, bool multi = true)
{
    ThumbSelection s;
    s.setAllowMutiSelect(multi);
    s.setSelIndexArray(selected);
    s.setBaseIndex(anchor);
    return s;
}

} // namespace

TEST(ThumbSelection, Clicks)
{
    // A Shift range lists the clicked item first and the rest in ascending order: anchor 2 and a
    // click on 5 give {5, 2, 3, 4}. Deselecting 3 from {5, 1, 3, 7} moves the anchor to 5, the
    // nearest selected index above. A click on empty space leaves the anchor as it was.
    const struct {
        const char* name;
        Indexes before;
        qint64 anchor;
        bool multi;
        qint64 hit;
        bool shift, command;
        Indexes after;
        qint64 anchorAfter;
        bool changed, notify;
    } cases[] = {
        {"click on empty space clears", {2, 3}, 2, true, -1, false, false, {}, 2, true, true},
        {"click on empty space, nothing selected", {}, -1, true, -1, false, false, {}, -1, false, false},
        {"plain click", {1}, 1, true, 4, false, false, {4}, 4, true, true},
        {"click on the only selected item", {4}, 4, true, 4, false, false, {4}, 4, false, true},
        {"Command-click adds, current first", {2}, 2, true, 5, false, true, {5, 2}, 5, true, true},
        {"Command-click deselects; anchor to the next above", {5, 1, 3, 7}, 1, true, 3, false, true, {5, 1, 7}, 5,
         true, true},
        {"Command-click deselects the highest; anchor below", {2, 7}, 7, true, 7, false, true, {2}, 2, true, true},
        {"Command-click deselects the last one", {7}, 7, true, 7, false, true, {}, -1, true, true},
        {"Shift-click without anchor starts at the first", {}, -1, true, 3, true, false, {3, 0, 1, 2}, -1, true, true},
        {"Shift-click from the anchor", {2}, 2, true, 5, true, false, {5, 2, 3, 4}, 2, true, true},
        {"Shift-click backwards", {6}, 6, true, 4, true, false, {4, 5, 6}, 6, true, true},
        {"single: Shift-click on the selected item", {2}, 2, false, 2, true, false, {2}, 2, false, true},
        {"single: Command-click replaces", {2}, 2, false, 4, false, true, {4}, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbSelection s = selectionOf(c.before, c.anchor, c.multi);
        const auto result = s.click(c.hit, false, c.shift, c.command);
        EXPECT_EQ(s.selIndexes(), c.after);
        EXPECT_EQ(s.baseIndex(), c.anchorAfter);
        EXPECT_EQ(result.hit, c.hit >= 0);
        EXPECT_EQ(result.changed, c.changed);
        // notify is separate from changed: clicking the only selected item alters nothing but
        // still notifies, whereas a click on empty space with nothing selected does neither.
        EXPECT_EQ(result.notify, c.notify);
    }

    // Without the flag a plain click on 5 would leave {5}. With it 5 becomes current in front of
    // the old selection.
    ThumbSelection kept = selectionOf({1, 2}, 1);
    kept.click(5, true, false, false);
    EXPECT_EQ(kept.selIndexes(), (Indexes{5, 1, 2})) << "the drag flag keeps the selection";
}

TEST(ThumbSelection, ArrowKeys)
{
    using Arrow = ThumbSelection::Arrow;
    // Down adds the column count and stops at the last item: 8 + 4 = 12 becomes 9. With nothing
    // selected it picks 4 - 1 = 3, or 0 in a wide grid. Shift-Down moves by one instead of a row.
    // After a rubber band there is no anchor, so the range starts at 0: from the current 4
    // Shift-Right goes to 5 and selects 0 to 5.
    const struct {
        const char* name;
        Indexes before;
        qint64 anchor;
        Arrow arrow;
        bool option, shift, wide;
        bool handled;
        Indexes after;
        qint64 anchorAfter;
    } cases[] = {
        // Ten items in four columns.
        {"Option-Down selects the last", {1}, 1, Arrow::Down, true, false, false, true, {9}, 9},
        {"Option-Left selects the first", {5}, 5, Arrow::Left, true, false, false, true, {0}, 0},
        {"Option without selection", {}, -1, Arrow::Down, true, false, false, false, {}, -1},
        {"Option-Shift forward to the end", {3}, 3, Arrow::Right, true, true, false, true, {9, 3, 4, 5, 6, 7, 8}, 3},
        {"Option-Shift backward to the start", {2, 5}, 5, Arrow::Up, true, true, false, true, {2, 0, 1}, 2},
        {"Right without selection", {}, -1, Arrow::Right, false, false, false, true, {0}, 0},
        {"Down without selection: end of the first row", {}, -1, Arrow::Down, false, false, false, true, {3}, 3},
        {"Down without selection, wide", {}, -1, Arrow::Down, false, false, true, true, {0}, 0},
        {"Up without selection", {}, -1, Arrow::Up, false, false, false, true, {0}, 0},
        {"Down by a row", {2}, 2, Arrow::Down, false, false, false, true, {6}, 6},
        {"Down stops at the last", {8}, 8, Arrow::Down, false, false, false, true, {9}, 9},
        {"Up stops at the first", {1}, 1, Arrow::Up, false, false, false, true, {0}, 0},
        {"Down in a wide grid moves by one", {2}, 2, Arrow::Down, false, false, true, true, {3}, 3},
        {"Shift-Right after a rubber band", {4, 5}, -1, Arrow::Right, false, true, false, true, {5, 0, 1, 2, 3, 4}, -1},
        {"Shift-Down moves by one", {2}, 2, Arrow::Down, false, true, false, true, {3, 2}, 2},
        {"Shift-Left past the anchor", {2}, 2, Arrow::Left, false, true, false, true, {1, 2}, 2},
        {"Shift without selection", {}, -1, Arrow::Right, false, true, false, false, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbSelection s = selectionOf(c.before, c.anchor);
        // False means the key had nothing to act on; the two checks below then expect selection
        // and anchor to be untouched.
        EXPECT_EQ(s.arrowKey(c.arrow, c.option, c.shift, 4, c.wide, 10), c.handled);
        EXPECT_EQ(s.selIndexes(), c.after);
        EXPECT_EQ(s.baseIndex(), c.anchorAfter);
    }

    ThumbSelection empty;
    EXPECT_FALSE(empty.arrowKey(Arrow::Right, false, false, 4, false, 0)) << "no items";
    // With single selection Shift is disregarded, so the key moves from 2 to 3 as a plain arrow
    // would.
    ThumbSelection single = selectionOf({2}, 2, false);
    EXPECT_TRUE(single.arrowKey(Arrow::Right, false, true, 4, false, 10)) << "Shift does not extend";
    EXPECT_EQ(single.selIndexes(), (Indexes{3}));
}

TEST(ThumbSelection, ListsAndContextMenus)
{
    ThumbSelection single;
    single.setAllowMutiSelect(false);
    single.setSelIndexArray({4, 5});
    EXPECT_EQ(single.selIndexes(), (Indexes{4}));

    ThumbSelection s = selectionOf({3, 1}, 3);
    // Only moves 1 to the front of the list; no index is added or removed.
    s.setCurrentIndex(1);
    EXPECT_EQ(s.selIndexes(), (Indexes{1, 3}));
    s.setCurrentIndex(7);
    EXPECT_EQ(s.currentIndex(), 1) << "an unselected index changes nothing";
    // The argument is a count, so 3 selects the indexes 0 to 2 and replaces what was there.
    s.selectAll(3);
    EXPECT_EQ(s.selIndexes(), (Indexes{0, 1, 2}));

    using State = ThumbSelection::CellState;
    ThumbSelection m = selectionOf({1, 2}, 1);
    EXPECT_EQ(m.cellState(1), State::Selected);
    EXPECT_EQ(m.cellState(0), State::Plain);

    // A right click on an unselected item frames only it; the selection stays filled.
    m.selectInContextMenu(5);
    // selectIndexesArray is what commands work on. It prefers the temporary selection, here {5},
    // while the cell states below show that 1 and 2 remain selected.
    EXPECT_EQ(m.selectIndexesArray(), (Indexes{5}));
    EXPECT_EQ(m.rightClickCount(), 1);
    EXPECT_EQ(m.cellState(5), State::Active);
    EXPECT_EQ(m.cellState(1), State::Selected);

    // On a selected item the menu works on the selection: framed, not filled.
    m.selectInContextMenu(2);
    EXPECT_EQ(m.selectIndexesArray(), (Indexes{1, 2}));
    // Item 1 was not the one clicked; it turns active because the menu covers the whole selection.
    EXPECT_EQ(m.cellState(1), State::Active);

    // Off the items: no context-menu selection, commands use the selection.
    m.selectInContextMenu(-1);
    EXPECT_FALSE(m.tmpSelIndexes());
    EXPECT_EQ(m.selectIndexesArray(), (Indexes{1, 2}));

    m.selectInContextMenu(5);
    // Returns whether there was a temporary selection to drop, which is why the second call below
    // gives false.
    EXPECT_TRUE(m.dropContextMenuSelection());
    EXPECT_FALSE(m.rightClickNow());
    EXPECT_FALSE(m.dropContextMenuSelection());
    // Once it is dropped, commands act on the lasting selection again, which the right clicks
    // never altered.
    EXPECT_EQ(m.selectIndexesArray(), (Indexes{1, 2}));
    EXPECT_EQ(m.cellState(1), State::Selected);
}
