/*
 * Reads and writes user settings addressed by a category number and a key number, which a static
 * table turns into a dictionary name and an entry name. A write takes the category's dictionary
 * from the user defaults, changes it and puts the whole dictionary back under one lock; reads
 * fetch it afresh, so no setting is cached here. Fallback values come from the system settings
 * passed to the constructor. The language record and the office list stand apart: their getters
 * stay empty until readDefinitionFiles has run, which the shared instance does on creation.
 */
#include "settings/TKRConfigurationData.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <array>

namespace {

using Cat = TKRConfigurationData;

// One row of the table. It holds no category number, because its position in the table is that
// number.
struct Category {
    QString name;
    // Key number -> stored key name.
    QMap<int, QString> keys;
};

// The organizer's and the autolayout's window keys, which differ in the last one only.
QMap<int, QString> windowKeys(int lastNumber, const QString& lastKey)
{
    // The shared numbers run from 0 to 8, so lastNumber must lie outside them, or two entries
    // would claim the same map key. Both callers pass 9.
    return {{Cat::WindowInfoKey::view, QStringLiteral("view")},
            {Cat::WindowInfoKey::verticalDivider, QStringLiteral("verticalDivider")},
            {Cat::WindowInfoKey::horizontalDivider, QStringLiteral("horizontalDivider")},
            {Cat::WindowInfoKey::x, QStringLiteral("x")},
            {Cat::WindowInfoKey::y, QStringLiteral("y")},
            {Cat::WindowInfoKey::width, QStringLiteral("width")},
            {Cat::WindowInfoKey::height, QStringLiteral("height")},
            {Cat::WindowInfoKey::thumbnailRate, QStringLiteral("thumbnailRate")},
            {Cat::WindowInfoKey::dirPath, QStringLiteral("dirPath")},
            {lastNumber, lastKey}};
}

// Every category and key of the store, each name written once: the names
// other code reads as well come from their folders' key headers.
const std::array<Category, 11>& categories()
{
    // A row's position must equal its value in the Category enum: kBox is 3, so the box row stands
    // fourth. A new category goes at the end of both, and the array size grows with it. The order
    // of the keys inside a row is free, since each carries its own number.
    static const std::array<Category, 11> table = {{
        {foundation::kOffice,
         {{Cat::OfficeKey::bookindex, foundation::kOfficeBookIndex},
          {Cat::OfficeKey::id, QStringLiteral("id")},
          {Cat::OfficeKey::name, QStringLiteral("name")},
          {Cat::OfficeKey::type, QStringLiteral("type")},
          {Cat::OfficeKey::unit, QStringLiteral("unit")},
          {Cat::OfficeKey::connectServer, QStringLiteral("connect-server")}}},
        {settings::kUserInfo,
         {{Cat::UserInfoKey::ActivationCode, settings::kActivationCode},
          {Cat::UserInfoKey::Name, QStringLiteral("Name")},
          {Cat::UserInfoKey::Tel, QStringLiteral("Tel")},
          {Cat::UserInfoKey::UserID, QStringLiteral("UserID")},
          {Cat::UserInfoKey::Password, QStringLiteral("Password")}}},
        {foundation::kDocumentWindowSetting,
         {{Cat::DocumentWindowSettingKey::DocumentWindowAbsorbGuide, QStringLiteral("DocumentWindowAbsorbGuide")},
          {Cat::DocumentWindowSettingKey::AutoFittingOfImageSize, QStringLiteral("AutoFittingOfImageSize")},
          {Cat::DocumentWindowSettingKey::GuideLineColorR, QStringLiteral("GuideLineColorR")},
          {Cat::DocumentWindowSettingKey::GuideLineColorG, QStringLiteral("GuideLineColorG")},
          {Cat::DocumentWindowSettingKey::GuideLineColorB, QStringLiteral("GuideLineColorB")},
          {Cat::DocumentWindowSettingKey::NumberOfOpenedWindow, QStringLiteral("NumberOfOpenedWindow")},
          {Cat::DocumentWindowSettingKey::ShowAreaOfTrimming, QStringLiteral("ShowAreaOfTrimming")},
          {Cat::DocumentWindowSettingKey::ShowGiantImageWarning, QStringLiteral("ShowGiantImageWarning")},
          {Cat::DocumentWindowSettingKey::DocumentWindowRulerUnit, foundation::kDocumentWindowRulerUnit},
          {Cat::DocumentWindowSettingKey::DocumentWindowVisibleGuide, QStringLiteral("DocumentWindowVisibleGuide")},
          {Cat::DocumentWindowSettingKey::DocumentWindowVisibleRuler, QStringLiteral("DocumentWindowVisibleRuler")},
          {Cat::DocumentWindowSettingKey::DocumentWindowInterLock, QStringLiteral("DocumentWindowInterLock")},
          {Cat::DocumentWindowSettingKey::DocumentWindowVisibleSmartGuide,
           QStringLiteral("DocumentWindowVisibleSmartGuide")},
          {Cat::DocumentWindowSettingKey::DocumentWindowVisibleSmartPointer,
           QStringLiteral("DocumentWindowVisibleSmartPointer")},
          {Cat::DocumentWindowSettingKey::SmartGuideColorR, QStringLiteral("SmartGuideColorR")},
          {Cat::DocumentWindowSettingKey::SmartGuideColorG, QStringLiteral("SmartGuideColorG")},
          {Cat::DocumentWindowSettingKey::SmartGuideColorB, QStringLiteral("SmartGuideColorB")},
          {Cat::DocumentWindowSettingKey::DrawDescription, QStringLiteral("DrawDescription")},
          {Cat::DocumentWindowSettingKey::ReferenceFolder, QStringLiteral("ReferenceFolder")}}},
        {settings::kBox,
         {{Cat::BoxKey::IncludeSquare, QStringLiteral("IncludeSquare")},
          {Cat::BoxKey::InterlockWithImages, QStringLiteral("InterlockWithImages")},
          {Cat::BoxKey::InterlockWithAspect, QStringLiteral("InterlockWithAspect")},
          {Cat::BoxKey::Relocation, QStringLiteral("Relocation")},
          {Cat::BoxKey::FixBox, settings::kFixBox},
          {Cat::BoxKey::SelectBoxType, QStringLiteral("SelectBoxType")}}},
        {settings::kAlbumSetting,
         {{Cat::AlbumSettingKey::DefaultSaveMode, settings::kDefaultSaveMode},
          {Cat::AlbumSettingKey::DefaultColorSpace, QStringLiteral("DefaultColorSpace")},
          {Cat::AlbumSettingKey::ShowMsg64bit, QStringLiteral("ShowMsg64bit")},
          {Cat::AlbumSettingKey::ShowOpenProgramFile, QStringLiteral("ShowOpenProgramFile")}}},
        {QStringLiteral("FontCombobox"),
         {{Cat::FontComboboxKey::Invalid, QStringLiteral("Invalid")},
          {Cat::FontComboboxKey::ErrorFontName, QStringLiteral("ErrorFontName")}}},
        {foundation::kBookAttributes,
         {{Cat::BookAttributesKey::BookTypeKey, settings::kBookTypeKey},
          {Cat::BookAttributesKey::BookTypeValue, QStringLiteral("BookTypeValue")},
          {Cat::BookAttributesKey::SizeKey, settings::kSizeKey},
          {Cat::BookAttributesKey::SizeValue, QStringLiteral("SizeValue")},
          {Cat::BookAttributesKey::PageKey, settings::kPageKey},
          {Cat::BookAttributesKey::PageValue, QStringLiteral("PageValue")},
          {Cat::BookAttributesKey::FinishKey, settings::kFinishKey},
          {Cat::BookAttributesKey::FinishValue, QStringLiteral("FinishValue")},
          {Cat::BookAttributesKey::ColorSpaceFile, foundation::kColorSpaceFile},
          {Cat::BookAttributesKey::ColorSpaceKey, foundation::kColorSpaceKey},
          {Cat::BookAttributesKey::ColorSpaceValue, QStringLiteral("ColorSpaceValue")}}},
        {QStringLiteral("OrganizerInfo"), windowKeys(Cat::OrganizerInfoKey::autolayoutHorizontalDivider,
                                                      QStringLiteral("autolayoutHorizontalDivider"))},
        {settings::kThumbnailsInfo, {{Cat::ThumbnailsInfoKey::FileExtension, QStringLiteral("FileExtension")}}},
        {QStringLiteral("ProofBookInfo"),
         {{Cat::ProofBookInfoKey::BookQueueID, QStringLiteral("BookQueueID")},
          {Cat::ProofBookInfoKey::LinkOption, QStringLiteral("LinkOption")},
          {Cat::ProofBookInfoKey::AutoLinkage, QStringLiteral("AutoLinkage")}}},
        {QStringLiteral("AutolayoutInfo"), windowKeys(Cat::AutolayoutInfoKey::option, QStringLiteral("option"))},
    }};
    return table;
}

// Guards the array index for categoryString and keyString, the two places that look into the
// table.
bool validCategory(int category)
{
    // The lower bound matters because the callers cast to size_t, where -1 would become a huge
    // index.
    const bool valid = category >= 0 && category < int(categories().size());
    // A category outside the table is a programming error.
    Q_ASSERT_X(valid, "TKRConfigurationData", "category outside 0-10");
    // Q_ASSERT_X does nothing in release builds. There the log line and the false result remain,
    // the caller gets a null name, and the store is left as it was.
    if (!valid)
        qCritical("settings store: category %d does not exist", category);
    return valid;
}

} // namespace

TKRConfigurationData& TKRConfigurationData::sharedInstance()
{
    // The local static lets one thread build the store while others wait, so nobody receives it
    // before both definition files have been handled. The object is not deleted, so no destructor
    // runs for it at exit.
    static TKRConfigurationData* store = [] {
        auto* s = new TKRConfigurationData(TKRSystemSettings::sharedInstance());
        s->readDefinitionFiles(TKRUtils::languageXmlFilePath(), TKRUtils::officeXmlFilePath());
        return s;
    }();
    return *store;
}

TKRConfigurationData::TKRConfigurationData(const TKRSystemSettings& systemSettings)
    : m_systemSettings(systemSettings)
{
}

// The two files are independent: a failure in the first does not keep the second from being read,
// and a further call replaces both parts. No lock is taken for them, so this has to finish before
// other threads use the getters.
void TKRConfigurationData::readDefinitionFiles(const QString& languageXmlPath, const QString& officeXmlPath)
{
    readLanguageFile(languageXmlPath);
    readOfficeFile(officeXmlPath);
}

QString TKRConfigurationData::categoryString(int category)
{
    if (!validCategory(category))
        return QString();
    return categories()[size_t(category)].name;
}

bool TKRConfigurationData::isThumbnailFileExtension()
{
    const QString key = keyString(ThumbnailsInfoKey::FileExtension, kThumbnailsInfo);
    // An invalid variant converts to false, so extensions stay hidden until a value is stored.
    return platform::UserDefaults::standard().dictionary(settings::kThumbnailsInfo).value(key).toBool();
}

// The key number comes first here, while the read and write methods take the category first. Both
// are plain integers, so the compiler does not notice a swap. For a number the category lacks,
// such as 5 in kUserInfo with its keys 0 to 4, the map returns a null text, which the callers take
// as an undefined key.
QString TKRConfigurationData::keyString(int key, int witCategoryType)
{
    if (!validCategory(witCategoryType))
        return QString();
    return categories()[size_t(witCategoryType)].keys.value(key);
}

// The typed setters end here, so the check, the lock and the synchronizing apply to them as well.
// The type inside the variant is what gets stored.
void TKRConfigurationData::setConfigurationData(const QVariant& object, int category, int key)
{
    const QString dictionaryName = categoryString(category);
    const QString keyName = keyString(key, category);
    if (dictionaryName.isNull() || keyName.isNull() || !object.isValid())
        return;
    // The lock spans both the read and the write-back because the whole dictionary is replaced.
    // Without it, two threads storing x and y of one window could both start from the old
    // dictionary, and the later write would drop the other's entry.
    std::lock_guard lock(m_writeLock);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QVariantMap dictionary = defaults.dictionary(dictionaryName);
    dictionary.insert(keyName, object);
    defaults.setValue(dictionaryName, dictionary);
    defaults.synchronize();
}

void TKRConfigurationData::setConfigurationBoolData(bool value, int category, int key)
{
    setConfigurationData(QVariant(value), category, key);
}

// Kept as a 64-bit integer, but configurationIntData reads 32 bits, so callers should stay within
// the range of an int if they read it back that way.
void TKRConfigurationData::setConfigurationIntData(qint64 value, int category, int key)
{
    setConfigurationData(QVariant(value), category, key);
}

void TKRConfigurationData::setConfigurationFloatData(double value, int category, int key)
{
    setConfigurationData(QVariant(value), category, key);
}

// Makes four separate writes, each with its own lock, so a reader in between can see a new x
// beside an old width. The category must have window keys, because numbers 3 to 6 mean other
// things elsewhere: in kDocumentWindowSetting they begin with GuideLineColorG.
void TKRConfigurationData::setConfigurationWindowFrame(const QRectF& frame, int category)
{
    setConfigurationFloatData(frame.x(), category, WindowInfoKey::x);
    setConfigurationFloatData(frame.y(), category, WindowInfoKey::y);
    setConfigurationFloatData(frame.width(), category, WindowInfoKey::width);
    setConfigurationFloatData(frame.height(), category, WindowInfoKey::height);
}

// An undefined key and a key without a stored value both give an invalid variant; the result alone
// does not tell them apart.
QVariant TKRConfigurationData::configurationData(int category, int key) const
{
    const QString dictionaryName = categoryString(category);
    const QString keyName = keyString(key, category);
    if (dictionaryName.isNull() || keyName.isNull())
        return QVariant();
    return platform::UserDefaults::standard().dictionary(dictionaryName).value(keyName);
}

bool TKRConfigurationData::configurationBoolData(int category, int key) const
{
    return foundation::boolValue(configurationData(category, key));
}

int TKRConfigurationData::configurationIntData(int category, int key) const
{
    return foundation::intValue(configurationData(category, key));
}

// The detour through single precision changes most decimal fractions: a stored 0.1 comes back as
// about 0.1000000015. Compare such values with a tolerance.
double TKRConfigurationData::configurationFloatData(int category, int key) const
{
    return static_cast<double>(foundation::floatValue(configurationData(category, key)));
}

// Removes one entry under the same lock as the setters. The dictionary is written back even when
// the key was absent or was its last one, so the category's record is emptied and not itself
// removed.
void TKRConfigurationData::deleteConfigurationData(int category, int key)
{
    const QString dictionaryName = categoryString(category);
    const QString keyName = keyString(key, category);
    if (dictionaryName.isNull() || keyName.isNull())
        return;
    std::lock_guard lock(m_writeLock);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QVariantMap dictionary = defaults.dictionary(dictionaryName);
    dictionary.remove(keyName);
    defaults.setValue(dictionaryName, dictionary);
    defaults.synchronize();
}

std::optional<QVariantMap> TKRConfigurationData::configurationCategoryDictionary(int category) const
{
    const QString dictionaryName = categoryString(category);
    if (dictionaryName.isNull())
        return std::nullopt;
    // Reads the raw value instead of calling dictionary(), because a plain map could not show
    // whether the record is empty or absent. A stored value of another type also counts as absent.
    const QVariant stored = platform::UserDefaults::standard().value(dictionaryName);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

// Replaces the whole category: entries missing from the given dictionary are gone afterwards. The
// key names are not compared with the table, so the caller must use the names keyString gives.
void TKRConfigurationData::setConfigurationData(const QVariantMap& dictionary, int categoryType)
{
    const QString dictionaryName = categoryString(categoryType);
    if (dictionaryName.isNull())
        return;
    std::lock_guard lock(m_writeLock);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(dictionaryName, dictionary);
    defaults.synchronize();
}

// A component that was not stored reads as 0, so a guide colour nobody has set comes out as black.
// The range is not checked here; checkSettingDataValue in the system settings replaces components
// outside 0 to 255.
ColorRGB TKRConfigurationData::guideLineColorRGB() const
{
    using Key = DocumentWindowSettingKey;
    return ColorRGB(configurationIntData(kDocumentWindowSetting, Key::GuideLineColorR),
                    configurationIntData(kDocumentWindowSetting, Key::GuideLineColorG),
                    configurationIntData(kDocumentWindowSetting, Key::GuideLineColorB));
}

// Each component is a write of its own, so three dictionaries are stored in turn and a reader in
// between may get a mixed colour.
void TKRConfigurationData::setGuideLineColorRGB(const ColorRGB& color)
{
    using Key = DocumentWindowSettingKey;
    setConfigurationIntData(color.selectColorRed(), kDocumentWindowSetting, Key::GuideLineColorR);
    setConfigurationIntData(color.selectColorGreen(), kDocumentWindowSetting, Key::GuideLineColorG);
    setConfigurationIntData(color.selectColorBlue(), kDocumentWindowSetting, Key::GuideLineColorB);
}

ColorRGB TKRConfigurationData::smartGuideColorRGB() const
{
    using Key = DocumentWindowSettingKey;
    return ColorRGB(configurationIntData(kDocumentWindowSetting, Key::SmartGuideColorR),
                    configurationIntData(kDocumentWindowSetting, Key::SmartGuideColorG),
                    configurationIntData(kDocumentWindowSetting, Key::SmartGuideColorB));
}

void TKRConfigurationData::setSmartGuideColorRGB(const ColorRGB& color)
{
    using Key = DocumentWindowSettingKey;
    setConfigurationIntData(color.selectColorRed(), kDocumentWindowSetting, Key::SmartGuideColorR);
    setConfigurationIntData(color.selectColorGreen(), kDocumentWindowSetting, Key::SmartGuideColorG);
    setConfigurationIntData(color.selectColorBlue(), kDocumentWindowSetting, Key::SmartGuideColorB);
}

// A null text is how the system settings report a missing section or key; it becomes nullopt here
// so that callers can choose their own fallback.
std::optional<QString> TKRConfigurationData::defaultConfigurationData(const QString& section,
                                                                     const QString& key) const
{
    const QString value = m_systemSettings.value(section, key);
    if (value.isNull())
        return std::nullopt;
    return value;
}

bool TKRConfigurationData::defaultConfigurationBoolData(const QString& section, const QString& key) const
{
    return foundation::boolValue(m_systemSettings.value(section, key));
}

int TKRConfigurationData::defaultConfigurationIntData(const QString& section, const QString& key) const
{
    return foundation::intValue(m_systemSettings.value(section, key));
}

// For the base "BOX_%@" and a stored language id "ja" this tries "BOX_JA" first and then "BOX". A
// base without the placeholder, such as "BOX", is looked up unchanged in the first step.
std::optional<QString> TKRConfigurationData::defaultCategoryName(const QString& baseName) const
{
    // One snapshot serves both lookups, so a reload in between cannot mix two states of the
    // settings.
    const QVariantMap settings = m_systemSettings.systemSettingTKRDic();
    const QString languageId = platform::UserDefaults::standard()
                                   .dictionary(settings::kLanguage)
                                   .value(QStringLiteral("id"))
                                   .toString()
                                   .toUpper();
    QString name = baseName;
    name.replace(QLatin1String("%@"), languageId);
    // The type test is needed because the top level of the settings also holds the display size
    // and dpi, which are no sections.
    if (settings.value(name).typeId() == QMetaType::QVariantMap)
        return name;
    // Three characters is the length of "_%@". The cut is made on baseName, not on name, since the
    // inserted language id may have another length.
    if (baseName.size() >= 3) {
        const QString shorter = baseName.left(baseName.size() - 3);
        if (settings.value(shorter).typeId() == QMetaType::QVariantMap)
            return shorter;
    }
    return std::nullopt;
}

QString TKRConfigurationData::passwordKeyString() const
{
    return m_systemSettings.value(settings::kPasswordKeySection, settings::kPasswordKeyKey);
}

std::optional<QVariantMap> TKRConfigurationData::languageInfoDic() const
{
    return m_languageInfo;
}

std::optional<QVariantList> TKRConfigurationData::officeInfoList() const
{
    return m_officeList;
}

// Picks one language item from the file by the user's preferences, or the first item when none
// fits.
void TKRConfigurationData::readLanguageFile(const QString& path)
{
    // Cleared first, so that a file that fails to read leaves no record from an earlier call.
    m_languageInfo.reset();
    const auto root = settings::DefinitionXml::readVerified(path);
    if (!root)
        return;
    // These pointers refer to the children of root, so root must stay alive and unchanged while
    // the list is in use.
    QList<const settings::DefinitionXmlElement*> items;
    if (root->name == QLatin1String("language")) {
        for (const settings::DefinitionXmlElement& child : root->children) {
            if (child.name == QLatin1String("item"))
                items.append(&child);
        }
    }
    // A list without languages cannot give a record; say so rather than let the
    // start fail without a word.
    if (items.isEmpty()) {
        settings::DefinitionXml::alertFailure(settings::kLangErrXmlReadFailed, path);
        return;
    }

    // The preferences form the outer loop, so the user's order wins over the order in the file.
    // With the preferences "fr-CA" and "ja-JP" and the items "en" and "ja", French finds nothing
    // and "ja" is taken.
    for (const QString& preferred : platform::LocalizedStrings::preferredLanguages()) {
        // Two letters drop the region, so "ja-JP" is compared as "ja".
        const QString prefix = preferred.left(2);
        for (const settings::DefinitionXmlElement* item : items) {
            if (item->attribute(QStringLiteral("id")).compare(prefix, Qt::CaseInsensitive) != 0)
                continue;
            QVariantMap record;
            for (const auto& [name, value] : item->attributes) {
                // These two stay text; the remaining attributes of a matching item are stored as
                // 64-bit integers, so readers must expect both types in the record.
                if (name == QLatin1String("id") || name == QLatin1String("charset"))
                    record.insert(name, value);
                else
                    record.insert(name, qint64(foundation::intValue(value)));
            }
            m_languageInfo = record;
            return;
        }
    }
    // No preferred language is in the file, so its first item serves. Here every attribute stays
    // text, numbers included, so readers should convert values and not rely on their type.
    QVariantMap record;
    for (const auto& [name, value] : items.first()->attributes)
        record.insert(name, value);
    m_languageInfo = record;
}

// Turns each "item" under the root into a dictionary of its text and attributes, in file order.
void TKRConfigurationData::readOfficeFile(const QString& path)
{
    m_officeList.reset();
    const auto root = settings::DefinitionXml::readVerified(path);
    if (!root)
        return;
    QVariantList offices;
    if (root->name == QLatin1String("office")) {
        for (const settings::DefinitionXmlElement& child : root->children) {
            if (child.name != QLatin1String("item"))
                continue;
            // The element's text goes in first, so an attribute called "name" would overwrite it.
            QVariantMap office{{QStringLiteral("name"), child.text}};
            for (const auto& [name, value] : child.attributes)
                office.insert(name, value);
            offices.append(office);
        }
    }
    // A file that was read but has another root or no items gives an empty list, while one that
    // could not be read leaves nullopt. Unlike the language file, an empty list raises no alert
    // here.
    m_officeList = offices;
}
