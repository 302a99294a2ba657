#pragma once

#include <QString>
#include <QVariantMap>

#include <mutex>
#include <optional>

class AppDelegateState;

namespace platform {
class UserDefaults;
}

namespace settings {

// The collaboration with the photo-selection product, without its windows: the
// selection file in use ("pirolexFilePath" in the run-wide state and the user
// defaults), reading it into the run-wide collaboration dictionary, and the
// collaboration switch. Safe on any thread: a project task's worker restores a
// collaboration through it while the main thread may read.
//
// The switch changes no window: it posts kPirolexFlagNotification, on which
// the shell shows or closes the collaboration's folder palette.
class PirolexCollaboData {
public:
    // Over the shared run-wide state and the standard user defaults.
    PirolexCollaboData();
    PirolexCollaboData(AppDelegateState& state, platform::UserDefaults& userDefaults);
    PirolexCollaboData(const PirolexCollaboData&) = delete;
    PirolexCollaboData& operator=(const PirolexCollaboData&) = delete;

    // Reads the file at the state's pirolexFilePath. A missing file turns the
    // collaboration off. A usable file replaces the dictionary's four entries
    // (an order or a photo list the file lacks is removed); an unusable one
    // leaves the dictionary as it was. Whether the file was usable.
    bool makePirolexFileData();
    // A photo the collaboration takes: an image of an accepted type in RGB.
    static bool isValidFile(const QString& path);
    // The file in use; an empty path removes the user default. Written through.
    void setPirolexFilePath(const QString& path);
    // Stores the switch and posts kPirolexFlagNotification with it, on every call.
    void setPirolexFlag(bool on);

    // The dictionary entries a selection file gives (the keys of
    // SettingsKeys.h, order and photos only when not empty); nullopt when the
    // file is unusable. Reads the disk, changes nothing.
    static std::optional<QVariantMap> readPirolexFile(const QString& path);

private:
    AppDelegateState& m_state;
    platform::UserDefaults& m_userDefaults;
    std::mutex m_readMutex; // one read and store of the dictionary at a time
};

} // namespace settings
