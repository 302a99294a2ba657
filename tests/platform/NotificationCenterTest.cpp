/*
 * Covers observer matching by name and sender, changes to the observer list while a post is being
 * delivered, and posting from another thread. Observers append to a list or raise a counter, so
 * the tests can check both who was called and in what order.
 */
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include "TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversInRegistrationOrderAndFiltersBySender)
{
    NotificationCenter center;
    int a = 0, b = 0;
    QStringList order;
    center.addObserver("N", nullptr, [&](const Notification&) { order << "any"; });
    center.addObserver("N", &a, [&](const Notification& n) {
        order << "a";
        EXPECT_EQ(n.userInfo.value("k").toInt(), 7);
    });
    center.addObserver("N", &b, [&](const Notification&) { order << "b"; });
    center.addObserver("Other", nullptr, [&](const Notification&) { order << "other"; });
    center.addObserver(QString(), nullptr, [&](const Notification& n) { order << "all:" + n.name; });

    // The sender &a matches its own observer and those registered with a null sender. The observer
    // of &b and the one of "Other" stay silent, and the empty name matches any name.
    center.post("N", &a, {{"k", 7}});
    EXPECT_EQ(order, QStringList({"any", "a", "all:N"}));
    order.clear();
    center.post("N", nullptr);
    EXPECT_EQ(order, QStringList({"any", "all:N"}));
}

TEST(NotificationCenter, ObserverMayRemoveItselfAndOthersDuringDelivery)
{
    NotificationCenter center;
    QStringList calls;
    // Both tokens exist before the first lambda, which captures them by reference: third gets its
    // value only after that lambda is registered.
    NotificationCenter::Token first = 0, third = 0;
    first = center.addObserver("N", nullptr, [&](const Notification&) {
        calls << "first";
        center.removeObserver(first);
        center.removeObserver(third);
    });
    center.addObserver("N", nullptr, [&](const Notification&) {
        calls << "second";
        // Added during delivery: not part of this post's snapshot.
        center.addObserver("N", nullptr, [&](const Notification&) { calls << "late"; });
    });
    third = center.addObserver("N", nullptr, [&](const Notification&) { calls << "third"; });

    center.post("N");
    EXPECT_EQ(calls, QStringList({"first", "second"}));
    calls.clear();
    center.post("N");
    // The second post again adds a "late" observer, but only the one from the first post is in
    // this snapshot, so "late" appears once.
    EXPECT_EQ(calls, QStringList({"second", "late"}));
}

TEST(NotificationCenter, PostFromWorkerIsDeliveredOnMainThread)
{
    NotificationCenter center;
    std::atomic<bool> onMain{false};
    std::atomic<int> delivered{0};
    center.addObserver("W", nullptr, [&](const Notification&) {
        onMain = platform::isMainThread();
        ++delivered;
    });
    std::thread worker([&] { center.postOnMainThread("W"); });
    worker.join();
    // The observer sets onMain before it raises delivered, so onMain is settled once the count is
    // seen.
    ASSERT_TRUE(testsupport::waitUntil([&] { return delivered == 1; }));
    EXPECT_TRUE(onMain);
}
