#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QSet>
#include <QString>

#include <memory>

// One organizer photo of a page in the organizer palette. The base item's
// file path is the photo's copy in the image cache (what the thumbnail is
// made from); the user's own file is kept apart, because that is the name
// the user knows and sorts by, and placing the photo passes both on.
class DockingOrganizerThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("DockingOrganizerThumbnailItem");

    DockingOrganizerThumbnailItem() = default;
    // Restores the base keys, then the user's file, the page index and the
    // existence flag.
    explicit DockingOrganizerThumbnailItem(const platform::ArchiveDecoder& coder);
    DockingOrganizerThumbnailItem(const DockingOrganizerThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    static QSet<QString> archiveClasses() { return {kClassName}; }
    // None for an archive of another class.
    static std::shared_ptr<DockingOrganizerThumbnailItem> itemWithCoder(const platform::ArchiveDecoder& coder);

    // The last path component of the user's file, not of the cache copy.
    QString fileName() const override;

    // 0-based index of the page whose organizer list holds the photo.
    qint64 pageNumber() const { return m_pageNumber; }
    void setPageNumber(qint64 page) { m_pageNumber = page; }
    QString originalPath() const { return m_originalPath; }
    void setOriginalPath(const QString& path) { m_originalPath = path; }
    // Whether the cache copy is a regular file; the grid crosses it out when not.
    bool isExistFile() const { return m_exist; }
    void setExistFile(bool exist) { m_exist = exist; }

private:
    qint64 m_pageNumber = 0;
    QString m_originalPath;
    bool m_exist = true;
};
