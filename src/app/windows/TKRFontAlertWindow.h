#pragma once

#include "app/windows/TKRAlertWindow.h"

// The launch's warning about fonts that cannot be used in books. Its second
// button opens the service's page on fonts in the browser and leaves the
// warning up, as often as it is pressed; only OK ends it.
class TKRFontAlertWindow : public TKRAlertWindow {
public:
    using TKRAlertWindow::TKRAlertWindow;

    void onCancelButton() override;
};
