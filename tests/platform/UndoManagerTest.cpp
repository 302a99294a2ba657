/*
 * Checks the undo and redo stacks: grouping, limits, removal, disabled registration and the
 * step-end handler. Most tests drive a Counter whose add registers the opposite add, so the value
 * shows which steps have run. The same registration goes to the redo side while an undo is
 * running, and back to the undo side during a redo.
 */
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>

using platform::UndoManager;

namespace {

// A counter whose every change registers its own inverse, the way page
// operations do: undoing then yields the redo step.
struct Counter {
    UndoManager& undo;
    int value = 0;
    void add(int d)
    {
        value += d;
        // Undoing add(5) calls add(-5), which in turn registers add(5) as the redo step. The step
        // keeps a raw pointer to the counter, so the counter must be alive whenever undo or redo
        // runs; passing it as target lets its steps be removed.
        undo.registerUndo(this, [this, d] { add(-d); });
    }
};

} // namespace

TEST(UndoManager, UndoAndRedoRunTheRegisteredInverse)
{
    UndoManager um;
    Counter c{um};
    c.add(5);
    c.add(2);
    EXPECT_TRUE(um.canUndo());
    EXPECT_FALSE(um.canRedo());

    // With no group open, each add is a step of its own, so the value goes from 7 to 5 and then to
    // 0.
    um.undo();
    EXPECT_EQ(c.value, 5);
    EXPECT_TRUE(um.canRedo());
    um.undo();
    EXPECT_EQ(c.value, 0);
    EXPECT_FALSE(um.canUndo());
    um.undo(); // nothing left: no effect
    EXPECT_EQ(c.value, 0);

    um.redo();
    um.redo();
    EXPECT_EQ(c.value, 7);
    EXPECT_FALSE(um.canRedo());
    um.undo();
    EXPECT_EQ(c.value, 5);

    // A new change forgets what could be redone.
    c.add(100);
    EXPECT_FALSE(um.canRedo());
    um.undo();
    um.undo();
    EXPECT_EQ(c.value, 0);
}

TEST(UndoManager, StateFlagsDuringUndoAndRedo)
{
    UndoManager um;
    std::vector<std::pair<bool, bool>> seen;
    // The function captures itself by reference in order to register itself again, so it needs a
    // named std::function that outlives both calls. Without the new registration during undo, redo
    // would have nothing to run.
    std::function<void()> step = [&] {
        seen.emplace_back(um.isUndoing(), um.isRedoing());
        um.registerUndo(nullptr, step);
    };
    um.registerUndo(nullptr, step);
    um.undo();
    um.redo();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, false));
    EXPECT_EQ(seen[1], std::make_pair(false, true));
    EXPECT_FALSE(um.isUndoing());
    EXPECT_FALSE(um.isRedoing());
}

TEST(UndoManager, GroupUndoesAsOneInReverseOrder)
{
    UndoManager um;
    std::vector<int> order;
    um.beginUndoGrouping();
    um.registerUndo(nullptr, [&] { order.push_back(1); });
    um.beginUndoGrouping(); // nested pairs count as one group
    um.registerUndo(nullptr, [&] { order.push_back(2); });
    um.endUndoGrouping();
    um.registerUndo(nullptr, [&] { order.push_back(3); });
    um.endUndoGrouping();
    um.endUndoGrouping(); // unbalanced end is ignored
    um.undo();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(um.canUndo());
}

TEST(UndoManager, UndoClosesAnOpenGroup)
{
    UndoManager um;
    Counter c{um};
    um.beginUndoGrouping();
    c.add(1);
    c.add(2);
    EXPECT_TRUE(um.canUndo());
    // The group is still open here, and undo closes it first. It then runs add(-2) and add(-1),
    // taking the value from 3 to 0, and leaves the grouping level at 0.
    um.undo();
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(um.groupingLevel(), 0);
    um.redo(); // the redo steps of one group come back as one group
    EXPECT_EQ(c.value, 3);
    um.undo();
    EXPECT_EQ(c.value, 0);
}

TEST(UndoManager, LevelsKeepTheNewestGroups)
{
    struct Case {
        std::size_t levels;
        int changes;
        int undoable;
    };
    // Level 0 means no limit, so all 150 changes can be undone. With 3 levels and 5 changes the
    // two oldest are lost, and the value stops at 2.
    for (const Case& k : {Case{0, 150, 150}, Case{3, 5, 3}, Case{1, 2, 1}, Case{100, 100, 100}}) {
        SCOPED_TRACE(testing::Message() << "levels " << k.levels);
        UndoManager um;
        um.setLevelsOfUndo(k.levels);
        Counter c{um};
        for (int i = 0; i < k.changes; ++i)
            c.add(1);
        int undone = 0;
        while (um.canUndo()) {
            um.undo();
            ++undone;
        }
        EXPECT_EQ(undone, k.undoable) << "levels " << k.levels;
        EXPECT_EQ(c.value, k.changes - k.undoable);
    }

    // Lowering the levels drops the oldest groups at once.
    UndoManager um;
    Counter c{um};
    // Adds 1, 2, 4, 8 and 16, so the remaining value tells which steps were kept. With two levels,
    // 16 and 8 are undone and 31 falls to 7.
    for (int i = 0; i < 5; ++i)
        c.add(1 << i);
    um.setLevelsOfUndo(2);
    um.undo();
    um.undo();
    EXPECT_FALSE(um.canUndo());
    EXPECT_EQ(c.value, 1 + 2 + 4);
}

TEST(UndoManager, RemoveAllActions)
{
    UndoManager um;
    Counter a{um};
    Counter b{um};
    a.add(1);
    b.add(10);
    a.add(2);
    um.undo();
    EXPECT_TRUE(um.canRedo());

    // The steps of a leave both stacks: the redo of add(2) and the undo of add(1). The step of b
    // remains, so the next undo brings b to 0 and leaves a at 1.
    um.removeAllActionsWithTarget(&a);
    EXPECT_FALSE(um.canRedo());
    ASSERT_TRUE(um.canUndo());
    um.undo();
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 1);
    EXPECT_FALSE(um.canUndo());

    a.add(3);
    um.undo();
    a.add(4);
    um.removeAllActions();
    EXPECT_FALSE(um.canUndo());
    EXPECT_FALSE(um.canRedo());
}

TEST(UndoManager, RegistrationsWhileDisabledAreDroppedAndKeepTheRedoStack)
{
    UndoManager um;
    Counter c{um};
    c.add(1);
    c.add(2);
    um.undo();
    um.disableUndoRegistration();
    um.disableUndoRegistration();
    c.add(10);
    um.enableUndoRegistration();
    // Registration is still off, since two disables need two enables. The value goes 3, 1 after
    // the undo, 11, then 31; the last undo takes back only the first add(1) and leaves 30.
    c.add(20);
    EXPECT_FALSE(um.isUndoRegistrationEnabled()) << "nested pairs count as one";
    um.enableUndoRegistration();
    EXPECT_TRUE(um.isUndoRegistrationEnabled());
    EXPECT_TRUE(um.canRedo()) << "a dropped registration does not forget the redo stack";
    um.undo();
    EXPECT_EQ(c.value, 30) << "only the first step was recorded";
    EXPECT_FALSE(um.canUndo());
}

TEST(UndoManager, TheStepEndHandlerHearsEveryCompleteStepOnce)
{
    UndoManager um;
    Counter c{um};
    int ends = 0;
    int valueAtEnd = 0;
    um.setStepEndHandler([&] {
        ++ends;
        valueAtEnd = c.value;
        // The handler is called after the outermost group has closed, so it never sees a step half
        // done.
        EXPECT_EQ(um.groupingLevel(), 0);
    });
    struct Step {
        const char* name;
        std::function<void()> run;
        // Both expected numbers are running totals, because the steps share one manager and one
        // counter and must run in this order. The dropped add(5) raises the value to 11, but the
        // handler is not called, so valueAtEnd stays at 6.
        int ends;
        int valueAtEnd;
    };
    const Step steps[] = {
        {"a registration with no group open", [&] { c.add(1); }, 1, 1},
        {"a nested group, heard when the outer one closes",
         [&] {
             um.beginUndoGrouping();
             c.add(2);
             um.beginUndoGrouping();
             c.add(3);
             um.endUndoGrouping();
             // Closing the inner group is not the end of a step, so the count is still the 1 from
             // the first registration.
             EXPECT_EQ(ends, 1);
             um.endUndoGrouping();
         },
         2, 6},
        {"a group with no step in it", [&] { um.beginUndoGrouping(); um.endUndoGrouping(); }, 2, 6},
        {"an undo, whose inverse registrations are not heard apart", [&] { um.undo(); }, 3, 1},
        {"a redo", [&] { um.redo(); }, 4, 6},
        {"registrations dropped while disabled",
         [&] {
             um.disableUndoRegistration();
             c.add(5);
             um.enableUndoRegistration();
         },
         4, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(ends, step.ends);
        EXPECT_EQ(valueAtEnd, step.valueAtEnd);
    }
}
