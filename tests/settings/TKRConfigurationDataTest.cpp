/*
 * Exercises the values that TKRConfigurationData keeps in the user defaults, its lookups in the
 * system settings and its reading of the language and office files. Values are addressed by a
 * category and a key number, which become names inside one stored dictionary for each category.
 * Writes go through the store and are checked through its typed getters, in several tests also
 * directly in the defaults. Definition files are written with a stamp, and their failures are
 * expected as scripted alerts.
 */
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"

#include "ScriptedUiServices.h"
#include "SettingsFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

using settingsfixtures::writeStampedXml;
using Cat = TKRConfigurationData;

namespace {

class ConfigurationData : public ::testing::Test {
protected:
    TKRSystemSettings settings;
    TKRConfigurationData store{settings};
};

QString languageFile()
{
    // The root tag is passed without its closing bracket, leaving room for the stamp. The ids are
    // in mixed case and order is "2x" because the tests expect the language match to ignore case
    // and the number to be read up to the first character that is not a digit.
    return writeStampedXml(
        QStringLiteral("language.xml"), "<language version=\"1.0\"",
        QByteArray("  <item id=\"ja\" charset=\"charset_JA.xml\" pdfencoding=\"932\"/>\n"
                       "  <item id=\"En\" charset=\"charset_EN.xml\" pdfencoding=\"1252\" order=\"2x\"/>\n"
                       "</language>"));
}

QString officeFile()
{
    return writeStampedXml(
        QStringLiteral("office.xml"), "<office version=\"1.0\"",
        QByteArray("  <item id=\"NORTH\" type=\"A\" unit=\"mm\" bookindex=\"bookindex_north.xml\" "
                       "connect-server=\"true\" pirolex=\"pirolex_north.xml\">#OFFICE_NORTH</item>\n"
                       "  <item id=\"south\" type=\"B\" unit=\"inch\" bookindex=\"bookindex_south.xml\" "
                       "connect-server=\"false\">South &amp; Sons</item>\n"
                       "</office>"));
}

} // namespace

TEST_F(ConfigurationData, KeyNumbersNameTheStoredKeysOfEachCategory)
{
    struct Case {
        int category;
        int key;
        const char* name; // nullptr: not defined
    };
    const Case cases[] = {
        {0, 0, "bookindex"},     {0, 5, "connect-server"}, {0, 11, nullptr},
        {1, 0, "ActivationCode"}, {1, 4, "Password"}, {2, 0, "DocumentWindowAbsorbGuide"},
        {2, 18, "ReferenceFolder"}, {2, 19, nullptr},      {3, 5, "SelectBoxType"},
        {4, 3, "ShowOpenProgramFile"}, {5, 1, "ErrorFontName"}, {6, 8, "ColorSpaceFile"},
        {6, 9, "ColorSpaceKey"}, {7, 9, "autolayoutHorizontalDivider"}, {8, 0, "FileExtension"},
        {8, 1, nullptr},         {9, 0, "BookQueueID"},    {10, 9, "option"},
        {10, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.key);
        // Key numbers count from 0 within their category, so the same number means different
        // names: 9 is ColorSpaceKey in category 6 and option in category 10. Numbers outside the
        // range, such as 11 in category 0 or -1, give a null name.
        const QString name = TKRConfigurationData::keyString(c.key, c.category);
        if (c.name)
            EXPECT_EQ(name, QString::fromLatin1(c.name));
        else
            EXPECT_TRUE(name.isNull());
    }
    EXPECT_EQ(TKRConfigurationData::categoryString(0), "office");
    EXPECT_EQ(TKRConfigurationData::categoryString(10), "AutolayoutInfo");

    store.setConfigurationData(QStringLiteral("sRGB.icc"), Cat::kBookAttributes, Cat::BookAttributesKey::ColorSpaceFile);
    store.setConfigurationData(QStringLiteral("RGB"), Cat::kBookAttributes, Cat::BookAttributesKey::ColorSpaceKey);
    const QVariantMap stored = platform::UserDefaults::standard().dictionary("BookAttributes");
    EXPECT_EQ(stored.value("ColorSpaceFile"), "sRGB.icc");
    EXPECT_EQ(stored.value("ColorSpaceKey"), "RGB");
    EXPECT_EQ(store.configurationData(Cat::kBookAttributes, Cat::BookAttributesKey::ColorSpaceFile), "sRGB.icc");
    EXPECT_EQ(store.configurationData(Cat::kBookAttributes, Cat::BookAttributesKey::ColorSpaceKey), "RGB");
}

TEST_F(ConfigurationData, UndefinedKeysStoreNothingAndReadAsMissing)
{
    // An undefined key must not leave even an empty category behind, because a category that
    // exists is told apart from one never written.
    store.setConfigurationData(QStringLiteral("x"), Cat::kOffice, 11);
    store.setConfigurationIntData(3, Cat::kUserInfo, 5);
    EXPECT_FALSE(platform::UserDefaults::standard().contains("office"));
    EXPECT_FALSE(platform::UserDefaults::standard().contains("userinfo"));
    EXPECT_FALSE(store.configurationData(Cat::kOffice, 11).isValid());
    store.setConfigurationData(QVariant(), Cat::kBookAttributes, Cat::BookAttributesKey::BookTypeKey);
    EXPECT_FALSE(platform::UserDefaults::standard().contains("BookAttributes")) << "a value must be present";
}

TEST_F(ConfigurationData, ValuesReadBackAsTheirTypes)
{
    // The value is stored as the double 0.1 but read through a float: the nearest float to 0.1 is
    // 0.10000000149011612, so the getter's result does not equal what was stored.
    store.setConfigurationFloatData(0.1, Cat::kOrganizerInfo, Cat::OrganizerInfoKey::verticalDivider);
    EXPECT_EQ(store.configurationFloatData(Cat::kOrganizerInfo, Cat::OrganizerInfoKey::verticalDivider),
              0.10000000149011612);
    EXPECT_EQ(platform::UserDefaults::standard().dictionary("OrganizerInfo").value("verticalDivider"), 0.1)
        << "stored in double precision";

    // 4294967301 is 2^32 + 5. Cutting it to 32 bits would give 5; the getter answers the largest
    // int instead, so a value too large stays recognisable as large.
    store.setConfigurationIntData(4294967301LL, Cat::kProofBookInfo, Cat::ProofBookInfoKey::BookQueueID);
    EXPECT_EQ(store.configurationIntData(Cat::kProofBookInfo, Cat::ProofBookInfoKey::BookQueueID),
              std::numeric_limits<int>::max())
        << "read as 32 bits";
    store.setConfigurationIntData(-1, Cat::kProofBookInfo, Cat::ProofBookInfoKey::BookQueueID);
    EXPECT_EQ(store.configurationIntData(Cat::kProofBookInfo, Cat::ProofBookInfoKey::BookQueueID), -1);

    store.setConfigurationBoolData(true, Cat::kBox, Cat::BoxKey::FixBox);
    EXPECT_TRUE(store.configurationBoolData(Cat::kBox, Cat::BoxKey::FixBox));
    EXPECT_EQ(platform::UserDefaults::standard().dictionary("Box").value("FixBox").typeId(), QMetaType::Bool);

    // The office item's flag is copied as text and still reads as a flag.
    store.setConfigurationData(QStringLiteral("true"), Cat::kOffice, Cat::OfficeKey::connectServer);
    EXPECT_TRUE(store.configurationBoolData(Cat::kOffice, Cat::OfficeKey::connectServer));
    store.setConfigurationData(QStringLiteral("false"), Cat::kOffice, Cat::OfficeKey::connectServer);
    EXPECT_FALSE(store.configurationBoolData(Cat::kOffice, Cat::OfficeKey::connectServer));

    const QVariantMap options{{"caption", true}};
    store.setConfigurationData(options, Cat::kAutolayoutInfo, Cat::AutolayoutInfoKey::option);
    EXPECT_EQ(store.configurationData(Cat::kAutolayoutInfo, Cat::AutolayoutInfoKey::option).toMap(), options);

    store.deleteConfigurationData(Cat::kAutolayoutInfo, Cat::AutolayoutInfoKey::option);
    EXPECT_FALSE(store.configurationData(Cat::kAutolayoutInfo, Cat::AutolayoutInfoKey::option).isValid());
    EXPECT_TRUE(store.configurationCategoryDictionary(Cat::kAutolayoutInfo).has_value());
}

TEST_F(ConfigurationData, GuideColoursAreStoredComponentByComponent)
{
    // Each component has its own name, as GuideLineColorG for 20, and both colours share one
    // dictionary, so writing the second must leave the first in place.
    store.setGuideLineColorRGB(ColorRGB(10, 20, 30));
    store.setSmartGuideColorRGB(ColorRGB(236, 0, 140));
    const QVariantMap window = platform::UserDefaults::standard().dictionary("DocumentWindowSetting");
    EXPECT_EQ(window.value("GuideLineColorG").toLongLong(), 20);
    EXPECT_EQ(window.value("SmartGuideColorB").toLongLong(), 140);
    EXPECT_EQ(store.guideLineColorRGB(), ColorRGB(10, 20, 30));
    EXPECT_EQ(store.smartGuideColorRGB(), ColorRGB(236, 0, 140));
}

TEST_F(ConfigurationData, NeverWrittenCategoriesReadAsMissingValues)
{
    // The typed getters answer false, 0 and 0.0 for a value never written, which cannot be told
    // from a stored one; configurationData and the category dictionary show the absence.
    EXPECT_FALSE(store.configurationBoolData(Cat::kFontCombobox, Cat::FontComboboxKey::Invalid));
    EXPECT_EQ(store.configurationIntData(Cat::kProofBookInfo, Cat::ProofBookInfoKey::BookQueueID), 0);
    EXPECT_EQ(store.configurationFloatData(Cat::kOrganizerInfo, Cat::OrganizerInfoKey::x), 0.0);
    EXPECT_FALSE(store.configurationData(Cat::kUserInfo, Cat::UserInfoKey::UserID).isValid());
    EXPECT_FALSE(store.configurationCategoryDictionary(Cat::kUserInfo).has_value());

    // Without a key number the whole dictionary is stored in one go and its names are not checked,
    // so Unknown is kept beside Name.
    store.setConfigurationData(QVariantMap{{"Name", "Ada"}, {"Unknown", 1}}, Cat::kUserInfo);
    EXPECT_EQ(store.configurationData(Cat::kUserInfo, Cat::UserInfoKey::Name), "Ada");
    EXPECT_EQ(store.configurationCategoryDictionary(Cat::kUserInfo)->value("Unknown"), 1) << "a whole category is stored as given";
}

TEST_F(ConfigurationData, ConcurrentWritesToOneCategoryAreAllKept)
{
    // Ten threads write different keys of one dictionary. A write has to read, change and store
    // that dictionary in one step; otherwise a thread could put back an older copy and erase
    // another's value. Each key ends with its last round, so key 7 must hold 7 * 100 + 4 = 704.
    std::vector<std::thread> writers;
    for (int key = 0; key < 10; ++key)
        writers.emplace_back([this, key] {
            for (int round = 0; round < 5; ++round)
                store.setConfigurationIntData(key * 100 + round, Cat::kOrganizerInfo, key);
        });
    for (auto& t : writers)
        t.join();
    for (int key = 0; key < 10; ++key)
        EXPECT_EQ(store.configurationIntData(Cat::kOrganizerInfo, key), key * 100 + 4) << key;
}

TEST_F(ConfigurationData, DefaultsComeFromTheSystemSettingsSections)
{
    // Set directly, without a file. The values are texts, so the int and bool getters have to
    // convert: "34" becomes 34 and "yes" becomes true.
    settings.setSystemSettingTKRDic({{"BOX", QVariantMap{{"MAX_COUNT", "34"}, {"ORGLINKAGE", "yes"}}},
                                     {"BOX_JA", QVariantMap{{"MAX_COUNT", "12"}}}});
    EXPECT_EQ(store.defaultConfigurationData("BOX", "MAX_COUNT"), QStringLiteral("34"));
    EXPECT_FALSE(store.defaultConfigurationData("BOX", "NOPE"));
    EXPECT_FALSE(store.defaultConfigurationData("NOPE", "MAX_COUNT"));
    EXPECT_EQ(store.defaultConfigurationIntData("BOX", "MAX_COUNT"), 34);
    EXPECT_EQ(store.defaultConfigurationIntData("NOPE", "MAX_COUNT"), 0);
    EXPECT_TRUE(store.defaultConfigurationBoolData("BOX", "ORGLINKAGE"));

    EXPECT_EQ(store.defaultCategoryName("BOX"), QStringLiteral("BOX"));
    EXPECT_EQ(store.defaultCategoryName("BOX_%@"), QStringLiteral("BOX")) << "no language stored";
    platform::UserDefaults::standard().setValue("language", QVariantMap{{"id", "ja"}});
    // %@ is filled with the language id in capitals: ja gives BOX_JA, which exists. With en there
    // is no BOX_EN, so the name falls back to BOX; AUTO_LAYOUT has neither form and gives no name.
    EXPECT_EQ(store.defaultCategoryName("BOX_%@"), QStringLiteral("BOX_JA"));
    platform::UserDefaults::standard().setValue("language", QVariantMap{{"id", "en"}});
    EXPECT_EQ(store.defaultCategoryName("BOX_%@"), QStringLiteral("BOX"));
    EXPECT_FALSE(store.defaultCategoryName("AUTO_LAYOUT_%@"));
    settings.setSystemSettingTKRDic({});
    EXPECT_FALSE(store.defaultCategoryName("BOX"));
}

TEST_F(ConfigurationData, FirstPreferredLanguageFoundInTheFileWins)
{
    const QString languages = languageFile();
    const QString offices = officeFile();
    // The order of the preferences decides, not that of the file, where ja comes first. en-GB
    // matches the id En with its region left out and case ignored.
    platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{"en-GB", "ja-JP"});
    store.readDefinitionFiles(languages, offices);
    ASSERT_TRUE(store.languageInfoDic());
    const QVariantMap record = *store.languageInfoDic();
    EXPECT_EQ(record.value("id"), "En");
    EXPECT_EQ(record.value("charset"), "charset_EN.xml");
    // In a matched record the numeric attributes become 64-bit integers, and "2x" becomes 2.
    EXPECT_EQ(record.value("pdfencoding").typeId(), QMetaType::LongLong);
    EXPECT_EQ(record.value("pdfencoding").toLongLong(), 1252);
    EXPECT_EQ(record.value("order").toLongLong(), 2);

    ASSERT_TRUE(store.officeInfoList());
    const QVariantList offices2 = *store.officeInfoList();
    ASSERT_EQ(offices2.size(), 2);
    const QVariantMap north = offices2.at(0).toMap();
    EXPECT_EQ(north.value("name"), "#OFFICE_NORTH");
    EXPECT_EQ(north.value("id"), "NORTH");
    EXPECT_EQ(north.value("connect-server"), "true");
    EXPECT_EQ(north.value("pirolex"), "pirolex_north.xml");
    const QVariantMap south = offices2.at(1).toMap();
    EXPECT_EQ(south.value("name"), "South & Sons");
    EXPECT_FALSE(south.contains("pirolex"));
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());
}

TEST_F(ConfigurationData, WithoutAMatchTheFirstItemIsTakenAsText)
{
    platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{"de-DE", "fr"});
    store.readDefinitionFiles(languageFile(), officeFile());
    ASSERT_TRUE(store.languageInfoDic());
    const QVariantMap record = *store.languageInfoDic();
    EXPECT_EQ(record.value("id"), "ja");
    // Unlike in a matched record, the number stays a text here, so code that reads the record can
    // meet both types.
    EXPECT_EQ(record.value("pdfencoding"), QStringLiteral("932"));
}

TEST_F(ConfigurationData, AlteredOrUnreadableFilesAreReportedAndLeaveTheListsAbsent)
{
    const QString languages = languageFile();
    QFile file(languages);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray doc = file.readAll();
    // The replacement has the same length, so writing from the start leaves no old bytes at the
    // end. The checksum written earlier no longer fits the text.
    doc.replace("932", "933");
    file.seek(0);
    file.write(doc);
    file.close();
    // Stamped, so it passes the checksum, but its text is not UTF-8.
    const QString garbage = writeStampedXml(QStringLiteral("office-bad.xml"), "<office",
                                            "<item id=\"x\">\xff\xfe</item></office>");

    // Answers are queued before the read because each failure shows an alert that needs one; two
    // bad files need two.
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    store.readDefinitionFiles(languages, garbage);
    EXPECT_FALSE(store.languageInfoDic());
    EXPECT_FALSE(store.officeInfoList());
    const auto alerts = scriptedUi().alerts();
    ASSERT_EQ(alerts.size(), 2);
    const QString failed = platform::LocalizedStrings::localized("STR_LANG_ERR_XML_FAILED");
    EXPECT_NE(failed, "STR_LANG_ERR_XML_FAILED") << "the message is in the string table";
    EXPECT_EQ(alerts[0].title, platform::LocalizedStrings::localized("STR_LANG_ERR_XML_TITLE"));
    EXPECT_EQ(alerts[0].message, QString(failed).replace("%@", languages));
    EXPECT_EQ(alerts[0].buttons, QStringList{platform::LocalizedStrings::localized("STR_LANG_ERR_XML_OK_BTN")});
    // The unreadable office file passes its checksum and so gets the read message, not the
    // altered-file message of the first alert.
    EXPECT_EQ(alerts[1].message,
              platform::LocalizedStrings::localized("STR_LANG_ERR_XML_READ_FAILED").replace("%@", garbage));

    const QString noLanguages = writeStampedXml(QStringLiteral("language-empty.xml"), "<language",
                                                "<note id=\"EN\"/></language>");
    // The file is well formed but holds a note and no item. This counts as a failed read with an
    // alert, and not as an empty language.
    scriptedUi().expectAlert(0);
    store.readDefinitionFiles(noLanguages, officeFile());
    EXPECT_FALSE(store.languageInfoDic());
    EXPECT_EQ(scriptedUi().alerts().last().message,
              platform::LocalizedStrings::localized("STR_LANG_ERR_XML_READ_FAILED").replace("%@", noLanguages));

    scriptedUi().expectAlert(0);
    // A missing language file is reported as well, and the offices are still read: one list does
    // not depend on the other.
    store.readDefinitionFiles(languages + ".missing", officeFile());
    EXPECT_FALSE(store.languageInfoDic());
    EXPECT_TRUE(store.officeInfoList());
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
}
