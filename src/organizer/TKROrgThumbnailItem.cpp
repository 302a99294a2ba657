/*
 * Archives, names and orders the organizer's photos. Decoding reads the base's keys and then this
 * class's, taking a value only if its type fits; encoding leaves out absent texts and keyword
 * lists, so they are absent again after a round trip. Sorting runs from sortItems through lessThan
 * to compareBySortType, which picks the comparator. Comparators that find a tie fall back to the
 * name, and lessThan turns their one-sided answers into an ordering a stable sort can use.
 */
#include "organizer/TKROrgThumbnailItem.h"

#include "foundation/IslFilter.h"
#include "foundation/ItemArchiveKeys.h"
#include "foundation/TKRUtils_text.h"
#include "platform/KeyedArchive.h"

#include <QVariant>

#include <algorithm>

namespace {

namespace keys = foundation::itemarchive;
const QString kOrgPrxCategoryNameKey = QStringLiteral("_prxCategoryName");
const QString kOrgIsLayoutInAutolayoutKey = QStringLiteral("_isLayoutInAutolayout");

// An archived flag; the default when the key is missing or holds no flag.
bool orgArchivedFlag(const platform::ArchiveDecoder& coder, const QString& key, bool fallback)
{
    const QVariant value = coder.decodeValue(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// An archived list of texts; none when the key is missing or holds anything else.
std::optional<QStringList> orgArchivedTexts(const platform::ArchiveDecoder& coder, const QString& key)
{
    const QVariant value = coder.decodeValue(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& entry : value.toList()) {
        // One entry that is not a text rejects the whole list, so a partly read keyword list never
        // reaches the item.
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

void orgEncodeTexts(platform::ArchiveEncoder& coder, const QString& key, const std::optional<QStringList>& texts)
{
    // No key is written for an absent list, while an empty list is written as an empty one;
    // orgArchivedTexts can therefore tell the two apart when reading.
    if (texts)
        coder.encodeValue(key, QVariant(QVariantList(texts->cbegin(), texts->cend())));
}

int orgSign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

} // namespace

TKROrgThumbnailItem::TKROrgThumbnailItem(const platform::ArchiveDecoder& coder)
    : BaseThumbnailItem(coder)
{
    m_isLayout = orgArchivedFlag(coder, keys::kIsLayoutKey, false);
    const QVariant originalPath = coder.decodeValue(keys::kOriginalPathKey);
    if (originalPath.typeId() == QMetaType::QString)
        m_originalPath = originalPath.toString();
    m_keywords = orgArchivedTexts(coder, keys::kKeywordsKey);
    m_prxKeywords = orgArchivedTexts(coder, keys::kPrxKeywordsKey);
    const QVariant category = coder.decodeValue(kOrgPrxCategoryNameKey);
    if (category.typeId() == QMetaType::QString)
        m_prxCategoryName = category.toString();
    // Unlike the layout flag above, this one falls back to true, matching the member's initial
    // value, so archives without the key keep the photo available.
    m_isLayoutInAutolayout = orgArchivedFlag(coder, kOrgIsLayoutInAutolayoutKey, true);
}

std::shared_ptr<BaseThumbnailItem> TKROrgThumbnailItem::copy() const
{
    return std::make_shared<TKROrgThumbnailItem>(*this);
}

void TKROrgThumbnailItem::encodeWithCoder(platform::ArchiveEncoder& coder) const
{
    BaseThumbnailItem::encodeWithCoder(coder);
    coder.encodeBool(keys::kIsLayoutKey, m_isLayout);
    // The test is for null, not empty: a path set to an empty but non-null text is still written.
    if (!m_originalPath.isNull())
        coder.encodeString(keys::kOriginalPathKey, m_originalPath);
    orgEncodeTexts(coder, keys::kKeywordsKey, m_keywords);
    orgEncodeTexts(coder, keys::kPrxKeywordsKey, m_prxKeywords);
    if (!m_prxCategoryName.isNull())
        coder.encodeString(kOrgPrxCategoryNameKey, m_prxCategoryName);
    coder.encodeBool(kOrgIsLayoutInAutolayoutKey, m_isLayoutInAutolayout);
}

std::shared_ptr<TKROrgThumbnailItem> TKROrgThumbnailItem::itemWithCoder(const platform::ArchiveDecoder& coder)
{
    if (coder.className() != kClassName)
        return nullptr;
    return std::make_shared<TKROrgThumbnailItem>(coder);
}

void TKROrgThumbnailItem::setImageFilePath(const QString& path)
{
    // The base reads the file first. The assignment after it replaces whatever keywords the item
    // held, including ones given through setPropertyIPTCKeywords.
    BaseThumbnailItem::setImageFilePath(path);
    m_keywords = IslFilter::IPTCRecord(path);
}

QString TKROrgThumbnailItem::originalFileName() const
{
    // The part after the last slash: "/a/b.jpg" gives "b.jpg", a path without a slash is returned
    // whole, and one ending in a slash gives an empty name.
    const qsizetype slash = m_originalPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? m_originalPath : m_originalPath.mid(slash + 1);
}

QString TKROrgThumbnailItem::sortFileName() const
{
    return m_isLayout ? originalFileName() : fileName();
}

int TKROrgThumbnailItem::compareFileName(const BaseThumbnailItem& other) const
{
    // An item of another class has no original path to consult, so its plain file name is used.
    const auto* item = dynamic_cast<const TKROrgThumbnailItem*>(&other);
    const int order = TKRUtils::finderCompare(sortFileName(), item ? item->sortFileName() : other.fileName());
    // A tie becomes -1 because the comparators never answer 0; lessThan relies on this to
    // recognise equal names.
    return order == 0 ? -1 : orgSign(order);
}

int TKROrgThumbnailItem::compareShootingDate(const BaseThumbnailItem& other) const
{
    const QString date = updataDate();
    if (date.isEmpty())
        return compareFileName(other);
    // The dates are compared as texts, not parsed, so the order is that of their written form.
    const int order = TKRUtils::compare(date, other.updataDate());
    return order == 0 ? compareFileName(other) : orgSign(order);
}

QString TKROrgThumbnailItem::keywordSortText() const
{
    if (!m_keywords)
        return QString(QLatin1String(""));
    QStringList sorted = *m_keywords;
    // Sorting a local copy makes the result independent of the stored keyword order and leaves the
    // item unchanged: both {"b", "A"} and {"A", "b"} give "Ab".
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return sorted.join(QString());
}

int TKROrgThumbnailItem::compareKeyword(const BaseThumbnailItem& other) const
{
    const auto* item = dynamic_cast<const TKROrgThumbnailItem*>(&other);
    const QString otherText = item ? item->keywordSortText() : QString();
    const int order = QString::compare(keywordSortText(), otherText, Qt::CaseInsensitive);
    return order == 0 ? compareFileName(other) : orgSign(order);
}

int TKROrgThumbnailItem::compareBySortType(int sortType, const BaseThumbnailItem& other) const
{
    switch (sortType) {
    case SortFileSize: return compareFileSize(other);
    case SortShootingDate: return compareShootingDate(other);
    case SortKeyword: return compareKeyword(other);
    default: return compareFileName(other);
    }
}

// For two photos both named "a.jpg" the first comparison gives -1, but so does the reverse one,
// which fails the > 0 test; the result is false both ways and the sort treats them as equal.
bool TKROrgThumbnailItem::lessThan(int sortType, const TKROrgThumbnailItem& item, const TKROrgThumbnailItem& other)
{
    // Equal names answer -1 both ways: only an answer the other side confirms
    // orders the two.
    return item.compareBySortType(sortType, other) < 0 && other.compareBySortType(sortType, item) > 0;
}

void TKROrgThumbnailItem::sortItems(QList<std::shared_ptr<TKROrgThumbnailItem>>& items, int sortType, bool ascending)
{
    // Items without an object sort last.
    std::stable_sort(items.begin(), items.end(),
                     [sortType, ascending](const std::shared_ptr<TKROrgThumbnailItem>& a,
                                           const std::shared_ptr<TKROrgThumbnailItem>& b) {
                         // Decided before the direction is looked at, so empty entries stay at the
                         // end in descending order too; two empty entries count as equal.
                         if (!a || !b)
                             return a && !b;
                         // Descending order swaps the operands instead of negating the result.
                         // Negation would call equal items less than each other and break the
                         // ordering std::stable_sort requires.
                         return ascending ? lessThan(sortType, *a, *b) : lessThan(sortType, *b, *a);
                     });
}
