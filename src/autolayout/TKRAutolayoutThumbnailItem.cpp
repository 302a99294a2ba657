/*
 * Extends the base thumbnail record with the data of a listed photo: archiving, copying,
 * comparing, reading the file's keywords and making the small picture. encodeWithCoder and the
 * decoding constructor use the same four keys beside the base's, so a field added to one has to be
 * added to the other. setImageFilePath sets the path and the keywords together, and
 * makeSmallThumbnail later works from the path, size limit, orientation flag and colour space that
 * the item holds at that moment.
 */
#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include "foundation/IslFilter.h"
#include "foundation/ItemArchiveKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "platform/KeyedArchive.h"

namespace {

namespace keys = foundation::itemarchive;

// The strings of an archived list; anything else reads as no list.
QStringList autolayoutArchivedStrings(const platform::ArchiveDecoder& coder, const QString& key)
{
    QStringList strings;
    const QVariant value = coder.decodeValue(key);
    // toList() turns a string list into variants as well, so one loop serves both accepted types.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return strings;
    for (const QVariant& entry : value.toList()) {
        // Entries of another type are dropped one by one, not the whole list: "a", 5, "b" reads as
        // "a", "b".
        if (entry.typeId() == QMetaType::QString)
            strings.append(entry.toString());
    }
    return strings;
}

} // namespace

TKRAutolayoutThumbnailItem::TKRAutolayoutThumbnailItem()
{
    setReadImageSizeVal(kAutolayoutReadImageSize);
}

TKRAutolayoutThumbnailItem::TKRAutolayoutThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    // The base puts its own default in place of a missing or damaged size;
    // a photo's default is ours.
    if (readImageSizeVal() != coder.decodeInt64(keys::kReadImageSizeValKey))
        setReadImageSizeVal(kAutolayoutReadImageSize);
    m_isLayout = coder.decodeBool(keys::kIsLayoutKey);
    m_originalPath = coder.decodeString(keys::kOriginalPathKey);
    m_keywords = autolayoutArchivedStrings(coder, keys::kKeywordsKey);
    m_prxKeywords = autolayoutArchivedStrings(coder, keys::kPrxKeywordsKey);
}

TKRAutolayoutThumbnailItem::ItemRef TKRAutolayoutThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<TKRAutolayoutThumbnailItem>(coder);
}

void TKRAutolayoutThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    coder.encodeBool(keys::kIsLayoutKey, m_isLayout);
    coder.encodeString(keys::kOriginalPathKey, m_originalPath);
    coder.encodeValue(keys::kKeywordsKey, m_keywords);
    coder.encodeValue(keys::kPrxKeywordsKey, m_prxKeywords);
    BaseThumbnailItem::encodeWithCoder(coder);
}

platform::ArchiveEncoder TKRAutolayoutThumbnailItem::archive() const
{
    // The encoder gets the class name that itemWithCoder compares, so an archive written here is
    // accepted there.
    platform::ArchiveEncoder coder(archiveClassName());
    encodeWithCoder(coder);
    return coder;
}

std::shared_ptr<BaseThumbnailItem> TKRAutolayoutThumbnailItem::copy() const
{
    return copyItem();
}

TKRAutolayoutThumbnailItem::ItemRef TKRAutolayoutThumbnailItem::copyItem() const
{
    // The defaulted copy constructor can do this only because MakingLock defines its own copying;
    // a bare std::mutex member would delete it.
    return std::make_shared<TKRAutolayoutThumbnailItem>(*this);
}

bool TKRAutolayoutThumbnailItem::operator==(const TKRAutolayoutThumbnailItem& other) const
{
    if (this == &other)
        return true;
    // The operands are tested from left to right and stop at the first difference, so the costly
    // thumbnail comparison stands last and runs only when all else is equal.
    return m_isLayout == other.m_isLayout && m_originalPath == other.m_originalPath && m_usage == other.m_usage
           && m_isCopy == other.m_isCopy && m_exist == other.m_exist && m_keywords == other.m_keywords
           && m_prxKeywords == other.m_prxKeywords && m_isLocked == other.m_isLocked
           && m_isDescription == other.m_isDescription && filePath() == other.filePath()
           && modificationDate() == other.modificationDate() && fileAttributes() == other.fileAttributes()
           && imageProperties() == other.imageProperties() && iconTypeName() == other.iconTypeName()
           && isSelected() == other.isSelected() && isVisible() == other.isVisible() && height() == other.height()
           && width() == other.width() && rotate() == other.rotate()
           && isUseExifOrientaion() == other.isUseExifOrientaion() && readImageSizeVal() == other.readImageSizeVal()
           && colorSpace() == other.colorSpace() && thumbnailDisps() == other.thumbnailDisps()
           && smallThumbCGImage() == other.smallThumbCGImage();
}

void TKRAutolayoutThumbnailItem::setImageFilePath(const QString& path)
{
    BaseThumbnailItem::setImageFilePath(path);
    // The list is replaced, not extended, so keywords of an earlier path do not linger. The
    // Pirolex keywords come from elsewhere and stay as they are.
    m_keywords = IslFilter::IPTCRecord(path).value_or(QStringList());
}

void TKRAutolayoutThumbnailItem::makeSmallThumbnail(bool force)
{
    // The lock has to be taken before the test below. Tested outside it, two threads could both
    // find no thumbnail and both decode the file.
    const std::lock_guard making(m_making.mutex);
    if (!force && !smallThumbCGImage().isNull())
        return;
    const QString path = filePath();
    // Without a path a thumbnail already set is kept, even when force is true.
    if (path.isEmpty())
        return;
    setSmallThumbCGImage(TKRUtils::newPreviewImage(path, false, isUseExifOrientaion(), int(readImageSizeVal()),
                                                   colorSpace(), nullptr, nullptr));
}

QString TKRAutolayoutThumbnailItem::originalFileName() const
{
    if (m_originalPath.isEmpty())
        return {};
    return foundation::lastPathComponent(m_originalPath);
}
