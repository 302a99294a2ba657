#include "platform/MainThread.h"

#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace platform {

namespace {

// The hand-off event is read on the main thread before it reaches us: an
// application's event filters look at every event first. Its making is kept
// out of the thread sanitizer's record, so that those looks do not count as
// reads of a worker's fresh memory; what it carries is handed over properly.
class UnrecordedMaking {
public:
#if defined(__SANITIZE_THREAD__)
    UnrecordedMaking() { AnnotateIgnoreWritesBegin(__FILE__, __LINE__); }
    ~UnrecordedMaking() { AnnotateIgnoreWritesEnd(__FILE__, __LINE__); }
#else
    UnrecordedMaking() = default;
#endif
    UnrecordedMaking(const UnrecordedMaking&) = delete;
    UnrecordedMaking& operator=(const UnrecordedMaking&) = delete;
};

// One call handed to the main thread, and the worker's wait for it.
struct PendingCall {
    std::function<void()> fn;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    void finish()
    {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
    }
};

// The call travels as a posted event that the main thread runs and deletes.
// A queued QMetaObject::invokeMethod would leave its functor to be destroyed
// by whichever thread lets go of it last, through reference counts inside Qt
// that the thread sanitizer cannot see; here the worker never touches the
// event again after posting it, and it waits on a lock of its own.
class HandOffEvent : public QEvent {
public:
    static Type handOffType()
    {
        static const Type type = Type(QEvent::registerEventType());
        return type;
    }
    explicit HandOffEvent(std::shared_ptr<PendingCall> call)
        : QEvent(handOffType())
        , m_call(std::move(call))
    {
    }
    // An event Qt drops undelivered (its application going) still ends the wait.
    ~HandOffEvent() override
    {
        if (m_call)
            m_call->finish();
    }
    void run()
    {
        const std::shared_ptr<PendingCall> call = std::move(m_call);
        call->fn();
        call->finish();
    }

private:
    std::shared_ptr<PendingCall> m_call;
};

class HandOffReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        // Before anything of the event is read: it was made on the worker.
        tookOver(event);
        if (event->type() != HandOffEvent::handOffType())
            return QObject::event(event);
        static_cast<HandOffEvent*>(event)->run();
        return true;
    }
};

// Lives on the main thread for the rest of the process.
HandOffReceiver& handOffReceiver(QCoreApplication& app)
{
    static HandOffReceiver* const receiver = [&app] {
        auto* made = new HandOffReceiver;
        made->moveToThread(app.thread());
        return made;
    }();
    return *receiver;
}

std::shared_ptr<PendingCall> postToMainThread(QCoreApplication& app, std::function<void()> fn)
{
    auto call = std::make_shared<PendingCall>();
    call->fn = std::move(fn);
    HandOffEvent* event = nullptr;
    {
        [[maybe_unused]] const UnrecordedMaking unrecorded;
        event = new HandOffEvent(call);
    }
    handOver(event);
    QCoreApplication::postEvent(&handOffReceiver(app), event);
    return call;
}

} // namespace

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMainThread(std::function<void()> fn, bool wait)
{
    auto* app = QCoreApplication::instance();
    if (isMainThread() || !app) {
        fn();
        return;
    }
    const std::shared_ptr<PendingCall> call = postToMainThread(*app, std::move(fn));
    if (!wait)
        return;
    std::unique_lock lock(call->mutex);
    call->finished.wait(lock, [&call] { return call->done; });
}

void queueOnMainThread(const QObject* context, std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // The pointer is only read on the main thread, where the context goes.
    postToMainThread(*app, [guard = QPointer<const QObject>(context), fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

} // namespace platform
