/*
 * Checks a record that is packed into a notification's user info and read back by the observer.
 * The cases cover its defaults, a full trip through the notification center, and user info that
 * holds no such record.
 */
#include "foundation/DockingTabNotifyInfo.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <gtest/gtest.h>

using foundation::DockingTabNotifyInfo;

TEST(DockingTabNotifyInfo, FreshRecordReadsDefaults)
{
    const auto info = DockingTabNotifyInfo::initWithType(2);
    EXPECT_EQ(info.notifyType(), 2);
    EXPECT_EQ(info.toWinNumber(), -1);
    EXPECT_EQ(info.toTabIndex(), -1);
    EXPECT_EQ(info.fromWinNumber(), -1);
    EXPECT_EQ(info.fromTabIndex(), -1);
    EXPECT_EQ(info.fromTabType(), -1);
    EXPECT_EQ(info.insertIndex(), -1);
    EXPECT_TRUE(info.folderPath().isEmpty());
    EXPECT_EQ(info.toMousePoint(), QPointF(0, 0));
}

TEST(DockingTabNotifyInfo, TravelsAsNotificationObjectByValue)
{
    auto sent = DockingTabNotifyInfo::initWithType(3);
    // Zero is a real number and index here, distinct from the default -1, so it must survive the
    // trip.
    sent.setToWinNumber(0);
    sent.setToTabIndex(0);
    sent.setFromWinNumber(7);
    sent.setFromTabIndex(2);
    sent.setToMousePoint({500, 600});
    QString path = QStringLiteral("/photos/a");
    sent.setFolderPath(path);
    path.append(QStringLiteral("changed"));

    DockingTabNotifyInfo received;
    bool ok = false;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback writes to received and ok by reference. The guard is declared after them and so
    // is destroyed first. The checks follow the post directly, so delivery must be synchronous.
    platform::ObserverGuard guard(center, center.addObserver(
        QStringLiteral("MoveTKRTabForNewWin"), nullptr,
        [&](const platform::Notification& n) { received = DockingTabNotifyInfo::fromUserInfo(n.userInfo, &ok); }));
    center.post(QStringLiteral("MoveTKRTabForNewWin"), nullptr, sent.userInfo());

    EXPECT_TRUE(ok);
    EXPECT_EQ(received, sent);
    EXPECT_EQ(received.folderPath(), QStringLiteral("/photos/a"));
}

TEST(DockingTabNotifyInfo, UserInfoWithoutRecordReadsNone)
{
    for (const QVariantMap& userInfo : {QVariantMap{}, QVariantMap{{platform::kNotificationObjectKey, 3}}}) {
        SCOPED_TRACE(userInfo.isEmpty() ? "empty" : "integer object");
        // Starting from true proves that the failed read writes false itself.
        bool ok = true;
        EXPECT_EQ(DockingTabNotifyInfo::fromUserInfo(userInfo, &ok).notifyType(), 0);
        EXPECT_FALSE(ok);
    }
}
