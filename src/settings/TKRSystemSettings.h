#pragma once

#include "foundation/TKRUtils_units.h"

#include <QSize>
#include <QString>
#include <QVariantMap>

#include <mutex>
#include <optional>

class TKRConfigurationData;

namespace settings {

// What the main screen told about itself.
struct DisplayMeasurement {
    QSize pixelSize{0, 0};  // zero when there is no screen
    double dpi = 0;         // horizontal resolution; meaningful only with physicalSizeKnown
    bool physicalSizeKnown = false;
};

// The ruler unit an office's "unit" gives: "mm", "inch", "pixel" and "percent"
// (compared exactly) their unit, anything else inch.
foundation::Unit unitFromOffice(const QString& unit);

} // namespace settings

// The system settings: the service's tuning of the application, read once at
// launch from the settings file of the interface language, completed with the
// defaults and bounds every reader relies on, plus the screen's size and
// resolution. One process-wide dictionary of section -> (key -> text), with
// "DISPLAY_SIZE" (QSizeF) and "DISPLAY_DPI" (double) beside the sections.
class TKRSystemSettings {
public:
    static TKRSystemSettings& sharedInstance();

    TKRSystemSettings() = default;
    TKRSystemSettings(const TKRSystemSettings&) = delete;
    TKRSystemSettings& operator=(const TKRSystemSettings&) = delete;

    // The launch step: the user's settings file and the main screen. The
    // server time-out read here becomes the shared HTTP session's.
    void loadSystemSettingTKR();
    // The same from a given file and screen measurement. A missing file changes
    // nothing; an unreadable one gives all defaults.
    void loadSystemSettingTKR(const QString& path, const settings::DisplayMeasurement& screen);
    // Applies the defaults and bounds to the dictionary as it stands.
    void checkSystemSettingTKR();

    // The whole dictionary (read only by convention).
    QVariantMap systemSettingTKRDic() const;
    // An entry's text; a null text when the section or key is missing.
    QString value(const QString& section, const QString& key) const;
    // Replaces the dictionary as read from a file, before the check.
    void setSystemSettingTKRDic(const QVariantMap& dictionary);
    bool isTestMode() const;
    // The service's scheme and host, where its web interface lives.
    QString serverURL() const;
    // Seconds a server request may stay silent before it ends.
    int serverTimeout() const;

    // The user-default dictionaries derived from the settings at every launch.
    bool checkSettingDataValue();
    bool checkSettingDataValue(TKRConfigurationData& store);
    // Seeds the layout-box options once.
    void checkBoxSelectType();
    void checkBoxSelectType(TKRConfigurationData& store);

    // The main screen as the foundation measures it; nothing known without a GUI application.
    static settings::DisplayMeasurement measureMainScreen();

private:
    mutable std::mutex m_mutex;
    QVariantMap m_dictionary;
    bool m_isTestMode = false;
};
