/*
 * Passes the preferences command to the delegate and returns its result unchanged.
 */
#include "app/PreferencesShell.h"

#include "app/windows/TKRAppllicationDelegate.h"

int app::PreferencesShell::openPreferneces()
{
    return m_delegate.openPreferneces();
}
