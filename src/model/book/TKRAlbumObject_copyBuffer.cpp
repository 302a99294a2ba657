/*
 * Keeps the album's copy state: a copy notification stores its dictionary and restarts the offset
 * at (0, 0), and each offset request then moves on one shift from the last.
 */
#include "model/book/TKRAlbumObject.h"

#include "model/book/BookKeys.h"
#include "model/book/CopyDictionary.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"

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
    const std::shared_ptr<ImageEffect> effect = book::copiedImageEffect(notification.userInfo.value(book::kCopyImageEffect));
    // A copy without an effect keeps the earlier stored effect; m_copyModeEffect then tells that
    // it is not part of this copy.
    if (effect)
        m_storedImageEffect = effect;
    m_copyModeEffect = effect != nullptr;
}
