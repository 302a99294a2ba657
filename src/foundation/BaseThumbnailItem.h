#pragma once

#include "foundation/ThumbDisps.h"
#include "platform/ColorSpace.h"

#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace platform {
class ArchiveDecoder;
class ArchiveEncoder;
} // namespace platform

// One entry of a thumbnail grid: a file (or a page) with its attributes, image
// metadata, small thumbnail, selection and visibility flags, a rotation and the
// geometry of its cell. Item classes of the palettes, the organizer, the
// autolayout and the dialogs derive from it.
//
// Threads: an item may be filled on a listing worker before the grid shows it;
// afterwards its thumbnail and cell geometry may be written by a worker while
// the main thread draws, so those two are guarded. Everything else is changed on
// the main thread only.
class BaseThumbnailItem {
public:
    // The class name under which keyed archives store the item.
    static inline const QString kClassName = QStringLiteral("BaseThumbnailItem");
    static constexpr qint64 kDefaultReadImageSize = 160;

    BaseThumbnailItem() = default;
    // Reads the archived keys; what is not archived starts from the defaults.
    // Damaged values read as defaults.
    explicit BaseThumbnailItem(const platform::ArchiveDecoder& coder);
    BaseThumbnailItem(const BaseThumbnailItem& other);
    BaseThumbnailItem& operator=(const BaseThumbnailItem& other);
    virtual ~BaseThumbnailItem() = default;

    // An independent copy of the same kind.
    virtual std::shared_ptr<BaseThumbnailItem> copy() const;
    // The archive: the class name, then the keys of each class.
    virtual QString archiveClassName() const { return kClassName; }
    virtual void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    // The allow-list for decoding archives of this class.
    static QSet<QString> archiveClasses() { return {kClassName}; }

    // Orders answer -1, 0 or 1. Names: the file manager's collation; equal
    // names answer -1, never 0.
    virtual int compareFileName(const BaseThumbnailItem& other) const;
    // Smaller files first; equal sizes by name.
    virtual int compareFileSize(const BaseThumbnailItem& other) const;
    // By the text of updataDate(); equal texts by name.
    virtual int compareShootingDate(const BaseThumbnailItem& other) const;
    // Reads the file's attributes, the metadata of its first image (none when it
    // is no image we read) and its desktop icon, and keeps the path.
    virtual void setImageFilePath(const QString& path);
    virtual QString fileName() const;
    // Without force, nothing happens when a thumbnail exists. Without a path
    // nothing happens. Otherwise the thumbnail is made anew (none when the file
    // cannot be read).
    virtual void makeSmallThumbnail(bool force);
    void makeSmallThumbnail() { makeSmallThumbnail(false); }

    // Page items answer these; the base answers NO and 0.
    virtual bool isMaskFlag() const { return false; }
    virtual qint64 thumbIndex() const { return 0; }

    void setFilePath(const QString& path) { m_filePath = path; }
    QString filePath() const { return m_filePath; }
    QString fileExtension() const;
    QString modificationDate() const { return m_modificationDate; }
    void setModificationDate(const QString& date) { m_modificationDate = date; }
    QVariantMap fileAttributes() const { return m_fileAttribute; }
    void setFileAttributes(const QVariantMap& attributes) { m_fileAttribute = attributes; }
    QVariantMap imageProperties() const { return m_imageProperties; }
    void setImageProperties(const QVariantMap& properties) { m_imageProperties = properties; }
    // The desktop's icon for the file's type (main thread: icons are GUI objects).
    QIcon icon() const;
    QPixmap iconOfSize(const QSize& size) const;
    // The MIME type whose icon icon() shows.
    QString iconTypeName() const { return m_icon; }

    QImage smallThumbCGImage() const;
    void setSmallThumbCGImage(const QImage& image);
    void releaseThumbnailImages() { setSmallThumbCGImage(QImage()); }

    ThumbDisps thumbnailDisps() const;
    void setThumbDisps(const ThumbDisps& disps);
    // Only the cell, the image rectangle kept (a layout without image rectangles).
    void setBackRect(const QRectF& cell);

    void setSelect(bool selected) { m_isSelected = selected; }
    bool isSelected() const { return m_isSelected; }
    void setIsVisible(bool visible) { m_isVisible = visible; }
    bool isVisible() const { return m_isVisible; }
    void setHeight(qint64 height) { m_height = height; }
    qint64 height() const { return m_height; }
    void setWidth(qint64 width) { m_width = width; }
    qint64 width() const { return m_width; }

    // Any angle, brought into 0-359.
    void setRotate(qint64 degrees);
    qint64 rotate() const { return m_rotate; }
    void setUseExifOrientation(bool use) { m_isUseOrientation = use; }
    bool isUseExifOrientaion() const { return m_isUseOrientation; }
    // The angle (counter-clockwise, 0-359) at which the thumbnail is shown: the
    // rotation, less what the EXIF orientation needs when the thumbnail was
    // made without it.
    qint64 rotateWithOrientation() const;

    qint64 readImageSizeVal() const { return m_readImageSizeVal; }
    void setReadImageSizeVal(qint64 pixels) { m_readImageSizeVal = pixels; }
    platform::ColorSpaceRef colorSpace() const { return m_colorSpaceRef; }
    void setColorSpace(platform::ColorSpaceRef space) { m_colorSpaceRef = std::move(space); }

    // File facts. Bytes; 0 without attributes.
    quint64 fileSize() const;
    // The stored pixel size, turned by the EXIF orientation when thumbnails are
    // made upright; empty without metadata.
    QSizeF imageOrgSize() const;
    // imageOrgSize() as shown: turned once more for a quarter rotation.
    QSizeF imageSize() const;
    int imageOrientation() const;
    // The EXIF shooting time in the localised form, else the file's modification
    // time "yyyy/MM/dd HH:mm:ss"; empty without either.
    QString updataDate() const;

    // The metadata dictionary this item keeps for a file's image properties.
    static QVariantMap imagePropertiesOfFile(const QString& path);
    // The attribute dictionary this item keeps for a file.
    static QVariantMap fileAttributesOfFile(const QString& path);
    // A file time as items show it: local time, "yyyy/MM/dd HH:mm:ss".
    static QString modificationDateText(const QDateTime& time);

private:
    mutable std::mutex m_imageMutex; // guards the thumbnail and the cell geometry
    QImage m_smallThumbCGImage;
    QString m_filePath;
    QString m_modificationDate;
    QVariantMap m_fileAttribute;
    QVariantMap m_imageProperties;
    QString m_icon; // the file's MIME type name; its icon is made when asked for
    bool m_isSelected = false;
    bool m_isVisible = true;
    qint64 m_height = 0;
    qint64 m_width = 0;
    qint64 m_rotate = 0;
    bool m_isUseOrientation = true;
    ThumbDisps m_thumbnailDisps;
    qint64 m_readImageSizeVal = kDefaultReadImageSize;
    platform::ColorSpaceRef m_colorSpaceRef;
};
