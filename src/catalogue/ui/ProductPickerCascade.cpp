/*
 * Holds the state of a five-level product choice, from book type down to colour space: for each
 * level a list, a position, a code and whether it is chosen and enabled. levelChanged reads one
 * level, redraws the list below and calls itself for that level, until colorSpaceStep ends the
 * run, so a change refreshes what depends on it. Position 0 is the placeholder and means "not
 * chosen", which is why the searches return 0 for "not found". The member given at construction
 * selects the rules that differ between the windows. checkChosen, productCodes and bookAttributes
 * read the result.
 */
#include "catalogue/ui/ProductPickerCascade.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "foundation/FoundationKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/SettingsKeys.h"

#include <QMetaType>

namespace catalogue {

namespace {

// How the entries and sets of one level are named in the index model.
struct LevelKeys {
    const QString& code;
    const QString& raw;
    const QString& name;
    const QString& list; // the model's list of sets (of entries for the book type)
    const QString& set;  // a set's entries; unused for the book type
};

const LevelKeys& keys(PickerLevel level)
{
    // Rows are indexed by the level's value, so their order must match PickerLevel.
    static const LevelKeys table[kPickerLevelCount] = {
        {kBookTypeCode, kBookTypeRaw, kBookTypeName, kBookTypeList, kBookTypeList},
        {kBookSizeCode, kBookSizeRaw, kBookSizeName, kSizeList, kBookSizeSet},
        {kPageCode, kPageRaw, kPageName, kPageList, kPageSet},
        {kFinishingCode, kFinishingRaw, kFinishingName, kFinishList, kFinishingSet},
        {kColorSpaceCode, kColorSpaceRaw, kColorSpaceName, kColorSpaceList, kColorSpaceSet},
    };
    return table[level];
}

// A level without a code is met only by "ALL".
bool scopeHolds(const QStringList& scope, const QString& code)
{
    // With the scope {"10", "20"}, the code "10" passes while "30" and an empty code fail.
    return scope.contains(kAllCodes) || (!code.isEmpty() && scope.contains(code));
}

// A product handed over from elsewhere: only text values are taken, anything
// else counts as an empty code.
QString pickerProductCode(const QVariantMap& product, const QString& key)
{
    const QVariant value = product.value(key);
    // A number 24 stored under the key yields "", not "24".
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("");
}

// The entry's text under key, "" when it has none.
QString entryText(const QVariantMap& entry, const QString& key)
{
    // Null and empty differ in this class: a null code means no entry was read and bookAttributes
    // omits the level, while "" is an entry without a code.
    const QString text = entry.value(key).toString();
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

ProductPickerCascade::ProductPickerCascade(PickerMember member) : m_member(member) {}

QVariantMap ProductPickerCascade::placeholder(PickerLevel level) const
{
    // At the size level every member but Autolayout gets the select text; at the other levels only
    // ChangeBook does, and not for the colour space.
    const bool selectText = level == kSizeLevel ? m_member != PickerMember::Autolayout
                                                : m_member == PickerMember::ChangeBook && level != kColorSpaceLevel;
    const QString text = platform::LocalizedStrings::localized(selectText ? kStrConvDefSelect : kStrLangNotSelected);
    QVariantMap entry{{keys(level).code, QStringLiteral("")},
                      {keys(level).raw, QStringLiteral("")},
                      {keys(level).name, text}};
    if (level == kColorSpaceLevel)
        entry.insert(kColorSpaceFile, QStringLiteral(""));
    return entry;
}

QString ProductPickerCascade::displayName(PickerLevel level, const QVariantMap& entry)
{
    return entry.value(keys(level).name).toString();
}

// Clears to null, not "". The list, its position and the enabled state stay, so the step that
// follows can still start from the stored position.
void ProductPickerCascade::forget(PickerLevel level)
{
    m_codes[level] = QString();
    m_values[level] = QString();
    m_selected[level] = false;
    if (level == kColorSpaceLevel)
        m_colorSpaceFile = QString();
}

// Stops at the first missing level, so at most one alert appears. Without a UiServices instance
// the answer is still false, just silently. A level that applyEnabling marked as chosen passes
// although it stands at its placeholder.
bool ProductPickerCascade::checkChosen() const
{
    static const QString* const missing[kPickerLevelCount]
        = {&kStrCreateErrSelectBook, &kStrCreateErrSelectSize, &kStrCreateErrSelectPage, &kStrCreateErrSelectFinish,
           &kStrCreateErrSelectColor};
    for (int level = 0; level < kPickerLevelCount; ++level) {
        if (m_selected[level])
            continue;
        if (platform::UiServices* ui = platform::UiServices::instance()) {
            platform::AlertRequest alert;
            alert.title = platform::LocalizedStrings::localized(kStrCommonTitle);
            alert.message = platform::LocalizedStrings::localized(*missing[level]);
            alert.buttons = {platform::LocalizedStrings::localized(kStrCreateOkBtn)};
            ui->alert(alert);
        }
        return false;
    }
    return true;
}

ProductCodes ProductPickerCascade::productCodes() const
{
    return {m_codes[kBookTypeLevel], m_codes[kSizeLevel], m_codes[kPageLevel], m_codes[kFinishLevel],
            m_codes[kColorSpaceLevel]};
}

QVariantMap ProductPickerCascade::bookAttributes() const
{
    static const std::pair<const QString*, const QString*> pairs[kPickerLevelCount]
        = {{&settings::kBookTypeKey, &settings::kBookTypeValue},
           {&settings::kSizeKey, &settings::kSizeValue},
           {&settings::kPageKey, &settings::kPageValue},
           {&settings::kFinishKey, &settings::kFinishValue},
           {&foundation::kColorSpaceKey, &settings::kColorSpaceValue}};
    QVariantMap attributes;
    for (int level = 0; level < kPickerLevelCount; ++level) {
        // Only null is skipped; a level at its placeholder has the code "" and is written with
        // empty texts.
        if (m_codes[level].isNull())
            continue;
        attributes.insert(*pairs[level].first, m_codes[level]);
        attributes.insert(*pairs[level].second, m_values[level]);
        if (level == kColorSpaceLevel)
            attributes.insert(foundation::kColorSpaceFile, m_colorSpaceFile);
    }
    return attributes;
}

int ProductPickerCascade::positionOfCode(PickerLevel level, const QString& code) const
{
    if (code.isEmpty())
        return 0;
    const QVariantList& content = m_lists[level].content;
    // Starts at 1 to pass over the placeholder; of entries with the same code the first wins.
    for (int i = 1; i < content.size(); ++i) {
        if (content.at(i).toMap().value(keys(level).code).toString() == code)
            return i;
    }
    return 0;
}

int ProductPickerCascade::positionOfRaw(PickerLevel level, const QString& raw) const
{
    // Unlike positionOfCode, only null ends the search early: an empty text is looked up and
    // matches the first entry without a raw value.
    if (raw.isNull())
        return 0;
    const QVariantList& content = m_lists[level].content;
    for (int i = 1; i < content.size(); ++i) {
        if (content.at(i).toMap().value(keys(level).raw).toString() == raw)
            return i;
    }
    return 0;
}

int ProductPickerCascade::stepPosition(PickerLevel level, PickerSender sender, int popUpIndex) const
{
    // The pop-up's index counts only when the pop-up is the sender. An index out of range, such as
    // -1, falls back to the placeholder.
    const int position = sender == PickerSender::PopUp ? popUpIndex : m_lists[level].selectionIndex;
    return position < 0 || position >= m_lists[level].content.size() ? 0 : position;
}

QString ProductPickerCascade::editText(PickerLevel level) const
{
    switch (level) {
    case kBookTypeLevel:
        return m_editBookType;
    case kSizeLevel:
        return m_editSize;
    case kFinishLevel:
        return m_editFinish;
    case kColorSpaceLevel:
        return m_editColor;
    default:
        return QString();
    }
}

// Governs both the remembered book-type position and the use of the photo-selection product's
// codes for unchosen levels.
bool ProductPickerCascade::remembersPositions() const
{
    return m_member == PickerMember::NewBook || m_member == PickerMember::Autolayout;
}

void ProductPickerCascade::readEntry(PickerLevel level, int position)
{
    const QVariantList& content = m_lists[level].content;
    if (position >= content.size())
        return; // an empty list: the level keeps no code
    const QVariantMap entry = content.at(position).toMap();
    m_codes[level] = entryText(entry, keys(level).code);
    m_values[level] = entryText(entry, keys(level).raw);
    if (level == kColorSpaceLevel)
        m_colorSpaceFile = entryText(entry, kColorSpaceFile);
}

void ProductPickerCascade::applyEnabling(PickerLevel level)
{
    // The colour space is enabled in colorSpaceStep instead.
    if (level == kBookTypeLevel || level == kColorSpaceLevel)
        return;
    const auto above = PickerLevel(level - 1);
    m_enabled[level] = m_selected[above];
    // A product for which the index names no page counts (or no finishes) is
    // made without that choice.
    if ((level == kPageLevel || level == kFinishLevel) && m_selected[above] && m_lists[level].content.size() <= 1) {
        // With only the placeholder in the page list, the page level counts as chosen, so the
        // finish can be enabled and checkChosen passes. Its code usually stays "", so only finish
        // sets whose page scope is "ALL" are then admitted.
        m_selected[level] = true;
        m_enabled[level] = false;
    }
}

// Serves the levels below the book type, whose own list holds entries and not sets. The result has
// at least the placeholder, even when no set is admitted.
QVariantList ProductPickerCascade::drawList(PickerLevel level) const
{
    QVariantList list{placeholder(level)};
    // Otherwise a size set scoped to "ALL" would be offered before a book type is chosen.
    if (m_member == PickerMember::Autolayout && level == kSizeLevel && !m_selected[kBookTypeLevel])
        return list;
    const QVariantMap& source
        = m_member == PickerMember::ChangeBook && level != kColorSpaceLevel ? m_bookSpecDict : m_bookIndexDict;
    // Only the first set that admits every choice above counts.
    for (const QVariant& value : source.value(keys(level).list).toList()) {
        const QVariantMap set = value.toMap();
        bool admitted = true;
        // For the page level this tests the set's book-type and size scopes; the codes above must
        // therefore be current before a list is drawn.
        for (int above = kBookTypeLevel; above < level && admitted; ++above)
            admitted = scopeHolds(set.value(keys(PickerLevel(above)).code).toStringList(), m_codes[above]);
        // Order in the index matters: an "ALL" set placed ahead of a specific one hides it.
        if (admitted)
            return list + set.value(keys(level).set).toList();
    }
    return list;
}

void ProductPickerCascade::levelChanged(PickerLevel level, PickerSender sender, int popUpIndex)
{
    if (level == kColorSpaceLevel) {
        colorSpaceStep(sender, popUpIndex);
        return;
    }
    // The position survives this and is read just below. The overrides that follow run in a fixed
    // order, and a later one replaces the position only if it finds an entry.
    forget(level);
    const int count = int(m_lists[level].content.size());
    int position = stepPosition(level, sender, popUpIndex);
    // With four entries, placeholder included, this takes position 3, whatever the pop-up shows.
    if (m_member == PickerMember::Autolayout && level == kPageLevel && m_selected[kSizeLevel] && count > 1)
        position = count - 1; // the autolayout sets the page count itself
    if (m_member == PickerMember::Autolayout && m_editFlg && level != kPageLevel) {
        if (const int found = positionOfRaw(level, editText(level)))
            position = found;
    }
    // Applies only to steps run by the pane, so a placeholder the user picks at this level stays.
    // The levels below run as the pane and can fall back to the book's earlier codes.
    if (m_member == PickerMember::ChangeBook && sender == PickerSender::Pane && position == 0) {
        if (const int found = positionOfCode(level, m_beforeCodes[level]))
            position = found;
    }
    m_lists[level].selectionIndex = position;
    m_selected[level] = position != 0;
    // Choosing the placeholder does not overwrite the remembered book type.
    if (level == kBookTypeLevel && m_selected[level] && remembersPositions())
        m_bookTypeSelectIndex = position;
    readEntry(level, position);
    // The product's code narrows the lists below, but the level stays unchosen here. This precedes
    // applyEnabling, so a level without entries gets the code as well before it is marked as
    // chosen. The nullptr for the book type is never dereferenced because of the level test.
    if (m_pirolexSelectBookDict && remembersPositions() && level != kBookTypeLevel && !m_selected[level]) {
        static const QString* const productKeys[] = {nullptr, &settings::kSizeKey, &settings::kPageKey,
                                                     &settings::kFinishKey};
        m_codes[level] = pickerProductCode(*m_pirolexSelectBookDict, *productKeys[level]);
        m_values[level] = QStringLiteral("");
    }
    applyEnabling(level);

    const auto next = PickerLevel(level + 1);
    // The change-book window fixes the book's colour space at its start.
    const bool colorSpaceFixed
        = m_member == PickerMember::ChangeBook && next == kColorSpaceLevel && !m_changeColorSpace;
    if (!colorSpaceFixed) {
        // m_codes[next] still holds the previous choice, since that level is forgotten only in its
        // own step. If it is "24" and the new list has "24" at position 2, position 2 is kept; if
        // the code is gone, the level returns to 0.
        m_lists[next].content = drawList(next);
        // A lower choice stays while the new list still offers its code.
        m_lists[next].selectionIndex = m_selected[level] ? positionOfCode(next, m_codes[next]) : 0;
    }
    // The code is null only when the book-type list is empty, and then ChangeBook alone asks, with
    // "". The callback runs before the lower steps, so it must not rely on their codes yet.
    if (level == kBookTypeLevel && m_pictureRequest
        && (m_member == PickerMember::ChangeBook || !m_codes[kBookTypeLevel].isNull()))
        m_pictureRequest(m_codes[kBookTypeLevel].isNull() ? QStringLiteral("") : m_codes[kBookTypeLevel]);
    if (colorSpaceFixed || (m_member == PickerMember::FavoriteEditor && next == kColorSpaceLevel))
        return;
    // Running as the pane makes the next step use the position just set and ignore any pop-up
    // index.
    levelChanged(next, PickerSender::Pane);
}

void ProductPickerCascade::colorSpaceStep(PickerSender sender, int popUpIndex)
{
    forget(kColorSpaceLevel);
    PickerList& list = m_lists[kColorSpaceLevel];
    qint64 position = 0;
    if (m_member == PickerMember::ChangeBook) {
        position = stepPosition(kColorSpaceLevel, sender, popUpIndex);
    } else {
        // The colour space follows the position the user last chose, across products.
        if (sender == PickerSender::PopUp)
            m_defaultColorSpace = popUpIndex;
        // The remembered position wins over the one levelChanged derived from the code. A pop-up
        // choice was stored just above, so it takes effect by the same way.
        if (m_selected[kFinishLevel]) {
            position = m_defaultColorSpace;
        } else {
            position = stepPosition(kColorSpaceLevel, sender, popUpIndex);
            if (m_member == PickerMember::Autolayout && m_editFlg) {
                if (const int found = positionOfRaw(kColorSpaceLevel, m_editColor))
                    position = found;
            }
        }
    }
    // A remembered position 2 in a list of two entries falls back to 0, but m_defaultColorSpace
    // keeps the 2 and it applies again once a longer list is drawn.
    if (position < 0 || position >= list.content.size())
        position = 0;
    list.selectionIndex = int(position);
    m_selected[kColorSpaceLevel] = position != 0;
    readEntry(kColorSpaceLevel, int(position));
    if (m_member == PickerMember::ChangeBook) {
        // With a fixed colour space the enabled state is left as it was; the save-format state is
        // not touched for ChangeBook in either case.
        if (m_changeColorSpace)
            m_enabled[kColorSpaceLevel] = m_selected[kFinishLevel];
        return;
    }
    m_enabled[kColorSpaceLevel] = m_selected[kFinishLevel];
    m_saveFormatEnabled = m_selected[kColorSpaceLevel];
}

} // namespace catalogue
