#include "platform/MainThread.h"

#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace platform {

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
    // The call crosses in Qt's event queue; the edge is marked both ways, so
    // that a waiting worker sees what the main thread did for it.
    const auto token = std::make_shared<char>();
    handOver(token.get());
    QMetaObject::invokeMethod(
        app,
        [fn = std::move(fn), token] {
            tookOver(token.get());
            fn();
            handOver(token.get());
        },
        wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    if (wait)
        tookOver(token.get());
}

} // namespace platform
