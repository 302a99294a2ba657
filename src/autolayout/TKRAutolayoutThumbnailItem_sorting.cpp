/*
 * Orders photos in two ways over the same keys: pairwise comparisons between two items, and a sort
 * of a whole list. The comparisons work out their keys on each call, while sortThumbnailArray
 * first gathers them into one AutolayoutSortEntry per photo and compares only those. Both fall
 * back to the name when the chosen key is equal, but only the pairwise ones then force an answer
 * for equal names.
 */
#include "autolayout/TKRAutolayoutThumbnailItem.h"

#include "foundation/TKRUtils_text.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <vector>

namespace {

// Comparison functions promise only the sign of their result, so 32 becomes 1 and -7 becomes -1
// before callers see it.
int autolayoutOrderSign(int order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

QString autolayoutSortName(const BaseThumbnailItem& item)
{
    // The comparisons accept any base item; one that is not an autolayout photo has no original
    // file and goes by its own file name.
    const auto* photo = dynamic_cast<const TKRAutolayoutThumbnailItem*>(&item);
    return photo ? photo->sortFileName() : item.fileName();
}

QString autolayoutJoinedKeywords(const BaseThumbnailItem& item)
{
    const auto* photo = dynamic_cast<const TKRAutolayoutThumbnailItem*>(&item);
    return photo ? photo->joinedKeywords() : QString();
}

int autolayoutCompareKeywordTexts(const QString& text, const QString& other)
{
    return autolayoutOrderSign(QString::compare(text, other, Qt::CaseInsensitive));
}

// What one photo is sorted by, read once per photo.
struct AutolayoutSortEntry {
    AutolayoutSortEntry(TKRAutolayoutThumbnailItem::ItemRef photo, int sortType)
        : item(std::move(photo)), name(TKRUtils::finderSortKey(item->sortFileName()))
    {
        switch (sortType) {
        case TKRAutolayoutThumbnailItem::SortByFileSize: size = item->fileSize(); break;
        case TKRAutolayoutThumbnailItem::SortByShootingDate: text = item->updataDate(); break;
        case TKRAutolayoutThumbnailItem::SortByKeyword: text = item->joinedKeywords(); break;
        default: break;
        }
    }

    // Must stay declared before name: members are initialised in declaration order, and name is
    // built from item after the photo argument has been moved away.
    TKRAutolayoutThumbnailItem::ItemRef item;
    QCollatorSortKey name;
    quint64 size = 0;
    QString text;
};

// The comparisons of the sort types without the tie rule of equal names: a
// strict weak order, so that equal photos simply stay where they were.
int autolayoutCompareEntries(const AutolayoutSortEntry& a, const AutolayoutSortEntry& b, int sortType)
{
    int order = 0;
    switch (sortType) {
    case TKRAutolayoutThumbnailItem::SortByFileSize:
        // Compared instead of subtracted, because the sizes are unsigned: 3 - 5 would wrap to a
        // huge positive number.
        order = a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
        break;
    case TKRAutolayoutThumbnailItem::SortByShootingDate: order = TKRUtils::compare(a.text, b.text); break;
    case TKRAutolayoutThumbnailItem::SortByKeyword: order = autolayoutCompareKeywordTexts(a.text, b.text); break;
    default: break;
    }
    return order != 0 ? order : autolayoutOrderSign(a.name.compare(b.name));
}

} // namespace

QString TKRAutolayoutThumbnailItem::sortFileName() const
{
    // The layout flag decides, not whether an original path is set, so a flagged photo without one
    // sorts under an empty name.
    return m_isLayout ? originalFileName() : fileName();
}

QString TKRAutolayoutThumbnailItem::joinedKeywords() const
{
    QStringList sorted = m_keywords;
    // Sorting a copy keeps the file's own keyword order in the item. "Sea", "beach" joins as
    // "beachSea", whichever order the file has them in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return sorted.join(QString());
}

int TKRAutolayoutThumbnailItem::compareFileName(const BaseThumbnailItem& other) const
{
    const int order = TKRUtils::finderCompare(sortFileName(), autolayoutSortName(other));
    return order == 0 ? -1 : order;
}

int TKRAutolayoutThumbnailItem::compareKeyword(const BaseThumbnailItem& other) const
{
    const int order = autolayoutCompareKeywordTexts(joinedKeywords(), autolayoutJoinedKeywords(other));
    return order == 0 ? compareFileName(other) : order;
}

void TKRAutolayoutThumbnailItem::sortThumbnailArray(ItemList& items, int sortType)
{
    if (sortType < SortByFileName || sortType > SortByKeyword)
        return;
    std::vector<AutolayoutSortEntry> entries;
    entries.reserve(std::size_t(items.size()));
    for (const ItemRef& item : std::as_const(items)) {
        // The list is still untouched here, since it is written only after the sort, so returning
        // leaves the old order whole.
        if (!item)
            return; // a hole in the list: nothing to order it by
        entries.emplace_back(item, sortType);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [sortType](const AutolayoutSortEntry& a, const AutolayoutSortEntry& b) {
                         return autolayoutCompareEntries(a, b, sortType) < 0;
                     });
    // The entries share ownership of the photos, so overwriting the list's slots one after another
    // frees none that is still to be placed.
    for (std::size_t k = 0; k < entries.size(); ++k)
        items[qsizetype(k)] = std::move(entries[k].item);
}
