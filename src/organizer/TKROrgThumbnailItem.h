#pragma once

#include "foundation/BaseThumbnailItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A photo as every organizer view shows it: the grid item with where the photo
// came from (a photo already placed in the book, or one of the user's files),
// its IPTC keywords, its collaboration keywords and folder, and the flags the
// tag view and the page strip keep.
//
// Keyword lists are optional: none and an empty list both mean "no keywords"
// to every reader; the keyword comparator treats them alike.
//
// The comparators answer -1 (receiver first) or 1, never 0; the three whose
// keys can be equal fall back to compareFileName. Because equal names answer
// -1 both ways they are no strict ordering: sort with sortItems (or lessThan
// under a stable sort), never std::sort with a comparator directly.
class TKROrgThumbnailItem : public BaseThumbnailItem {
public:
    // The class name under which keyed archives store the item.
    static inline const QString kClassName = QStringLiteral("TKROrgThumbnailItem");
    // Sort types of the organizer: which comparator a grid sorts by.
    enum SortType { SortFileName = 0, SortFileSize = 1, SortShootingDate = 2, SortKeyword = 3 };

    TKROrgThumbnailItem() = default;
    // The base's keys, then this class's; isCopy and exist start from their
    // defaults. Values of another type read as the defaults.
    explicit TKROrgThumbnailItem(const platform::ArchiveDecoder& coder);
    TKROrgThumbnailItem(const TKROrgThumbnailItem& other) = default;
    TKROrgThumbnailItem& operator=(const TKROrgThumbnailItem& other) = default;

    std::shared_ptr<BaseThumbnailItem> copy() const override;
    QString archiveClassName() const override { return kClassName; }
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    // The allow-list for archives of organizer items (the organizer grids'
    // archiveClasses add it).
    static QSet<QString> archiveClasses() { return {kClassName}; }
    // An item from an archived entry; none for another class.
    static std::shared_ptr<TKROrgThumbnailItem> itemWithCoder(const platform::ArchiveDecoder& coder);

    // The base's reading of the file, then its IPTC keywords.
    void setImageFilePath(const QString& path) override;

    // Placed photos by the user's file name, others by the file's. The base's
    // size comparison falls back to it.
    int compareFileName(const BaseThumbnailItem& other) const override;
    // By the date texts; equal texts, or a receiver without one, by name.
    int compareShootingDate(const BaseThumbnailItem& other) const override;
    // The IPTC keywords sorted without regard to case and joined, compared
    // without regard to case.
    int compareKeyword(const BaseThumbnailItem& other) const;
    // The comparator of a sort type; an unknown type compares by name.
    int compareBySortType(int sortType, const BaseThumbnailItem& other) const;

    // A strict ordering over a comparator: items the comparator calls equal
    // (equal names) are neither less than the other.
    static bool lessThan(int sortType, const TKROrgThumbnailItem& item, const TKROrgThumbnailItem& other);
    // Sorts stably by a sort type, ascending or descending; items the sort
    // type cannot tell apart keep their order.
    static void sortItems(QList<std::shared_ptr<TKROrgThumbnailItem>>& items, int sortType, bool ascending = true);

    void setLayoutFlag(bool layout) { m_isLayout = layout; }
    bool isLaytout() const { return m_isLayout; }
    void setOriginalPath(const QString& path) { m_originalPath = path; }
    const QString& originalPath() const { return m_originalPath; }
    QString originalFileName() const;
    const std::optional<QStringList>& propertyIPTCKeywords() const { return m_keywords; }
    void setPropertyIPTCKeywords(const std::optional<QStringList>& keywords) { m_keywords = keywords; }
    void setPirolexKeywords(const std::optional<QStringList>& keywords) { m_prxKeywords = keywords; }
    const std::optional<QStringList>& pirolexKeywords() const { return m_prxKeywords; }
    void setPirolexCategoryName(const QString& name) { m_prxCategoryName = name; }
    const QString& pirolexCategoryName() const { return m_prxCategoryName; }
    void setIsCopy(bool copy) { m_isCopy = copy; }
    bool isCopy() const { return m_isCopy; }
    void setIsExist(bool exist) { m_exist = exist; }
    bool isExist() const { return m_exist; }
    void setLayoutInAutolayoutFlag(bool layout) { m_isLayoutInAutolayout = layout; }
    bool isLayoutInAutolayout() const { return m_isLayoutInAutolayout; }

    // The name compareFileName orders by.
    QString sortFileName() const;

private:
    // The keyword text compareKeyword orders by.
    QString keywordSortText() const;

    bool m_isLayout = false;
    QString m_originalPath;
    bool m_isCopy = false;
    bool m_exist = true;
    std::optional<QStringList> m_keywords;
    std::optional<QStringList> m_prxKeywords;
    QString m_prxCategoryName;
    bool m_isLayoutInAutolayout = true;
};
