/*
 * Runs the proof linking task against scripted server answers, a scripted proof book and scripted
 * alerts, and checks what a caller sees afterwards: the return value of exec, the output, the
 * cancel flag and the error text. Answers and alert replies have to be queued before the step that
 * consumes them, because exec blocks until the task has ended. The three tests cover a complete
 * run, a run ended by a failure and a run stopped by the user.
 */
#include "server/ProofBookAPIPIController.h"

#include "ProofUploadSupport.h"
#include "ScriptedUiServices.h"

#include "platform/MainThread.h"

#include <QElapsedTimer>
#include <QTimer>

using prooftest::bookOf;
using prooftest::proofArea;
using prooftest::proofResponse;
using prooftest::ScriptedProofBook;

namespace {

using ProofBookAPIPIControllerTest = prooftest::ProofUploadTest;

bool outputOf(const ProofBookAPIPIController& task)
{
    // The pointer form of any_cast gives null instead of throwing when the output holds no bool,
    // so a wrong type fails the expectation and reads as false.
    const bool* output = std::any_cast<bool>(&task.getOutput());
    EXPECT_NE(output, nullptr);
    return output && *output;
}

} // namespace

TEST_F(ProofBookAPIPIControllerTest, ASuccessfulNewLinkageFillsTheBarAndHandsOutItsTexts)
{
    ScriptedProofBook book = bookOf(2);
    answerCall(proofResponse("0", "<app_url_owner>https://owner</app_url_owner>"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0", "<bqid>12</bqid>"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerClose(1);

    ProofBookAPIPIController task;
    task.setProofBook(&book);
    task.setClientName("Client");
    task.setLinkType(ProofBookAPIPIController::NewLinkage);
    QElapsedTimer ran;
    ran.start();
    EXPECT_EQ(task.exec(), 0);
    EXPECT_GE(ran.elapsed(), 290);
    EXPECT_TRUE(outputOf(task));
    EXPECT_FALSE(task.isCancel());
    EXPECT_EQ(task.valuePI(), task.piMaxValue());
    EXPECT_EQ(task.linkURLOwner(), "https://owner");
    EXPECT_EQ(task.bookqueueKey(), "KEY0");
    EXPECT_EQ(task.threadStateFlag(), prooftest::Task::kThreadEnded);
    EXPECT_EQ(task.windowTitle(), servertest::L("STR_LINK_PROGRESS_TITLE"));
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
}

TEST_F(ProofBookAPIPIControllerTest, FailuresEndWithOneOfThreeAlerts)
{
    struct Case {
        const char* name;
        bool unreachable;
        int answer;
        int buttons;
        bool cancel;
    };
    // The alert has two buttons only when the server was reached and answered with an error. There
    // reply 0 leaves the cancel flag clear and reply 1 sets it; the one-button alert sets it even
    // with reply 0.
    const Case cases[] = {
        {"an unreachable server: OK only", true, 0, 1, true},
        {"a server error, OK: settings next", false, 0, 2, false},
        {"a server error, Cancel", false, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        if (c.unreachable) {
            servertest::useServer("http://127.0.0.1:1");
        } else {
            servertest::useServer(server.url());
            answerCall(proofResponse("3"));
        }
        ScriptedProofBook book = bookOf(1);
        ProofBookAPIPIController task;
        task.setProofBook(&book);
        task.setBookQueueID(77, false, {});
        task.setLinkType(ProofBookAPIPIController::NextLinkage);
        scriptedUi().expectAlert(c.answer);
        task.exec();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts()[0].buttons.size(), c.buttons);
        EXPECT_EQ(scriptedUi().alerts()[0].message, task.errorMessage());
        EXPECT_EQ(task.isCancel(), c.cancel);
        EXPECT_FALSE(outputOf(task));
        EXPECT_TRUE(book.rendered.empty());
    }
}

TEST_F(ProofBookAPIPIControllerTest, AStopConfirmedWhileAPageRendersClosesQuietly)
{
    ScriptedProofBook book = bookOf(3);
    book.holdPage = 1;
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    ProofBookAPIPIController task;
    task.setProofBook(&book);
    task.setIndexList({0, 1, 2}, 77, false);
    task.setLinkType(ProofBookAPIPIController::PageLinkage);
    // exec occupies the main thread, so a second thread waits until the page is held and queues
    // the stop there. The alert reply is scripted before onCancelButton asks for it, and the page
    // is released last, so the stop is already confirmed when rendering goes on.
    std::thread releaser([&] {
        book.waitForHold();
        platform::queueOnMainThread(&task, [&] {
            scriptedUi().expectAlert(0);
            task.onCancelButton();
            book.release();
        });
    });
    EXPECT_EQ(task.exec(), 1);
    releaser.join();
    EXPECT_TRUE(task.isCancel());
    EXPECT_TRUE(task.errorMessage().isEmpty());
    // A step that failed under a confirmed stop answers YES; the flow looks at the cancel flag first.
    EXPECT_TRUE(outputOf(task));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, servertest::L("STR_LINK_PROGRESS_CANSEL_WARNING"));
    // Only page 0 lost its edited mark before the stop; the other two keep theirs.
    EXPECT_FALSE(book.pages[0].edited);
    EXPECT_TRUE(book.pages[1].edited);
    EXPECT_TRUE(book.pages[2].edited);
}
