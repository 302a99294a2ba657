#include "platform/UiServices.h"

#include "ScriptedUiServices.h"

#include <gtest/gtest.h>

TEST(ScriptedUi, AnswersFromItsQueueInOrder)
{
    auto* ui = platform::UiServices::instance();
    ASSERT_EQ(ui, &scriptedUi());
    scriptedUi().expectAlert(1, true);
    scriptedUi().expectSavePanel("/tmp/out.vdproj");
    const auto answer = ui->alert({"Save?", "Changes", {"Save", "Don't Save", "Cancel"}, "Again", false});
    EXPECT_EQ(answer.button, 1);
    EXPECT_TRUE(answer.checkBoxState);
    EXPECT_EQ(ui->savePanel({}), "/tmp/out.vdproj");
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
    EXPECT_EQ(scriptedUi().alerts().first().title, "Save?");
}
