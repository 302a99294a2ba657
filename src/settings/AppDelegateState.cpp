#include "settings/AppDelegateState.h"

#include "foundation/TextValues.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

AppDelegateState& AppDelegateState::sharedInstance()
{
    static AppDelegateState state(TKRSystemSettings::sharedInstance(), platform::UserDefaults::standard());
    return state;
}

AppDelegateState::AppDelegateState(const TKRSystemSettings& systemSettings, platform::UserDefaults& userDefaults)
    : m_systemSettings(systemSettings)
    , m_userDefaults(userDefaults)
{
}

bool AppDelegateState::isTestMode() const
{
    const int set = m_isTestMode.load();
    return set < 0 ? m_systemSettings.isTestMode() : set != 0;
}

QString AppDelegateState::pirolexFilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_pirolexFilePath;
}

void AppDelegateState::setPirolexFilePath(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_pirolexFilePath = path;
}

QVariantMap AppDelegateState::pirolexInfoDict() const
{
    std::lock_guard lock(m_mutex);
    return m_pirolexInfoDict;
}

void AppDelegateState::setPirolexInfoDict(const QVariantMap& info)
{
    std::lock_guard lock(m_mutex);
    m_pirolexInfoDict = info;
}

std::optional<QVariantMap> AppDelegateState::windowsInfoDictionary() const
{
    std::lock_guard lock(m_mutex);
    return m_windowsInfoDic;
}

void AppDelegateState::setWindowsInfoDictionary(std::optional<QVariantMap> record)
{
    std::lock_guard lock(m_mutex);
    m_windowsInfoDic = std::move(record);
}

bool AppDelegateState::updateWindowsInfoDictionary(const std::function<void(QVariantMap&)>& edit)
{
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return false;
    edit(*m_windowsInfoDic);
    return true;
}

std::optional<QVariantMap> AppDelegateState::paletteInfoDictionary() const
{
    std::lock_guard lock(m_mutex);
    return m_paletteInfoDic;
}

void AppDelegateState::setPaletteInfoDictionary(std::optional<QVariantMap> record)
{
    std::lock_guard lock(m_mutex);
    m_paletteInfoDic = std::move(record);
}

std::optional<QVariantMap> AppDelegateState::windowsInfoInitDictionary() const
{
    std::lock_guard lock(m_mutex);
    return m_windowsInfoInitDic;
}

void AppDelegateState::setWindowsInfoInitDictionary(std::optional<QVariantMap> record)
{
    std::lock_guard lock(m_mutex);
    m_windowsInfoInitDic = std::move(record);
}

bool AppDelegateState::documentWindowIsTab()
{
    std::lock_guard lock(m_mutex);
    QVariantMap setting = m_userDefaults.dictionary(settingskeys::kDocumentWindowSetting);
    if (setting.contains(settingskeys::kDocumentWindowTab))
        return boolValue(setting.value(settingskeys::kDocumentWindowTab));
    setting.insert(settingskeys::kDocumentWindowTab, true);
    m_userDefaults.setValue(settingskeys::kDocumentWindowSetting, setting);
    m_userDefaults.synchronize();
    return true;
}

bool AppDelegateState::isPaletteFixed()
{
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return false;
    if (m_windowsInfoDic->contains(settingskeys::kPaletteFix))
        return boolValue(m_windowsInfoDic->value(settingskeys::kPaletteFix));
    m_windowsInfoDic->insert(settingskeys::kPaletteFix, false);
    return false;
}

bool AppDelegateState::isFolderReference()
{
    const bool byDefault
        = TKRConfigurationData(m_systemSettings)
              .defaultConfigurationBoolData(QStringLiteral("SHOW"), QStringLiteral("FOLDER_REFERENCE"));
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return byDefault;
    if (m_windowsInfoDic->contains(settingskeys::kIsDisplayFolderReference))
        return boolValue(m_windowsInfoDic->value(settingskeys::kIsDisplayFolderReference));
    m_windowsInfoDic->insert(settingskeys::kIsDisplayFolderReference, byDefault);
    return byDefault;
}
