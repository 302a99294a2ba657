/*
 * Works out the product a book is changed to and what the change needs. The start loads the index,
 * builds the conversion targets and walks the cascade level by level with the book's own codes,
 * each step preparing the list the next one searches. Once the choice is made, settingInfo turns
 * the cascade's codes into the new product, its page documents and its conversion rules. The last
 * two are found by the same test: the first entry whose code lists admit the product wins. Codes
 * must be set before the start, and the start must run before a page is selected or results are
 * computed.
 */
#include "catalogue/ui/ChangeBookSelection.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"
#include "catalogue/ConversionTargets.h"
#include "catalogue/DefinitionText.h"
#include "catalogue/ProductConversions.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "platform/LocalizedStrings.h"
#include "settings/SettingsKeys.h"

namespace catalogue {

namespace {

// The code key of each level's entries.
const QString& codeKey(PickerLevel level)
{
    // Positions follow the PickerLevel values; conversionRules relies on the same order when it
    // pairs these keys with the product's codes.
    static const QString* const keys[kPickerLevelCount]
        = {&kBookTypeCode, &kBookSizeCode, &kPageCode, &kFinishingCode, &kColorSpaceCode};
    return *keys[level];
}

// The key of each level's entry in the start's record of what it found.
const QString& beforeKey(PickerLevel level)
{
    static const QString* const keys[kPickerLevelCount]
        = {&kBookTypeList, &kSizeList, &kPageList, &kFinishList, &kColorSpaceList};
    return *keys[level];
}

// Example: a list of "X" and "Y" admits "Y" but not "Z", unless it also holds kAllCodes. An empty
// list admits nothing.
bool holdsCodeOrAll(const QStringList& list, const QString& code)
{
    return list.contains(kAllCodes) || list.contains(code);
}

} // namespace

ChangeBookSelection::ChangeBookSelection() = default;

void ChangeBookSelection::setBeforeCodes(const QString& type, const QString& size, const QString& colorSpace,
                                         const QString& page, const QString& finish)
{
    m_beforeType = type;
    m_beforeSize = size;
    m_beforeColorSpace = colorSpace;
    m_beforePage = page;
    m_beforeFinsh = finish;
}

// Position 0 is the placeholder and also stands for a code that was not found; in that case the
// list's selection is left as it is. The step runs either way, so the level below is prepared even
// when this one has no match.
QVariantMap ChangeBookSelection::walkLevel(PickerLevel level, const QString& code)
{
    PickerList& list = m_cascade.list(level);
    const int position = m_cascade.positionOfCode(level, code);
    const QVariantMap found = position ? list.content.at(position).toMap() : m_cascade.placeholder(level);
    if (position)
        list.selectionIndex = position;
    m_cascade.levelChanged(level, PickerSender::Pane);
    return found;
}

void ChangeBookSelection::initializeAndLoadBookIndex()
{
    // Clears what an earlier start left in the levels, so this can run again on the same object.
    for (int level = 0; level < kPickerLevelCount; ++level)
        m_cascade.forget(PickerLevel(level));
    // Whatever stops the start below, the type list offers its placeholder, so
    // that OK can tell the user that nothing was chosen.
    PickerList& types = m_cascade.list(kBookTypeLevel);
    types.content = {m_cascade.placeholder(kBookTypeLevel)};
    types.selectionIndex = 0;

    // Returning here or after the next check leaves one entry in the type list, so hasTargets
    // answers false.
    if (!readBookIndex(TKRUtils::bookIndexXmlFilePath(), BookIndexUser::ChangeBookWindow, m_bookIndexDict))
        return;
    m_cascade.setBookIndexDict(m_bookIndexDict);
    if (!currentBookCodes())
        return;

    const ConversionTargets targets = buildConversionTargets(m_bookIndexDict, ConversionTargetsUser::ChangeBookWindow);
    m_convertsArray = targets.convertsArray;
    m_bookSpecDict = targets.bookSpecDict;
    // The targets go behind the placeholder, so target n stands at position n + 1. The joined list
    // is written back so that the dictionary given to the cascade has the same positions as the
    // list.
    types.content += m_bookSpecDict.value(kBookTypeList).toList();
    m_bookSpecDict.insert(kBookTypeList, types.content);
    m_cascade.setBookSpecDict(m_bookSpecDict);

    // Example: currentTypeIndex 2 selects position 3, and -1, when the book's type is not among
    // the targets, selects the placeholder at 0.
    types.selectionIndex = targets.currentTypeIndex >= 0 ? targets.currentTypeIndex + 1 : 0;
    m_cascade.levelChanged(kBookTypeLevel, PickerSender::Pane);
    PickerList& colorSpaces = m_cascade.list(kColorSpaceLevel);
    // The order of the walk matters: each levelChanged works on the level just selected, and the
    // next walkLevel searches the list that results.
    if (m_cascade.isSelected(kBookTypeLevel)) {
        // Down the levels with the book's own codes; the colour-space list is
        // drawn once, with the finish, and stays as the book has it.
        m_beforeChangeBookDic.insert(beforeKey(kBookTypeLevel), types.content.at(types.selectionIndex));
        m_beforeChangeBookDic.insert(beforeKey(kSizeLevel), walkLevel(kSizeLevel, m_beforeSize));
        m_beforeChangeBookDic.insert(beforeKey(kPageLevel), walkLevel(kPageLevel, m_beforePage));
        // Switched on for the finish step alone. Left on, later finish changes would redraw the
        // colour-space list too.
        m_cascade.setChangeColorSpace(true);
        m_beforeChangeBookDic.insert(beforeKey(kFinishLevel), walkLevel(kFinishLevel, m_beforeFinsh));
        m_cascade.setChangeColorSpace(false);
        m_beforeChangeBookDic.insert(beforeKey(kColorSpaceLevel), walkLevel(kColorSpaceLevel, m_beforeColorSpace));
    } else {
        // With no type selected there is no walk to fill the colour spaces, so the list is put
        // together here from a placeholder and the first catalogue set. The book's own colour
        // space can then still be shown.
        QVariantMap placeholder = m_cascade.placeholder(kColorSpaceLevel);
        placeholder.insert(kColorSpaceName, platform::LocalizedStrings::localized(kStrConvDefSelect));
        colorSpaces.content = {placeholder};
        const QVariantList catalogueSets = m_bookSpecDict.value(kColorSpaceList).toList();
        if (!catalogueSets.isEmpty())
            colorSpaces.content += catalogueSets.first().toMap().value(kColorSpaceSet).toList();
        colorSpaces.selectionIndex = m_cascade.positionOfCode(kColorSpaceLevel, m_beforeColorSpace);
        m_cascade.levelChanged(kColorSpaceLevel, PickerSender::Pane);
    }
    // Done after both branches, so the colour space is fixed whether or not the book's type was
    // found.
    m_cascade.setEnabled(kColorSpaceLevel, false);

    // A later step that finds a level at its placeholder takes what the start found.
    std::array<QString, kPickerLevelCount> beforeCodes;
    // The colour space is left out, so its element stays an empty string. A level whose entry was
    // not recorded also gives an empty string.
    for (PickerLevel level : {kBookTypeLevel, kSizeLevel, kPageLevel, kFinishLevel})
        beforeCodes[level] = m_beforeChangeBookDic.value(beforeKey(level)).toMap().value(codeKey(level)).toString();
    m_cascade.setBeforeCodes(beforeCodes);
}

// The first entry with the code wins. When none matches, the selection is unchanged and no step
// runs, so the caller can skip settingInfo and keep the earlier results.
bool ChangeBookSelection::selectPageNumber(const QString& pageCode)
{
    PickerList& pages = m_cascade.list(kPageLevel);
    if (pageCode.isEmpty() || pages.content.isEmpty())
        return false;
    for (int i = 0; i < pages.content.size(); ++i) {
        if (pages.content.at(i).toMap().value(kPageCode).toString() != pageCode)
            continue;
        pages.selectionIndex = i;
        m_cascade.levelChanged(kPageLevel, PickerSender::Pane);
        return true;
    }
    return false;
}

// The product comes first because pageDocuments takes both the definition's path and the codes
// from it. The rules depend on the table read at the start and on the cascade's present codes.
void ChangeBookSelection::settingInfo()
{
    m_userDefaultDict = newProduct(m_cascade, m_bookIndexDict);
    m_documentArray = pageDocuments(m_userDefaultDict);
    m_convRuleArray = conversionRules(m_convertsArray, m_cascade.productCodes());
}

// The file paths form the base map and the attributes are added last, so they would replace an
// entry of the same key.
QVariantMap ChangeBookSelection::newProduct(const ProductPickerCascade& cascade, const QVariantMap& bookIndexDict)
{
    QVariantMap product = chosenFilePaths(bookIndexDict, cascade.productCodes());
    product.insert(foundation::kBookAttributes, cascade.bookAttributes());
    return product;
}

QVariantList ChangeBookSelection::pageDocuments(const QVariantMap& userDefaultDict)
{
    const QVariantMap attributes = userDefaultDict.value(foundation::kBookAttributes).toMap();
    // A path that would leave the definition folder reads as no file at all.
    const DefinitionText definition
        = readDefinitionText(TKRUtils::xmlRootFilePath(userDefaultDict.value(settings::kBookSpecFilePath).toString()));
    if (!definition.root || definition.root->name != QLatin1String("bookspec"))
        return {};
    // Pairs each page-set attribute with the product attribute it is tested against. The colour
    // space is tested separately, because it may be absent.
    const std::pair<const char*, const QString*> scopes[] = {{"booktype", &settings::kBookTypeKey},
                                                             {"size", &settings::kSizeKey},
                                                             {"page", &settings::kPageKey},
                                                             {"finish", &settings::kFinishKey}};
    for (const settings::DefinitionXmlElement* pageSet : definition.root->childrenNamed(QStringLiteral("page-set"))) {
        bool admits = true;
        for (const auto& [attribute, key] : scopes)
            admits = admits
                     && holdsCodeOrAll(scopeList(pageSet->attribute(QLatin1String(attribute))),
                                       attributes.value(*key).toString());
        // A page-set without this attribute admits every colour space. One that has it must list
        // the product's code or kAllCodes, so an attribute present but yielding an empty list
        // admits none.
        const QString colorSpaces = pageSet->attribute(QStringLiteral("colorspace"));
        admits = admits
                 && (colorSpaces.isNull()
                     || holdsCodeOrAll(scopeList(colorSpaces), attributes.value(foundation::kColorSpaceKey).toString()));
        if (!admits)
            continue;
        // The search ends at the first admitting page-set, even if it holds no documents; a later
        // set is not tried. Sets in the definition are therefore ordered by precedence.
        QVariantList documents;
        for (const settings::DefinitionXmlElement* document : pageSet->childrenNamed(QStringLiteral("document"))) {
            const QString file = document->attribute(QStringLiteral("file"));
            // A missing file attribute is stored as an empty, non-null string, so the key is
            // present in each document.
            documents.append(QVariantMap{{book::kDocumentFile, file.isNull() ? QStringLiteral("") : file},
                                         {book::kDocumentName, document->text}});
        }
        return documents;
    }
    return {};
}

std::optional<QVariantList> ChangeBookSelection::conversionRules(const QVariantList& convertsArray,
                                                                 const ProductCodes& product)
{
    // Must stay in the order of codeKey, since the loop uses one level number for both the entry's
    // list and the product's code.
    const QString codes[kPickerLevelCount]
        = {product.bookType, product.size, product.page, product.finish, product.colorSpace};
    for (const QVariant& value : convertsArray) {
        const QVariantMap entry = value.toMap();
        bool admits = true;
        // The loop stops at the first level that refuses. Example: an entry listing size "S1"
        // fails for a product of size "S2" at the second level, and page, finish and colour space
        // are not looked at.
        for (int level = 0; level < kPickerLevelCount && admits; ++level)
            admits = holdsCodeOrAll(entry.value(codeKey(PickerLevel(level))).toStringList(), codes[level]);
        if (admits)
            return entry.value(kConvRule).toList();
    }
    return std::nullopt;
}

} // namespace catalogue
