#pragma once

#include "app/services/AppPirolexServices.h"
#include "platform/NotificationCenter.h"
#include "settings/PirolexCollaboData.h"

#include <memory>

class TKRAppllicationDelegate;

namespace app {

// The collaboration with the photo-selection product as the shell runs it: the
// selection files it hands over, the start window, and the collaboration's
// folder palette, which follows the collaboration switch (tab 16, shown for
// the selection file unless the organizer is the current display, closed when
// the collaboration ends). Reading the file and the switch are
// settings::PirolexCollaboData's.
class PirolexShell : public AppPirolexServices {
public:
    explicit PirolexShell(TKRAppllicationDelegate& delegate);
    PirolexShell(const PirolexShell&) = delete;
    PirolexShell& operator=(const PirolexShell&) = delete;

    // "LaunchWithCommand": the first path of "commands" becomes the
    // collaboration file once the user agreed and the open book is closed.
    void interprocessCommunication(const QVariantMap& userInfo) override;
    bool makePirolexFileData() override { return m_data.makePirolexFileData(); }
    void setPirolexFilePath(const QString& path) override { m_data.setPirolexFilePath(path); }
    void setPirolexFlag(bool on) override { m_data.setPirolexFlag(on); }
    // The start window, centred, run modally; its choice.
    int runPirolexCollaboOpenWindow() override;

private:
    // Shows or closes the folder palette for the switch's new state (main thread).
    void pirolexFlagChanged(bool on);

    TKRAppllicationDelegate& m_delegate;
    settings::PirolexCollaboData m_data;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // watched by main-thread hand-offs
    platform::ObserverGuard m_flagObserver;
};

} // namespace app
