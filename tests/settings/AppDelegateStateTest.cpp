#include "settings/AppDelegateState.h"

#include "settings/TKRSystemSettings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(AppDelegateState, TestModeFollowsTheSystemSettingsUntilSet)
{
    TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    const QVariantMap saved = settings.systemSettingTKRDic();
    const QString path = testsupport::sandboxDir() + "/state/TKRSystem_EN.tkr";
    const auto load = [&](const char* activate) {
        ASSERT_TRUE(testsupport::writeFile(path, QByteArray("[TEST_MODE]\nACTIVATE=") + activate + "\n"));
        settings.loadSystemSettingTKR(path, DisplayMeasurement{QSize(1920, 1080), 96, true});
    };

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
