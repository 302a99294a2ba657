/*
 * Exercises the path from a settings text file to the values the application starts with. A
 * dictionary of sections, set directly or loaded from a file, is checked against a table of ranges
 * and defaults. Loading also adds the screen's resolution and size. The start-up checks then use
 * that dictionary, through a TKRConfigurationData store, to put the window, album and box options
 * into the user defaults. A dictionary set by hand needs checkSystemSettingTKR() before its
 * defaults appear, while loading runs that check itself. The user defaults are reached through one
 * shared object, so the order of the steps inside a test matters.
 */
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TextValues.h"
#include "platform/UserDefaults.h"

#include "SettingsFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSizeF>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>


namespace {

// A missing section turns into an empty map, so a missing section and a missing key both end in
// the marker text. The marker keeps them apart from a key that is stored with an empty string.
QString entry(const QVariantMap& dictionary, const char* section, const char* key)
{
    const QVariant v = dictionary.value(QString::fromLatin1(section)).toMap().value(QString::fromLatin1(key));
    return v.isValid() ? v.toString() : QStringLiteral("<missing>");
}

// Each call writes to the same path, so a second call replaces the first file. The write is
// checked with EXPECT because ASSERT needs a function that returns void. The path is therefore
// returned even when writing fails.
QString writeSettingsFile(const QByteArray& text)
{
    const QString path = testsupport::sandboxDir() + QStringLiteral("/TKRSystem_TEST.tkr");
    EXPECT_TRUE(testsupport::writeFile(path, text));
    return path;
}

QString installedRoot()
{
    return TKRUtils::appRootFolderPath();
}

// GoogleTest builds a new fixture object for each test, so no test sees the dictionary another one
// left in this member. That does not extend to the user defaults, which live outside the fixture.
class SystemSettings : public ::testing::Test {
protected:
    TKRSystemSettings settings;
};

} // namespace

TEST_F(SystemSettings, OutOfBoundsAndMissingEntriesTakeTheirDefaults)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored; // nullptr: missing
        const char* expected;
    };
    // A value out of range is replaced by the default, not moved to the nearest bound: a limit of
    // 100 becomes 6, although 99 is accepted. An accepted value keeps its text, so "007" is not
    // rewritten as "7". Names are compared with their case, which is why "s" falls back to "S".
    const Case cases[] = {
        {"DOC_WND_LIMIT", "LIMIT_NUM", "0", "6"},
        {"DOC_WND_LIMIT", "LIMIT_NUM", "100", "6"},
        {"DOC_WND_LIMIT", "LIMIT_NUM", "99", "99"},
        {"FILE_SAVE_STYLE", "STYLE_NUM", nullptr, "1"},
        {"FILE_SAVE_STYLE", "STYLE_NUM", "3", "3"},
        {"FILE_SAVE_STYLE", "STYLE_NUM", "4", "1"},
        {"GUIDE_LINE_OPTION", "COLOR_B", "-1", "255"},
        {"GUIDE_LINE_OPTION", "COLOR_B", "256", "255"},
        {"GUIDE_LINE_OPTION", "COLOR_B", "255", "255"},
        {"CAUTION_LIMIT_RATIO", "MIN_LIMIT", "0", "50"},
        {"THUMB_SIZE", "BOX", "s", "S"},
        {"THUMB_SIZE", "BOX", "M", "M"},
        {"PRIORITY", "ORGANIZER", "0", "0"},
        {"PRIORITY", "ORGANIZER", nullptr, "1"},
        {"POSITION", "PIROLEX_FOLDER", "5", "1"},
        {"UNDO", "UPPERLIMIT", "007", "007"},
        {"UNDO", "UPPERLIMIT", "-3", "100"},
        {"TEMPLATE_SAVE", "TEXT_COLOR_G", "300", "64"},
        {"TEMPLATE_SAVE", "EDGE_SIZE", "0", "10"},
        {"BOX", "INCLUDESQUARE", "2", "0"},
        {"SERVER", "TIMEOUT", "0", "60"},
        {"SERVER", "TIMEOUT", "5", "5"},
        {"SERVER", "URL", nullptr, "https://www.vuzavuzod.com"},
        // Not a number: reads as 0, which the range accepts.
        {"DOCUMENT_DROP", "IMAGE_RESIZING", "off", "off"},
        {"JPEG", "WIDTH_HIGH", "abc", "abc"},
    };
    for (const Case& c : cases) {
        // The rows share one EXPECT line, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << " = " << (c.stored ? c.stored : "missing"));
        QVariantMap dictionary;
        // A null row leaves out the whole section and not just the key, so the check has to create
        // both.
        if (c.stored)
            dictionary.insert(c.section, QVariantMap{{c.key, QString::fromLatin1(c.stored)}});
        // Setting a dictionary replaces the former one. The second ORGANIZER row depends on this:
        // the "0" of an earlier row would otherwise survive and hide the default "1".
        settings.setSystemSettingTKRDic(dictionary);
        settings.checkSystemSettingTKR();
        EXPECT_EQ(entry(settings.systemSettingTKRDic(), c.section, c.key), QString::fromLatin1(c.expected));
    }
}

TEST_F(SystemSettings, AnEmptyDictionaryGetsEverySectionOfTheTable)
{
    settings.setSystemSettingTKRDic({});
    settings.checkSystemSettingTKR();
    const QVariantMap d = settings.systemSettingTKRDic();
    EXPECT_EQ(entry(d, "SMART_GUIDE", "COLOR_R"), "236");
    EXPECT_EQ(entry(d, "BOX", "MAX_COUNT"), "34");
    EXPECT_EQ(entry(d, "PREVIEW", "OVERLAP"), "50");
    EXPECT_EQ(entry(d, "THUMB_SIZE", "PIROLEX_FOLDER"), "S");
    EXPECT_EQ(entry(d, "THUMB_SIZE", "TOOLBAR"), "<missing>") << "only thumbnail palettes have sizes";
    // The count catches a key added to or lost from the section without naming each one.
    EXPECT_EQ(d.value("POSITION").toMap().size(), 14);
    // This key has no default in the table, so its value has to come from the settings file. The
    // test of the shipped files checks that it is there.
    EXPECT_EQ(entry(d, "JPEG", "WIDTH_HIGH"), "<missing>");
}

TEST_F(SystemSettings, LoadingAddsTheScreenAndRemembersIt)
{
    // The limit of 0 is out of range on purpose. It comes back as 6 below without a separate call
    // of the check, which shows that loading runs it. The spaces around the equals signs are not
    // part of the keys or values.
    const QString path = writeSettingsFile("[TEST_MODE]\nACTIVATE = 1\n[DOC_WND_LIMIT]\nLIMIT_NUM = 0\n");

    // Nothing known about the screen: zero size and 72 dpi.
    settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{});
    // The two display entries sit at the top level of the dictionary beside the sections, so they
    // are read directly and not through entry(). This first load must come before anything is
    // stored under "DisplayInfo", or the stored numbers would be used.
    QVariantMap d = settings.systemSettingTKRDic();
    EXPECT_EQ(d.value("DISPLAY_DPI").toDouble(), 72.0);
    EXPECT_EQ(d.value("DISPLAY_SIZE").toSizeF(), QSizeF(0, 0));
    EXPECT_EQ(entry(d, "DOC_WND_LIMIT", "LIMIT_NUM"), "6");
    EXPECT_TRUE(settings.isTestMode());

    // A stored measurement with a resolution of 0 still gives 72 dpi.
    platform::UserDefaults::standard().setValue(
        "DisplayInfo", QVariantMap{{"DisplayHorzPixel", 1440}, {"DisplayVertPixel", 900}, {"DisplayDpi", 0.0}});
    // Size and resolution fall back separately: the stored 1440 x 900 is taken although the stored
    // resolution of 0 is refused.
    settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{});
    d = settings.systemSettingTKRDic();
    EXPECT_EQ(d.value("DISPLAY_DPI").toDouble(), 72.0);
    EXPECT_EQ(d.value("DISPLAY_SIZE").toSizeF(), QSizeF(1440, 900));

    // The stored resolution serves a screen that cannot tell its size; its own pixels win.
    platform::UserDefaults::standard().setValue(
        "DisplayInfo", QVariantMap{{"DisplayHorzPixel", 1440}, {"DisplayVertPixel", 900}, {"DisplayDpi", 109.0}});
    // The measurement brings pixels but no resolution, so the result is mixed: 1920 x 1080 from
    // the screen and 109 dpi from the stored entry.
    settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{QSize(1920, 1080), 0, false});
    d = settings.systemSettingTKRDic();
    EXPECT_EQ(d.value("DISPLAY_DPI").toDouble(), 109.0);
    EXPECT_EQ(d.value("DISPLAY_SIZE").toSizeF(), QSizeF(1920, 1080));

    // A real measurement is used and kept for the next launch.
    settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{QSize(2560, 1440), 96.5, true});
    d = settings.systemSettingTKRDic();
    EXPECT_EQ(d.value("DISPLAY_DPI").toDouble(), 96.5);
    // These are the same three keys the fallback above reads, now overwritten: 1440 x 900 at 109
    // dpi has become 2560 x 1440 at 96.5 dpi.
    const QVariantMap remembered = platform::UserDefaults::standard().dictionary("DisplayInfo");
    EXPECT_EQ(remembered.value("DisplayHorzPixel").toLongLong(), 2560);
    EXPECT_EQ(remembered.value("DisplayVertPixel").toLongLong(), 1440);
    EXPECT_EQ(remembered.value("DisplayDpi").toDouble(), 96.5);
}

TEST_F(SystemSettings, UnreadableFileGivesAllDefaultsAndAMissingOneChangesNothing)
{
    // "KEEP" serves as a marker. It is still there if loading returns without touching the
    // dictionary, and gone once the dictionary has been replaced.
    settings.setSystemSettingTKRDic({{"KEEP", QVariantMap{{"A", "1"}}}});
    settings.loadSystemSettingTKR(testsupport::sandboxDir() + "/no-such.tkr", settings::DisplayMeasurement{});
    EXPECT_TRUE(settings.systemSettingTKRDic().contains("KEEP"));

    // A folder with the name of a settings file exists but cannot be read as one. That separates
    // this case from the missing file: the old dictionary is dropped and the table fills an empty
    // one, so UPPERLIMIT is 100.
    const QString dir = testsupport::sandboxDir() + "/a-folder.tkr";
    QDir().mkpath(dir);
    settings.loadSystemSettingTKR(dir, settings::DisplayMeasurement{});
    const QVariantMap d = settings.systemSettingTKRDic();
    EXPECT_FALSE(d.contains("KEEP"));
    EXPECT_EQ(entry(d, "UNDO", "UPPERLIMIT"), "100");
    EXPECT_FALSE(settings.isTestMode());
}

TEST_F(SystemSettings, TheShippedFilesHoldEveryTableKeyWithItsDefault)
{
    // The expected values come from checking an empty dictionary and not from a list written here,
    // so a default added to the table is compared without a change to this test.
    TKRSystemSettings defaults;
    defaults.setSystemSettingTKRDic({});
    defaults.checkSystemSettingTKR();
    const QVariantMap table = defaults.systemSettingTKRDic();
    for (const char* lang : {"EN", "JA"}) {
        const QString path = installedRoot() + QStringLiteral("/TKRSystem_%1.tkr").arg(QLatin1String(lang));
        // This has to stop the test. Loading a missing file changes nothing, so the second
        // language would be compared with the dictionary still held from the first.
        ASSERT_TRUE(QFile::exists(path)) << lang;
        settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{});
        const QVariantMap shipped = settings.systemSettingTKRDic();
        // The loop runs over the table, so sections and keys that are found in a file alone are
        // not compared.
        for (auto section = table.begin(); section != table.end(); ++section) {
            const QVariantMap keys = section.value().toMap();
            for (auto key = keys.begin(); key != keys.end(); ++key)
                EXPECT_EQ(shipped.value(section.key()).toMap().value(key.key()), key.value())
                    << lang << " [" << section.key().toStdString() << "] " << key.key().toStdString();
        }
        TKRConfigurationData store(settings);
        EXPECT_EQ(store.passwordKeyString().size(), 11) << lang;
    }
}

TEST_F(SystemSettings, TheShippedFilesHoldEverySectionTheApplicationReadsWithSensibleValues)
{
    // What the rest of the application reads without a default of the table:
    // a missing one reads as 0 or none there (an empty size list, a new text of 0 pt).
    struct Read {
        const char* section;
        QStringList keys;
    };
    const Read reads[] = {
        {"ZOOMLEVEL", {"LEVELCNT"}},
        {"FONTSIZE", {"FONTSIZECNT", "FONTSIZEDEFAULT"}},
        {"LINEWIDTH", {"LINEWIDTHCNT", "LINEWIDTHDEFAULT"}},
        {"PDF", {"WIDTH", "HEIGHT", "VERTICAL_LIMIT"}},
        {"JPEG", {"EXPORT", "REPLACE", "WIDTH_HIGH", "HEIGHT_HIGH", "WIDTH_LOW", "HEIGHT_LOW"}},
        {"TEMPLATE_SAVE", {"TEXT_FONT_NAME", "TEXT_FONT_SIZE", "JPEG_WIDTH", "JPEG_HEIGHT"}},
        {"AUTO_LAYOUT",
         {"CAPTION_SEQUENCE_START", "CAPTION_SEQUENCE_FORMAT", "CAPTION_LOCATION_PHOTO", "CAPTION_LOCATION",
          "CAPTION_COLOR_R", "CAPTION_COLOR_G", "CAPTION_COLOR_B", "KEY_LINE_SIZE", "KEY_LINE_COLOR_R",
          "KEY_LINE_COLOR_G", "KEY_LINE_COLOR_B", "BACK_COLOR_R", "BACK_COLOR_G", "BACK_COLOR_B", "SAMPLE_DPI",
          "FONT_SIZE_H", "CAPTION_FONT_SIZE"}},
        {"SHOW", {"TRIM_AREA", "GIANT_IMAGE_WARNING", "EXTENSION"}},
    };
    // A numbered list: its count key, its entries' key stem, the accepted
    // values and its default-index key (none: no default).
    struct List {
        const char* section;
        const char* count;
        const char* stem;
        // Both bounds are accepted values.
        double low, high;
        const char* defaultIndex;
    };
    // ZOOMLEVEL has no default-index key, so the index check is skipped for it. Its range does not
    // cover the entries -1 and 0, which are accepted separately below.
    const List lists[] = {
        {"FONTSIZE", "FONTSIZECNT", "FONTSIZE", 6, 72, "FONTSIZEDEFAULT"},
        {"LINEWIDTH", "LINEWIDTHCNT", "LINEWIDTH", 1, 100, "LINEWIDTHDEFAULT"},
        {"ZOOMLEVEL", "LEVELCNT", "LEVEL", 15, 400, nullptr},
    };
    for (const char* lang : {"EN", "JA"}) {
        SCOPED_TRACE(lang);
        settings.loadSystemSettingTKR(installedRoot() + QStringLiteral("/TKRSystem_%1.tkr").arg(QLatin1String(lang)),
                                      settings::DisplayMeasurement{});
        // Settings are reached by reference, so the lambda reads the file just loaded for this
        // language. It has to be called after the load.
        const auto text = [&](const char* section, const QString& key) {
            return settings.value(QString::fromLatin1(section), key);
        };
        for (const Read& read : reads) {
            for (const QString& key : read.keys)
                EXPECT_FALSE(text(read.section, key).isEmpty()) << "[" << read.section << "] " << key.toStdString();
        }
        // The map is made anew for each language, so the lists of the two files do not mix. Its
        // keys are std::string because plain character pointers would be ordered by address and
        // not by text.
        std::map<std::string, QList<double>> values;
        for (const List& list : lists) {
            SCOPED_TRACE(list.section);
            // The count decides which entries are looked at: a count of 3 for ZOOMLEVEL reads
            // LEVEL0, LEVEL1 and LEVEL2. A count of 0 skips the loop, which is why it is tested on
            // its own first.
            const int count = foundation::intValue(text(list.section, QString::fromLatin1(list.count)));
            EXPECT_GT(count, 0);
            for (int i = 0; i < count; ++i) {
                const QString value = text(list.section, QString::fromLatin1(list.stem) + QString::number(i));
                const double number = foundation::doubleValue(value);
                // -1 and 0 are choices and not percentages to be measured against 15 to 400. The
                // exception holds for the zoom list alone, so a font size of 0 still fails.
                const bool zoomChoice = QLatin1String(list.section) == QLatin1String("ZOOMLEVEL") && (number == -1 || number == 0);
                EXPECT_TRUE(zoomChoice || (number >= list.low && number <= list.high)) << i << ": " << value.toStdString();
                values[list.section] << number;
            }
            if (list.defaultIndex) {
                // The stored default is a position counted from 0, so with 10 entries the highest
                // valid one is 9.
                const int index = foundation::intValue(text(list.section, QString::fromLatin1(list.defaultIndex)));
                EXPECT_TRUE(index >= 0 && index < count) << index;
            }
        }
        const QList<double> sizes = values["FONTSIZE"];
        // QList::value() gives 0 for an index outside the list, -1 included. An empty list
        // therefore fails these comparisons without reading out of bounds.
        EXPECT_EQ(sizes.value(0), 6);
        EXPECT_EQ(sizes.value(sizes.size() - 1), 72);
        // The default is looked up by its position and then compared as a size, so inserting an
        // entry before the 12 point one means changing FONTSIZEDEFAULT too.
        EXPECT_EQ(sizes.value(foundation::intValue(text("FONTSIZE", QStringLiteral("FONTSIZEDEFAULT")))), 12);
        // Line widths are page pixels: at the products' 300 dpi, 0.25 to 10 points.
        const QList<double> widths = values["LINEWIDTH"];
        // A first width of 1 pixel gives 1 / 300 * 72 = 0.24 points and passes, while 2 pixels
        // give 0.48 and fail. For the last width the tolerance admits 41 pixels (9.84 points) and
        // 42 pixels (10.08 points), but not 40 (9.6 points).
        EXPECT_LE(widths.value(0) / 300 * 72, 0.25);
        EXPECT_NEAR(widths.value(widths.size() - 1) / 300 * 72, 10, 0.25);
        // Equal neighbours pass this test, since it asks for an order that does not fall.
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()) && std::is_sorted(widths.begin(), widths.end()));
        EXPECT_TRUE(values["ZOOMLEVEL"].contains(-1) && values["ZOOMLEVEL"].contains(100));

        // Sizes are a length with its unit, as the page export and the template copies read them.
        const std::pair<const char*, const char*> lengths[] = {
            {"PDF", "WIDTH"},       {"PDF", "HEIGHT"},     {"JPEG", "WIDTH_HIGH"},          {"JPEG", "HEIGHT_HIGH"},
            {"JPEG", "WIDTH_LOW"},  {"JPEG", "HEIGHT_LOW"}, {"TEMPLATE_SAVE", "JPEG_WIDTH"}, {"TEMPLATE_SAVE", "JPEG_HEIGHT"}};
        for (const auto& [section, key] : lengths) {
            // Both variables are filled by the call below. The && makes sure they are looked at
            // after it and just when it succeeds. Their starting values are renewed for each key,
            // so one length cannot pass with the result of the one before.
            double value = 0;
            QString unit;
            EXPECT_TRUE(TKRUtils::getValueAndUnit(&value, &unit, text(section, QString::fromLatin1(key)), false, true,
                                                  false)
                        && value > 0 && (unit == QLatin1String("pixel") || unit == QLatin1String("%")))
                << section << " " << key;
        }
        EXPECT_EQ(text("AUTO_LAYOUT", QStringLiteral("CAPTION_SEQUENCE_FORMAT")), QStringLiteral("#"));
        // 0 is taken by the automatic size, so list entries count from 1 here, unlike
        // FONTSIZEDEFAULT. That is why the upper bound includes the number of sizes: with 10
        // sizes, 10 is valid and 11 is not.
        const int captionSize = foundation::intValue(text("AUTO_LAYOUT", QStringLiteral("CAPTION_FONT_SIZE")));
        EXPECT_TRUE(captionSize >= 0 && captionSize <= sizes.size()) << "0 automatic, else a list entry";
    }
}

TEST_F(SystemSettings, TheShippedDefinitionFilesCarryValidChecksums)
{
    QDirIterator it(installedRoot() + "/root", {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_TRUE(TKRSha256::checkXmlSHA256(path)) << path.toStdString();
        ++files;
    }
    // An empty or misplaced folder would run the loop zero times and pass, so a least number of
    // files is required.
    EXPECT_GE(files, 4);
}

TEST_F(SystemSettings, StartUpCheckRebuildsTheWindowSettingsFromTheTable)
{
    // Just two options of SHOW are given and the check adds what the table holds. The expectations
    // further down depend on GIANT_IMAGE_WARNING being absent here.
    settings.setSystemSettingTKRDic({{"SHOW", QVariantMap{{"TRIM_AREA", "1"}, {"EXTENSION", "1"}}}});
    settings.checkSystemSettingTKR();
    TKRConfigurationData store(settings);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The office's unit matters because the window settings stored below have no ruler unit.
    // "pixel" then becomes unit number 3.
    defaults.setValue("office", QVariantMap{{"unit", "pixel"}});
    defaults.setValue("AlbumSetting", QVariantMap{{"DefaultSaveMode", 9}, {"DefaultColorSpace", 2}});
    // Each entry stands for one kind of input: a count below its range, a maximum that is kept, a
    // minimum that is in conflict with it, a flag and a colour the user chose, a colour just past
    // 255, and a key the rebuild does not know.
    defaults.setValue("DocumentWindowSetting",
                      QVariantMap{{"NumberOfOpenedWindow", 0}, {"MAX_LIMIT", 300}, {"MIN_LIMIT", 300},
                                  {"DocumentWindowVisibleRuler", false}, {"GuideLineColorR", 12},
                                  {"SmartGuideColorG", 256}, {"Stale", "x"}});
    defaults.setValue("ThumbnailsInfo", QVariantMap{{"Other", 1}});

    EXPECT_TRUE(settings.checkSettingDataValue(store));
    // This is a copy taken after the check, so the later changes to the user defaults do not alter
    // it.
    const QVariantMap window = defaults.dictionary("DocumentWindowSetting");
    EXPECT_EQ(window.value("NumberOfOpenedWindow").toInt(), 6);
    EXPECT_EQ(window.value("MAX_LIMIT").toInt(), 300);
    EXPECT_EQ(window.value("MIN_LIMIT").toInt(), 50) << "not below the decided maximum";
    EXPECT_EQ(window.value("DocumentWindowRulerUnit").toInt(), 3) << "missing: the office's unit";
    EXPECT_FALSE(window.value("DocumentWindowVisibleRuler").toBool());
    EXPECT_TRUE(window.value("DocumentWindowVisibleGuide").toBool());
    EXPECT_FALSE(window.value("ReferenceFolder").toBool());
    // The three colours show the three outcomes: 12 is stored and valid, so it stays; the missing
    // blue part gets the table's 255; the stored 256 is out of range and gives way to 0.
    EXPECT_EQ(window.value("GuideLineColorR").toInt(), 12);
    EXPECT_EQ(window.value("GuideLineColorB").toInt(), 255);
    EXPECT_EQ(window.value("SmartGuideColorG").toInt(), 0);
    EXPECT_TRUE(window.value("DocumentWindowTab").toBool());
    // These two flags follow the SHOW section set at the start: TRIM_AREA is "1" and gives true,
    // the absent GIANT_IMAGE_WARNING gives false.
    EXPECT_TRUE(window.value("ShowAreaOfTrimming").toBool());
    EXPECT_FALSE(window.value("ShowGiantImageWarning").toBool());
    EXPECT_FALSE(window.contains("Stale"));
    // The total shows that the dictionary is rebuilt as a whole, with missing keys added and
    // unknown ones dropped. It has to be raised when a new window setting is introduced.
    EXPECT_EQ(window.size(), 22);
    // Comparing the whole map also proves that the former "Other" entry is gone.
    EXPECT_EQ(defaults.dictionary("ThumbnailsInfo"), (QVariantMap{{"FileExtension", true}}));
    // The stored save mode 9 is replaced by 1, while the colour space 2 next to it is valid and
    // stays. One bad album value does not reset the others.
    EXPECT_EQ(store.configurationIntData(TKRConfigurationData::kAlbumSetting,
                                         TKRConfigurationData::AlbumSettingKey::DefaultSaveMode),
              1);
    EXPECT_EQ(store.configurationIntData(TKRConfigurationData::kAlbumSetting,
                                         TKRConfigurationData::AlbumSettingKey::DefaultColorSpace),
              2);

    // A stored but unknown unit is not treated like a missing one. The office still has "pixel",
    // yet the result is -1 and not 3.
    defaults.setValue("DocumentWindowSetting", QVariantMap{{"DocumentWindowRulerUnit", 7}});
    settings.checkSettingDataValue(store);
    EXPECT_EQ(defaults.dictionary("DocumentWindowSetting").value("DocumentWindowRulerUnit").toInt(), -1);
    // An office unit that is not recognised gives 2. The window settings are removed first because
    // the office is consulted when the ruler unit is missing, and the former step left one stored.
    defaults.setValue("office", QVariantMap{{"unit", "cubit"}});
    defaults.remove("DocumentWindowSetting");
    settings.checkSettingDataValue(store);
    EXPECT_EQ(defaults.dictionary("DocumentWindowSetting").value("DocumentWindowRulerUnit").toInt(), 2);
}

TEST_F(SystemSettings, BoxOptionsAreSeededOnlyOnce)
{
    settings.setSystemSettingTKRDic({});
    settings.checkSystemSettingTKR();
    TKRConfigurationData store(settings);
    settings.checkBoxSelectType(store);
    const QVariantMap box = platform::UserDefaults::standard().dictionary("Box");
    // The whole map is compared, so seeding must write these four keys and no others.
    EXPECT_EQ(box, (QVariantMap{{"SelectBoxType", true}, {"InterlockWithImages", true},
                                {"InterlockWithAspect", true}, {"IncludeSquare", false}}));

    // The user's choice differs from the seeded value, so a second seeding would show as a change
    // back to true.
    store.setConfigurationBoolData(false, TKRConfigurationData::kBox, TKRConfigurationData::BoxKey::SelectBoxType);
    settings.checkBoxSelectType(store);
    EXPECT_FALSE(store.configurationBoolData(TKRConfigurationData::kBox, TKRConfigurationData::BoxKey::SelectBoxType))
        << "the user's choice stays";
}
