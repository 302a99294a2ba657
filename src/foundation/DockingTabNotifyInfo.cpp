/*
 * Carries a tab-move record through a notification's user info, packing it under one shared key
 * and unpacking it by the same key.
 */
#include "foundation/DockingTabNotifyInfo.h"

#include "platform/NotificationKeys.h"

namespace foundation {

DockingTabNotifyInfo DockingTabNotifyInfo::initWithType(int notifyType)
{
    DockingTabNotifyInfo info;
    info.m_notifyType = notifyType;
    return info;
}

QVariantMap DockingTabNotifyInfo::userInfo() const
{
    return {{platform::kNotificationObjectKey, QVariant::fromValue(*this)}};
}

DockingTabNotifyInfo DockingTabNotifyInfo::fromUserInfo(const QVariantMap& userInfo, bool* ok)
{
    const QVariant value = userInfo.value(platform::kNotificationObjectKey);
    // The exact type must match, not merely convert; a missing key gives an invalid variant and so
    // a record of type 0.
    const bool carried = value.canConvert<DockingTabNotifyInfo>()
        && value.metaType() == QMetaType::fromType<DockingTabNotifyInfo>();
    if (ok)
        *ok = carried;
    return carried ? value.value<DockingTabNotifyInfo>() : DockingTabNotifyInfo();
}

} // namespace foundation
