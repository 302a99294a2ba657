/*
 * Keeps the run-wide switches and layout records that different parts of the program share. Single
 * switches are atomics; the texts and dictionaries are guarded by m_mutex. The three questions at
 * the end look for a stored choice first and otherwise settle on a default, which they write back
 * where there is a record to hold it.
 */
#include "settings/AppDelegateState.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

AppDelegateState& AppDelegateState::sharedInstance()
{
    static AppDelegateState state;
    return state;
}

AppDelegateState::AppDelegateState()
    : AppDelegateState(TKRSystemSettings::sharedInstance(), platform::UserDefaults::standard())
{
}

AppDelegateState::AppDelegateState(const TKRSystemSettings& systemSettings, platform::UserDefaults& userDefaults)
    : m_systemSettings(systemSettings)
    , m_userDefaults(userDefaults)
{
}

bool AppDelegateState::isTestMode() const
{
    const int set = m_isTestMode.load();
    // A negative value means nothing was set in this run, so the system settings are asked anew on
    // each call.
    return set < 0 ? m_systemSettings.isTestMode() : set != 0;
}

bool AppDelegateState::updateWindowsInfoDictionary(const std::function<void(QVariantMap&)>& edit)
{
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return false;
    // The callback runs with m_mutex held, and the mutex is not recursive: calling a locking
    // method of this object from it would deadlock.
    edit(*m_windowsInfoDic);
    return true;
}

bool AppDelegateState::documentWindowIsTab()
{
    std::lock_guard lock(m_mutex);
    // The lock spans reading and writing back, so two callers here cannot interleave. The other
    // entries of the setting are kept.
    QVariantMap setting = m_userDefaults.dictionary(foundation::kDocumentWindowSetting);
    if (setting.contains(settings::kDocumentWindowTab))
        return foundation::boolValue(setting.value(settings::kDocumentWindowTab));
    setting.insert(settings::kDocumentWindowTab, true);
    m_userDefaults.setValue(foundation::kDocumentWindowSetting, setting);
    m_userDefaults.synchronize();
    return true;
}

bool AppDelegateState::isPaletteFixed()
{
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return false;
    if (m_windowsInfoDic->contains(settings::kPaletteFix))
        return foundation::boolValue(m_windowsInfoDic->value(settings::kPaletteFix));
    m_windowsInfoDic->insert(settings::kPaletteFix, false);
    return false;
}

bool AppDelegateState::isFolderReference()
{
    // Worked out before the lock is taken, so the configuration lookup does not run under m_mutex;
    // it is needed with or without a layout record.
    const bool byDefault
        = TKRConfigurationData(m_systemSettings)
              .defaultConfigurationBoolData(QStringLiteral("SHOW"), QStringLiteral("FOLDER_REFERENCE"));
    std::lock_guard lock(m_mutex);
    if (!m_windowsInfoDic)
        return byDefault;
    if (m_windowsInfoDic->contains(settings::kIsDisplayFolderReference))
        return foundation::boolValue(m_windowsInfoDic->value(settings::kIsDisplayFolderReference));
    m_windowsInfoDic->insert(settings::kIsDisplayFolderReference, byDefault);
    return byDefault;
}
