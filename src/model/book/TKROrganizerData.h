#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class ArchiveDecoder;
class ArchiveEncoder;
} // namespace platform

// One photo the organizer allocated to the book: the file as the user chose it,
// the copy the book uses, the user's rotation and, in a collaboration, the
// photo's keywords and category. The album and its pages hold records through
// shared pointers, so that a cache path given to a page's record is the one the
// whole list sees; copy() makes an independent record.
//
// Null texts and a missing keyword list stand for "none".
class TKROrganizerData {
public:
    // The class name under which keyed archives store a record.
    static QString archiveClassName() { return QStringLiteral("TKROrganizerData"); }

    // Both paths and the collaboration fields none, rotation 0, the EXIF
    // orientation applied.
    TKROrganizerData() = default;

    const QString& originalPath() const { return m_originalPath; }
    void setOriginalPath(const QString& path) { m_originalPath = path; }
    // The photo's copy in the image cache (the user's own file when the book
    // links its images); none until the album's cache step gave it one.
    const QString& cachePath() const { return m_cachePath; }
    void setCachePath(const QString& path) { m_cachePath = path; }
    // Whole degrees, 0-359 after setRotation.
    qint64 rotation() const { return m_rotation; }
    // Any whole number of degrees, brought into 0-359 (-90 is 270, 725 is 5).
    void setRotation(qint64 rotation);
    bool isUsedExifRotation() const { return m_isUsedExifRotation; }
    void setUsedExifRotation(bool used) { m_isUsedExifRotation = used; }
    const std::optional<QStringList>& prxKeywords() const { return m_prxKeywords; }
    void setPirolexKeywords(const std::optional<QStringList>& keywords) { m_prxKeywords = keywords; }
    const QString& prxCategoryName() const { return m_prxCategoryName; }
    void setPirolexCategoryName(const QString& name) { m_prxCategoryName = name; }

    // The rectangle (0, 0, width, height) of the cached file's pixels as shown:
    // width and height swap for the EXIF orientations that turn the picture a
    // quarter (5 to 8). The zero rectangle without a readable cached file.
    QRectF imageSize() const;

    // Keyed archive: one key per field; fields that are none write nothing.
    void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    platform::ArchiveEncoder archive() const;
    // A record from the archive: a missing key reads as none, 0 or NO (the EXIF
    // flag too); the rotation is brought into 0-359.
    static TKROrganizerData initWithCoder(const platform::ArchiveDecoder& coder);

    // An independent record with the same values.
    std::shared_ptr<TKROrganizerData> copy() const { return std::make_shared<TKROrganizerData>(*this); }

    friend bool operator==(const TKROrganizerData&, const TKROrganizerData&) = default;

private:
    QString m_originalPath;
    QString m_cachePath;
    qint64 m_rotation = 0;
    bool m_isUsedExifRotation = true;
    std::optional<QStringList> m_prxKeywords;
    QString m_prxCategoryName;
};
