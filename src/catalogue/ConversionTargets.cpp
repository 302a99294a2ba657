/*
 * Works out which products the open book can be converted to, by crossing the conversion scopes of
 * its book spec with the book index. buildConversionTargets picks the sources that admit the
 * current book and feeds their convs, in order, to one Builder. For each target type the Builder
 * derives sizes, then pages, finishes and colour spaces, each step looking up the entries the one
 * before it filed. Its lists grow across convs, so an earlier conv can decide what a later one
 * finds. The change-book window narrows the searches; the autolayout takes everything that
 * matches.
 */
#include "catalogue/ConversionTargets.h"

#include "catalogue/ProductConversions.h"
#include "catalogue/CatalogueKeys.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <algorithm>

namespace catalogue {

namespace {

// Which scope list of a conv holds which kind of code.
enum ScopeIndex { TypeCodes = 0, SizeCodes = 1, PageCodes = 2, FinishCodes = 3, ColorSpaceCodes = 4 };

// How a specific code is looked for among the sets that match.
struct CodeSearch {
    bool firstSetOnly; // only the first set offering the code adds its item (else every set does)
    bool endsList;     // a code that was found ends the list: later codes are not looked at
};
// The autolayout's search throughout, and for both users the one for colour spaces of a size
// without pages.
constexpr CodeSearch kEverySetEveryCode{false, false};

QList<QVariantMap> maps(const QVariantList& list)
{
    // A value that is not a map becomes an empty map and keeps its place, so positions match those
    // of the source list.
    QList<QVariantMap> result;
    for (const QVariant& value : list)
        result.append(value.toMap());
    return result;
}

// The first item of the set with that code; empty when it has none.
QVariantMap firstItem(const QVariantMap& set, const QString& setKey, const QString& codeKey, const QString& code)
{
    for (const QVariant& value : set.value(setKey).toList()) {
        const QVariantMap item = value.toMap();
        if (item.value(codeKey).toString() == code)
            return item;
    }
    return {};
}

// The items the codes add, in order, from the sets that match: every item of
// every set for "ALL", and for a specific code as the search says.
QVariantList collectItems(const QList<QVariantMap>& sets, const QString& setKey, const QString& codeKey,
                          const QStringList& codes, CodeSearch search)
{
    // Say set A offers 1 and 2, set B offers 2 and 3, and the codes are "2", "3". With {true,
    // false} the result is A's 2 and B's 3; with {true, true} only A's 2; with {false, true} the 2
    // of A and of B; with {false, false} both 2s and then the 3. Duplicates are kept.
    QVariantList items;
    for (const QString& code : codes) {
        // "ALL" does not end the list even when the search has endsList set, so codes after it are
        // still looked up and may add an item a second time.
        if (code == kAllCodes) {
            for (const QVariantMap& set : sets)
                items += set.value(setKey).toList();
            continue;
        }
        bool found = false;
        for (const QVariantMap& set : sets) {
            const QVariantMap item = firstItem(set, setKey, codeKey, code);
            if (item.isEmpty())
                continue;
            items.append(item);
            found = true;
            if (search.firstSetOnly)
                break;
        }
        // A code no set offers does not count as found, so the next one is tried: this makes the
        // list an order of preference.
        if (found && search.endsList)
            break;
    }
    return items;
}

// One scope requirement: the entry's list under key must admit value (index
// sets, with "ALL" on either side) or hold it (catalogue entries, one code each).
struct Requirement {
    // Held by reference, so it must name a string that outlives the call, as the key constants do;
    // the value is a copy.
    const QString& key;
    QString value;
};

QList<QVariantMap> matchingSets(const QVariantList& indexSets, std::initializer_list<Requirement> requirements)
{
    QList<QVariantMap> sets;
    for (const QVariantMap& set : maps(indexSets)) {
        bool matches = true;
        // A set without a scope list under the key has an empty list and so matches only when the
        // value itself is "ALL".
        for (const Requirement& requirement : requirements)
            matches = matches && scopeMatches(set.value(requirement.key).toStringList(), requirement.value);
        if (matches)
            sets.append(set);
    }
    return sets;
}

// Here "ALL" is an ordinary code, unlike in matchingSets: an entry filed under "ALL" answers only
// a requirement for "ALL". With several entries for the same codes the oldest wins, because new
// ones are appended.
std::optional<QVariantMap> firstEntry(const QVariantList& catalogueList, std::initializer_list<Requirement> requirements)
{
    for (const QVariantMap& entry : maps(catalogueList)) {
        bool holds = true;
        for (const Requirement& requirement : requirements)
            holds = holds && entry.value(requirement.key).toStringList().contains(requirement.value);
        if (holds)
            return entry;
    }
    return std::nullopt;
}

// Repeated codes stay repeated, so an item collected twice makes the steps that loop over these
// codes run twice for it.
QStringList codesOf(const QVariantMap& entry, const QString& setKey, const QString& codeKey)
{
    QStringList codes;
    for (const QVariant& item : entry.value(setKey).toList())
        codes.append(item.toMap().value(codeKey).toString());
    return codes;
}

class Builder {
public:
    // The index is kept by reference and must live as long as the builder.
    Builder(const QVariantMap& index, ConversionTargetsUser user)
        : m_index(index), m_window(user == ConversionTargetsUser::ChangeBookWindow)
    {
    }

    void addConv(const ConversionTarget& conv)
    {
        QVariantMap entry{{kBookTypeCode, conv.scope.listOrAll(TypeCodes)},
                          {kBookSizeCode, conv.scope.listOrAll(SizeCodes)},
                          {kPageCode, conv.scope.listOrAll(PageCodes)},
                          {kFinishingCode, conv.scope.listOrAll(FinishCodes)},
                          {kColorSpaceCode, conv.scope.listOrAll(ColorSpaceCodes)},
                          {kConvRule, conv.rules}};
        // The conv is recorded before the index is consulted, so the table also holds convs whose
        // type the index does not offer.
        m_convertsArray.append(entry);

        const QStringList typeCodes = conv.scope.listOrAll(TypeCodes);
        const QList<QVariantMap> indexTypes = maps(m_index.value(kBookTypeList).toList());
        if (m_window) {
            // One target type: the first index type among the listed codes; the
            // type text stays the attribute as written.
            QString typeText;
            for (const QString& code : typeCodes) {
                // For "ALL" the predicate accepts the first index type, so that one type is taken,
                // not the whole list.
                const auto type = std::find_if(indexTypes.begin(), indexTypes.end(), [&](const QVariantMap& t) {
                    return code == kAllCodes || t.value(kBookTypeCode).toString() == code;
                });
                if (type != indexTypes.end()) {
                    m_types.append(*type);
                    typeText = typeCodes.join(QLatin1Char(','));
                    break;
                }
            }
            // Runs even when no listed code was found; the type is then an empty text, and m_types
            // has gained nothing.
            buildForType(conv, typeText);
            return;
        }
        // Every listed code that the index offers becomes a target, and every
        // target gathered so far is offered with this conv's codes.
        for (const QString& code : typeCodes) {
            const auto type = std::find_if(indexTypes.begin(), indexTypes.end(), [&](const QVariantMap& t) {
                return code == kAllCodes || t.value(kBookTypeCode).toString() == code;
            });
            // A type named by two convs is added twice and is then built twice in each later pass.
            if (type != indexTypes.end())
                m_types.append(*type);
        }
        // If the first conv names type X and the second Y, X is built with the first conv's codes,
        // then X and Y are both built with the second's.
        const QVariantList types = m_types;
        for (const QVariant& type : types)
            buildForType(conv, type.toMap().value(kBookTypeCode).toString());
    }

    ConversionTargets result(const QString& currentTypeCode, const QString& currentTypeValue) const
    {
        ConversionTargets targets;
        targets.convertsArray = m_convertsArray;
        targets.bookSpecDict = {{kBookTypeList, m_types},
                                {kSizeList, m_sizes},
                                {kPageList, m_pages},
                                {kFinishList, m_finishes},
                                {kColorSpaceList, m_colorSpaces}};
        // The stored type value goes through the string table, since the window compares display
        // names below and not codes.
        const QString currentName = TKRSystemValues::sharedInstance().stringFromCharset(currentTypeValue);
        // The loop does not stop at a match, so the last one wins: for the codes X, Y, X and the
        // current type X the index is 2. Without a match the default of ConversionTargets stays.
        for (qsizetype i = 0; i < m_types.size(); ++i) {
            const QVariantMap type = m_types.at(i).toMap();
            if (m_window ? type.value(kBookTypeName).toString() == currentName
                         : type.value(kBookTypeCode).toString() == currentTypeCode)
                targets.currentTypeIndex = int(i);
        }
        return targets;
    }

private:
    // Each step passes the window's rule, and the autolayout replaces it here with the widest
    // search.
    CodeSearch search(CodeSearch windowSearch) const { return m_window ? windowSearch : kEverySetEveryCode; }

    void buildForType(const ConversionTarget& conv, const QString& type)
    {
        // Sizes offered for the type.
        const QVariantList sizeItems
            = collectItems(matchingSets(m_index.value(kSizeList).toList(), {{kBookTypeCode, type}}), kBookSizeSet,
                           kBookSizeCode, conv.scope.listOrAll(SizeCodes), search({true, false}));
        m_sizes.append(QVariantMap{{kBookSizeSet, sizeItems}, {kBookTypeCode, QStringList{type}}});

        // The later steps go by the type's first size entry, which an earlier
        // conv naming the same type may have made (there is one: the line above).
        const QStringList sizes
            = codesOf(firstEntry(m_sizes, {{kBookTypeCode, type}}).value_or(QVariantMap()), kBookSizeSet, kBookSizeCode);
        // Pages must be filed before finishes, and finishes before colour spaces, since each step
        // reads the previous list. On a second pass for a type these are still the first entry's
        // sizes: if the first conv gave S and the second M, the second pass walks S again.
        for (const QString& size : sizes)
            addPages(conv, type, size);
        for (const QString& size : sizes)
            addFinishes(conv, type, size);
        for (const QString& size : sizes)
            addColorSpaces(conv, type, size);
    }

    void addPages(const ConversionTarget& conv, const QString& type, const QString& size)
    {
        // For specific codes the window gets a single page item, the first listed code that a
        // matching set offers; "ALL" brings in the pages of all matching sets.
        const QVariantList items = collectItems(
            matchingSets(m_index.value(kPageList).toList(), {{kBookTypeCode, type}, {kBookSizeCode, size}}),
            kPageSet, kPageCode, conv.scope.listOrAll(PageCodes), search({true, true}));
        // Filed even when there are no items, so that the later lookups find an entry for the size
        // and see that it has no pages.
        m_pages.append(QVariantMap{
            {kPageSet, items}, {kBookSizeCode, QStringList{size}}, {kBookTypeCode, QStringList{type}}});
    }

    void addFinishes(const ConversionTarget& conv, const QString& type, const QString& size)
    {
        const std::optional<QVariantMap> pageEntry = firstEntry(m_pages, {{kBookTypeCode, type}, {kBookSizeCode, size}});
        if (!pageEntry)
            return;
        for (const QString& page : codesOf(*pageEntry, kPageSet, kPageCode)) {
            // Unlike the page search, this one takes the found finish from each matching set, so
            // the window may list the same finish more than once.
            const QVariantList items = collectItems(
                matchingSets(m_index.value(kFinishList).toList(),
                             {{kBookTypeCode, type}, {kBookSizeCode, size}, {kPageCode, page}}),
                kFinishingSet, kFinishingCode, conv.scope.listOrAll(FinishCodes), search({false, true}));
            m_finishes.append(QVariantMap{{kFinishingSet, items},
                                          {kPageCode, QStringList{page}},
                                          {kBookSizeCode, QStringList{size}},
                                          {kBookTypeCode, QStringList{type}}});
        }
    }

    void addColorSpaces(const ConversionTarget& conv, const QString& type, const QString& size)
    {
        const QVariantList indexSets = m_index.value(kColorSpaceList).toList();
        const QStringList codes = conv.scope.listOrAll(ColorSpaceCodes);
        const std::optional<QVariantMap> pageEntry = firstEntry(m_pages, {{kBookTypeCode, type}, {kBookSizeCode, size}});
        const QStringList pages = pageEntry ? codesOf(*pageEntry, kPageSet, kPageCode) : QStringList();
        // These entries carry no page or finish key, and the wide search applies to the window
        // too, so all listed colour codes are gathered.
        if (pages.isEmpty()) {
            // A size without page counts: its colour spaces by type and size alone.
            const QVariantList items
                = collectItems(matchingSets(indexSets, {{kBookTypeCode, type}, {kBookSizeCode, size}}),
                               kColorSpaceSet, kColorSpaceCode, codes, kEverySetEveryCode);
            m_colorSpaces.append(QVariantMap{
                {kColorSpaceSet, items}, {kBookSizeCode, QStringList{size}}, {kBookTypeCode, QStringList{type}}});
            return;
        }
        for (const QString& page : pages) {
            const std::optional<QVariantMap> finishEntry
                = firstEntry(m_finishes, {{kBookTypeCode, type}, {kBookSizeCode, size}, {kPageCode, page}});
            if (!finishEntry)
                continue;
            // The type-and-size rule above serves only sizes without pages: a page whose finish
            // entry is empty adds no colour space entry here.
            for (const QString& finish : codesOf(*finishEntry, kFinishingSet, kFinishingCode)) {
                const QVariantList items = collectItems(
                    matchingSets(indexSets, {{kBookTypeCode, type},
                                             {kBookSizeCode, size},
                                             {kPageCode, page},
                                             {kFinishingCode, finish}}),
                    kColorSpaceSet, kColorSpaceCode, codes, search({true, true}));
                // One entry for each page and finish pair, so a size with two pages of three
                // finishes each gets six.
                m_colorSpaces.append(QVariantMap{{kColorSpaceSet, items},
                                                 {kFinishingCode, QStringList{finish}},
                                                 {kPageCode, QStringList{page}},
                                                 {kBookSizeCode, QStringList{size}},
                                                 {kBookTypeCode, QStringList{type}}});
            }
        }
    }

    const QVariantMap& m_index;
    const bool m_window;
    QVariantList m_convertsArray;
    // Filled from left to right and not cleared between convs; firstEntry relies on their order of
    // insertion.
    QVariantList m_types, m_sizes, m_pages, m_finishes, m_colorSpaces;
};

} // namespace

ConversionTargets buildConversionTargets(const QVariantMap& bookIndexDict, ConversionTargetsUser user)
{
    const std::optional<ProductCodes> current = currentBookCodes();
    // Without a current book, or with a book spec that cannot be read, the caller gets a default
    // ConversionTargets, with no convs gathered.
    if (!current)
        return {};
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The path is looked up under the key that CTKRXmlBookIndex::setUserDefault writes, so it
    // belongs to the product stored last for which the index had a book spec.
    const QString specPath = TKRUtils::xmlRootFilePath(defaults.string(settings::kBookSpecFilePath));
    const std::optional<QList<ConversionSource>> sources = readProductConversions(specPath);
    if (!sources)
        return {};

    // The window needs type, size, page and finish named by a "converts"; the
    // autolayout takes an absent scope as every code.
    const bool absentMatches = user == ConversionTargetsUser::Autolayout;
    // One builder serves all admitted sources, so their convs share the gathered types and
    // entries.
    Builder builder(bookIndexDict, user);
    for (const ConversionSource& source : *sources) {
        if (!source.scope.admits(*current, absentMatches))
            continue;
        for (const ConversionTarget& conv : source.targets)
            builder.addConv(conv);
    }
    // This is the type's raw text, which setUserDefault stores beside its code; result needs it
    // for the window and the code for the autolayout.
    const QString currentTypeValue
        = defaults.dictionary(foundation::kBookAttributes).value(settings::kBookTypeValue).toString();
    return builder.result(current->bookType, currentTypeValue);
}

} // namespace catalogue
