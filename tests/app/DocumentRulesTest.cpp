/*
 * Checks the rules that turn facts about a window and its selection into button states, and those
 * that rank entries by recency and place tabs, using plain values with no window built. The two
 * button tests walk tables of cases and compare whole rows as strings of 0s and 1s. The other two
 * pin exact results, including empty lists and wrap-around.
 */
#include "app/windows/DocumentRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Index 0 is the leftmost character, and N is deduced, so one helper serves both button arrays.
template <std::size_t N>
std::string bits(const std::array<bool, N>& states)
{
    std::string text;
    for (bool on : states)
        text += on ? '1' : '0';
    return text;
}

// Locking overrides canRotate: a locked object reports false there whatever the caller passes.
app::SelectedObjectFacts object(int type, bool locked, bool canRotate = true, bool hasImage = false)
{
    return {type, locked, !locked, canRotate && !locked, hasImage};
}

} // namespace

TEST(DocumentRules, ToolButtonsFollowTheMainWindowAndSelection)
{
    // With the page window main, the undo and redo facts drive the first two bits. Without it both
    // can be true and still leave them 0, as in the "book open" row.
    const struct {
        const char* name;
        app::ToolButtonFacts facts;
        const char* states;
    } cases[] = {
        {"text editing disables all", {true, true, true, true, {object(2, false)}, true, true}, "00000000000000"},
        {"page window, nothing to undo", {true, false, false, false, {}, true, false}, "00110110011100"},
        {"undo, locked photo box", {true, false, true, false, {object(1, true, false, true)}, true, true},
         "10110110011111"},
        {"redo, unlocked photo with image that cannot rotate",
         {true, false, false, true, {{1, false, true, false, true}}, true, true},
         "01111111111111"},
        {"no page window, book open", {false, false, true, true, {}, true, false}, "00000000000100"},
        {"no page window, all read", {false, false, false, false, {}, true, true}, "00000000000111"},
        {"no book", {false, false, false, false, {}, false, true}, "00000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bits(app::toolButtonStates(c.facts)), c.states);
    }
}

TEST(DocumentRules, AlignButtonsCountMovableGroups)
{
    const auto text = object(5, false);
    const auto shape = object(2, false);
    const auto locked = object(2, true);
    // Bits 6 to 8, counted from 0, are on just in the three-object rows, and the last two just
    // when all three are movable.
    const struct {
        const char* name;
        bool main;
        QList<app::SelectedObjectFacts> groups;
        const char* states;
    } cases[] = {
        {"one locked of three", true, {shape, locked, text}, "1111111111100"},
        {"text before the last only", true, {text, shape}, "1111110001100"},
        {"three movable", true, {shape, text, shape}, "1111111111111"},
        {"single object", true, {shape}, "0000000000000"},
        {"only the last movable", true, {locked, shape}, "1111110000000"},
        {"not a page window", false, {shape, shape, shape}, "0000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bits(app::alignButtonStates(c.main, c.groups)), c.states);
    }
}

TEST(DocumentRules, RecencyKeepsTheLastActivatedFirst)
{
    QList<qint64> numbers {-1};
    app::activateRecency(numbers, 0);
    numbers.append(-1);
    app::activateRecency(numbers, 1);
    numbers.append(-1);
    app::activateRecency(numbers, 2);
    EXPECT_EQ(numbers, (QList<qint64> {2, 1, 0}));
    // Entry 0 goes from rank 2 to 0 and the other ranks each rise by one, so they stay distinct.
    app::activateRecency(numbers, 0);
    EXPECT_EQ(numbers, (QList<qint64> {0, 2, 1}));
    EXPECT_EQ(app::mostRecentIndex(numbers), 0);
    EXPECT_EQ(app::leastRecentIndex(numbers), 1);

    // Ties go to the first index, and -1 counts as more recent than 1.
    EXPECT_EQ(app::leastRecentIndex({3, 3, 1}), 0);
    EXPECT_EQ(app::mostRecentIndex({1, -1, -1}), 1);
    EXPECT_EQ(app::leastRecentIndex({}), -1);
}

TEST(DocumentRules, TabPositions)
{
    // [A, B, C, D]: B to 3 stays 3 (appends after B left); the end within one window stays the end.
    EXPECT_EQ(app::tabInsertPosition(4, 3, true, 1), 3);
    // A position of -1 means the end: 3 once the moved tab has left its own window, 4 for a tab
    // from elsewhere.
    EXPECT_EQ(app::tabInsertPosition(4, -1, true, 3), 3);
    EXPECT_EQ(app::tabInsertPosition(4, -1, false, 0), 4);
    EXPECT_EQ(app::tabInsertPosition(4, 1, false, 0), 1);

    // Stepping wraps at both ends, -1 leads to the first tab, and zero tabs give -1.
    EXPECT_EQ(app::nextTabIndex(2, 3), 0);
    EXPECT_EQ(app::nextTabIndex(-1, 3), 0);
    EXPECT_EQ(app::previousTabIndex(0, 3), 2);
    EXPECT_EQ(app::previousTabIndex(2, 3), 1);
    EXPECT_EQ(app::nextTabIndex(0, 0), -1);
}
