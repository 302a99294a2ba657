#pragma once

#include <QMetaType>

#include "foundation/BaseThumbnailItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace platform {
class ArchiveDecoder;
class ArchiveEncoder;
} // namespace platform

// One photo of the autolayout's photo list. Beside the file it is read from it
// knows the user's original file (a placed photo is read from a cached copy),
// the file's keywords, the Pirolex keywords of a photo from a Pirolex
// selection, and two marks for photos that stay fixed on their page: a fixed
// photo stays in the list so that its file is known and watched, but is never
// shown, counted, laid out or removed by path.
//
// Its small thumbnail is at most 150 pixels on the longer side and is always
// decoded from the picture itself, never from an embedded thumbnail.
//
// Keywords: a file without keywords and a file without any IPTC record are
// alike here (an empty list): both show, compare and join as no keywords.
//
// Threads: as its base; the thumbnail may be made on any thread.
class TKRAutolayoutThumbnailItem : public BaseThumbnailItem {
public:
    static inline const QString kClassName = QStringLiteral("TKRAutolayoutThumbnailItem");
    static constexpr qint64 kAutolayoutReadImageSize = 150;

    using ItemRef = std::shared_ptr<TKRAutolayoutThumbnailItem>;
    using ItemList = QList<ItemRef>;

    TKRAutolayoutThumbnailItem();
    // The archived item: the base's keys, then ours. What is not archived (the
    // thumbnail, the fixed-photo marks, usage, the copy mark) starts from the
    // defaults, so a decoded photo exists and is not fixed. Damaged or missing
    // values read as defaults.
    explicit TKRAutolayoutThumbnailItem(const platform::ArchiveDecoder& coder);
    TKRAutolayoutThumbnailItem(const TKRAutolayoutThumbnailItem& other) = default;
    TKRAutolayoutThumbnailItem& operator=(const TKRAutolayoutThumbnailItem& other) = default;
    ~TKRAutolayoutThumbnailItem() override = default;

    // The item an archive holds; null for an archive of another class.
    static ItemRef itemWithCoder(const platform::ArchiveDecoder& coder);
    // The allow-list for decoding archives of photos.
    static QSet<QString> archiveClasses() { return {kClassName}; }
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    // An archive of the item, class name included.
    platform::ArchiveEncoder archive() const;

    // The same photo in every respect: every field of the base and of the item.
    std::shared_ptr<BaseThumbnailItem> copy() const override;
    ItemRef copyItem() const;
    // Every field equal, the thumbnail's pixels included.
    bool operator==(const TKRAutolayoutThumbnailItem& other) const;

    // The base's reading of the file, then the file's keywords.
    void setImageFilePath(const QString& path) override;
    // The thumbnail is the picture scaled down, never its embedded thumbnail.
    // One thread makes it at a time: the fill's pool and the photo pane's
    // thumbnail pass both go down the list, and the later one waits for the
    // picture instead of decoding it again.
    void makeSmallThumbnail(bool force) override;
    using BaseThumbnailItem::makeSmallThumbnail;

    // ---- sort comparisons (TKRAutolayoutThumbnailItem_sorting.cpp) ----
    // Each answers -1 or 1, never 0: whatever else is equal falls back to the
    // name, and equal names answer -1 (the receiver first). That is no
    // ordering a sort may use: sortThumbnailArray sorts by the same keys.
    // The name is the original file's for a placed photo, else the file's;
    // the base's size and shooting-date comparisons fall back to it.
    int compareFileName(const BaseThumbnailItem& other) const override;
    // By the keywords sorted and joined, case ignored.
    int compareKeyword(const BaseThumbnailItem& other) const;
    // The name the comparisons use.
    QString sortFileName() const;
    // The keywords sorted and joined, as compareKeyword compares them.
    QString joinedKeywords() const;

    // The photo-list sort types.
    enum SortType : int {
        SortByFileName = 0,
        SortByFileSize = 1,
        SortByShootingDate = 2,
        SortByKeyword = 3,
    };
    // Sorts ascending by the comparison of the sort type; photos that only the
    // name's tie rule would tell apart keep their order. Any other type
    // changes nothing. Each item's keys are read once, so a long list sorts
    // without collating every pair afresh.
    static void sortThumbnailArray(ItemList& items, int sortType);

    // ---- fields ----
    void setLayoutFlag(bool layout) { m_isLayout = layout; }
    bool isLaytout() const { return m_isLayout; }
    void setOriginalPath(const QString& path) { m_originalPath = path; }
    QString originalPath() const { return m_originalPath; }
    // The last component of the original path; empty without one.
    QString originalFileName() const;
    QStringList propertyIPTCKeywords() const { return m_keywords; }
    void setPirolexKeywords(const QStringList& keywords) { m_prxKeywords = keywords; }
    QStringList pirolexKeywords() const { return m_prxKeywords; }
    void setUsage(qint32 usage) { m_usage = usage; }
    qint32 usage() const { return m_usage; }
    void setIsCopy(bool copy) { m_isCopy = copy; }
    bool isCopy() const { return m_isCopy; }
    void setIsExist(bool exist) { m_exist = exist; }
    bool isExist() const { return m_exist; }
    void setIsLocked(bool locked) { m_isLocked = locked; }
    bool isLocked() const { return m_isLocked; }
    void setIsDescription(bool description) { m_isDescription = description; }
    bool isDescription() const { return m_isDescription; }
    // Locked or description: stays in the list, never shown or laid out.
    bool isFixedPhoto() const { return m_isLocked || m_isDescription; }

private:
    bool m_isLayout = false;
    QString m_originalPath;
    qint32 m_usage = 0;
    bool m_isCopy = false;
    bool m_exist = true;
    QStringList m_keywords;
    QStringList m_prxKeywords;
    bool m_isLocked = false;
    bool m_isDescription = false;
    // Held while the thumbnail is made; a copy has a lock of its own.
    struct MakingLock {
        std::mutex mutex;
        MakingLock() = default;
        MakingLock(const MakingLock&) {}
        MakingLock& operator=(const MakingLock&) { return *this; }
    };
    mutable MakingLock m_making;
};

// Photo lists travel in the autolayout's notifications ("AutoSetThumbnailsNotification" and the
// page area's), one declaration for all of them.
Q_DECLARE_METATYPE(TKRAutolayoutThumbnailItem::ItemList)
