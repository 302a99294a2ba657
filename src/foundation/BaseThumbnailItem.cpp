/*
 * Keeps what a grid needs to know about one file. setImageFilePath() fills two dictionaries, file
 * attributes and image metadata; sizes, orientation, dates and sort orders are worked out from
 * them at each call. makeSmallThumbnail() makes the picture separately and needs the path first.
 * One mutex covers the thumbnail and the cell geometry; the other fields are used without it. The
 * archive leaves out the thumbnail, the cell geometry, the selection and visibility flags and the
 * colour space.
 */
#include "foundation/BaseThumbnailItem.h"

#include "foundation/FoundationKeys.h"
#include "foundation/ItemArchiveKeys.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/ColorSpace.h"
#include "platform/ImageReader.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

const QString kFilePathKey = QStringLiteral("_filePath");
const QString kModificationDateKey = QStringLiteral("_modificationDate");
const QString kFileAttributeKey = QStringLiteral("_fileAttribute");
const QString kImagePropertiesKey = QStringLiteral("_imageProperties");
const QString kIconKey = QStringLiteral("_icon");
const QString kHeightKey = QStringLiteral("_height");
const QString kWidthKey = QStringLiteral("_width");
const QString kRotateKey = QStringLiteral("_rotate");
const QString kIsUseOrientationKey = QStringLiteral("_isUseOrientation");

// Longer sides than this are no thumbnail any grid asks for: an archived value
// beyond it is damaged.
constexpr qint64 kMaxReadImageSize = 16384;

qint64 normalisedDegrees(qint64 degrees)
{
    // The remainder keeps the sign of the dividend: -90 stays -90 and becomes 270, while 720 gives
    // 0.
    const qint64 r = degrees % 360;
    return r < 0 ? r + 360 : r;
}

// year:month:day hour:minute:second; nullopt when the text has another shape.
std::optional<std::vector<foundation::TextFormat::Argument>> shootingDateParts(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList halves = text.trimmed().split(blanks, Qt::SkipEmptyParts);
    // An EXIF date made only of blanks and colons splits into four pieces here and is refused, so
    // updataDate() falls back to the file time.
    if (halves.size() != 2)
        return std::nullopt;
    std::vector<foundation::TextFormat::Argument> numbers;
    for (const QString& half : halves) {
        const QStringList parts = half.split(QLatin1Char(':'));
        if (parts.size() != 3)
            return std::nullopt;
        for (const QString& part : parts)
            numbers.push_back(foundation::TextFormat::Argument::ofInteger(foundation::intValue(part)));
    }
    return numbers;
}

} // namespace

BaseThumbnailItem::BaseThumbnailItem(const platform::ArchiveDecoder& coder)
{
    m_filePath = coder.decodeString(kFilePathKey);
    m_modificationDate = coder.decodeString(kModificationDateKey);
    m_fileAttribute = coder.decodeValue(kFileAttributeKey).toMap();
    m_imageProperties = coder.decodeValue(kImagePropertiesKey).toMap();
    m_icon = coder.decodeString(kIconKey);
    m_height = coder.decodeInt64(kHeightKey);
    m_width = coder.decodeInt64(kWidthKey);
    m_rotate = normalisedDegrees(coder.decodeInt64(kRotateKey));
    const qint64 readSize = coder.decodeInt64(foundation::itemarchive::kReadImageSizeValKey);
    // Zero, a negative size or one such as 20000 gives the default of 160.
    m_readImageSizeVal = readSize > 0 && readSize <= kMaxReadImageSize ? readSize : kDefaultReadImageSize;
    // Decoded only when the key is there, so an archive without it keeps the member's default,
    // true.
    if (coder.containsKey(kIsUseOrientationKey))
        m_isUseOrientation = coder.decodeBool(kIsUseOrientationKey);
}

// A mutex cannot be copied, so the members start from their defaults and the assignment fills
// them.
BaseThumbnailItem::BaseThumbnailItem(const BaseThumbnailItem& other)
{
    *this = other;
}

BaseThumbnailItem& BaseThumbnailItem::operator=(const BaseThumbnailItem& other)
{
    if (this == &other)
        return *this;
    QImage image;
    ThumbDisps disps;
    {
        // The two locks are taken one after the other, never together, so two threads assigning a
        // pair of items to each other cannot deadlock. The QImage copy only shares pixels, which
        // keeps the lock short.
        std::lock_guard lock(other.m_imageMutex);
        image = other.m_smallThumbCGImage;
        disps = other.m_thumbnailDisps;
    }
    {
        std::lock_guard lock(m_imageMutex);
        m_smallThumbCGImage = std::move(image);
        m_thumbnailDisps = disps;
    }
    m_filePath = other.m_filePath;
    m_modificationDate = other.m_modificationDate;
    m_fileAttribute = other.m_fileAttribute;
    m_imageProperties = other.m_imageProperties;
    m_icon = other.m_icon;
    m_isSelected = other.m_isSelected;
    m_isVisible = other.m_isVisible;
    m_height = other.m_height;
    m_width = other.m_width;
    m_rotate = other.m_rotate;
    m_isUseOrientation = other.m_isUseOrientation;
    m_readImageSizeVal = other.m_readImageSizeVal;
    m_colorSpaceRef = other.m_colorSpaceRef;
    return *this;
}

std::shared_ptr<BaseThumbnailItem> BaseThumbnailItem::copy() const
{
    // Makes a plain base item: a subclass has to override this, or its own fields are cut off.
    return std::make_shared<BaseThumbnailItem>(*this);
}

void BaseThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    coder.encodeString(kFilePathKey, m_filePath);
    coder.encodeString(kModificationDateKey, m_modificationDate);
    coder.encodeValue(kFileAttributeKey, m_fileAttribute);
    coder.encodeValue(kImagePropertiesKey, m_imageProperties);
    coder.encodeString(kIconKey, m_icon);
    coder.encodeInt64(kHeightKey, m_height);
    coder.encodeInt64(kWidthKey, m_width);
    coder.encodeInt64(kRotateKey, m_rotate);
    coder.encodeInt64(foundation::itemarchive::kReadImageSizeValKey, m_readImageSizeVal);
    coder.encodeBool(kIsUseOrientationKey, m_isUseOrientation);
}

int BaseThumbnailItem::compareFileName(const BaseThumbnailItem& other) const
{
    const int order = TKRUtils::finderCompare(fileName(), other.fileName());
    return order == 0 ? -1 : order;
}

int BaseThumbnailItem::compareFileSize(const BaseThumbnailItem& other) const
{
    const quint64 size = fileSize();
    const quint64 otherSize = other.fileSize();
    // Compared rather than subtracted, since a difference of unsigned 64-bit sizes does not fit
    // the int answer. An item without a size counts as 0 bytes.
    if (size != otherSize)
        return size < otherSize ? -1 : 1;
    return compareFileName(other);
}

int BaseThumbnailItem::compareShootingDate(const BaseThumbnailItem& other) const
{
    // Texts are compared, not times, so the order follows time only where both texts share a
    // zero-padded, year-first form, as the modification time has.
    const int order = TKRUtils::compare(updataDate(), other.updataDate());
    return order == 0 ? compareFileName(other) : order;
}

void BaseThumbnailItem::setImageFilePath(const QString& path)
{
    // A thumbnail made for an earlier path stays in place, so after a change of path only
    // makeSmallThumbnail(true) replaces it.
    m_fileAttribute = fileAttributesOfFile(path);
    m_imageProperties = imagePropertiesOfFile(path);
    // Only the type's name is kept: unlike a QIcon it can be archived and set away from the GUI
    // thread.
    m_icon = QMimeDatabase().mimeTypeForFile(path).name();
    m_filePath = path;
}

QString BaseThumbnailItem::fileName() const
{
    return foundation::lastPathComponent(m_filePath);
}

QString BaseThumbnailItem::fileExtension() const
{
    const QString name = foundation::lastPathComponent(m_filePath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place marks a hidden file, not an extension: ".profile" gives nothing,
    // "a.tar.gz" gives "gz".
    return dot > 0 ? name.mid(dot + 1) : QString();
}

void BaseThumbnailItem::makeSmallThumbnail(bool force)
{
    if (!force && !smallThumbCGImage().isNull())
        return;
    if (m_filePath.isEmpty())
        return;
    // The image is made with the mutex free, so drawing need not wait for the file; the setter
    // locks only to store the result.
    setSmallThumbCGImage(TKRUtils::newPreviewImage(m_filePath, true, m_isUseOrientation, int(m_readImageSizeVal),
                                                   m_colorSpaceRef, nullptr, nullptr));
}

QIcon BaseThumbnailItem::icon() const
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(m_icon);
    if (!type.isValid())
        return QIcon::fromTheme(QStringLiteral("text-x-generic"));
    // The theme is asked for the exact type first, then for its family: image-png, then
    // image-x-generic.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

QPixmap BaseThumbnailItem::iconOfSize(const QSize& size) const
{
    return icon().pixmap(size);
}

QImage BaseThumbnailItem::smallThumbCGImage() const
{
    std::lock_guard lock(m_imageMutex);
    // The returned QImage shares the pixels and holds them alive, so a caller may go on drawing
    // after a worker has replaced the member.
    return m_smallThumbCGImage;
}

void BaseThumbnailItem::setSmallThumbCGImage(const QImage& image)
{
    std::lock_guard lock(m_imageMutex);
    m_smallThumbCGImage = image;
}

ThumbDisps BaseThumbnailItem::thumbnailDisps() const
{
    std::lock_guard lock(m_imageMutex);
    return m_thumbnailDisps;
}

void BaseThumbnailItem::setThumbDisps(const ThumbDisps& disps)
{
    std::lock_guard lock(m_imageMutex);
    m_thumbnailDisps = disps;
}

void BaseThumbnailItem::setBackRect(const QRectF& cell)
{
    // Changing the one field under a single lock keeps an image rectangle written meanwhile;
    // thumbnailDisps() followed by setThumbDisps() could overwrite it.
    std::lock_guard lock(m_imageMutex);
    m_thumbnailDisps.backRect = cell;
}

void BaseThumbnailItem::setRotate(qint64 degrees)
{
    m_rotate = normalisedDegrees(degrees);
}

qint64 BaseThumbnailItem::rotateWithOrientation() const
{
    qint64 degrees = m_rotate;
    // A thumbnail made with the orientation is upright already, so only m_rotate counts. Otherwise
    // the EXIF turn is clockwise and is subtracted from the counter-clockwise angle: rotation 0
    // with orientation 6 gives -90, thus 270. The mirrored orientations 5 and 7 add only their
    // quarter turn, as an angle cannot express a mirroring.
    if (!m_isUseOrientation) {
        switch (imageOrientation()) {
        case 3: degrees -= 180; break;
        case 5: case 8: degrees -= 270; break;
        case 6: case 7: degrees -= 90; break;
        default: break;
        }
    }
    return normalisedDegrees(degrees);
}

quint64 BaseThumbnailItem::fileSize() const
{
    const QVariant size = m_fileAttribute.value(foundation::kFileSizeKey);
    if (!foundation::isNumber(size))
        return 0;
    const qint64 bytes = foundation::integerValue(size);
    // A negative size would turn into a huge number in the unsigned type, so it reads as 0.
    return bytes > 0 ? quint64(bytes) : 0;
}

QSizeF BaseThumbnailItem::imageOrgSize() const
{
    const double width = foundation::doubleValue(m_imageProperties.value(foundation::kImagePixelWidthKey));
    const double height = foundation::doubleValue(m_imageProperties.value(foundation::kImagePixelHeightKey));
    QSizeF size(std::isfinite(width) ? width : 0.0, std::isfinite(height) ? height : 0.0);
    // Orientations 5 to 8 swap the axes: 4000 x 3000 with orientation 6 becomes 3000 x 4000.
    if (m_isUseOrientation && imageOrientation() > 4)
        size.transpose();
    return size;
}

QSizeF BaseThumbnailItem::imageSize() const
{
    QSizeF size = imageOrgSize();
    const qint64 shown = rotateWithOrientation();
    // With m_isUseOrientation off, the EXIF turn reaches the size here instead of in
    // imageOrgSize(), so it counts once either way: 4000 x 3000 with orientation 6 and no rotation
    // is shown at 270 and also gives 3000 x 4000. Angles other than 90 and 270 leave the size as
    // it is.
    if (shown == 90 || shown == 270)
        size.transpose();
    return size;
}

int BaseThumbnailItem::imageOrientation() const
{
    // The top-level value wins over the one in the TIFF dictionary. Without either the answer is
    // 0, which neither turns nor swaps anything in the methods above.
    if (m_imageProperties.contains(foundation::kImageOrientationKey))
        return foundation::intValue(m_imageProperties.value(foundation::kImageOrientationKey));
    const QVariantMap tiff = m_imageProperties.value(foundation::kImageTiffDictionaryKey).toMap();
    if (tiff.contains(foundation::kImageOrientationKey))
        return foundation::intValue(tiff.value(foundation::kImageOrientationKey));
    return 0;
}

QString BaseThumbnailItem::updataDate() const
{
    const QVariantMap exif = m_imageProperties.value(foundation::kImageExifDictionaryKey).toMap();
    const QVariant original = exif.value(foundation::kExifDateTimeOriginalKey);
    if (original.typeId() == QMetaType::QString) {
        // Each step may fail: no text, another shape, or a localised format that does not take the
        // six numbers. All of these end at the modification time below.
        if (const auto numbers = shootingDateParts(original.toString())) {
            const QString format = platform::LocalizedStrings::localized(QStringLiteral("STR_ORG_INFO_SHOTDATE_DETAIL"));
            if (const auto text = foundation::TextFormat::format(format, *numbers))
                return *text;
        }
    }
    // A missing attribute converts to an invalid QDateTime, for which modificationDateText()
    // answers an empty text.
    return modificationDateText(m_fileAttribute.value(foundation::kFileModificationDateKey).toDateTime());
}

QString BaseThumbnailItem::modificationDateText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QVariantMap BaseThumbnailItem::fileAttributesOfFile(const QString& path)
{
    const QFileInfo info(path);
    // An empty dictionary makes fileSize() answer 0 and leaves updataDate() without its fallback.
    if (path.isEmpty() || !info.exists())
        return {};
    QVariantMap attributes;
    attributes.insert(foundation::kFileSizeKey, qint64(info.size()));
    const QDateTime modified = info.lastModified();
    if (modified.isValid())
        attributes.insert(foundation::kFileModificationDateKey, modified);
    const QDateTime created = info.birthTime();
    // Some file systems record no creation time; the key is then left out rather than stored
    // invalid.
    if (created.isValid())
        attributes.insert(foundation::kFileCreationDateKey, created);
    return attributes;
}

QVariantMap BaseThumbnailItem::imagePropertiesOfFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const auto read = platform::ImageReader::properties(path);
    if (!read)
        return {};
    QVariantMap properties;
    properties.insert(foundation::kImagePixelWidthKey, read->pixelWidth);
    properties.insert(foundation::kImagePixelHeightKey, read->pixelHeight);
    if (!read->colorModel.isEmpty())
        properties.insert(foundation::kImageColorModelKey, read->colorModel);
    if (read->depth > 0)
        properties.insert(foundation::kImageDepthKey, read->depth);
    properties.insert(foundation::kImageHasAlphaKey, read->hasAlpha);
    // The resolution is stored as a pair or not at all.
    if (read->dpiX > 0 && read->dpiY > 0) {
        properties.insert(foundation::kImageDpiWidthKey, read->dpiX);
        properties.insert(foundation::kImageDpiHeightKey, read->dpiY);
    }
    const QString profileName = platform::ColorSpace::profileDescription(read->iccProfile);
    if (!profileName.isEmpty())
        properties.insert(foundation::kImageProfileNameKey, profileName);
    QVariantMap tiff;
    // Stored in both places where imageOrientation() looks. An unknown orientation adds no key, so
    // the lookup ends at 0.
    if (read->orientation > 0) {
        properties.insert(foundation::kImageOrientationKey, read->orientation);
        tiff.insert(foundation::kImageOrientationKey, read->orientation);
    }
    const platform::ImageMetadata& meta = read->metadata;
    const auto putText = [](QVariantMap& map, const QString& key, const QString& value) {
        if (!value.isEmpty())
            map.insert(key, value);
    };
    putText(tiff, foundation::kTiffDateTimeKey, meta.dateTime);
    putText(tiff, foundation::kTiffMakeKey, meta.make);
    putText(tiff, foundation::kTiffModelKey, meta.model);
    QVariantMap exif;
    // The text updataDate() later takes apart; an empty one is not stored.
    putText(exif, foundation::kExifDateTimeOriginalKey, meta.dateTimeOriginal);
    putText(exif, foundation::kExifDateTimeDigitizedKey, meta.dateTimeDigitized);
    if (!tiff.isEmpty())
        properties.insert(foundation::kImageTiffDictionaryKey, tiff);
    if (!exif.isEmpty())
        properties.insert(foundation::kImageExifDictionaryKey, exif);
    return properties;
}
