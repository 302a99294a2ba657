/*
 * Holds the system settings read from an INI file as dictionaries by section and key, and replaces
 * listed entries that are missing or out of bounds from tables of defaults. Loading follows a
 * fixed order: parse, fill in the defaults, hand the server timeout to the HTTP session, then add
 * the display measurement. m_mutex guards the dictionary and the test-mode flag. The checks of the
 * user's stored values use these settings as fallbacks, so loading has to come before them.
 */
#include "settings/TKRSystemSettings.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "foundation/FileError.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TKRUtils_units.h"
#include "platform/HttpSession.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSizeF>

#include <limits>

namespace {

// How accepted() judges a stored value. Range and AtLeast share one test and differ in the bounds
// their entries carry; Present takes whatever is stored.
enum class Rule { Range, AtLeast, Present, ThumbSize };

// One checked entry: where it stands, what is acceptable and the text that replaces anything else.
// The bounds are inclusive and matter for Range and AtLeast; entries with the other rules carry
// zeros.
struct Entry {
    const char* section;
    const char* key;
    Rule rule;
    int low;
    int high;
    const char* fallback;
};

// Upper bound of the AtLeast entries, which makes the second half of the shared range test true
// for any int.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// The defaults and bounds, in the order they are applied.
constexpr Entry kEntries[] = {
    {"UNDO", "UPPERLIMIT", Rule::AtLeast, 0, kNoLimit, "100"},
    {"DOCUMENT_QUALITY", "IMAGERATION", Rule::AtLeast, 0, kNoLimit, "50"},
    {"DOCUMENT_DROP", "IMAGE_RESIZING", Rule::Range, 0, 1, "1"},
    {"DOC_WND_LIMIT", "LIMIT_NUM", Rule::Range, 1, 99, "6"},
    {"IMAGE_SEPARATE_LIMIT", "LIMIT_NUM", Rule::AtLeast, 0, kNoLimit, "10240"},
    {"FILE_SAVE_STYLE", "STYLE_NUM", Rule::Range, 1, 3, "1"},
    {"RULER_OPTION", "SHOW", Rule::Range, 0, 1, "1"},
    {"GUIDE_LINE_OPTION", "SHOW", Rule::Range, 0, 1, "1"},
    {"GUIDE_LINE_OPTION", "ABSORB", Rule::Range, 0, 1, "1"},
    {"GUIDE_LINE_OPTION", "COLOR_R", Rule::Range, 0, 255, "0"},
    {"GUIDE_LINE_OPTION", "COLOR_G", Rule::Range, 0, 255, "0"},
    {"GUIDE_LINE_OPTION", "COLOR_B", Rule::Range, 0, 255, "255"},
    {"SMART_GUIDE", "SHOW", Rule::Range, 0, 1, "1"},
    {"SMART_GUIDE", "SHOW_POINTER", Rule::Range, 0, 1, "1"},
    {"SMART_GUIDE", "COLOR_R", Rule::Range, 0, 255, "236"},
    {"SMART_GUIDE", "COLOR_G", Rule::Range, 0, 255, "0"},
    {"SMART_GUIDE", "COLOR_B", Rule::Range, 0, 255, "140"},
    {"EXTENSION_MENU", "INTER_LOCK", Rule::Range, 0, 1, "0"},
    {"TEST_MODE", "ACTIVATE", Rule::Range, 0, 1, "0"},
    {"CAUTION_LIMIT_RATIO", "MAX_LIMIT", Rule::AtLeast, 1, kNoLimit, "500"},
    {"CAUTION_LIMIT_RATIO", "MIN_LIMIT", Rule::AtLeast, 1, kNoLimit, "50"},
    {"JPEG", "EXPORT", Rule::Range, 0, 1, "1"},
    {"JPEG", "REPLACE", Rule::Range, 0, 1, "1"},
    {"DOCUMENT_TAB", "DOC_TAB", Rule::Range, 0, 1, "1"},
    {"TOOLBAR", "TOOLBAR_LINE", Rule::AtLeast, 0, kNoLimit, "1"},
    {"ALIGN", "ALIGN_LINE", Rule::AtLeast, 0, kNoLimit, "1"},
    {"BOX", "AUTORELOCATION", Rule::Range, 0, 1, "1"},
    {"BOX", "BOXSELECTTYPE", Rule::Range, 0, 1, "1"},
    {"BOX", "ORGLINKAGE", Rule::Range, 0, 1, "1"},
    {"BOX", "ASPECTRATIO", Rule::Range, 0, 1, "1"},
    {"BOX", "INCLUDESQUARE", Rule::Range, 0, 1, "0"},
    {"BOX", "MAX_COUNT", Rule::AtLeast, 1, kNoLimit, "34"},
};

// A name added here gets a POSITION and a PRIORITY default at the next load.
constexpr const char* kPaletteNames[] = {"BOX", "ILLUST", "STENCIL", "MOUNT", "SLOPY", "PAGE", "FOLDER",
                                        "TOOLBAR", "ALIGN", "DOCUMENT", "ORGANIZER", "GUIDE_LINE",
                                        "PAGE_TEMPLATE", "PIROLEX_FOLDER"};
// The palettes with a THUMB_SIZE default: the list above without TOOLBAR, ALIGN, DOCUMENT and
// ORGANIZER. A new palette with thumbnails has to be added to both lists.
constexpr const char* kThumbnailPaletteNames[] = {"BOX", "ILLUST", "STENCIL", "MOUNT", "SLOPY",
                                                 "PAGE", "FOLDER", "GUIDE_LINE", "PAGE_TEMPLATE",
                                                 "PIROLEX_FOLDER"};

// Entries after the palette lists.
constexpr Entry kLaterEntries[] = {
    {"PANE_FIXED", "FIXED", Rule::Range, 0, 1, "0"},
    {"TEMPLATE_SAVE", "TEXT_COLOR_R", Rule::Range, 0, 255, "64"},
    {"TEMPLATE_SAVE", "TEXT_COLOR_G", Rule::Range, 0, 255, "64"},
    {"TEMPLATE_SAVE", "TEXT_COLOR_B", Rule::Range, 0, 255, "64"},
    {"TEMPLATE_SAVE", "EDGE_COLOR_R", Rule::Range, 0, 255, "255"},
    {"TEMPLATE_SAVE", "EDGE_COLOR_G", Rule::Range, 0, 255, "255"},
    {"TEMPLATE_SAVE", "EDGE_COLOR_B", Rule::Range, 0, 255, "255"},
    {"TEMPLATE_SAVE", "EDGE_SIZE", Rule::AtLeast, 1, kNoLimit, "10"},
    {"SHOW", "MENU_DESCRIPTION", Rule::Range, 0, 1, "0"},
    {"SHOW", "FOLDER_REFERENCE", Rule::Range, 0, 1, "1"},
    {"PREVIEW", "OVERLAP", Rule::AtLeast, 1, kNoLimit, "50"},
    {"SERVER", "URL", Rule::Present, 0, 0, "https://www.vuzavuzod.com"},
    // libcurl has no default; 60 s is what the original platform waited.
    {"SERVER", "TIMEOUT", Rule::AtLeast, 1, kNoLimit, "60"},
};

bool accepted(const Entry& entry, const QVariant& stored)
{
    // Must come before the rules, since Present would otherwise accept a missing entry.
    if (!stored.isValid())
        return false;
    switch (entry.rule) {
    case Rule::Present:
        return true;
    case Rule::ThumbSize: {
        const QString text = stored.toString();
        // The comparison is case-sensitive, so a lower-case "s" is replaced by the fallback.
        return text == QLatin1String("S") || text == QLatin1String("M") || text == QLatin1String("L");
    }
    case Rule::Range:
    case Rule::AtLeast: {
        // For LIMIT_NUM of DOC_WND_LIMIT the bounds are 1 and 99: 99 is kept, while 120 fails and
        // apply() writes "6".
        const int value = foundation::intValue(stored);
        return value >= entry.low && value <= entry.high;
    }
    }
    return false;
}

void apply(QVariantMap& dictionary, const Entry& entry)
{
    const QString section = QString::fromLatin1(entry.section);
    const QString key = QString::fromLatin1(entry.key);
    // A copy of the whole section, so writing it back changes one entry and keeps its neighbours
    // as the file had them. A missing section starts as an empty map and is created by the insert
    // below.
    QVariantMap values = dictionary.value(section).toMap();
    if (dictionary.contains(section) && accepted(entry, values.value(key)))
        return;
    values.insert(key, QString::fromLatin1(entry.fallback));
    dictionary.insert(section, values);
}

} // namespace

// The match is exact and case-sensitive. An empty or unknown unit ends as inch, so a ruler unit
// can be derived even when no office is stored.
foundation::Unit settings::unitFromOffice(const QString& unit)
{
    if (unit == QLatin1String("mm"))
        return foundation::Millimetre;
    if (unit == QLatin1String("inch"))
        return foundation::Inch;
    if (unit == QLatin1String("pixel"))
        return foundation::Pixel;
    if (unit == QLatin1String("percent"))
        return foundation::Percent;
    return foundation::Inch;
}

// The shared TKRConfigurationData keeps a reference to this object and asks it at each call, so a
// later load shows up there without rebuilding the store.
TKRSystemSettings& TKRSystemSettings::sharedInstance()
{
    static TKRSystemSettings settings;
    return settings;
}

void TKRSystemSettings::loadSystemSettingTKR()
{
    loadSystemSettingTKR(TKRUtils::systemSettingTKRFilePath(), measureMainScreen());
}

void TKRSystemSettings::loadSystemSettingTKR(const QString& path, const settings::DisplayMeasurement& screen)
{
    // Without the file the previous dictionary stays, no defaults are filled in and the HTTP
    // timeout is left alone. A file that exists but cannot be read goes on with an empty
    // dictionary, which the tables then fill.
    if (!QFileInfo::exists(path))
        return;
    foundation::FileError error;
    QVariantMap dictionary;
    if (const auto document = TKRUtils::readWindowsIniFile(path, &error)) {
        for (auto section = document->begin(); section != document->end(); ++section) {
            QVariantMap keys;
            for (auto entry = section->begin(); entry != section->end(); ++entry)
                keys.insert(entry.key(), entry.value());
            dictionary.insert(section.key(), keys);
        }
    }
    // Replaces everything, including the display entries of an earlier load, which is why they are
    // inserted again below. The checks must run before serverTimeout() reads the result. Each of
    // these calls locks m_mutex itself, so it is not held here.
    setSystemSettingTKRDic(dictionary);
    checkSystemSettingTKR();
    platform::HttpSession::shared().setTimeoutSeconds(serverTimeout());

    QSize size = screen.pixelSize;
    double dpi = screen.dpi;
    // Without a known physical size the record of an earlier run helps out. A pixel size with two
    // positive sides is kept, but the dpi is taken from the record even if the screen reported
    // one.
    if (!screen.physicalSizeKnown) {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        if (defaults.contains(settings::kDisplayInfo)) {
            const QVariantMap info = defaults.dictionary(settings::kDisplayInfo);
            if (size.isEmpty())
                size = QSize(foundation::intValue(info.value(settings::kDisplayHorzPixel)),
                             foundation::intValue(info.value(settings::kDisplayVertPixel)));
            dpi = foundation::doubleValue(info.value(settings::kDisplayDpi));
        }
        // Reached with no record as well as with a record that yields 0; either way later code
        // gets a dpi other than 0.
        if (dpi == 0)
            dpi = 72;
    }

    {
        // Both entries sit at the top level beside the sections although they are no dictionaries,
        // so value() finds no keys under them.
        std::lock_guard lock(m_mutex);
        m_dictionary.insert(settings::kDisplaySize, QSizeF(size));
        m_dictionary.insert(settings::kDisplayDpiEntry, dpi);
        const QVariant testMode = m_dictionary.value(QStringLiteral("TEST_MODE")).toMap().value(
            QStringLiteral("ACTIVATE"), QStringLiteral("0"));
        // The flag is set here, once per load. Putting in another dictionary through
        // setSystemSettingTKRDic does not change what isTestMode() returns.
        m_isTestMode = foundation::boolValue(testMode);
    }
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Written whether the figures were measured or taken over, so a later start without a physical
    // size finds the last ones used.
    defaults.setValue(settings::kDisplayInfo,
                      QVariantMap{{settings::kDisplayHorzPixel, qint64(size.width())},
                                  {settings::kDisplayVertPixel, qint64(size.height())},
                                  {settings::kDisplayDpi, dpi}});
    defaults.synchronize();
}

// Works on whatever dictionary is set at the moment. Running it twice gives the same result,
// because each fallback passes its own rule.
void TKRSystemSettings::checkSystemSettingTKR()
{
    std::lock_guard lock(m_mutex);
    for (const Entry& entry : kEntries)
        apply(m_dictionary, entry);
    // A position has to be 1 to 4, so a 5 becomes "1"; a priority below is kept whatever it says.
    for (const char* name : kPaletteNames)
        apply(m_dictionary, Entry{"POSITION", name, Rule::Range, 1, 4, "1"});
    for (const char* name : kPaletteNames)
        apply(m_dictionary, Entry{"PRIORITY", name, Rule::Present, 0, 0, "1"});
    for (const char* name : kThumbnailPaletteNames)
        apply(m_dictionary, Entry{"THUMB_SIZE", name, Rule::ThumbSize, 0, 0, "S"});
    for (const Entry& entry : kLaterEntries)
        apply(m_dictionary, entry);
}

// Returns a snapshot: later loads do not alter it, and changes made to it do not reach the
// settings.
QVariantMap TKRSystemSettings::systemSettingTKRDic() const
{
    std::lock_guard lock(m_mutex);
    return m_dictionary;
}

// A missing section becomes an empty map, so a missing section and a missing key both end as a
// null text.
QString TKRSystemSettings::value(const QString& section, const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const QVariant v = m_dictionary.value(section).toMap().value(key);
    return v.isValid() ? v.toString() : QString();
}

// Takes the dictionary as given; the defaults come in when checkSystemSettingTKR() runs.
void TKRSystemSettings::setSystemSettingTKRDic(const QVariantMap& dictionary)
{
    std::lock_guard lock(m_mutex);
    m_dictionary = dictionary;
}

QString TKRSystemSettings::serverURL() const
{
    return value(settings::kServerSection, settings::kServerUrlKey);
}

// After a load the tables have already ensured at least 1. The 60 here covers a call before any
// load, when the entry does not exist yet.
int TKRSystemSettings::serverTimeout() const
{
    const int seconds = foundation::intValue(value(settings::kServerSection, settings::kServerTimeoutKey));
    return seconds >= 1 ? seconds : 60;
}

bool TKRSystemSettings::isTestMode() const
{
    std::lock_guard lock(m_mutex);
    return m_isTestMode;
}

bool TKRSystemSettings::checkSettingDataValue()
{
    return checkSettingDataValue(TKRConfigurationData::sharedInstance());
}

// Repairs the user's stored values in three records: the album's save mode, the document window
// settings and the thumbnail settings. Good values are kept, and the rest is filled from
// constants, the office's unit or the system settings.
bool TKRSystemSettings::checkSettingDataValue(TKRConfigurationData& store)
{
    using Cat = TKRConfigurationData;
    using WindowKey = Cat::DocumentWindowSettingKey;
    // The raw variant is read besides the number because a missing mode also reads as 0, which
    // would not show that nothing was stored.
    const QVariant saveMode = store.configurationData(Cat::kAlbumSetting, Cat::AlbumSettingKey::DefaultSaveMode);
    const int mode = store.configurationIntData(Cat::kAlbumSetting, Cat::AlbumSettingKey::DefaultSaveMode);
    if (!saveMode.isValid() || mode < foundation::SingleFile || mode > foundation::PackagedImages)
        store.setConfigurationIntData(foundation::SingleFile, Cat::kAlbumSetting, Cat::AlbumSettingKey::DefaultSaveMode);

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // A snapshot to read from, while rebuilt starts empty. Just the keys handled below reach the
    // new record, so a document window key added to the store must be carried over here too, or
    // this check drops it.
    const QVariantMap old = defaults.dictionary(foundation::kDocumentWindowSetting);
    QVariantMap rebuilt;
    auto name = [](int key) { return Cat::keyString(key, Cat::kDocumentWindowSetting); };
    // The key's presence decides, not its value: a stored false stays false.
    auto keepBool = [&](const QString& key, bool fallback) {
        rebuilt.insert(key, old.contains(key) ? foundation::boolValue(old.value(key)) : fallback);
    };
    // A value outside the bounds is replaced, not clamped: with 0 to 255 a stored 300 becomes the
    // fallback, not 255. The fallback itself is not tested and relies on the bounds applied when
    // the settings were loaded.
    auto keepInt = [&](const QString& key, int low, int high, int fallback) {
        const QVariant v = old.value(key);
        const int stored = foundation::intValue(v);
        rebuilt.insert(key, qint64(v.isValid() && stored >= low && stored <= high ? stored : fallback));
    };
    // Reads from this object, not from the system settings the store was built with; the two are
    // the same for the shared instances.
    auto settingBool = [&](const char* section, const char* key) {
        return foundation::boolValue(value(QString::fromLatin1(section), QString::fromLatin1(key)));
    };
    auto settingInt = [&](const char* section, const char* key) {
        return foundation::intValue(value(QString::fromLatin1(section), QString::fromLatin1(key)));
    };

    for (int key : {WindowKey::DocumentWindowVisibleRuler, WindowKey::DocumentWindowVisibleGuide,
                    WindowKey::DocumentWindowAbsorbGuide, WindowKey::DocumentWindowVisibleSmartGuide,
                    WindowKey::DocumentWindowVisibleSmartPointer, WindowKey::DrawDescription})
        keepBool(name(key), true);
    keepBool(name(WindowKey::ReferenceFolder), false);

    const QString unitKey = name(WindowKey::DocumentWindowRulerUnit);
    // A stored unit outside the known range becomes -1, while an absent one is derived from the
    // office's unit. The two cases are kept apart, so a bad value does not lead to the office's
    // unit.
    if (old.contains(unitKey)) {
        const int unit = foundation::intValue(old.value(unitKey));
        rebuilt.insert(unitKey, qint64(unit >= foundation::Millimetre && unit <= foundation::Percent ? unit : -1));
    } else {
        const QString officeUnit
            = store.configurationData(Cat::kOffice, Cat::OfficeKey::unit).toString();
        rebuilt.insert(unitKey, qint64(settings::unitFromOffice(officeUnit)));
    }

    // This key has no number in the store's table, so its name is used directly, as with MAX_LIMIT
    // and MIN_LIMIT below.
    keepBool(settings::kDocumentWindowTab, settingBool("DOCUMENT_TAB", "DOC_TAB"));
    // One index picks the same colour component from all three arrays, so each must keep the order
    // R, G, B.
    const char* const colourKeys[] = {"COLOR_R", "COLOR_G", "COLOR_B"};
    const int guideKeys[] = {WindowKey::GuideLineColorR, WindowKey::GuideLineColorG, WindowKey::GuideLineColorB};
    const int smartKeys[] = {WindowKey::SmartGuideColorR, WindowKey::SmartGuideColorG, WindowKey::SmartGuideColorB};
    for (int i = 0; i < 3; ++i) {
        keepInt(name(guideKeys[i]), 0, 255, settingInt("GUIDE_LINE_OPTION", colourKeys[i]));
        keepInt(name(smartKeys[i]), 0, 255, settingInt("SMART_GUIDE", colourKeys[i]));
    }
    keepInt(name(WindowKey::NumberOfOpenedWindow), 1, 99, settingInt("DOC_WND_LIMIT", "LIMIT_NUM"));
    keepBool(name(WindowKey::AutoFittingOfImageSize), settingBool("DOCUMENT_DROP", "IMAGE_RESIZING"));
    keepBool(name(WindowKey::DocumentWindowInterLock), settingBool("EXTENSION_MENU", "INTER_LOCK"));

    const QString maxKey = QStringLiteral("MAX_LIMIT");
    const QString minKey = QStringLiteral("MIN_LIMIT");
    keepInt(maxKey, 0, std::numeric_limits<int>::max(), settingInt("CAUTION_LIMIT_RATIO", "MAX_LIMIT"));
    // Taken from rebuilt, so the maximum must be settled first. With a maximum of 500 a stored
    // minimum may be 0 to 499; 500 is refused and gives way to the settings' MIN_LIMIT, "50" by
    // default.
    const int maxLimit = foundation::intValue(rebuilt.value(maxKey));
    keepInt(minKey, 0, maxLimit - 1, settingInt("CAUTION_LIMIT_RATIO", "MIN_LIMIT"));

    // The tables hold no default for TRIM_AREA, GIANT_IMAGE_WARNING or EXTENSION, so these read as
    // off when the file leaves them out.
    keepBool(name(WindowKey::ShowAreaOfTrimming), settingBool("SHOW", "TRIM_AREA"));
    keepBool(name(WindowKey::ShowGiantImageWarning), settingBool("SHOW", "GIANT_IMAGE_WARNING"));
    defaults.setValue(foundation::kDocumentWindowSetting, rebuilt);

    // This record is rebuilt with its one key, so other entries in it are not carried over.
    const QVariantMap oldThumbnails = defaults.dictionary(settings::kThumbnailsInfo);
    const QString extensionKey = Cat::keyString(Cat::ThumbnailsInfoKey::FileExtension, Cat::kThumbnailsInfo);
    defaults.setValue(settings::kThumbnailsInfo,
                      QVariantMap{{extensionKey, oldThumbnails.contains(extensionKey)
                                                     ? foundation::boolValue(oldThumbnails.value(extensionKey))
                                                     : settingBool("SHOW", "EXTENSION")}});
    defaults.synchronize();
    // Bad values are repaired and not reported, so the result is true in every case.
    return true;
}

void TKRSystemSettings::checkBoxSelectType()
{
    checkBoxSelectType(TKRConfigurationData::sharedInstance());
}

void TKRSystemSettings::checkBoxSelectType(TKRConfigurationData& store)
{
    using Cat = TKRConfigurationData;
    // SelectBoxType marks whether the box options were set up before. Once it is stored, none of
    // the four is touched again, so the user's choices survive later starts.
    if (store.configurationData(Cat::kBox, Cat::BoxKey::SelectBoxType).isValid())
        return;
    // Asks the store, so the defaults come from the system settings it was built with, not from
    // this object.
    const std::optional<QString> section = store.defaultCategoryName(QStringLiteral("BOX"));
    // Without a section each option is false. With the tables' defaults the first three come out
    // true, and INCLUDESQUARE, whose fallback is "0", comes out false.
    auto option = [&](const char* key) {
        return section && store.defaultConfigurationIntData(*section, QString::fromLatin1(key)) != 0;
    };
    store.setConfigurationBoolData(option("BOXSELECTTYPE"), Cat::kBox, Cat::BoxKey::SelectBoxType);
    store.setConfigurationBoolData(option("ORGLINKAGE"), Cat::kBox, Cat::BoxKey::InterlockWithImages);
    store.setConfigurationBoolData(option("ASPECTRATIO"), Cat::kBox, Cat::BoxKey::InterlockWithAspect);
    store.setConfigurationBoolData(option("INCLUDESQUARE"), Cat::kBox, Cat::BoxKey::IncludeSquare);
}

settings::DisplayMeasurement TKRSystemSettings::measureMainScreen()
{
    settings::DisplayMeasurement m;
    // Without a GUI application the screen is not asked, and the caller gets the
    // default-constructed measurement.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return m;
    int horzPixel = 0;
    int vertPixel = 0;
    double horz = 0;
    double vert = 0;
    // A result of 0 means success. The pixel size is passed on in either case, so the caller has
    // to test it for being empty.
    m.physicalSizeKnown = TKRUtils::getDisplayDpi(&horzPixel, &vertPixel, &horz, &vert) == 0;
    m.pixelSize = QSize(horzPixel, vertPixel);
    // The horizontal figure stands for both directions; the vertical one is dropped.
    m.dpi = horz;
    return m;
}
