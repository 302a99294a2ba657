#include "app/PreferencesShell.h"

#include "app/TKRAppllicationDelegate.h"

int app::PreferencesShell::openPreferneces()
{
    return m_delegate.openPreferneces();
}
