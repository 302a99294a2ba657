/*
 * Holds the shell's decisions about button states, window recency and tab positions as plain
 * functions of their arguments. They read no windows or book themselves: the caller gathers the
 * facts, passes them in and applies the result. Only activateRecency changes its argument; the
 * index functions answer -1 for an empty list.
 */
#include "app/windows/DocumentRules.h"

#include "model/objects/TKRBaseObject.h"

#include <algorithm>

namespace app {

namespace {

// The values are positions in the returned state array, so they must match the order of the
// palette's buttons.
enum ToolButton { Undo = 0, Redo = 1, Trash = 4, RotateLeft = 7, RotateRight = 8, Preview = 11, BookType = 12, Order = 13 };

} // namespace

std::array<bool, kToolButtonCount> toolButtonStates(const ToolButtonFacts& facts)
{
    std::array<bool, kToolButtonCount> states {};
    // While text is edited in a page window every button is off.
    if (facts.mainIsPageWindow && facts.textEditing)
        return states;
    // Without a page window in front, only the buttons that act on the whole book can be on.
    if (!facts.mainIsPageWindow) {
        states[Preview] = facts.bookOpen;
        states[BookType] = states[Order] = facts.bookOpen && facts.allPagesRead;
        return states;
    }
    // Starts with all on, so buttons not named below stay enabled in a page window.
    states.fill(true);
    states[Undo] = facts.canUndo;
    states[Redo] = facts.canRedo;
    const auto& selection = facts.selection;
    // One unlocked object is enough; an empty selection gives false.
    states[Trash] = std::any_of(selection.begin(), selection.end(), [](const auto& o) { return !o.locked; });
    // An object that can rotate counts even when locked; a box that cannot still counts if it is
    // unlocked and holds an image.
    states[RotateLeft] = states[RotateRight] = std::any_of(selection.begin(), selection.end(), [](const auto& o) {
        return o.canRotate || (!o.locked && o.objectType == TKRBaseObject::BoxType && o.hasImage);
    });
    states[BookType] = states[Order] = facts.allPagesRead;
    return states;
}

std::array<bool, kAlignButtonCount> alignButtonStates(bool mainIsPageWindow, const QList<SelectedObjectFacts>& groups)
{
    std::array<bool, kAlignButtonCount> states {};
    if (!mainIsPageWindow || groups.isEmpty())
        return states;
    const auto movable = std::count_if(groups.begin(), groups.end(), [](const auto& o) { return o.canMove; });
    // The last group is left out of these tests, so a single group leaves the list empty and
    // buttons 6 to 10 off.
    const auto beforeLast = groups.mid(0, groups.size() - 1);
    const bool movableBeforeLast
        = std::any_of(beforeLast.begin(), beforeLast.end(), [](const auto& o) { return o.canMove; });
    const bool movableNonTextBeforeLast = std::any_of(beforeLast.begin(), beforeLast.end(), [](const auto& o) {
        return o.canMove && o.objectType != TKRBaseObject::TextType;
    });
    // Needs a second group besides a movable one, which may be the last group.
    const bool pull = movable > 0 && groups.size() > 1;
    for (int i = 0; i <= 5; ++i)
        states[i] = pull;
    for (int i = 6; i <= 8; ++i)
        states[i] = movableNonTextBeforeLast;
    states[9] = states[10] = movableBeforeLast;
    // Three movable groups are the minimum here, the last one included.
    states[11] = states[12] = movable >= 3;
    return states;
}

// Makes the entry at index the most recent, number 0, and moves up only those that were more
// recent than it. From [2, 0, 1], activating index 0 gives [0, 1, 2]. An entry at -1 has no rank
// yet, so the others all move up: [0, 1, -1] with index 2 becomes [1, 2, 0].
void activateRecency(QList<qint64>& numbers, int index)
{
    if (index < 0 || index >= numbers.size())
        return;
    const qint64 previous = numbers[index];
    for (int i = 0; i < numbers.size(); ++i) {
        if (i != index && (previous == -1 || numbers[i] < previous))
            ++numbers[i];
    }
    numbers[index] = 0;
}

int mostRecentIndex(const QList<qint64>& numbers)
{
    if (numbers.isEmpty())
        return -1;
    // On equal numbers the first entry wins.
    return int(std::min_element(numbers.begin(), numbers.end()) - numbers.begin());
}

int leastRecentIndex(const QList<qint64>& numbers)
{
    int found = -1;
    for (int i = 0; i < numbers.size(); ++i) {
        // The strict comparison keeps the first of equal entries.
        if (found < 0 || numbers[i] > numbers[found])
            found = i;
    }
    return found;
}

// A negative target index means the end. Within one window the dragged tab gives up its old place
// first, so the end is one lower: with 4 tabs, moving tab 1 to the end gives 3, not 4.
int tabInsertPosition(int targetCount, int toTabIndex, bool sameWindow, int fromTabIndex)
{
    int position = toTabIndex < 0 ? targetCount : toTabIndex;
    if (sameWindow && position == targetCount && fromTabIndex < position)
        position = targetCount - 1;
    return position;
}

int nextTabIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    // Wraps from the last tab to the first: of 3 tabs, 2 leads to 0. A current of -1 also gives 0.
    return current + 1 < count ? current + 1 : 0;
}

int previousTabIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    // Wraps the other way: of 3 tabs, 0 leads to 2, and so does a current of -1.
    return current > 0 ? current - 1 : count - 1;
}

} // namespace app
