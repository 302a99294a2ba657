#pragma once

#include "TestSupport.h"

#include "foundation/ui/PIController.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace testsupport {

// While it lives, runs step every few milliseconds on whatever event loop
// runs: a window's modal session, or a wait that serves events until a worker
// ends. A window comes up inside a call the test makes, and that call may
// serve events before it shows the window; a step that looked only once, on
// the first pass of the event loop, could look too early, so a step looks
// again until what it waits for is there. Each look arms the next before it
// acts, so that a window that opens inside a step's own modal run is seen too.
class EventLoopWatch {
public:
    explicit EventLoopWatch(std::function<void()> step)
        : m_step(std::move(step))
    {
        arm();
    }
    EventLoopWatch(const EventLoopWatch&) = delete;
    EventLoopWatch& operator=(const EventLoopWatch&) = delete;

private:
    void arm()
    {
        QTimer::singleShot(5, m_looks.get(), [this] {
            arm();
            m_step();
        });
    }

    std::function<void()> m_step;
    // The pending look goes with it.
    std::unique_ptr<QObject> m_looks = std::make_unique<QObject>();
};

// While it lives, hands the active modal window, whenever there is one, to
// answer, which acts on it or leaves it.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget& modal)> answer)
        : m_watch([answer = std::move(answer)] {
            if (QWidget* modal = QApplication::activeModalWidget())
                answer(*modal);
        })
    {
    }

private:
    EventLoopWatch m_watch;
};

namespace modalanswers {
// The windows WhenModal watchers still wait for, as tests of a window's class.
inline std::vector<const std::function<bool(QWidget&)>*>& awaited()
{
    static std::vector<const std::function<bool(QWidget&)>*> watchers;
    return watchers;
}
} // namespace modalanswers

// Whether a WhenModal watcher of the test still waits for this window. Answers
// that close whatever comes up (a launch's questions) leave it to the test.
inline bool awaitedByTest(QWidget& modal)
{
    for (const auto* isAwaited : modalanswers::awaited())
        if ((*isAwaited)(modal))
            return true;
    return false;
}

// Acts once on the first modal window of that class, as soon as it is up.
// Whether it did: a window that never came up leaves it false.
template <class Window>
class WhenModal {
public:
    explicit WhenModal(std::function<void(Window&)> act)
        : m_answers([this, act = std::move(act)](QWidget& modal) {
            auto* window = dynamic_cast<Window*>(&modal);
            if (!window || m_acted)
                return;
            m_acted = true;
            stopAwaiting();
            act(*window);
        })
    {
        modalanswers::awaited().push_back(&m_isWindow);
    }
    ~WhenModal() { stopAwaiting(); }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;
    bool acted() const { return m_acted; }

private:
    void stopAwaiting() { std::erase(modalanswers::awaited(), &m_isWindow); }

    bool m_acted = false;
    const std::function<bool(QWidget&)> m_isWindow = [](QWidget& modal) {
        return dynamic_cast<Window*>(&modal) != nullptr;
    };
    ModalAnswers m_answers;
};

// Acts once on the first modal window of that class, as soon as it is up; call
// it before the call that shows the window. One that has not come up by the
// end of the test fails the test.
template <class Window>
void whenModal(std::function<void(Window&)> act)
{
    auto watch = std::make_shared<WhenModal<Window>>(std::move(act));
    WhenModal<Window>* watched = watch.get();
    keepUntilTestEnd(std::move(watch), [watched] { return watched->acted(); },
                     std::string("no modal window of the class came up: ") + typeid(Window).name());
}

// OK of a progress task, pressed as its user does once the job has ended and
// the window shows it; whether it was.
inline bool pressOkOnceEnded(PIController& task)
{
    if (task.threadStateFlag() != foundation::ProgressTask::kThreadEnded || !task.isVisible())
        return false;
    task.onOKButton();
    return true;
}

// exec() of a progress task, closed with OK once its job has ended.
inline int execWithOkWhenDone(PIController& task)
{
    const EventLoopWatch ok([&task] { pressOkOnceEnded(task); });
    return task.exec();
}

// While it lives, every progress task of that class that comes up modally is
// closed with OK once its job has ended; whether one came up.
template <class Task>
class OkWhenTasksEnd {
public:
    OkWhenTasksEnd()
        : m_answers([this](QWidget& modal) {
            if (auto* task = dynamic_cast<Task*>(&modal)) {
                m_shown = true;
                pressOkOnceEnded(*task);
            }
        })
    {
    }
    bool shown() const { return m_shown; }

private:
    bool m_shown = false;
    ModalAnswers m_answers;
};

} // namespace testsupport
