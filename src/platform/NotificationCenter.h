#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

// The process-wide notification centre. Delivery is synchronous, on the posting
// thread, in registration order, to the observers registered when the post began;
// an observer removed during a delivery (by itself or another) is not called after.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every name; a null sender observes every sender.
    Token addObserver(const QString& name, const void* sender, Callback callback);
    void removeObserver(Token token);

    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});
    // Delivers on the main thread; with wait, returns once delivered.
    void postOnMainThread(const QString& name, const void* sender = nullptr,
                          const QVariantMap& userInfo = {}, bool wait = false);

private:
    struct Entry {
        Token token;
        QString name;
        const void* sender;
        Callback callback;
        std::atomic<bool> alive{true};
    };
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    Token m_next = 1;
};

// Removes its observer when it goes out of scope.
class ObserverGuard {
public:
    ObserverGuard() = default;
    ObserverGuard(NotificationCenter& center, NotificationCenter::Token token)
        : m_center(&center), m_token(token) {}
    ObserverGuard(ObserverGuard&& o) noexcept { *this = std::move(o); }
    ObserverGuard& operator=(ObserverGuard&& o) noexcept
    {
        reset();
        m_center = o.m_center;
        m_token = o.m_token;
        o.m_center = nullptr;
        return *this;
    }
    ~ObserverGuard() { reset(); }
    void reset()
    {
        if (m_center)
            m_center->removeObserver(m_token);
        m_center = nullptr;
    }

private:
    NotificationCenter* m_center = nullptr;
    NotificationCenter::Token m_token = 0;
};

} // namespace platform
