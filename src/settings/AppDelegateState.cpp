#include "settings/AppDelegateState.h"

#include "settings/TKRSystemSettings.h"

AppDelegateState& AppDelegateState::sharedInstance()
{
    static AppDelegateState state;
    return state;
}

int AppDelegateState::displayMode() const
{
    std::lock_guard lock(m_mutex);
    return m_displayMode;
}

void AppDelegateState::setDisplayMode(int mode)
{
    std::lock_guard lock(m_mutex);
    m_displayMode = mode;
}

bool AppDelegateState::isDisplayMargin() const
{
    std::lock_guard lock(m_mutex);
    return m_isDisplayMargin;
}

void AppDelegateState::setIsDisplayMargin(bool display)
{
    std::lock_guard lock(m_mutex);
    m_isDisplayMargin = display;
}

bool AppDelegateState::isNewAutolayout() const
{
    std::lock_guard lock(m_mutex);
    return m_isNewAutolayout;
}

void AppDelegateState::setIsNewAutolayout(bool newAutolayout)
{
    std::lock_guard lock(m_mutex);
    m_isNewAutolayout = newAutolayout;
}

bool AppDelegateState::isPirolexCollabo() const
{
    std::lock_guard lock(m_mutex);
    return m_isPirolexCollabo;
}

void AppDelegateState::setIsPirolexCollabo(bool collabo)
{
    std::lock_guard lock(m_mutex);
    m_isPirolexCollabo = collabo;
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

bool AppDelegateState::isTestMode() const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_isTestMode)
            return *m_isTestMode;
    }
    return TKRSystemSettings::sharedInstance().isTestMode();
}

void AppDelegateState::setIsTestMode(bool testMode)
{
    std::lock_guard lock(m_mutex);
    m_isTestMode = testMode;
}
