/*
 * Saves and restores an organizer photo item through a keyed archive. Encoding writes the base
 * item's keys and then three of its own; the decoding constructor reads the same three names back
 * after the base part. A key renamed on one side alone would leave its field unread.
 */
#include "palettes/DockingOrganizerThumbnailItem.h"

#include "platform/KeyedArchive.h"

#include <QFileInfo>

namespace {

const QString kOrgItemOriginalPathKey = QStringLiteral("_originalPath");
const QString kOrgItemPageNumberKey = QStringLiteral("_pageNumber");
const QString kOrgItemExistKey = QStringLiteral("_exist");

} // namespace

DockingOrganizerThumbnailItem::DockingOrganizerThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    m_originalPath = coder.decodeValue(kOrgItemOriginalPathKey).toString();
    // Older archives wrote the page index as a 32-bit integer.
    m_pageNumber = static_cast<qint32>(coder.decodeInt64(kOrgItemPageNumberKey));
    m_exist = coder.decodeBool(kOrgItemExistKey);
}

std::shared_ptr<BaseThumbnailItem> DockingOrganizerThumbnailItem::copy() const
{
    // The copy constructor keeps the path, page index and flag that a copy made by the base class
    // would lose.
    return std::make_shared<DockingOrganizerThumbnailItem>(*this);
}

void DockingOrganizerThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeValue(kOrgItemOriginalPathKey, m_originalPath);
    coder.encodeInt64(kOrgItemPageNumberKey, m_pageNumber);
    coder.encodeBool(kOrgItemExistKey, m_exist);
}

std::shared_ptr<DockingOrganizerThumbnailItem>
DockingOrganizerThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<DockingOrganizerThumbnailItem>(coder);
}

QString DockingOrganizerThumbnailItem::fileName() const
{
    // Works on the path text alone, so a deleted file still has its name; an empty path gives an
    // empty name.
    return QFileInfo(m_originalPath).fileName();
}
