#include "model/objects/ObjectsKeys.h"
#include "model/objects/ObjectsToolPaletteServices.h"
#include "model/objects/TKRUndoManager.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct FakePalette : ObjectsToolPaletteServices {
    bool undoOn = false;
    bool redoOn = false;
    int calls = 0;
    bool allOnMainThread = true;
    void enableButton2(int button, bool enable) override
    {
        ++calls;
        allOnMainThread = allOnMainThread && platform::isMainThread();
        (button == UndoButton ? undoOn : redoOn) = enable;
    }
};

class TKRUndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectsToolPaletteServices::install(&palette);
        auto& nc = platform::NotificationCenter::defaultCenter();
        changes = platform::ObserverGuard(
            nc, nc.addObserver(objects::kObjectsChangeNotification, nullptr, [this](const auto&) { ++objectsChanged; }));
        proof = platform::ObserverGuard(
            nc, nc.addObserver(objects::kChangeProofEditFlagNotification, nullptr, [this](const auto&) { ++proofChanged; }));
    }
    void TearDown() override { ObjectsToolPaletteServices::install(nullptr); }

    // A page-like change that registers its own inverse.
    void change(int d)
    {
        value += d;
        um.prepareWithInvocationTarget(this, [this, d] { change(-d); });
    }

    FakePalette palette;
    TKRUndoManager um;
    int value = 0;
    int objectsChanged = 0;
    int proofChanged = 0;
    platform::ObserverGuard changes;
    platform::ObserverGuard proof;
};

} // namespace

TEST_F(TKRUndoManagerTest, RegistrationsMarkEditedAndProofOnce)
{
    um.setProofBookEditFlag(true);
    proofChanged = 0;
    um.cancelProofBookEditFlag();
    EXPECT_EQ(proofChanged, 1);
    EXPECT_FALSE(um.isProofBookEditFlag());

    proofChanged = 0;
    change(1);
    change(2);
    EXPECT_EQ(proofChanged, 1); // only the first registration flips the flag
    EXPECT_EQ(objectsChanged, 2);
    EXPECT_TRUE(um.isEdited());
    EXPECT_TRUE(um.isProofBookEditFlag());

    // The plain registration marks the page but reports no object change.
    um.cancelEditedFlag();
    um.registerUndoWithTarget(this, [] {});
    EXPECT_TRUE(um.isEdited());
    EXPECT_EQ(objectsChanged, 2);
}

TEST_F(TKRUndoManagerTest, ProofFlagNotifiesOnlyOnChange)
{
    um.setProofBookEditFlag(false); // already clear
    um.cancelProofBookEditFlag();   // clear flag: nothing
    EXPECT_EQ(proofChanged, 0);
    um.setProofBookEditFlag(true);
    um.setProofBookEditFlag(true);
    EXPECT_EQ(proofChanged, 1);
    um.setEdited(true);
    EXPECT_TRUE(um.isEdited());
    EXPECT_EQ(proofChanged, 1); // the edited flag never notifies
}

TEST_F(TKRUndoManagerTest, ButtonsFollowTheStacks)
{
    change(1);
    EXPECT_TRUE(palette.undoOn);
    EXPECT_FALSE(palette.redoOn);

    // Undoing the only step: its redo registration marks the page edited again,
    // then the buttons end as the stacks are.
    um.cancelEditedFlag();
    um.undo();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(um.isEdited());
    EXPECT_FALSE(palette.undoOn);
    EXPECT_TRUE(palette.redoOn);

    um.redo();
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(palette.undoOn);
    EXPECT_FALSE(palette.redoOn);

    um.removeAllActions();
    EXPECT_FALSE(palette.undoOn);
    EXPECT_FALSE(palette.redoOn);
    EXPECT_TRUE(um.isEdited());

    // Removing one target's steps turns both buttons off even when others remain.
    change(1);
    int other = 0;
    um.prepareWithInvocationTarget(&other, [] {});
    um.removeAllActionsWithTarget(&other);
    EXPECT_TRUE(um.canUndo());
    EXPECT_FALSE(palette.undoOn);
    EXPECT_FALSE(palette.redoOn);
}

TEST_F(TKRUndoManagerTest, LevelsLimitTheUndoSteps)
{
    um.setLevelsOfUndo(2);
    for (int i = 0; i < 4; ++i)
        change(1);
    um.undo();
    um.undo();
    EXPECT_FALSE(um.canUndo());
    EXPECT_FALSE(palette.undoOn);
    EXPECT_EQ(value, 2);
}

TEST_F(TKRUndoManagerTest, ButtonsAreUpdatedOnTheMainThreadWithoutWaiting)
{
    std::thread worker([this] { um.registerUndoWithTarget(this, [] {}); });
    worker.join(); // returns although the main thread has not served the update yet
    EXPECT_TRUE(testsupport::waitUntil([this] { return palette.undoOn; }));
    EXPECT_TRUE(palette.allOnMainThread);
}
