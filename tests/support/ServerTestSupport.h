#pragma once

#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include "TestSupport.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace servertest {

inline QString L(const char* key)
{
    return platform::LocalizedStrings::localized(QString::fromLatin1(key));
}

inline platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standard();
}

// Runs action once the dialog is up in its modal loop (call it just before the
// call that shows the dialog). A dialog the action leaves open is closed after
// a while, failing the test, so that a fault cannot hang the program.
inline void onModal(QDialog* dialog, std::function<void()> action)
{
    QPointer<QDialog> target(dialog);
    QTimer::singleShot(0, dialog, [target, action] {
        ASSERT_TRUE(target->isVisible()) << "the window was not shown";
        action();
        QTimer::singleShot(3000, [target] {
            if (target && target->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                target->done(QDialog::Rejected);
            }
        });
    });
}

// Points the server settings at a test server, the way the launch reads them.
inline void useServer(const QString& url, int timeoutSeconds = 10)
{
    const QString path = testsupport::sandboxDir() + "/TKRSystem_SERVER.tkr";
    ASSERT_TRUE(testsupport::writeFile(
        path, "[SERVER]\nURL = " + url.toUtf8() + "\nTIMEOUT = " + QByteArray::number(timeoutSeconds) + "\n"));
    TKRSystemSettings::sharedInstance().loadSystemSettingTKR(path, settings::DisplayMeasurement{});
}

} // namespace servertest
