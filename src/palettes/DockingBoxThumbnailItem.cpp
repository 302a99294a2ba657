/*
 * Holds the state of one layout-box template and writes it to and reads it from an archive. The
 * template arrives either read from a file or handed over already parsed, and both ways end by
 * passing it to the layout box. The mirror flags are kept twice, here for the archive and in the
 * layout box, so the setters change both together. Encoding and decoding share the keys below.
 */
#include "palettes/DockingBoxThumbnailItem.h"

#include "platform/KeyedArchive.h"

namespace {

const QString kBoxItemVerticalReverseKey = QStringLiteral("_verticalReverse");
const QString kBoxItemHorizontalReverseKey = QStringLiteral("_horizontalReverse");
const QString kBoxItemDisposeKey = QStringLiteral("_dispose");
const QString kBoxItemAspectRatioKey = QStringLiteral("_aspectRatio");
const QString kBoxItemBoxInfoDicKey = QStringLiteral("_boxInfoDic");

} // namespace

DockingBoxThumbnailItem::DockingBoxThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    // The members are assigned directly and not through the setters, so the layout box receives
    // neither the mirror flags nor the template.
    m_verticalReverse = coder.decodeBool(kBoxItemVerticalReverseKey);
    m_horizontalReverse = coder.decodeBool(kBoxItemHorizontalReverseKey);
    m_dispose = coder.decodeBool(kBoxItemDisposeKey);
    m_aspectRatio = coder.decodeBool(kBoxItemAspectRatioKey);
    m_boxInfoDic = TKRBoxTemplate::templateOfMap(coder.decodeValue(kBoxItemBoxInfoDicKey).toMap());
}

std::shared_ptr<BaseThumbnailItem> DockingBoxThumbnailItem::copy() const
{
    return std::make_shared<DockingBoxThumbnailItem>(*this);
}

void DockingBoxThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeBool(kBoxItemVerticalReverseKey, m_verticalReverse);
    coder.encodeBool(kBoxItemHorizontalReverseKey, m_horizontalReverse);
    coder.encodeBool(kBoxItemDisposeKey, m_dispose);
    coder.encodeBool(kBoxItemAspectRatioKey, m_aspectRatio);
    coder.encodeValue(kBoxItemBoxInfoDicKey, TKRBoxTemplate::mapOfTemplate(m_boxInfoDic));
}

std::shared_ptr<DockingBoxThumbnailItem> DockingBoxThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    // The constructor decodes without looking at the class name, so the test has to come first.
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<DockingBoxThumbnailItem>(coder);
}

bool DockingBoxThumbnailItem::setBoxFilePath(const QString& path)
{
    // The path is set first because makeBoxInfoDic reads from filePath(); it stays set when the
    // reading fails.
    setFilePath(path);
    return makeBoxInfoDic();
}

bool DockingBoxThumbnailItem::makeBoxInfoDic()
{
    const std::optional<TKRBoxTemplate::Template> boxInfo = TKRBoxTemplate::readBoxTemplateFile(filePath(), nullptr);
    // An unreadable file leaves the earlier template and layout box as they were.
    if (!boxInfo)
        return false;
    m_boxInfoDic = *boxInfo;
    m_layoutBox.setBoxInfo(m_boxInfoDic);
    return true;
}

void DockingBoxThumbnailItem::makeBoxInfoDataDic(const QString& path, const TKRBoxTemplate::Template& boxInfo)
{
    setFilePath(path);
    m_boxInfoDic = boxInfo;
    m_layoutBox.setBoxInfo(m_boxInfoDic);
}

void DockingBoxThumbnailItem::setVerticalReverse(bool reverse)
{
    m_verticalReverse = reverse;
    m_layoutBox.setVerticalReverse(reverse);
}

void DockingBoxThumbnailItem::setHorizontalReverse(bool reverse)
{
    m_horizontalReverse = reverse;
    m_layoutBox.setHorizontalReverse(reverse);
}
