#include "model/book/TKRAlbumObject.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"

namespace {

// The effect travels in the copy dictionary as a record or a shared record.
std::shared_ptr<ImageEffect> effectFromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<ImageEffect>())
        return std::make_shared<ImageEffect>(value.value<ImageEffect>());
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<ImageEffect>>()) {
        if (const auto shared = value.value<std::shared_ptr<ImageEffect>>())
            return std::make_shared<ImageEffect>(*shared);
    }
    return nullptr;
}

} // namespace

QPointF TKRAlbumObject::getCopyOffsetPoint()
{
    m_copyOffsetPoint = TKRPageObject::shiftPoint(m_copyOffsetPoint);
    return m_copyOffsetPoint;
}

void TKRAlbumObject::handleCopyModeNotification(const platform::Notification& notification)
{
    m_storedInfoDict = notification.userInfo;
    m_copyMode = true;
    m_copyOffsetPoint = QPointF(0, 0);
    const std::shared_ptr<ImageEffect> effect = effectFromVariant(notification.userInfo.value(book::kCopyImageEffect));
    if (effect)
        m_storedImageEffect = effect;
    m_copyModeEffect = effect != nullptr;
}
