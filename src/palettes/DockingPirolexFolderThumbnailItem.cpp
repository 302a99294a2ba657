/*
 * Stores what the collaboration file says about one photo beside the base item's data, and writes
 * it to and reads it from a keyed archive. Encoding and decoding share the keys below and both let
 * the base class handle its own part first. Numbers that are absent or too large for 32 bits leave
 * the member at its initial value.
 */
#include "palettes/DockingPirolexFolderThumbnailItem.h"

#include "platform/KeyedArchive.h"

#include <limits>

namespace {

const QString kPirolexItemCategoryKey = QStringLiteral("_categoryName");
const QString kPirolexItemKeywordsKey = QStringLiteral("_prxKeywords");
const QString kPirolexItemRateKey = QStringLiteral("_rate");
// The spelling is part of the stored format: under another key, the labels of archives already
// written would no longer be found.
const QString kPirolexItemLabelKey = QStringLiteral("_lable");
const QString kPirolexItemAngleKey = QStringLiteral("_angle");

// A 32-bit field of the archive; a value it cannot hold reads as the default.
qint32 pirolexItemInt32(const platform::ArchiveDecoder& coder, const QString& key, qint32 fallback)
{
    if (!coder.containsKey(key))
        return fallback;
    const qint64 value = coder.decodeInt64(key);
    // Checked before the cast, so 2147483648 gives the fallback instead of wrapping round to a
    // negative number.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return fallback;
    return qint32(value);
}

} // namespace

DockingPirolexFolderThumbnailItem::DockingPirolexFolderThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    m_categoryName = coder.decodeValue(kPirolexItemCategoryKey).toString();
    // Only texts are keywords.
    for (const QVariant& keyword : coder.decodeValue(kPirolexItemKeywordsKey).toList())
        if (keyword.metaType() == QMetaType::fromType<QString>())
            m_prxKeywords.append(keyword.toString());
    // The member's initial value is passed as the fallback, so the defaults stay in one place, the
    // class declaration.
    m_rate = pirolexItemInt32(coder, kPirolexItemRateKey, m_rate);
    m_lable = pirolexItemInt32(coder, kPirolexItemLabelKey, m_lable);
    m_angle = pirolexItemInt32(coder, kPirolexItemAngleKey, m_angle);
}

std::shared_ptr<BaseThumbnailItem> DockingPirolexFolderThumbnailItem::copy() const
{
    return std::make_shared<DockingPirolexFolderThumbnailItem>(*this);
}

void DockingPirolexFolderThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeValue(kPirolexItemCategoryKey, m_categoryName);
    coder.encodeValue(kPirolexItemKeywordsKey, m_prxKeywords);
    coder.encodeInt64(kPirolexItemRateKey, m_rate);
    coder.encodeInt64(kPirolexItemLabelKey, m_lable);
    coder.encodeInt64(kPirolexItemAngleKey, m_angle);
}

std::shared_ptr<DockingPirolexFolderThumbnailItem>
DockingPirolexFolderThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    // Callers can try this class first and turn to another one when they get null.
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<DockingPirolexFolderThumbnailItem>(coder);
}

void DockingPirolexFolderThumbnailItem::setThumbnailInfo(const QString& categoryName, qint32 rate, qint32 label,
                                                         qint32 angle, const QStringList& keywords)
{
    m_categoryName = categoryName;
    m_rate = rate;
    m_lable = label;
    // This is a copy for thumbAngle; the rotation the base item draws with is set separately
    // through setRotate.
    m_angle = angle;
    m_prxKeywords = keywords;
}
