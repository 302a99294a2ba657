#include "model/book/PageCacheRefresh.h"

#include "foundation/ProgressTask.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace book {

namespace {

std::atomic<int> s_interval{PageCacheRefresh::kDefaultInterval};

} // namespace

int PageCacheRefresh::interval() { return s_interval.load(); }

void PageCacheRefresh::setInterval(int ms) { s_interval.store(std::max(0, ms)); }

// Shared with the timers still to fire, which may outlive the album: they
// find it stopped.
struct PageCacheRefresh::State : std::enable_shared_from_this<State> {
    PageWriter write;
    std::function<bool()> blocked;
    // Recursive: a write may end a step of its own on the same thread.
    std::recursive_mutex mutex;
    bool stopped = false;
    bool armed = false;
    std::unordered_set<const void*> edited;
    QElapsedTimer sinceRefresh;

    // Under the lock: a turn on the main thread after delay milliseconds.
    void arm(qint64 delay)
    {
        armed = true;
        platform::runOnMainThread(
            [weak = weak_from_this(), delay] {
                if (auto* app = QCoreApplication::instance())
                    QTimer::singleShot(int(delay), app, [weak] {
                        if (const auto state = weak.lock())
                            state->refresh();
                    });
            },
            false);
    }

    void refresh()
    {
        const std::lock_guard lock(mutex);
        armed = false;
        if (stopped || edited.empty())
            return;
        if (foundation::ProgressTask::isAnyJobRunning() || (blocked && blocked())) {
            arm(interval());
            return;
        }
        std::unordered_set<const void*> waiting;
        for (const void* page : std::exchange(edited, {}))
            if (!write(page))
                waiting.insert(page);
        sinceRefresh.start();
        // Edits made during the writes are kept as well.
        edited.insert(waiting.begin(), waiting.end());
        if (!edited.empty() && !armed)
            arm(interval());
    }
};

PageCacheRefresh::PageCacheRefresh(PageWriter write, std::function<bool()> blocked)
    : m_state(std::make_shared<State>())
{
    m_state->write = std::move(write);
    m_state->blocked = std::move(blocked);
}

PageCacheRefresh::~PageCacheRefresh() { stop(); }

void PageCacheRefresh::pageEdited(const void* page)
{
    State& state = *m_state;
    const std::lock_guard lock(state.mutex);
    if (state.stopped)
        return;
    state.edited.insert(page);
    if (state.armed)
        return;
    const qint64 wait = interval();
    const qint64 elapsed = state.sinceRefresh.isValid() ? state.sinceRefresh.elapsed() : wait;
    state.arm(std::max<qint64>(0, wait - elapsed));
}

void PageCacheRefresh::stop()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->stopped = true;
    m_state->edited.clear();
}

} // namespace book
