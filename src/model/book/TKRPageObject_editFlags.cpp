/*
 * Answers three questions about a page: whether a linked picture file changed after the last
 * linkage, whether the user has put something on the page, and whether an object carries a caution
 * icon. The first raises the proof book flag kept in the undo manager; the other two only report.
 * The linkage time is held as text and parsed anew for the check; without a valid one no file is
 * looked at.
 */
#include "model/book/TKRPageObject.h"

#include "foundation/TKRUtils_watching.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// The last linkage time, "yyyyMMddHHmmss" in UTC; none when it does not parse.
std::optional<QDateTime> linkageTime(const QString& text)
{
    // Eight characters of date and six of time; testing the length first ends an empty text here.
    if (text.size() != 14)
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(text.mid(8), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

bool isNewerThan(const QString& path, const QDateTime& time)
{
    // A file whose modification date cannot be had counts as not newer, and so does one dated
    // exactly at the linkage.
    const std::optional<QDateTime> modified = TKRUtils::fileModificationDate(path);
    return modified && *modified > time;
}

} // namespace

void TKRPageObject::setProofBookEditFlag(bool flag)
{
    if (m_undoMan.isProofBookEditFlag() != flag)
        m_undoMan.setProofBookEditFlag(flag);
}

void TKRPageObject::checkUpdatingthumbnails()
{
    if (isProofBookEditFlag())
        return;
    const std::optional<QDateTime> linkage = linkageTime(m_lastLinkageTime);
    if (!linkage)
        return;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        if (object->objectType() != TKRBaseObject::BoxType)
            continue;
        const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
        if (!box)
            continue;
        // Each path is compared only while the box uses that picture, so a file belonging to a
        // border or stencil that is not applied cannot raise the flag.
        if ((box->hasImage() && isNewerThan(box->imagePath(), *linkage))
            || (box->isAppliedSloppyBorder() && isNewerThan(box->sloppyImagePath(), *linkage))
            || (box->isAppliedStencil() && isNewerThan(box->stencilImagePath(), *linkage))) {
            setProofBookEditFlag();
            return;
        }
    }
}

bool TKRPageObject::isUserChanged() const
{
    if (!getObjectArrayWithoutDescription().isEmpty() || !m_drawBoardImage.isNull())
        return true;
    return std::any_of(m_backColorArray.cbegin(), m_backColorArray.cend(),
                       [](const ColorRGB& color) { return color != ColorRGB::whiteColorRGB(); });
}

bool TKRPageObject::isCautionObject(QStringList* msg) const
{
    bool caution = false;
    QStringList collected;
    for (const ObjectRef& object : std::as_const(m_objectArray)) {
        if (object->isDescription())
            continue;
        QStringList messages;
        QList<QRectF> icons;
        if (object->objectType() == TKRBaseObject::BoxType) {
            const auto* box = dynamic_cast<const TKRBoxObject*>(object.get());
            if (box && box->canReadImage())
                icons = calcCautionIconRect(*box, false, &messages);
        } else if (object->objectType() == TKRBaseObject::IllustType) {
            const auto* illust = dynamic_cast<const TKRIllustObject*>(object.get());
            if (illust && illust->canReadImage())
                icons = calcCautionIconRectIllust(*illust, false, &messages);
        }
        // A default QRectF stands for no icon, so the messages are taken over only when one of the
        // rectangles differs from it.
        if (std::any_of(icons.cbegin(), icons.cend(), [](const QRectF& icon) { return icon != QRectF(); })) {
            caution = true;
            collected.append(messages);
        }
    }
    // Replaces the caller's list, with an empty one when nothing was found.
    if (msg)
        *msg = collected;
    return caution;
}
