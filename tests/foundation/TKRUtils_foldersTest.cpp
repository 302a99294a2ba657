/*
 * Checks the path functions as plain strings, then the readers of the preference files on real
 * files. Expected user paths hang off the test sandbox, and expected installed paths hang off the
 * VZ_INSTALLED_ROOT environment variable. Some paths also depend on the shared
 * platform::UserDefaults::standard() store, so those tests write the keys "office" or
 * "AppleLanguages" first and ask for the path afterwards. The last test puts missing, broken and
 * wrongly shaped files in the preferences folder and looks at what the readers return.
 */
#include "foundation/TKRUtils_folders.h"

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FolderLayout, RootsFollowTheXdgFoldersAndTheInstalledTree)
{
    const QString sandbox = testsupport::sandboxDir();
    EXPECT_EQ(TKRUtils::userLibraryApplicationSupportPath(), sandbox + "/data");
    EXPECT_EQ(TKRUtils::appUserVeldonetFolderPath(), sandbox + "/data/Veldonet");
    EXPECT_EQ(TKRUtils::appUserRootFolderPath(), sandbox + "/data/Veldonet/VuzavuzodZoriv2");
    EXPECT_EQ(TKRUtils::PreferencesPath(), sandbox + "/config/Veldonet");
    // Compared with the store's own answer instead of a literal, because both sides have to name
    // the same file.
    EXPECT_EQ(TKRUtils::userDefaultsPlistPath(), platform::UserDefaults::standardFilePath());

    // cleanPath drops a trailing slash and resolves "..", as the comparisons below are on exact
    // strings. An unset variable would leave an empty root, so the test stops there.
    const QString installed = QDir::cleanPath(qEnvironmentVariable("VZ_INSTALLED_ROOT"));
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(TKRUtils::appRootFolderPath(), installed);
    // Holds only while the installed root itself ends in /Veldonet/VuzavuzodZoriv2, the same tail
    // the user root has.
    EXPECT_EQ(TKRUtils::libraryApplicationSupportPath() + "/Veldonet/VuzavuzodZoriv2", installed);
    EXPECT_EQ(TKRUtils::PreferencesOriginalPath(), installed + "/Preferences");
    EXPECT_EQ(TKRUtils::imageEffectPlistOriginalPath(),
              installed + "/Preferences/com.veldonet.DOVODIVAD_Uzodu_2.imageEffect.plist");
}

TEST(FolderLayout, MaterialFoldersExistInBothTrees)
{
    const QString user = TKRUtils::appUserRootFolderPath();
    const QString installed = TKRUtils::appRootFolderPath();
    // An original and its user copy must share one folder name beneath their two roots. Only
    // strings are compared; no folder is looked up on disk.
    const struct {
        QString original, userCopy, name;
    } rows[] = {
        {TKRUtils::boxOriginalRootFolderPath(), TKRUtils::boxRootFolderPath(), "Template"},
        {TKRUtils::boxALOriginalRootFolderPath(), TKRUtils::boxALRootFolderPath(), "TemplateAL"},
        {TKRUtils::katanukiOriginalRootFolderPath(), TKRUtils::katanukiRootFolderPath(), "Mask"},
        {TKRUtils::illustOriginalRootFolderPath(), TKRUtils::illustRootFolderPath(), "Illust"},
        {TKRUtils::boardOriginalRootFolderPath(), TKRUtils::boardRootFolderPath(), "Board"},
        {TKRUtils::guideLineOriginalRootFolderPath(), TKRUtils::guideLineRootFolderPath(), "GuideLine"},
        {TKRUtils::pageTemplateOriginalRootFolderPath(), TKRUtils::pageTemplateRootFolderPath(), "PageTpl"},
        {TKRUtils::sloppyBorderOriginalRootFolderPath(), TKRUtils::sloppyBorderRootFolderPath(), "SloppyBorders"},
        {TKRUtils::layoutSetOriginalRootFolderPath(), TKRUtils::layoutSetRootFolderPath(), "LayoutSet"},
        {TKRUtils::xmlOriginalRootFolderPath(), TKRUtils::xmlRootFolderPath(), "root"},
        {TKRUtils::productImageOriginalRootFolderPath(), TKRUtils::productImageRootFolderPath(), "ProductImage"},
    };
    for (const auto& row : rows) {
        // Names the row in a failure message, since the expectations are the same lines for the
        // whole table.
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(row.original, installed + "/" + row.name);
        EXPECT_EQ(row.userCopy, user + "/" + row.name);
    }
    // These are expected below the user root. The folder names on disk are fixed text here, so a
    // renamed folder shows up even when the function name stays.
    EXPECT_EQ(TKRUtils::boxFavoriteFolderPath(), user + "/Template/Favorite");
    EXPECT_EQ(TKRUtils::guideLineFavoriteFolderPath(), user + "/GuideLine/Favorite");
    EXPECT_EQ(TKRUtils::pageTemplateFavoriteFolderPath(), user + "/PageTpl/Favorite");
    EXPECT_EQ(TKRUtils::sloppyBorderBaseImagePath(), user + "/SloppyBorders/BASE.png");
    EXPECT_EQ(TKRUtils::layoutSetCustomRootFolderPath(), user + "/LayoutSet/Custom");
    EXPECT_EQ(TKRUtils::xmlTempFolderPath(), user + "/cacheDownload");
    EXPECT_EQ(TKRUtils::islLibCashePath(), user + "/VM");
    EXPECT_EQ(TKRUtils::pageCashFolderPath(), user + "/TKRPageCache");
    EXPECT_EQ(TKRUtils::languageXmlFilePath(), user + "/root/language.xml");
    EXPECT_EQ(TKRUtils::officeXmlFilePath(), user + "/root/office.xml");
}

TEST(FolderLayout, OfficeNamesTheBookIndexAndPirolexFiles)
{
    auto& defaults = platform::UserDefaults::standard();
    // setValue replaces the whole "office" record, so there is no "pirolex" entry at this point.
    defaults.setValue("office", QVariantMap{{"bookindex", "bookindex_jp.xml"}});
    EXPECT_EQ(TKRUtils::bookIndexXmlFilePath(), TKRUtils::xmlRootFolderPath() + "/bookindex_jp.xml");
    // isNull is stricter than isEmpty: a path made of the folder and an empty name would fail
    // here, and so would an empty but non-null string.
    EXPECT_TRUE(TKRUtils::pirolexXmlFilePath().isNull());

    defaults.setValue("office", QVariantMap{{"bookindex", "b.xml"}, {"pirolex", "pirolex.xml"}});
    EXPECT_EQ(TKRUtils::pirolexXmlFilePath(), TKRUtils::xmlRootFolderPath() + "/pirolex.xml");

    // Without the record the result must be empty, not the XML folder with a bare slash behind it.
    defaults.remove("office");
    EXPECT_TRUE(TKRUtils::bookIndexXmlFilePath().isEmpty());
}

TEST(FolderLayout, SystemSettingsFileNameFollowsTheFirstLanguage)
{
    // Region and script suffixes are ignored, so "fr-CA" gives FR, and a language without a file
    // of its own falls back to EN. "jav" guards against matching on the first two letters, which
    // would wrongly give JA.
    const struct {
        const char* language;
        const char* file;
    } rows[] = {
        {"ja-JP", "TKRSystem_JA.tkr"}, {"de", "TKRSystem_DE.tkr"},      {"zh-Hans", "TKRSystem_EN.tkr"},
        {"pt-BR", "TKRSystem_EN.tkr"}, {"en-GB", "TKRSystem_EN.tkr"},   {"fr-CA", "TKRSystem_FR.tkr"},
        {"nl", "TKRSystem_NL.tkr"},    {"es-419", "TKRSystem_ES.tkr"},  {"jav", "TKRSystem_EN.tkr"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // "de" stands second in the list to show that it is not consulted: "zh-Hans" must give EN
        // although German has a file.
        platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{row.language, "de"});
        EXPECT_EQ(TKRUtils::systemSettingTKRFilePath(), TKRUtils::appUserRootFolderPath() + "/" + row.file);
        EXPECT_EQ(TKRUtils::systemSettingTKROriginalFilePath(), TKRUtils::appRootFolderPath() + "/" + row.file);
    }
}

TEST(FolderLayout, PreferenceReadersTellMissingFromBroken)
{
    // The folder must exist for the files written further down, and leftovers of an earlier run
    // must go, or the first reads would not meet missing files.
    QDir().mkpath(TKRUtils::PreferencesPath());
    QFile::remove(TKRUtils::imageEffectPlistPath());
    QFile::remove(TKRUtils::colorInfoPlistPath());
    QFile::remove(TKRUtils::favoriteBookPlistPath());

    // A missing file counts as an empty collection, not as a failure. has_value is asserted first
    // because the next line dereferences the optional.
    ASSERT_TRUE(TKRUtils::imageEffects().has_value());
    EXPECT_TRUE(TKRUtils::imageEffects()->isEmpty());
    ASSERT_TRUE(TKRUtils::colorInfo().has_value());
    EXPECT_TRUE(TKRUtils::colorInfo()->isEmpty());
    ASSERT_TRUE(TKRUtils::favoriteBoooks().has_value());

    // A file that is there but cannot be parsed gives no value at all, which lets a caller tell
    // damage from absence.
    QFile broken(TKRUtils::imageEffectPlistPath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a property list");
    // Closing flushes the buffered text, so the reader sees it on disk.
    broken.close();
    EXPECT_FALSE(TKRUtils::imageEffects().has_value());

    // A list where a dictionary is expected is no collection either.
    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::favoriteBookPlistPath(), QVariantList{1, 2}));
    EXPECT_FALSE(TKRUtils::favoriteBoooks().has_value());
    // Unlike the favourites, the colour information is a list, so the same kind of file is
    // accepted here with its one entry.
    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::colorInfoPlistPath(), QVariantList{"a"}));
    EXPECT_EQ(TKRUtils::colorInfo()->size(), 1);

    // Removed again so that later readers of these paths start without them.
    QFile::remove(TKRUtils::imageEffectPlistPath());
    QFile::remove(TKRUtils::colorInfoPlistPath());
    QFile::remove(TKRUtils::favoriteBookPlistPath());
}
