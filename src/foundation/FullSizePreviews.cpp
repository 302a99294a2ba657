/*
 * Makes full-size previews on worker threads and delivers only what is still wanted. ask records
 * the path and starts a thread; make waits its turn under one mutex and checks its path against
 * the record before and after reading, so a replaced request ends undelivered. The callback runs
 * on the worker thread.
 */
#include "foundation/FullSizePreviews.h"

#include "foundation/TKRUtils_imageReading.h"

#include <algorithm>

namespace foundation {

FullSizePreviews::FullSizePreviews(Deliver deliver)
    : m_deliver(std::move(deliver))
{
}

FullSizePreviews::~FullSizePreviews()
{
    // The worker lambdas capture this, so the threads are let go while the mutexes and the
    // callback still exist.
    stop();
}

QString FullSizePreviews::askedPath() const
{
    std::shared_ptr<const QString> asked;
    {
        const std::lock_guard lock(m_askedMutex);
        asked = m_asked;
    }
    return asked ? *asked : QString();
}

void FullSizePreviews::store(const QString& path)
{
    std::shared_ptr<const QString> fresh = path.isEmpty() ? nullptr : std::make_shared<const QString>(path);
    const std::lock_guard lock(m_askedMutex);
    // The text let go is freed after the lock.
    m_asked.swap(fresh);
}

bool FullSizePreviews::isStillAsked(const QString& path) const
{
    const std::lock_guard lock(m_askedMutex);
    return m_asked && *m_asked == path;
}

void FullSizePreviews::ask(const QString& path, bool useExifOrientation)
{
    if (askedPath() == path)
        return;
    store(path);
    if (path.isEmpty())
        return;
    std::erase_if(m_threads, [](const auto& thread) { return !thread->isRunning(); });
    auto thread = std::make_unique<WorkerThread>();
    thread->start([this, path, useExifOrientation] { make(path, useExifOrientation); });
    m_threads.push_back(std::move(thread));
}

void FullSizePreviews::stop()
{
    forget();
    m_threads.clear();
}

void FullSizePreviews::make(const QString& path, bool useExifOrientation)
{
    const std::lock_guard turn(m_makingMutex);
    // Another path may have been asked for during the wait for the mutex; the image is then not
    // read at all.
    if (!isStillAsked(path))
        return;
    const QImage image = TKRUtils::newPreviewImage(path, false, useExifOrientation, 0, {}, nullptr, nullptr);
    if (image.isNull() || !isStillAsked(path))
        return;
    m_deliver(image, path);
}

} // namespace foundation
