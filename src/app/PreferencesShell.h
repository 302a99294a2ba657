#pragma once

#include "app/services/AppPreferencesServices.h"

class TKRAppllicationDelegate;

namespace app {

// The preferences command, answered by the delegate.
class PreferencesShell : public AppPreferencesServices {
public:
    explicit PreferencesShell(TKRAppllicationDelegate& delegate) : m_delegate(delegate) {}
    int openPreferneces() override;

private:
    TKRAppllicationDelegate& m_delegate;
};

} // namespace app
