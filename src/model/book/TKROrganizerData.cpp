/*
 * Keeps one photo record in range, measures its cached file and carries it through a keyed
 * archive. Writing and reading share the key constants below, and loading sends the stored
 * rotation through setRotation(), so a loaded record keeps the same range as an edited one. The
 * picture size is read from the file on every call, not kept.
 */
#include "model/book/TKROrganizerData.h"

#include "foundation/TKRUtils_imageReading.h"
#include "platform/KeyedArchive.h"

namespace {
// These texts are the stored format: after changing one, the field reads as missing from existing
// archives.
const QString kOriginalPathKey = QStringLiteral("_originalPath");
const QString kCachePathKey = QStringLiteral("_cachePath");
const QString kRotationKey = QStringLiteral("_rotation");
const QString kIsUsedExifRotationKey = QStringLiteral("_isUsedExifRotation");
const QString kPrxKeywordsKey = QStringLiteral("_prxKeywords");
const QString kPrxCategoryNameKey = QStringLiteral("_prxCategoryName");

// The orientations above this one turn the stored picture by a quarter.
constexpr int kLastUprightOrientation = 4;
} // namespace

void TKROrganizerData::setRotation(qint64 rotation)
{
    // By remainder: a damaged or huge value costs no loop.
    rotation %= 360;
    // A C++ remainder keeps the sign of the dividend: -725 leaves -5 here and becomes 355.
    if (rotation < 0)
        rotation += 360;
    m_rotation = rotation;
}

QRectF TKROrganizerData::imageSize() const
{
    if (m_cachePath.isEmpty())
        return {};
    int orientation = 0;
    const QSizeF size = TKRUtils::getImageSize(m_cachePath, &orientation);
    // A 4000 x 3000 file with orientation 6 gives 3000 x 4000; m_rotation is not applied.
    if (orientation > kLastUprightOrientation)
        return QRectF(0, 0, size.height(), size.width());
    return QRectF(QPointF(0, 0), size);
}

void TKROrganizerData::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    // Tests for null, not empty: an empty but non-null path is still written.
    if (!m_originalPath.isNull())
        coder.encodeString(kOriginalPathKey, m_originalPath);
    if (!m_cachePath.isNull())
        coder.encodeString(kCachePathKey, m_cachePath);
    coder.encodeInt64(kRotationKey, m_rotation);
    coder.encodeBool(kIsUsedExifRotationKey, m_isUsedExifRotation);
    if (m_prxKeywords)
        coder.encodeValue(kPrxKeywordsKey, QVariant(*m_prxKeywords));
    if (!m_prxCategoryName.isNull())
        coder.encodeString(kPrxCategoryNameKey, m_prxCategoryName);
}

platform::ArchiveEncoder TKROrganizerData::archive() const
{
    platform::ArchiveEncoder coder(archiveClassName());
    encodeWithCoder(coder);
    return coder;
}

TKROrganizerData TKROrganizerData::initWithCoder(const platform::ArchiveDecoder& coder)
{
    // Asks for the key first, so that a missing text becomes the null QString that
    // encodeWithCoder() leaves out again.
    const auto text = [&coder](const QString& key) {
        return coder.containsKey(key) ? coder.decodeString(key) : QString();
    };
    TKROrganizerData record;
    record.m_originalPath = text(kOriginalPathKey);
    record.m_cachePath = text(kCachePathKey);
    record.setRotation(coder.decodeInt64(kRotationKey));
    record.m_isUsedExifRotation = coder.decodeBool(kIsUsedExifRotationKey);
    if (coder.containsKey(kPrxKeywordsKey)) {
        // Only texts count as keywords; anything else in the list is dropped.
        QStringList keywords;
        for (const QVariant& keyword : coder.decodeValue(kPrxKeywordsKey).toList()) {
            if (keyword.typeId() == QMetaType::QString)
                keywords.append(keyword.toString());
        }
        record.m_prxKeywords = keywords;
    }
    record.m_prxCategoryName = text(kPrxCategoryNameKey);
    return record;
}
