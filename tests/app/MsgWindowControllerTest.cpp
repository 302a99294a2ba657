/*
 * Drives a page's check for oversized pictures up to the message window it raises, and reads the
 * answer back from the settings store. A handler is registered before each check starts, because
 * the check does not return until the window has been answered. The page reaches the window
 * through the shell installed for the length of the test.
 */
#include "app/windows/MsgWindowController.h"

#include "app/PageWindowShell.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include "BookFixtures.h"
#include "ModalAnswer.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The page's giant-photo warning, run by the page windows' shell: only a
// ticked box silences it.
using MessageWindow = bookfixtures::BookTest;

TEST_F(MessageWindow, OnlyATickedBoxSwitchesTheGiantPhotoWarningOff)
{
    const QString giant = testsupport::sandboxDir() + QStringLiteral("/giant_message.png");
    QImage(1200, 600, QImage::Format_RGB32).save(giant);
    // The 1200 by 600 picture passes the 1000 by 800 limit in width alone, and that is enough for
    // the warning.
    TKRPageObject page(0, {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}},
                           {book::kMaxImageSize, "{1000, 800}"}},
                       nullptr);
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    const auto key = TKRConfigurationData::DocumentWindowSettingKey::ShowGiantImageWarning;
    store.setConfigurationBoolData(true, TKRConfigurationData::kDocumentWindowSetting, key);
    app::PageWindowShell shell;
    BookShellServices::Scoped installed(&shell);

    QString shownMessage, shownCheckBox;
    bool okTitled = false;
    // The unticked pass has to come first: the ticked one stores false, after which no window
    // would come up to be answered.
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        modalanswer::whenModal<MsgWindowController>([&](MsgWindowController& window) {
            shownMessage = window.message()->text();
            shownCheckBox = window.checkbox()->text();
            okTitled = window.okButton()->text()
                == platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_OK_BTN"));
            EXPECT_TRUE(window.windowTitle().isEmpty());
            EXPECT_FALSE(window.checkboxButton());
            if (tick)
                window.checkbox()->click();
            window.okButton()->click();
        });
        page.checkImageSize(giant);
        EXPECT_EQ(shownMessage, platform::LocalizedStrings::localized(book::kStrGiantImageMessage));
        EXPECT_EQ(shownCheckBox, platform::LocalizedStrings::localized(book::kStrGiantImageNoDisplay));
        EXPECT_TRUE(okTitled);
        EXPECT_EQ(store.configurationBoolData(TKRConfigurationData::kDocumentWindowSetting, key), !tick);
    }
    // Silenced, no window comes up.
    const testsupport::WhenModal<MsgWindowController> shown([](MsgWindowController& window) { window.okButton()->click(); });
    // The handler would still press OK, so a window that came up after all would end and show in
    // acted() instead of holding up the run.
    page.checkImageSize(giant);
    EXPECT_FALSE(shown.acted());
}
