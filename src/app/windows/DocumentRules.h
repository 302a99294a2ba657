#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

// The decisions of the book document that need no window: palette buttons from
// a snapshot of the selection, window and tab recency, tab positions.
namespace app {

// What the button rules need to know of one selected object (or outermost group);
// objectType is a TKRBaseObject::ObjectType.
struct SelectedObjectFacts {
    int objectType = 0;
    bool locked = false;
    bool canMove = true;
    bool canRotate = true;
    bool hasImage = false;
};

struct ToolButtonFacts {
    bool mainIsPageWindow = false;
    bool textEditing = false;
    bool canUndo = false;
    bool canRedo = false;
    QList<SelectedObjectFacts> selection;
    bool bookOpen = false;
    bool allPagesRead = false;
};

inline constexpr int kToolButtonCount = 14;
inline constexpr int kAlignButtonCount = 13;

// Tool palette positions: 0 undo, 1 redo, 2 select, 3 hand, 4 trash, 5 shape,
// 6 text, 7 and 8 rotate, 9 background, 10 zoom, 11 preview, 12 book type,
// 13 order.
std::array<bool, kToolButtonCount> toolButtonStates(const ToolButtonFacts& facts);

// Align palette positions: 0-5 pull, 6-8 fit, 9-10 align, 11-12 equalize.
// groups is the selection with grouped objects replaced by their outermost group.
std::array<bool, kAlignButtonCount> alignButtonStates(bool mainIsPageWindow,
                                                      const QList<SelectedObjectFacts>& groups);

// Window recency: the activated entry becomes 0 and every entry that was more
// recent than it (all, when it was never active) moves one back.
void activateRecency(QList<qint64>& numbers, int index);
// The most recent entry (smallest number) and the least recent (largest),
// ties to the earlier; -1 for an empty list.
int mostRecentIndex(const QList<qint64>& numbers);
int leastRecentIndex(const QList<qint64>& numbers);

// Where a moved tab goes in its target strip of count tabs (counted before the
// tab leaves its source): the requested position, the end when negative, and
// within one window the end stays the end.
int tabInsertPosition(int targetCount, int toTabIndex, bool sameWindow, int fromTabIndex);

// Tab stepping with wrap-around from the active tab's position (-1: none).
int nextTabIndex(int current, int count);
int previousTabIndex(int current, int count);

} // namespace app
