#include "settings/TKRConfigurationData.h"

#include "foundation/TextValues.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <array>
#include <initializer_list>

namespace {

struct CategoryKeys {
    const char* name;
    std::initializer_list<const char*> keys;
};

// Category number -> dictionary name and key number -> key name.
const std::array<CategoryKeys, 11> kCategories = {{
    {"office", {"bookindex", "id", "name", "type", "unit", "connect-server"}},
    // Key 0 is not defined for the user info.
    {"userinfo", {nullptr, "Name", "Tel", "UserID", "Password"}},
    {"DocumentWindowSetting",
     {"DocumentWindowAbsorbGuide", "AutoFittingOfImageSize", "GuideLineColorR", "GuideLineColorG",
      "GuideLineColorB", "NumberOfOpenedWindow", "ShowAreaOfTrimming", "ShowGiantImageWarning",
      "DocumentWindowRulerUnit", "DocumentWindowVisibleGuide", "DocumentWindowVisibleRuler",
      "DocumentWindowInterLock", "DocumentWindowVisibleSmartGuide", "DocumentWindowVisibleSmartPointer",
      "SmartGuideColorR", "SmartGuideColorG", "SmartGuideColorB", "DrawDescription", "ReferenceFolder"}},
    {"Box", {"IncludeSquare", "InterlockWithImages", "InterlockWithAspect", "Relocation", "FixBox",
             "SelectBoxType"}},
    {"AlbumSetting", {"DefaultSaveMode", "DefaultColorSpace", "ShowMsg64bit", "ShowOpenProgramFile"}},
    {"FontCombobox", {"Invalid", "ErrorFontName"}},
    {"BookAttributes",
     {"BookTypeKey", "BookTypeValue", "SizeKey", "SizeValue", "PageKey", "PageValue", "FinishKey",
      "FinishValue", "ColorSpaceFile", "ColorSpaceKey", "ColorSpaceValue"}},
    {"OrganizerInfo",
     {"view", "verticalDivider", "horizontalDivider", "x", "y", "width", "height", "thumbnailRate", "dirPath",
      "autolayoutHorizontalDivider"}},
    {"ThumbnailsInfo", {"FileExtension"}},
    {"ProofBookInfo", {"BookQueueID", "LinkOption", "AutoLinkage"}},
    {"AutolayoutInfo",
     {"view", "verticalDivider", "horizontalDivider", "x", "y", "width", "height", "thumbnailRate", "dirPath",
      "option"}},
}};

bool validCategory(int category)
{
    const bool valid = category >= 0 && category < int(kCategories.size());
    // A category outside the table is a programming error.
    Q_ASSERT_X(valid, "TKRConfigurationData", "category outside 0-10");
    if (!valid)
        qCritical("settings store: category %d does not exist", category);
    return valid;
}

} // namespace

TKRConfigurationData& TKRConfigurationData::sharedInstance()
{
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

void TKRConfigurationData::readDefinitionFiles(const QString& languageXmlPath, const QString& officeXmlPath)
{
    readLanguageFile(languageXmlPath);
    readOfficeFile(officeXmlPath);
}

QString TKRConfigurationData::categoryString(int category)
{
    if (!validCategory(category))
        return QString();
    return QString::fromLatin1(kCategories[size_t(category)].name);
}

QString TKRConfigurationData::keyString(int key, int witCategoryType)
{
    if (!validCategory(witCategoryType) || key < 0)
        return QString();
    const auto& keys = kCategories[size_t(witCategoryType)].keys;
    if (key >= int(keys.size()))
        return QString();
    const char* name = keys.begin()[key];
    return name ? QString::fromLatin1(name) : QString();
}

void TKRConfigurationData::setConfigurationData(const QVariant& object, int category, int key)
{
    const QString dictionaryName = categoryString(category);
    const QString keyName = keyString(key, category);
    if (dictionaryName.isNull() || keyName.isNull() || !object.isValid())
        return;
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

void TKRConfigurationData::setConfigurationIntData(qint64 value, int category, int key)
{
    setConfigurationData(QVariant(value), category, key);
}

void TKRConfigurationData::setConfigurationFloatData(double value, int category, int key)
{
    setConfigurationData(QVariant(value), category, key);
}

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

double TKRConfigurationData::configurationFloatData(int category, int key) const
{
    return static_cast<double>(foundation::floatValue(configurationData(category, key)));
}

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
    const QVariant stored = platform::UserDefaults::standard().value(dictionaryName);
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored.toMap();
}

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

ColorRGB TKRConfigurationData::guideLineColorRGB() const
{
    return ColorRGB(configurationIntData(kDocumentWindowSetting, 2), configurationIntData(kDocumentWindowSetting, 3),
                    configurationIntData(kDocumentWindowSetting, 4));
}

void TKRConfigurationData::setGuideLineColorRGB(const ColorRGB& color)
{
    setConfigurationIntData(color.selectColorRed(), kDocumentWindowSetting, 2);
    setConfigurationIntData(color.selectColorGreen(), kDocumentWindowSetting, 3);
    setConfigurationIntData(color.selectColorBlue(), kDocumentWindowSetting, 4);
}

ColorRGB TKRConfigurationData::smartGuideColorRGB() const
{
    return ColorRGB(configurationIntData(kDocumentWindowSetting, 14),
                    configurationIntData(kDocumentWindowSetting, 15),
                    configurationIntData(kDocumentWindowSetting, 16));
}

void TKRConfigurationData::setSmartGuideColorRGB(const ColorRGB& color)
{
    setConfigurationIntData(color.selectColorRed(), kDocumentWindowSetting, 14);
    setConfigurationIntData(color.selectColorGreen(), kDocumentWindowSetting, 15);
    setConfigurationIntData(color.selectColorBlue(), kDocumentWindowSetting, 16);
}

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

std::optional<QString> TKRConfigurationData::defaultCategoryName(const QString& baseName) const
{
    const QVariantMap settings = m_systemSettings.systemSettingTKRDic();
    const QString languageId = platform::UserDefaults::standard()
                                   .dictionary(settingskeys::kLanguage)
                                   .value(QStringLiteral("id"))
                                   .toString()
                                   .toUpper();
    QString name = baseName;
    name.replace(QLatin1String("%@"), languageId);
    if (settings.value(name).typeId() == QMetaType::QVariantMap)
        return name;
    if (baseName.size() >= 3) {
        const QString shorter = baseName.left(baseName.size() - 3);
        if (settings.value(shorter).typeId() == QMetaType::QVariantMap)
            return shorter;
    }
    return std::nullopt;
}

QString TKRConfigurationData::passwordKeyString() const
{
    return m_systemSettings.value(settingskeys::kPasswordKeySection, settingskeys::kPasswordKeyKey);
}

std::optional<QVariantMap> TKRConfigurationData::languageInfoDic() const
{
    return m_languageInfo;
}

std::optional<QVariantList> TKRConfigurationData::officeInfoList() const
{
    return m_officeList;
}

void TKRConfigurationData::readLanguageFile(const QString& path)
{
    m_languageInfo.reset();
    const auto root = settings::DefinitionXml::readVerified(path);
    if (!root)
        return;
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
        settings::DefinitionXml::alertFailure(settingskeys::kLangErrXmlReadFailed, path);
        return;
    }

    for (const QString& preferred : platform::LocalizedStrings::preferredLanguages()) {
        const QString prefix = preferred.left(2);
        for (const settings::DefinitionXmlElement* item : items) {
            if (item->attribute(QStringLiteral("id")).compare(prefix, Qt::CaseInsensitive) != 0)
                continue;
            QVariantMap record;
            for (const auto& [name, value] : item->attributes) {
                if (name == QLatin1String("id") || name == QLatin1String("charset"))
                    record.insert(name, value);
                else
                    record.insert(name, qint64(foundation::intValue(value)));
            }
            m_languageInfo = record;
            return;
        }
    }
    QVariantMap record;
    for (const auto& [name, value] : items.first()->attributes)
        record.insert(name, value);
    m_languageInfo = record;
}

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
            QVariantMap office{{QStringLiteral("name"), child.text}};
            for (const auto& [name, value] : child.attributes)
                office.insert(name, value);
            offices.append(office);
        }
    }
    m_officeList = offices;
}
