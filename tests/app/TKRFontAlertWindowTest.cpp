/*
 * Checks that the font alert's cancel button, titled as a details button here, opens a web link
 * through QDesktopServices while the modal window stays up. The link combines the server URL from
 * the system settings, values from three user defaults and the application version, so those are
 * seeded before the window is built and a recorder collects the opened URLs.
 */
#include "app/windows/TKRFontAlertWindow.h"

#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include "LinkRecorder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

TEST(TKRFontAlertWindow, TheDetailButtonOpensTheFontPageEachTimeAndTheWarningStays)
{
    TKRSystemSettings& settings = TKRSystemSettings::sharedInstance();
    const QVariantMap storedSettings = settings.systemSettingTKRDic();
    QVariantMap withServer = storedSettings;
    withServer.insert(settings::kServerSection, QVariantMap{{settings::kServerUrlKey, "https://vz.example"}});
    settings.setSystemSettingTKRDic(withServer);
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.1"));
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue("office", QVariantMap{{"id", "A&B"}, {"type", "A"}});
    defaults.setValue("language", QVariantMap{{"id", "EN"}});
    defaults.setValue("userinfo", QVariantMap{{"UserID", "a b"}});
    LinkRecorder recorder;
    // From here https URLs go to the recorder's open slot instead of a browser.
    QDesktopServices::setUrlHandler("https", &recorder, "open");

    TKRFontAlertWindow window;
    window.setCancelButtonTitle(QStringLiteral("Details"));
    bool stayedUp = false;
    // The zero timer fires once exec() runs its event loop, so the clicks reach a live modal
    // window. The OK click is what lets exec() return.
    QTimer::singleShot(0, &window, [&] {
        window.cancelButton()->click();
        window.cancelButton()->click();
        stayedUp = window.isVisible();
        window.okButton()->click();
    });
    EXPECT_EQ(window.exec(), 1);
    EXPECT_TRUE(stayedUp);

    // Restoring comes ahead of the ASSERT below, which would leave the test early on a failure.
    QDesktopServices::unsetUrlHandler("https");
    settings.setSystemSettingTKRDic(storedSettings);
    QCoreApplication::setApplicationVersion(version);
    // The seeded ids hold a space and an ampersand to prove the escaping: "a b" becomes a%20b and
    // "A&B" becomes A%26B, so the ampersand cannot split the query.
    const QByteArray expected =
        "https://vz.example/clienttool/s/tkr2if.cgi?CMD=LINK&OS=M&BIT=64&USERID=a%20b&OFFICE=A%26B&LANG=EN&TKRV=2.0.1"
        "&PARAM=0003";
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0].toEncoded().toStdString(), expected.toStdString());
    EXPECT_EQ(recorder.opened[1].toEncoded().toStdString(), expected.toStdString());
}

