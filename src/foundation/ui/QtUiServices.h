#pragma once

#include "platform/UiServices.h"

namespace foundation {

// The UiServices the application installs: Qt message boxes and file dialogs,
// shown on the main thread whichever thread asks.
class QtUiServices : public platform::UiServices {
public:
    platform::AlertAnswer alert(const platform::AlertRequest& request) override;
    QStringList openPanel(const platform::OpenPanelRequest& request) override;
    QString savePanel(const platform::SavePanelRequest& request) override;
};

} // namespace foundation
