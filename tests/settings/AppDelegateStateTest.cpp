/*
 * Runs an AppDelegateState through the flags, stored choices and layout record it serves. The
 * fixture builds a state over its own TKRSystemSettings and the standard user defaults, while the
 * last test uses a default-constructed state that follows the shared settings object. Some getters
 * write as well as read: asking for a missing choice stores the default, so the tests check the
 * answer and then what it left behind. The defaults and the shared settings outlive a single
 * check, so the tab test clears them and the test-mode test restores them.
 */
#include "settings/AppDelegateState.h"

#include "platform/UserDefaults.h"
#include "settings/TKRSystemSettings.h"

#include "SettingsFixtures.h"
#include "TestSupport.h"

#include <QVariantMap>

#include <thread>

#include <gtest/gtest.h>

using settingsfixtures::forgetUserDefaults;

namespace {

class DelegateState : public ::testing::Test {
protected:
    // Writes the text to the same sandbox path and loads it again, so a test may call this
    // repeatedly to change what the state sees. ASSERT_TRUE leaves just this helper on failure;
    // the calling test goes on.
    void loadSettings(const QByteArray& text)
    {
        const QString path = testsupport::sandboxDir() + QStringLiteral("/TKRSystem_STATE.tkr");
        ASSERT_TRUE(testsupport::writeFile(path, text));
        settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{});
    }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

    TKRSystemSettings settings;
    AppDelegateState state{settings, platform::UserDefaults::standard()};
};

} // namespace

TEST_F(DelegateState, FlagsStartAsARunBegins)
{
    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
    EXPECT_TRUE(state.isDisplayDescription());
    EXPECT_EQ(state.newOpenProjectModeType(), 0);
    const std::pair<const char*, bool> flags[] = {
        {"isDisplayMargin", state.isDisplayMargin()},
        {"isTestMode", state.isTestMode()},
        {"isPirolexCollabo", state.isPirolexCollabo()},
        {"isFirstDisplayThreeType", state.isFirstDisplayThreeType()},
        {"isMoveAutolayoutFromTemplate", state.isMoveAutolayoutFromTemplate()},
        {"isMoveOrganizerFromTemplate", state.isMoveOrganizerFromTemplate()},
        {"isReferenceSavePath1", state.isReferenceSavePath1()},
        {"isReferenceSavePath2", state.isReferenceSavePath2()},
        {"isReferenceSavePath3", state.isReferenceSavePath3()},
        {"isOpenPageSplitFormatProject", state.isOpenPageSplitFormatProject()},
        {"isSaveAs", state.isSaveAs()},
        {"isNewAutolayout", state.isNewAutolayout()},
        {"editAutolayout", state.editAutolayout()},
    };
    for (const auto& [name, value] : flags) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(value);
    }
    EXPECT_TRUE(state.pirolexFilePath().isNull());
    EXPECT_TRUE(state.pirolexInfoDict().isEmpty());
    EXPECT_FALSE(state.windowsInfoDictionary());
    EXPECT_FALSE(state.paletteInfoDictionary());
    EXPECT_FALSE(state.windowsInfoInitDictionary());
}

TEST_F(DelegateState, NewAutolayoutHoldsWhileTheFlagIsSetOrTheWindowExists)
{
    state.setAutolayoutWindowExists(true);
    EXPECT_TRUE(state.isNewAutolayout());
    state.setAutolayoutWindowExists(false);
    state.setIsNewAutolayout(true);
    EXPECT_TRUE(state.isNewAutolayout());
    state.setIsNewAutolayout(false);
    EXPECT_FALSE(state.isNewAutolayout());
}

TEST_F(DelegateState, DocumentWindowTabDefaultsToTabsAndStoresThem)
{
    struct Case {
        const char* name;
        QVariant stored; // invalid: no "DocumentWindowSetting"
        bool expected;
        // Compared with the whole stored map, so a key the getter has nothing to do with, such as
        // DrawDescription, must survive its write.
        QVariantMap after;
    };
    const Case cases[] = {
        {"no setting", QVariant(), true, {{"DocumentWindowTab", true}}},
        {"setting without the key",
         QVariantMap{{"DrawDescription", false}},
         true,
         {{"DrawDescription", false}, {"DocumentWindowTab", true}}},
        {"windows", QVariantMap{{"DocumentWindowTab", false}}, false, {{"DocumentWindowTab", false}}},
        {"tabs", QVariantMap{{"DocumentWindowTab", true}}, true, {{"DocumentWindowTab", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one defaults store, and an invalid stored value writes nothing, so
        // without this the "no setting" case would read whatever was there before.
        forgetUserDefaults({"DocumentWindowSetting"});
        if (c.stored.isValid())
            defaults().setValue(QStringLiteral("DocumentWindowSetting"), c.stored);
        EXPECT_EQ(state.documentWindowIsTab(), c.expected);
        EXPECT_EQ(defaults().dictionary(QStringLiteral("DocumentWindowSetting")), c.after);
    }
    // Stored on disk too, not only in memory.
    forgetUserDefaults({"DocumentWindowSetting"});
    // Called for its side effect: with nothing stored it answers true and writes
    // DocumentWindowTab. The second UserDefaults then opens the same file, so it sees the value
    // just if that write reached the disk.
    state.documentWindowIsTab();
    platform::UserDefaults reread(defaults().filePath());
    EXPECT_TRUE(reread.dictionary(QStringLiteral("DocumentWindowSetting")).value("DocumentWindowTab").toBool());
}

TEST_F(DelegateState, PaletteFixStoresNoOnlyInALayoutRecord)
{
    EXPECT_FALSE(state.isPaletteFixed());
    EXPECT_FALSE(state.windowsInfoDictionary()) << "no record is made for the answer";

    // With a record present, the same false answer is also written into it. contains() separates a
    // stored false from a key that is absent.
    state.setWindowsInfoDictionary(QVariantMap{{"version", 6}});
    EXPECT_FALSE(state.isPaletteFixed());
    ASSERT_TRUE(state.windowsInfoDictionary()->contains("paletteFix"));
    EXPECT_EQ(state.windowsInfoDictionary()->value("paletteFix"), QVariant(false));

    state.setWindowsInfoDictionary(QVariantMap{{"paletteFix", true}});
    EXPECT_TRUE(state.isPaletteFixed());
}

TEST_F(DelegateState, FolderReferenceTakesTheSettingsDefaultAndStoresIt)
{
    struct Case {
        const char* name;
        QByteArray settingsText;
        // std::nullopt means no record at all, while an empty map is a record that lacks the key;
        // the latter receives the default, the former stays absent.
        std::optional<QVariantMap> record;
        bool expected;
        std::optional<QVariant> stored; // in the record afterwards
    };
    const Case cases[] = {
        {"no record, shown by default", "[SHOW]\nFOLDER_REFERENCE = 1\n", std::nullopt, true, std::nullopt},
        {"no record, hidden by the settings", "[SHOW]\nFOLDER_REFERENCE = 0\n", std::nullopt, false, std::nullopt},
        {"record without the key", "[SHOW]\nFOLDER_REFERENCE = 0\n", QVariantMap{}, false, QVariant(false)},
        {"missing setting reads as shown", "[UNDO]\nUPPERLIMIT = 1\n", QVariantMap{}, true, QVariant(true)},
        {"stored choice wins", "[SHOW]\nFOLDER_REFERENCE = 1\n", QVariantMap{{"isDisplayFolderReference", false}},
         false, QVariant(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSettings(c.settingsText);
        state.setWindowsInfoDictionary(c.record);
        EXPECT_EQ(state.isFolderReference(), c.expected);
        const auto record = state.windowsInfoDictionary();
        // Asking must not create a record. The assertion also protects the dereference below,
        // since the cases with a stored value are those with a record.
        ASSERT_EQ(record.has_value(), c.record.has_value());
        if (c.stored) {
            EXPECT_EQ(record->value("isDisplayFolderReference"), *c.stored);
        }
    }
}

TEST_F(DelegateState, UpdatesEditTheOneRecordAndSkipAMissingOne)
{
    EXPECT_FALSE(state.updateWindowsInfoDictionary([](QVariantMap& r) { r.insert("x", 1); }));
    EXPECT_FALSE(state.windowsInfoDictionary());

    state.setWindowsInfoDictionary(QVariantMap{});
    // Workers read and write beside the main thread.
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            // Each update must read, change and put back the map as one step. The threads write
            // different keys, so a map put back from an older copy would lose the other thread's
            // latest value.
            state.updateWindowsInfoDictionary([i](QVariantMap& r) { r.insert("worker", i); });
            state.setIsSaveAs(i % 2 == 0);
        }
    });
    for (int i = 0; i < 1000; ++i)
        state.updateWindowsInfoDictionary([i](QVariantMap& r) { r.insert("main", i); });
    worker.join();
    EXPECT_EQ(state.windowsInfoDictionary()->value("worker").toInt(), 999);
    EXPECT_EQ(state.windowsInfoDictionary()->value("main").toInt(), 999);
    // The worker's last pass has i = 999, and 999 % 2 == 0 is false; join() makes that final write
    // visible here.
    EXPECT_FALSE(state.isSaveAs());
}

TEST(AppDelegateState, TestModeFollowsTheSystemSettingsUntilSet)
{
    TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    // The shared settings belong to the whole process, so their content is kept here and put back
    // once the test-mode checks are done.
    const QVariantMap saved = settings.systemSettingTKRDic();
    const QString path = testsupport::sandboxDir() + "/state/TKRSystem_EN.tkr";
    const auto load = [&](const char* activate) {
        ASSERT_TRUE(testsupport::writeFile(path, QByteArray("[TEST_MODE]\nACTIVATE=") + activate + "\n"));
        settings.loadSystemSettingTKR(path, settings::DisplayMeasurement{QSize(1920, 1080), 96, true});
    };

    // Built without arguments, so no settings are passed in. The loads into the shared object
    // still change what it answers, which shows that the flag is not fixed at construction.
    AppDelegateState state;
    load("1");
    EXPECT_TRUE(state.isTestMode());
    load("0");
    EXPECT_FALSE(state.isTestMode());
    state.setIsTestMode(true);
    EXPECT_TRUE(state.isTestMode()) << "once set, the run-wide flag no longer follows the settings";
    settings.setSystemSettingTKRDic(saved);

    EXPECT_EQ(state.displayMode(), AppDelegateState::DocumentMode);
    EXPECT_FALSE(state.isDisplayMargin());
    EXPECT_FALSE(state.isNewAutolayout());
    EXPECT_FALSE(state.isPirolexCollabo());
    state.setDisplayMode(AppDelegateState::AutolayoutMode);
    state.setPirolexFilePath("/p/selection.pxv");
    EXPECT_EQ(state.displayMode(), 2);
    EXPECT_EQ(state.pirolexFilePath(), "/p/selection.pxv");
}
