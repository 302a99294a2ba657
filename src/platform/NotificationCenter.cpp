/*
 * Keeps a list of observers and calls those that match a posted name and sender. The mutex guards
 * the list but is released before callbacks run, so a callback may itself add, remove or post.
 * Entries are shared, so one removed during a delivery stays valid until the snapshot holding it
 * is gone.
 */
#include "platform/NotificationCenter.h"

#include "platform/MainThread.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, const void* sender,
                                                          Callback callback)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->sender = sender;
    entry->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    entry->token = m_next++;
    m_entries.push_back(entry);
    return entry->token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->token == token) {
            (*it)->alive = false;
            m_entries.erase(it);
            return;
        }
    }
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(m_mutex);
        snapshot.reserve(m_entries.size());
        for (const auto& e : m_entries) {
            if ((e->name.isEmpty() || e->name == name) && (!e->sender || e->sender == sender))
                snapshot.push_back(e);
        }
    }
    const Notification note{name, sender, userInfo};
    for (const auto& e : snapshot) {
        // Read just before each call, so that an observer removed by an earlier callback of this
        // same post is skipped.
        if (e->alive)
            e->callback(note);
    }
}

void NotificationCenter::postOnMainThread(const QString& name, const void* sender,
                                          const QVariantMap& userInfo, bool wait)
{
    // The lambda holds copies of name and userInfo, since without wait the caller's may be gone
    // before it runs.
    runOnMainThread([this, name, sender, userInfo] { post(name, sender, userInfo); }, wait);
}

} // namespace platform
