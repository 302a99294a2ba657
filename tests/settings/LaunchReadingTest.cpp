/*
 * Plays through the reading done at launch, with the shipped files and the shared settings objects
 * in place of fixtures. Copies are made first, then the settings, the language and office lists
 * and the text table are read, the table being named by the language record. A round trip through
 * the password encryption ends the run.
 */
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include "foundation/TKRUtils_folders.h"
#include "foundation/encryptionAES.h"
#include "platform/UserDefaults.h"

#include "ScriptedUiServices.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Makes the target folder and removes an older copy first, because QFile::copy fails when the
// target exists.
bool copyInto(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

// The launch reads the user's copies of the shipped files through the shared
// objects: the settings file of the language, the language and office lists,
// then the language's text table.
TEST(LaunchReading, TheSharedObjectsReadTheShippedFiles)
{
    // Has to come before the paths are asked for: with ja-JP first, the settings file is expected
    // to be TKRSystem_JA.tkr.
    platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{"ja-JP", "en"});
    ASSERT_TRUE(copyInto(TKRUtils::systemSettingTKROriginalFilePath(), TKRUtils::systemSettingTKRFilePath()));
    EXPECT_TRUE(TKRUtils::systemSettingTKRFilePath().endsWith("/TKRSystem_JA.tkr"));
    for (const char* name : {"language.xml", "office.xml", "charset_EN.xml", "charset_JA.xml"})
        ASSERT_TRUE(copyInto(TKRUtils::xmlOriginalRootFolderPath() + "/" + name,
                             TKRUtils::xmlRootFolderPath() + "/" + name))
            << name;

    TKRSystemSettings::sharedInstance().loadSystemSettingTKR();
    EXPECT_EQ(TKRSystemSettings::sharedInstance().value("DOC_WND_LIMIT", "LIMIT_NUM"), "6");
    EXPECT_TRUE(TKRSystemSettings::sharedInstance().systemSettingTKRDic().contains("DISPLAY_DPI"));

    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    // The test makes no read call for the lists; they are there once the shared store is asked, so
    // the copies above must already be in place.
    ASSERT_TRUE(store.languageInfoDic());
    EXPECT_EQ(store.languageInfoDic()->value("id"), "JA");
    ASSERT_TRUE(store.officeInfoList());
    EXPECT_GE(store.officeInfoList()->size(), 2);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    TKRSystemValues& values = TKRSystemValues::sharedInstance();
    const QString charset = store.languageInfoDic()->value("charset").toString();
    ASSERT_TRUE(values.setCharsetDic(TKRUtils::xmlRootFolderPath() + "/" + charset));
    const QVariantMap firstOffice = store.officeInfoList()->first().toMap();
    const QString officeName = values.stringFromCharset(firstOffice.value("name").toString());
    // A name that still starts with '#' was not replaced from the text table.
    EXPECT_FALSE(officeName.startsWith('#')) << officeName.toStdString();

    platform::UserDefaults::standard().setValue("office", firstOffice);
    const auto hours = values.getStrFromParamElement("#OFFICE_SUPPORT_HOURS[%office]");
    ASSERT_TRUE(hours);
    EXPECT_FALSE(hours->startsWith(QLatin1Char('#'))) << hours->toStdString();

    // The key is fetched a second time for decrypting, so the password comes back just if both
    // calls give the same key.
    const QString key = store.passwordKeyString();
    ASSERT_EQ(key.size(), 11);
    const auto stored = encryptionAES::encryptBase64String(QStringLiteral("my password"), key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(encryptionAES::decryptBase64String(*stored, store.passwordKeyString()), QStringLiteral("my password"));
}
