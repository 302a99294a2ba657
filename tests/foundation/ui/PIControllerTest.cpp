/*
 * A progress window runs a job on a worker thread while its modal loop runs on the main thread,
 * and the tests watch both sides. The job polls the thread state and posts progress; a timer
 * inside the modal loop inspects the controls, presses buttons and tells the job when to finish.
 * Cancelling asks a question first, which pauses the job until the answer stops or resumes it.
 * Scripted or custom UI services supply that answer, and atomics carry the shared counters between
 * the threads.
 */
#include "foundation/FoundationKeys.h"
#include "foundation/WorkerThread.h"
#include "foundation/ui/PIController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

// Stands in the global namespace beside QString, where googletest finds it by argument-dependent
// lookup and prints readable text on a failure.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Expected texts come from the same lookup as the window's, so the tests hold in whatever language
// is loaded.
QString Lp(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

// The window's controls, for looking at them.
class Probe : public PIController {
public:
    using PIController::stopWorker;
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* otherButton() const { return m_otherButton; }
    QProgressBar* bar() const { return m_createStatePI; }
    QString guidance() const { return m_guidanceLabel->text(); }
    void setOtherTitle(const QString& title) { m_otherButtonTitleString = title; }
};

// A job in steps: each step polls the thread state and reports one unit of
// progress through "IncrementPI", as page rendering does.
class StepTask : public Probe {
public:
    StepTask()
    {
        m_windowTitleString = "Title";
        m_okButtonTitleString = "OK";
        m_cancelButtonTitleString = "Cancel";
        m_stateString = "Working";
        m_stateEndString = "Done";
        // The std::any(1.0) comes back as the job's argument, so each step posts an increment of
        // 1. It must hold a double: any_cast<double> would throw on an int.
        setObj(std::make_shared<int>(1), [this](const std::any& step) { return job(std::any_cast<double>(step)); },
               std::any(1.0));
    }
    // The worker runs job() on this object and uses the members below. It has to be stopped here,
    // because they are gone by the time the base destructor runs.
    ~StepTask() override { stopWorker(); }

    std::any job(double step)
    {
        // Kept in a local so that it lasts as long as the loop that posts the notifications.
        const auto progress = observeIncrementPI();
        for (;;) {
            // The one place where the job notices a pause or a stop, so a step already begun still
            // completes. It comes before the check of finish, so a stop wins if both are set.
            if (waitWhilePaused() == kThreadStop) {
                *stoppedByState = true;
                setCanselFlag();
                return false;
            }
            if (finish)
                return true;
            // Counted before the post, so the progress value cannot run ahead of the step count; a
            // later test relies on this.
            ++steps;
            platform::NotificationCenter::defaultCenter().post(foundation::kIncrementPINotification, this,
                                                               {{foundation::kProgressIndicatorValue, step}});
            // Slows the job down so that the 5 ms timer gets to look at it while it is running.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::atomic<int> steps{0};
    std::atomic<bool> finish{false};
    // Shared, so that it can be looked at after the task is gone.
    std::shared_ptr<std::atomic<bool>> stoppedByState = std::make_shared<std::atomic<bool>>(false);
};

// Runs the task modally; tick is called every few milliseconds inside the modal loop.
int runModal(PIController& task, const std::function<void()>& tick)
{
    // The timer lives on the calling thread, so its ticks arrive inside exec() and may touch the
    // widgets directly. It ends with this function.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start();
    return task.exec();
}

// Answers the cancel question with whatever the test does while it is open.
class QuestionUi : public platform::UiServices {
public:
    explicit QuestionUi(std::function<int()> answer) : m_answer(std::move(answer)), m_installed(this) {}
    // The answer function runs while the caller waits in alert(), so a test can act while the
    // question is open. Its result is the index of the button: 0 stops, 1 goes on.
    platform::AlertAnswer alert(const platform::AlertRequest&) override { return {m_answer(), false}; }
    QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
    QString savePanel(const platform::SavePanelRequest&) override { return {}; }

private:
    std::function<int()> m_answer;
    // Comes after m_answer, so these services are installed once the answer function is in place
    // and are withdrawn before it is destroyed.
    platform::UiServices::Scoped m_installed;
};

} // namespace

TEST(PIController, RunsModallyToItsEndAndOKAnswersZero)
{
    StepTask task;
    bool checkedStart = false;
    bool checkedEnd = false;
    const int code = runModal(task, [&] {
        if (!checkedStart) {
            checkedStart = true;
            EXPECT_EQ(task.windowTitle(), "Title");
            EXPECT_EQ(task.guidance(), "Working");
            EXPECT_FALSE(task.okButton()->isEnabled());
            EXPECT_TRUE(task.cancelButton()->isEnabled());
            EXPECT_TRUE(task.otherButton()->isHidden()) << "no title, no third button";
        }
        if (task.steps >= 3)
            task.finish = true;
        // The enabled OK button is the sign that the end has reached the window. The flag keeps a
        // further tick from checking and clicking again.
        if (task.okButton()->isEnabled() && !checkedEnd) {
            checkedEnd = true;
            EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadEnded);
            EXPECT_EQ(task.guidance(), "Done");
            EXPECT_FALSE(task.cancelButton()->isEnabled());
            EXPECT_EQ(task.bar()->value(), task.bar()->maximum());
            EXPECT_DOUBLE_EQ(task.valuePI(), foundation::ProgressTask::piMaxValue());
            QTest::mouseClick(task.okButton(), Qt::LeftButton);
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checkedEnd);
    EXPECT_FALSE(task.isVisible());
    EXPECT_FALSE(task.isCancel());
    EXPECT_TRUE(std::any_cast<bool>(task.getOutput()));

    // Progress sent after the end is ignored.
    foundation::WorkerThread late;
    // The request comes from another thread, as a job's would; 50 would pull the finished value
    // back from its maximum.
    late.start([&] { task.requestSetValuePI(50); });
    late.join();
    EXPECT_DOUBLE_EQ(task.valuePI(), foundation::ProgressTask::piMaxValue());
}

TEST(PIController, ConfirmedCancelStopsTheJobAndAnswersOne)
{
    StepTask task;
    // Queued before the click, because the question is answered while the click is still being
    // handled. 0 picks the first button, the yes.
    scriptedUi().expectAlert(0);
    bool asked = false;
    const int code = runModal(task, [&] {
        if (task.steps >= 2 && !asked) {
            asked = true;
            QTest::mouseClick(task.cancelButton(), Qt::LeftButton);
            // The click returns with the question already answered, so the stop message is in
            // place even if the job has not yet seen the stop.
            EXPECT_EQ(task.guidance(), Lp("STR_PRG_MESSAGE_STOP"));
            EXPECT_FALSE(task.cancelButton()->isEnabled());
        }
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(task.stoppedByState->load());
    EXPECT_FALSE(task.isVisible());
    EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadEnded);
    EXPECT_FALSE(task.isCancel()) << "the end clears the cancel flag";
    // This false is what job() returned on its stop path, so the result was kept although the run
    // was cancelled.
    EXPECT_FALSE(std::any_cast<bool>(task.getOutput()));

    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const auto question = scriptedUi().alerts().first();
    EXPECT_EQ(question.title, Lp("STR_PRG_STOP_TITLE"));
    EXPECT_EQ(question.message, Lp("STR_PRG_STOP_MSG"));
    EXPECT_EQ(question.buttons, (QStringList{Lp("STR_PRG_STOP_YES_BTN"), Lp("STR_PRG_STOP_NO_BTN")}));
}

TEST(PIController, TheOpenQuestionPausesTheJobAndDropsItsProgress)
{
    StepTask task;
    int stepsWhenAsked = 0;
    double valueWhenAsked = -1;
    QuestionUi ui([&] {
        EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadPause);
        stepsWhenAsked = task.steps;
        valueWhenAsked = task.valuePI();
        // The condition never holds, so this simply lets 150 ms pass with events served. At 2 ms a
        // step, an unpaused job could take dozens of steps.
        testsupport::waitUntil([] { return false; }, 150);   // serving the main thread meanwhile
        // One step is allowed, since the worker may have passed its pause check just before the
        // question opened.
        EXPECT_LE(task.steps - stepsWhenAsked, 1) << "paused";
        foundation::WorkerThread sender;
        sender.start([&] { task.requestIncrementPI(10); });
        sender.join();
        // The request for 10 would break this bound; the allowed 1 is for the step that was under
        // way.
        EXPECT_LE(task.valuePI(), valueWhenAsked + 1) << "progress while asking is dropped";
        return 1;   // go on
    });
    bool asked = false;
    bool resumed = false;
    const int code = runModal(task, [&] {
        if (task.steps >= 2 && !asked) {
            asked = true;
            task.onCancelButton();
            EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadRun);
            EXPECT_TRUE(task.cancelButton()->isEnabled());
        }
        // Five more steps show that the job really went on, beyond the single one that could have
        // been left over from the pause.
        if (asked && !resumed && task.steps >= stepsWhenAsked + 5) {
            resumed = true;
            // Each step adds at most 1, so a value above the step count would mean that the
            // dropped 10 had arrived after all.
            EXPECT_LE(task.valuePI(), double(task.steps));
            task.finish = true;
        }
        if (task.okButton()->isEnabled())
            task.onOKButton();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(task.stoppedByState->load());
}

TEST(PIController, AnAnswerAfterTheJobEndedChangesNothing)
{
    // Stop and go on are both tried, as either could wrongly overwrite the ended state.
    for (const int answer : {0, 1}) {
        Probe task;
        std::atomic<bool> release{false};
        task.setObj(std::make_shared<int>(0), [&](const std::any&) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::any(true);
        }, {});
        {
            QuestionUi ui([&] {
                // The job is held back until the question is open, which guarantees that it ends
                // before the answer is given.
                release = true;
                EXPECT_TRUE(testsupport::waitUntil(
                    [&] { return task.threadStateFlag() == foundation::ProgressTask::kThreadEnded; }));
                return answer;
            });
            // Loading the window starts the worker without a modal loop, so the cancel button can
            // be driven directly.
            task.loadWindow();
            task.onCancelButton();
        }
        EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadEnded) << answer;
        EXPECT_FALSE(task.isCancel());
        EXPECT_TRUE(task.okButton()->isEnabled());
        EXPECT_FALSE(task.cancelButton()->isEnabled());
        // The job ended before exec() was called; the window must still open and close through OK
        // with 0.
        EXPECT_EQ(runModal(task, [&] { task.okButton()->click(); }), 0) << "OK is still the way out";
    }
}

TEST(PIController, WithoutJobOrTextsNothingStartsAndNoStringShows)
{
    for (const QString& other : {QString(), QString("Preview")}) {
        Probe task;
        task.setOtherTitle(other);
        task.loadWindow();
        const QString none = Lp("No String...");
        EXPECT_EQ(task.windowTitle(), none);
        EXPECT_EQ(task.okButton()->text(), none);
        EXPECT_EQ(task.cancelButton()->text(), none);
        EXPECT_EQ(task.guidance(), none);
        EXPECT_EQ(task.otherButton()->isHidden(), other.isEmpty());
        if (!other.isEmpty()) {
            EXPECT_EQ(task.otherButton()->text(), other);
        }
        EXPECT_FALSE(task.otherButton()->isEnabled());

        // Gives a worker time to show itself. The state is kThreadRun from the outset, so the
        // empty bar and the disabled OK button have to be read along with it.
        testsupport::waitUntil([] { return false; }, 50);
        EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadRun);
        EXPECT_EQ(task.bar()->value(), 0);
        EXPECT_FALSE(task.okButton()->isEnabled());
    }
}

TEST(PIController, DestroyingARunningTaskStopsAndJoinsItsWorker)
{
    auto task = std::make_unique<StepTask>();
    task->loadWindow();
    ASSERT_TRUE(testsupport::waitUntil([&] { return task->steps >= 2; }));
    // Takes its own share of the flag, since the task that owns the other one is destroyed on the
    // next line.
    const auto stopped = task->stoppedByState;
    task.reset();   // returns only once the worker is gone
    EXPECT_TRUE(stopped->load()) << "the job was told to stop";
}
