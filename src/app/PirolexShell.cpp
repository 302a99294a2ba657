/*
 * Starts a collaboration from a file path received as a command, and keeps the folder palette in
 * step with the collaboration switch. The command path checks the file, asks the user, closes the
 * open book, then reads the file through m_data and sets the switch. A change of the switch comes
 * back as a notification, which the observer made in the constructor passes to pirolexFlagChanged
 * on the main thread.
 */
#include "app/PirolexShell.h"

#include "app/windows/AppKeys.h"
#include "app/services/AppPaletteServices.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "organizer/TKRPirolexCollaboOpenWindowController.h"
#include "platform/LocalizedStrings.h"
#include "platform/MainThread.h"
#include "platform/NotificationKeys.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace app {

PirolexShell::PirolexShell(TKRAppllicationDelegate& delegate)
    : m_delegate(delegate)
    , m_data(delegate.state(), platform::UserDefaults::standard())
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    m_flagObserver = platform::ObserverGuard(
        center, center.addObserver(settings::kPirolexFlagNotification, &m_data, [this](const platform::Notification& n) {
            const bool on = n.userInfo.value(platform::kNotificationObjectKey).toBool();
            // A project task's worker may switch; the palettes are the main
            // thread's. A hand-off that arrives after the shell has gone is dropped.
            const std::weak_ptr<int> alive = m_alive;
            platform::runOnMainThread(
                [this, alive, on] {
                    if (alive.lock())
                        pirolexFlagChanged(on);
                },
                false);
        }));
}

void PirolexShell::pirolexFlagChanged(bool on)
{
    AppPaletteServices* palettes = m_delegate.dockingManager();
    if (!palettes)
        return;
    AppDelegateState& state = m_delegate.state();
    if (!on)
        palettes->closeTab(project::kPaletteTabPirolex, QString());
    else if (state.displayMode() != AppDelegateState::OrganizerMode)
        palettes->displayTab(project::kPaletteTabPirolex, state.pirolexFilePath(), -1);
}

void PirolexShell::interprocessCommunication(const QVariantMap& userInfo)
{
    const QStringList commands = userInfo.value(appkeys::kCommands).toStringList();
    // Only the first command is used, and it must name an existing file; otherwise the message is
    // ignored without a prompt.
    if (commands.isEmpty() || !QFileInfo(commands.first()).isFile())
        return;
    const QString path = commands.first();
    // The answer is the index of the button in the list, so 0 is the yes button and any other
    // answer changes nothing.
    if (platform::alertWithButtonKeys(platform::localized("STR_COMMON_CONFIRMATION"),
                                      platform::localized("STR_PIROLEX_NEW_PIROLEX_START"),
                                      {"STR_WARNING_NOT_SAVE_PROJECT_YES_BTN", "STR_WARNING_NOT_SAVE_PROJECT_NO_BTN"})
        != 0)
        return;
    // Closing comes before the new path is stored, so a refused close leaves the current
    // collaboration as it was.
    if (m_delegate.getAlbumObject() && !m_delegate.closeBook())
        return;
    // Must precede makePirolexFileData, which takes no path of its own.
    setPirolexFilePath(path);
    if (!makePirolexFileData()) {
        setPirolexFlag(false);
        platform::alertWithButtonKeys(platform::localized("STR_COMMON_WARNING_TITLE"),
                                      platform::localized("STR_PIROLEX_INCORECT_PIROLEX_FILE"), {"STR_COMMON_OK_BTN"});
        return;
    }
    setPirolexFlag(true);
    platform::NotificationCenter::defaultCenter().post(appkeys::kReloadPirolexFolder);
    m_delegate.pirolexCollaboIntroduceInitialOperation();
}

int PirolexShell::runPirolexCollaboOpenWindow()
{
    TKRPirolexCollaboOpenWindowController window(QApplication::activeWindow());
    window.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size has to be settled by adjustSize before this, as centring depends on it. On an
        // available area 1920 wide starting at 0, a frame 600 wide gets its left edge at 660.
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return window.exec();
}

} // namespace app
