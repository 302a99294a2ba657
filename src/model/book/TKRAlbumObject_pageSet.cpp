/*
 * Builds the book's page specs from the original document dictionary and the user's product
 * choice, along with the tables the autolayout uses to offer page counts.
 * createAlbumWithOriginalDict resets the tables, lets the two dictionary helpers fill them from
 * one page set per document count, and then hands the first page set that matches the choice to
 * createAlbum. The helpers share the list of offered page counts through addFirstPageValue, so
 * that list must be set before they run.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QSet>

namespace {

// The user's product choice, from the "BookAttributes" user default.
struct ProductChoice {
    QString bookType;
    QString size;
    QString page;
    QString finish;
    QString colorSpace;
};

ProductChoice productChoice()
{
    // A key missing from the user default reads as an empty string, which then has to pass the
    // matching like any other value.
    const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    return {attributes.value(settings::kBookTypeKey).toString(), attributes.value(settings::kSizeKey).toString(),
            attributes.value(settings::kPageKey).toString(), attributes.value(settings::kFinishKey).toString(),
            attributes.value(foundation::kColorSpaceKey).toString()};
}

bool listMatches(const QStringList& list, const QString& value)
{
    // A list naming kAll accepts every value, even an empty one; an empty list accepts nothing.
    return list.contains(book::kAll) || list.contains(value);
}

bool pageSetMatches(const QVariantMap& pageSet, const ProductChoice& choice)
{
    const QStringList colorSpaces = pageSet.value(book::kColorSpace).toStringList();
    // The first four lists are required: if one is missing, the page set cannot match. Only the
    // colour space may be left out, and then the set fits any colour space.
    return listMatches(pageSet.value(book::kBookType).toStringList(), choice.bookType)
           && listMatches(pageSet.value(book::kSize).toStringList(), choice.size)
           && listMatches(pageSet.value(book::kPage).toStringList(), choice.page)
           && listMatches(pageSet.value(book::kFinish).toStringList(), choice.finish)
           && (colorSpaces.isEmpty() || listMatches(colorSpaces, choice.colorSpace));
}

// The per-page spec dictionaries: each document of the set with every key of
// the first data file it names.
QList<QVariantMap> perPageDictionaries(const QVariantMap& pageSet, const QVariantList& dataFiles)
{
    QList<QVariantMap> pages;
    for (const QVariant& documentValue : pageSet.value(book::kDocument).toList()) {
        QVariantMap page = documentValue.toMap();
        const QString file = page.value(book::kDocumentFile).toString();
        for (const QVariant& dataFileValue : dataFiles) {
            const QVariantMap dataFile = dataFileValue.toMap();
            if (dataFile.value(book::kDataFileID).toString() == file) {
                // Keys present in both are overwritten by the data file's value, since inserting a
                // map replaces existing entries.
                page.insert(dataFile);
                break;
            }
        }
        // A document whose file is not among the data files is still added with its own keys, so
        // the result has one entry per document, in the same order.
        pages.append(page);
    }
    return pages;
}

} // namespace

QStringList TKRAlbumObject::getAutolayoutDecreaseProcessKeyArray() const
{
    // An unset list reads as empty here; the difference matters only to the helpers below, which
    // test the optional itself.
    return m_autolayoutDecreaseProcessKeyArray.value_or(QStringList());
}

QStringList TKRAlbumObject::getAutolayoutPagepageUpDownDataArray() const
{
    return m_autolayoutPagepageUpDownDataArray.value_or(QStringList());
}

void TKRAlbumObject::createAlbumWithOriginalDict()
{
    // This is a local copy, so replacing the page count further down does not change the user
    // default.
    ProductChoice choice = productChoice();

    const auto variablePages = m_origDocumentDict.constFind(book::kAutoLayoutDelPageKey);
    // Without the key the list is set but empty, and addPagePageDecreaseProcessDic then gives no
    // counters for any page set.
    m_autolayoutDecreaseProcessKeyArray =
        variablePages != m_origDocumentDict.constEnd() ? variablePages->toStringList() : QStringList();
    m_autolayoutPageDecreaseProcessDic.clear();
    m_autolayoutPageNameDic.clear();
    // It must hold a list, even an empty one, before the loop: addFirstPageValue dereferences it,
    // and so does the page count check after the loop.
    m_autolayoutPagepageUpDownDataArray = QStringList();

    // The autolayout offers one page count per document count: the first page
    // set with that many documents speaks for all of them.
    const QVariantList pageSets = m_origDocumentDict.value(book::kPageSet).toList();
    QSet<qsizetype> documentCounts;
    for (const QVariant& pageSetValue : pageSets) {
        const QVariantMap pageSet = pageSetValue.toMap();
        const qsizetype documentCount = pageSet.value(book::kDocument).toList().size();
        // With page sets of 20, 20 and 40 documents, the second is skipped and its page value is
        // not offered.
        if (documentCounts.contains(documentCount))
            continue;
        documentCounts.insert(documentCount);
        // Both helpers may register the same page value, but addFirstPageValue appends it only
        // once. The title helper also registers it when there are no counters to build.
        if (const auto decrease = addPagePageDecreaseProcessDic(pageSet))
            m_autolayoutPageDecreaseProcessDic.insert(*decrease);
        if (const auto names = addPageDocumentTitleDic(pageSet))
            m_autolayoutPageNameDic.insert(*names);
    }

    // A book made for the autolayout takes the largest page count it offers when
    // the chosen one is not among them.
    const QStringList& pageCounts = *m_autolayoutPagepageUpDownDataArray;
    // The list keeps the order in which the page sets were met, so last() is the largest count as
    // long as the dictionary lists them in ascending order.
    if (AppDelegateState::sharedInstance().isNewAutolayout() && !pageCounts.contains(choice.page)
        && !pageCounts.isEmpty())
        choice.page = pageCounts.last();

    // If no page set matches, the array stays empty and createAlbum still runs.
    m_curDocumentArray.clear();
    for (const QVariant& pageSetValue : pageSets) {
        const QVariantMap pageSet = pageSetValue.toMap();
        if (pageSetMatches(pageSet, choice)) {
            m_curDocumentArray = perPageDictionaries(pageSet, m_origDocumentDict.value(book::kDataFile).toList());
            break;
        }
    }
    createAlbum();
}

// Registers the first value of the set's page list as an offered page count and returns it as the
// key for the caller's table. Callers must have checked that the offered list is set; nullopt
// means the page set names no page value.
std::optional<QString> TKRAlbumObject::addFirstPageValue(const QVariantMap& pageSet)
{
    const QStringList pages = pageSet.value(book::kPage).toStringList();
    if (pages.isEmpty())
        return std::nullopt;
    if (!m_autolayoutPagepageUpDownDataArray->contains(pages.first()))
        m_autolayoutPagepageUpDownDataArray->append(pages.first());
    return pages.first();
}

std::optional<QVariantMap> TKRAlbumObject::addPageDocumentTitleDic(const QVariantMap& pageSet)
{
    if (!m_autolayoutPagepageUpDownDataArray) {
        qInfo("addPageDocumentTitleDic _autolayoutPagepageUpDownDataArray is nohting.");
        return std::nullopt;
    }
    const std::optional<QString> page = addFirstPageValue(pageSet);
    if (!page)
        return std::nullopt;
    QStringList names;
    // The names keep document order; a document without a name adds an empty string, so positions
    // still match the documents.
    for (const QVariant& document : pageSet.value(book::kDocument).toList())
        names.append(document.toMap().value(book::kDocumentName).toString());
    return QVariantMap{{*page, names}};
}

// Counts how often each listed data file is used by the documents of the page set. With listed
// files A and B and documents using A, C, A, the entry for the page value is A 2, B 0; C is not
// listed and is ignored. Every guard returns before the page value is registered.
std::optional<QVariantMap> TKRAlbumObject::addPagePageDecreaseProcessDic(const QVariantMap& pageSet)
{
    if (!m_autolayoutDecreaseProcessKeyArray) {
        qInfo("ERR addPagePageDecreaseProcessDic");
        return std::nullopt;
    }
    if (m_autolayoutDecreaseProcessKeyArray->isEmpty()) {
        qInfo("Autolayout  DecreaseProces data nohting.");
        return std::nullopt;
    }
    if (!pageSet.contains(book::kPage)) {
        qInfo("Autolayout  kPageKey key is nohting.");
        return std::nullopt;
    }
    if (!m_autolayoutPagepageUpDownDataArray) {
        qInfo("Autolayout _autolayoutPagepageUpDownDataArray is nohting.");
        return std::nullopt;
    }
    QVariantMap counters;
    // Starting all listed files at 0 keeps unused ones in the result and lets contains() below
    // tell listed files from others.
    for (const QString& file : std::as_const(*m_autolayoutDecreaseProcessKeyArray))
        counters.insert(file, 0);
    const std::optional<QString> page = addFirstPageValue(pageSet);
    if (!page)
        return std::nullopt;
    for (const QVariant& document : pageSet.value(book::kDocument).toList()) {
        const QString file = document.toMap().value(book::kDocumentFile).toString();
        if (counters.contains(file))
            counters.insert(file, counters.value(file).toInt() + 1);
    }
    return QVariantMap{{*page, counters}};
}
