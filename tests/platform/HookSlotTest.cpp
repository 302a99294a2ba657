/*
 * Exercises a process-wide slot for one replaceable value, both with plain installs and with
 * scoped ones that undo themselves. The tests set a function through AnswerHook and observe it
 * through answered(), which asks the slot afresh on each call. Since the slot outlives a single
 * test, the fixture empties it after each one. The last test uses a struct instead of a function,
 * to show defaults and copying.
 */
#include "platform/HookSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Answer = std::function<std::string()>;
// The hook passes itself as a template argument, which makes its base class, and so its slot,
// distinct from that of another hook.
struct AnswerHook : platform::HookSlot<AnswerHook, Answer> {};
// Same value type, another hook: the two must not share a value.
struct OtherAnswerHook : platform::HookSlot<OtherAnswerHook, Answer> {};

std::string answered()
{
    const Answer& answer = AnswerHook::instance();
    return answer ? answer() : std::string("none");
}

// Captures the pointer, not the characters, so the text must outlive the installed function; the
// string literals used here do.
Answer saying(const char* text)
{
    return [text] { return std::string(text); };
}

class HookSlotTest : public ::testing::Test {
protected:
    // Without this a value left by one test would break the "none" expected at the start of
    // another.
    void TearDown() override { AnswerHook::install({}); }
};

} // namespace

TEST_F(HookSlotTest, InstallReplacesTheValueAndAnEmptyOneMeansNothingInstalled)
{
    EXPECT_EQ(answered(), "none");
    AnswerHook::install(saying("first"));
    EXPECT_EQ(answered(), "first");
    EXPECT_FALSE(OtherAnswerHook::instance()) << "a hook of the same value type shares nothing";
    AnswerHook::install(saying("second"));
    EXPECT_EQ(answered(), "second");
    AnswerHook::install({});
    EXPECT_EQ(answered(), "none");
}

TEST_F(HookSlotTest, ScopedInstallsPutBackWhatWasThereInNestedOrder)
{
    AnswerHook::install(saying("application"));
    {
        AnswerHook::Scoped outer(saying("outer"));
        EXPECT_EQ(answered(), "outer");
        {
            AnswerHook::Scoped inner(saying("inner"));
            EXPECT_EQ(answered(), "inner");
            {
                // An empty scoped value hides what is installed, for a test of "none".
                AnswerHook::Scoped none(Answer{});
                EXPECT_EQ(answered(), "none");
            }
            EXPECT_EQ(answered(), "inner");
        }
        EXPECT_EQ(answered(), "outer");
    }
    EXPECT_EQ(answered(), "application");
}

TEST_F(HookSlotTest, AValueInstalledInsideAScopeIsReplacedByTheOneBeforeTheScope)
{
    AnswerHook::install(saying("before"));
    {
        AnswerHook::Scoped scoped(saying("scoped"));
        // The scope remembers what it found when it began, here "before", so "inside" is lost with
        // it.
        AnswerHook::install(saying("inside"));
        EXPECT_EQ(answered(), "inside");
    }
    EXPECT_EQ(answered(), "before");
}

TEST_F(HookSlotTest, AStructValueIsHeldByValue)
{
    struct Frames {
        int titleBarHeight = 0;
        std::function<int()> count;
    };
    struct FramesHook : platform::HookSlot<FramesHook, Frames> {};
    // With nothing installed the slot holds a default-made Frames: height 0 and an empty function.
    EXPECT_EQ(FramesHook::instance().titleBarHeight, 0);
    EXPECT_FALSE(FramesHook::instance().count);
    {
        Frames frames;
        frames.titleBarHeight = 22;
        frames.count = [] { return 3; };
        FramesHook::Scoped scoped(frames);
        frames.titleBarHeight = 99; // the hook holds its own copy
        EXPECT_EQ(FramesHook::instance().titleBarHeight, 22);
        EXPECT_EQ(FramesHook::instance().count(), 3);
    }
    EXPECT_EQ(FramesHook::instance().titleBarHeight, 0);
    EXPECT_FALSE(FramesHook::instance().count);
}
