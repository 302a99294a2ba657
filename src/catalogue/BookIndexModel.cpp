/*
 * Reads a product index from XML into a nested variant map and picks from it the definition files
 * that fit a product. readBookIndex turns its user into a set of switches, checks and parses the
 * document, and lets buildModel store the header texts, the product choices and the file lists.
 * Comma-separated scope attributes become string lists on the way in, and the scope functions
 * later compare those lists with product codes. chosenFilePaths works on the finished map alone,
 * so it needs a model filled by an earlier read.
 */
#include "catalogue/BookIndexModel.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/DefinitionText.h"
#include "foundation/TKRSha256.h"
#include "platform/LocalizedStrings.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QFileInfo>

namespace catalogue {

namespace {

using Element = settings::DefinitionXmlElement;

// Where the four readers differ.
struct Switches {
    // These defaults are what Autolayout gets: no checksum test, hidden items kept, no extra entry
    // and nothing recorded. switchesFor fills the fields by position, so their order must match
    // its lists.
    bool checksumFirst = false;
    bool hideInvisible = false;
    bool notSelectedEntry = false;
    bool recordCurrentProduct = false;
};

Switches switchesFor(BookIndexUser user)
{
    switch (user) {
    case BookIndexUser::Pickers:
        return {true, true, true, false};
    case BookIndexUser::ChangeBookWindow:
        return {false, true, false, false};
    case BookIndexUser::PlainReader:
        return {false, false, false, true};
    case BookIndexUser::Autolayout:
        break;
    }
    return {};
}

// An attribute's text, the empty text when it is absent.
QString text(const Element& element, const char* name)
{
    // Replaces a null string by an empty one, so the model's texts are non-null whether or not the
    // attribute was written.
    const QString value = element.attribute(QLatin1String(name));
    return value.isNull() ? QStringLiteral("") : value;
}

bool isExactlyFalse(const Element& element, const char* name)
{
    // An absent attribute compares unequal, so items without "visible" count as visible; the
    // comparison is also case-sensitive, and "False" does not hide anything.
    return element.attribute(QLatin1String(name)) == QLatin1String("false");
}

// Present and anything but "false".
bool isFlagSet(const Element& element, const char* name)
{
    const QString value = element.attribute(QLatin1String(name));
    return !value.isNull() && value != QLatin1String("false");
}

QString displayName(const QString& raw) { return TKRSystemValues::sharedInstance().stringFromCharset(raw); }

QVariantMap item(const Element& element, const QString& codeKey, const QString& rawKey, const QString& nameKey)
{
    // The element's text is stored twice, as written and converted for display, so the original
    // stays available beside the shown name.
    return {{codeKey, text(element, "val")}, {rawKey, element.text}, {nameKey, displayName(element.text)}};
}

// The items of a set, hidden ones left out when asked.
QVariantList items(const Element& set, const char* itemName, bool hideInvisible, const QString& codeKey,
                   const QString& rawKey, const QString& nameKey)
{
    QVariantList list;
    for (const Element* element : set.childrenNamed(QLatin1String(itemName))) {
        if (hideInvisible && isExactlyFalse(*element, "visible"))
            continue;
        QVariantMap entry = item(*element, codeKey, rawKey, nameKey);
        // The code key doubles as the sign of what is being read: colour space items alone carry a
        // file path of their own.
        if (codeKey == kColorSpaceCode)
            entry.insert(kColorSpaceFile, text(*element, "filepath"));
        list.append(entry);
    }
    return list;
}

// The scope attributes of sets and file entries, in the order of the product's codes.
struct Scope {
    const char* attribute;
    const QString& key;
};
// The order is part of the logic, because insertScopes takes a leading part of this table. A count
// of 2 stores the book type and size scopes, a count of 5 all of them.
const Scope kScopes[] = {{"booktype", kBookTypeCode},
                         {"size", kBookSizeCode},
                         {"page", kPageCode},
                         {"finish", kFinishingCode},
                         {"colorspace", kColorSpaceCode}};

void insertScopes(QVariantMap& entry, const Element& element, int count)
{
    // An absent attribute still gets its key, with an empty list. Such a list admits no code in
    // scopeAdmits, so leaving a scope out is not the same as writing "ALL".
    for (int i = 0; i < count; ++i)
        entry.insert(kScopes[i].key, scopeList(element.attribute(QLatin1String(kScopes[i].attribute))));
}

// The sets of the first container of that name: scopes, then the set's items.
// nullopt when the index has no such container.
std::optional<QVariantList> sets(const Element& root, const char* container, const char* setName, int scopes,
                                 const char* itemName, bool hideInvisible, const QString& setKey,
                                 const QString& codeKey, const QString& rawKey, const QString& nameKey)
{
    // A missing container is reported apart from an empty one, so the caller can leave the key out
    // of the model instead of storing an empty list.
    const Element* first = root.firstChild(QLatin1String(container));
    if (!first)
        return std::nullopt;
    QVariantList list;
    for (const Element* set : first->childrenNamed(QLatin1String(setName))) {
        QVariantMap entry;
        insertScopes(entry, *set, scopes);
        entry.insert(setKey, items(*set, itemName, hideInvisible, codeKey, rawKey, nameKey));
        list.append(entry);
    }
    return list;
}

QVariantList fileEntries(const Element& root, const char* name)
{
    QVariantList list;
    for (const Element* file : root.childrenNamed(QLatin1String(name))) {
        QVariantMap entry;
        insertScopes(entry, *file, 5);
        entry.insert(kFilePath, text(*file, "filepath"));
        list.append(entry);
    }
    return list;
}

// Expects typeCode and sizeCode to be filled in by the caller and writes the other fields. Fields
// for which the index has no matching element keep the values they came with.
void recordCurrentProduct(const Element& root, CurrentProduct& current)
{
    if (const Element* types = root.firstChild(QStringLiteral("booktype"))) {
        for (const Element* type : types->childrenNamed(QStringLiteral("booktype-item"))) {
            if (type->attribute(QStringLiteral("val")) != current.typeCode)
                continue;
            current.message = isFlagSet(*type, "message");
            current.convert = isFlagSet(*type, "convert");
            // The type assigns this flag either way, while the size check below can only turn it
            // on. The type must therefore come first, or it could overwrite a hidden size.
            current.hidden = isExactlyFalse(*type, "visible");
        }
    }
    // The size counts as hidden where a set offered for the type hides it.
    if (const Element* sizes = root.firstChild(QStringLiteral("size"))) {
        for (const Element* set : sizes->childrenNamed(QStringLiteral("size-set"))) {
            if (!scopeAdmits(scopeList(set->attribute(QStringLiteral("booktype"))), current.typeCode))
                continue;
            for (const Element* size : set->childrenNamed(QStringLiteral("size-item"))) {
                if (size->attribute(QStringLiteral("val")) == current.sizeCode && isExactlyFalse(*size, "visible"))
                    current.hidden = true;
            }
        }
    }
    for (const Element* message : root.childrenNamed(QStringLiteral("bookopen-message"))) {
        const QString type = message->attribute(QStringLiteral("booktype"));
        // The attribute is compared as a whole, not split like a scope list. The null test is
        // needed because Qt treats a null and an empty string as equal, so an absent attribute
        // would otherwise match an empty type code. With several matches the last message stays.
        if (!type.isNull() && type == current.typeCode)
            current.openMessage = displayName(message->text);
    }
}

void buildModel(const Element& root, const Switches& switches, QVariantMap& model)
{
    model.insert(kBookIndexID, text(root, "id"));
    model.insert(kBookIndexVersion, text(root, "version"));
    model.insert(kBookIndexChecksum, text(root, "checksum"));

    const Element* types = root.firstChild(QStringLiteral("booktype"));
    // The pickers get a type list even from an index without types, holding just the "not
    // selected" entry.
    if (types || switches.notSelectedEntry) {
        QVariantList list;
        if (switches.notSelectedEntry) {
            // The placeholder comes first and has an empty code, which tells it apart from a real
            // type.
            list.append(QVariantMap{{kBookTypeCode, QString()},
                                    {kBookTypeRaw, QString()},
                                    {kBookTypeName, platform::LocalizedStrings::localized(kStrLangNotSelected)}});
        }
        if (types) {
            list += items(*types, "booktype-item", switches.hideInvisible, kBookTypeCode, kBookTypeRaw,
                          kBookTypeName);
        }
        model.insert(kBookTypeList, list);
    }

    const auto store = [&](const QString& key, const std::optional<QVariantList>& list) {
        if (list)
            model.insert(key, *list);
    };
    // The scope count grows with the order of choices: sizes depend on the type (1), pages on type
    // and size (2), finishes on three codes and colour spaces on four. Invisible entries are
    // dropped for sizes but kept in the three lists after it.
    store(kSizeList, sets(root, "size", "size-set", 1, "size-item", switches.hideInvisible, kBookSizeSet,
                          kBookSizeCode, kBookSizeRaw, kBookSizeName));
    store(kPageList,
          sets(root, "page", "page-set", 2, "page-item", false, kPageSet, kPageCode, kPageRaw, kPageName));
    store(kFinishList, sets(root, "finish", "finish-set", 3, "finish-item", false, kFinishingSet, kFinishingCode,
                            kFinishingRaw, kFinishingName));
    store(kColorSpaceList, sets(root, "colorspace", "colorspace-set", 4, "colorspace-item", false, kColorSpaceSet,
                                kColorSpaceCode, kColorSpaceRaw, kColorSpaceName));

    // Unlike the lists above, these are stored even when empty, and their elements are read
    // directly below the root rather than from a container.
    model.insert(kBookSpecList, fileEntries(root, "spec"));
    model.insert(kOrderFormList, fileEntries(root, "orderform"));
    model.insert(kXMLFormatList, fileEntries(root, "xmlfmt"));
    model.insert(kUIList, fileEntries(root, "ui"));
}

} // namespace

bool readBookIndex(const QString& path, BookIndexUser user, QVariantMap& model, CurrentProduct* current)
{
    // Clearing first means a failed read leaves an empty model, not the content of an earlier one.
    model.clear();
    const Switches switches = switchesFor(user);
    const bool alerts = user == BookIndexUser::Pickers;
    // The file test runs before the checksum, so a missing path or a directory fails without being
    // hashed. Both failures raise the same alert.
    if (switches.checksumFirst && (!QFileInfo(path).isFile() || !TKRSha256::checkXmlSHA256(path))) {
        settings::DefinitionXml::alertFailure(settings::kLangErrXmlFailed, path);
        return false;
    }

    const DefinitionText document = readDefinitionText(path);
    // An unreadable file fails for each user, but a file without a document fails only for the
    // pickers; the others carry on to the root check and return true with an empty model.
    if (document.state == DefinitionText::Unreadable || (alerts && document.state == DefinitionText::NoDocument)) {
        if (alerts)
            settings::DefinitionXml::alertFailure(settings::kLangErrXmlReadFailed, path);
        return false;
    }
    // A different root element also counts as a successful read, so a caller must not take true to
    // mean that the model has entries.
    if (!document.root || document.root->name != QLatin1String("bookindex"))
        return true;

    buildModel(*document.root, switches, model);
    if (switches.recordCurrentProduct && current)
        recordCurrentProduct(*document.root, *current);
    return true;
}

QStringList scopeList(const QString& attribute)
{
    // Absent and empty attributes differ: null gives an empty list, "" gives a list with one empty
    // element, and "A,B" gives two. Spaces are kept, so "A, B" holds " B", which does not equal
    // "B".
    if (attribute.isNull())
        return {};
    return attribute.split(QLatin1Char(','));
}

bool scopeAdmits(const QStringList& list, const QString& code)
{
    return list.contains(code) || list.contains(kAllCodes);
}

bool scopeMatches(const QStringList& list, const QString& code)
{
    // Here the wildcard works in both directions: a code of kAllCodes matches even an empty list,
    // which scopeAdmits alone would refuse.
    return code == kAllCodes || scopeAdmits(list, code);
}

std::optional<QString> chosenFilePath(const QVariantList& fileEntries, const ProductCodes& product,
                                      EmptyCodeMatch emptyCodes)
{
    // Page count and finish may be left unchosen: an empty code is then met only
    // by "ALL", unless the caller lets an empty element meet it too.
    const auto admitsChosen = [emptyCodes](const QStringList& list, const QString& code) {
        // For an empty page code, the list ["10","20"] is refused and ["ALL"] is met. The list
        // [""], which comes from an empty attribute, is met only with
        // EmptyCodeMatch::EmptyElement.
        return list.contains(kAllCodes)
            || ((!code.isEmpty() || emptyCodes == EmptyCodeMatch::EmptyElement) && list.contains(code));
    };
    // The first entry that admits all five codes wins, so the order in the index decides between
    // overlapping entries. An entry without a path yields an empty text, which is distinct from
    // the nullopt returned when nothing fits.
    for (const QVariant& value : fileEntries) {
        const QVariantMap entry = value.toMap();
        if (scopeAdmits(entry.value(kBookTypeCode).toStringList(), product.bookType)
            && scopeAdmits(entry.value(kBookSizeCode).toStringList(), product.size)
            && admitsChosen(entry.value(kPageCode).toStringList(), product.page)
            && admitsChosen(entry.value(kFinishingCode).toStringList(), product.finish)
            && scopeAdmits(entry.value(kColorSpaceCode).toStringList(), product.colorSpace))
            return entry.value(kFilePath).toString();
    }
    return std::nullopt;
}

QVariantMap chosenFilePaths(const QVariantMap& bookIndexDict, const ProductCodes& product, EmptyCodeMatch emptyCodes)
{
    // Pairs each file list of the model with the settings key under which its chosen path is
    // returned.
    const std::pair<const QString*, const QString*> files[] = {{&kBookSpecList, &settings::kBookSpecFilePath},
                                                               {&kOrderFormList, &settings::kOrderFormFilePath},
                                                               {&kXMLFormatList, &settings::kXMLFormatFilePath},
                                                               {&kUIList, &settings::kUIFilePath}};
    QVariantMap paths;
    for (const auto& [list, key] : files) {
        // A list missing from the model reads as empty and finds nothing, so its key is left out
        // of the result; callers must expect fewer than four paths.
        if (const std::optional<QString> path = chosenFilePath(bookIndexDict.value(*list).toList(), product, emptyCodes))
            paths.insert(*key, *path);
    }
    return paths;
}

} // namespace catalogue
