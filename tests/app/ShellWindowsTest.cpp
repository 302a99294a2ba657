/*
 * Runs a launch through its two application callbacks and checks which modal windows come up, in
 * what order and with or without the splash. A polling timer stands in for the person: it fires
 * inside the modal sessions, notes the window in events and answers it so that the launch can go
 * on. The results are copied into members at the end, and the tests compare the joined events as
 * one string. The splash window is also checked by itself, outside a launch.
 */
#include "app/ShellWindows.h"

#include "LaunchFixture.h"
#include "TestHttpServer.h"

#include "PickerFixtures.h"

#include "app/ApplicationServices.h"
#include "app/windows/TKRInitialDocOpenWindowController.h"
#include "canvas/TKRAlignButtonsPanel.h"
#include "canvas/ToolButtonsPanel.h"
#include "catalogue/ui/TKRCreateNewBookWindowController.h"
#include "foundation/TKRSha256.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/PIController.h"
#include "foundation/ui/TKRSplashWindowController.h"
#include "server/TKRUpdateWindowController.h"
#include "server/UserInfoInputWindowController.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <typeinfo>

namespace {

// Asks for the existing instance, since the shared one would be made by asking, and the tests tell
// a hidden splash from one that was not made.
bool splashShown()
{
    const TKRSplashWindowController* splash = TKRSplashWindowController::existingInstance();
    return splash && splash->window()->isVisible();
}

// A launch on a fresh home with the run's own services and windows: the
// identity dialog is closed, the start window answered.
class ShellLaunch : public launchtest::LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        // A splash left by an earlier test would make the "made" part of the events say 1 whatever
        // this launch did. Deleting null does nothing.
        delete TKRSplashWindowController::existingInstance();
        QByteArray index = cataloguefixtures::bookIndex(pickerfixtures::kPickerIndex);
        // The stamp is written into the data itself, so it comes last, after the index is complete
        // and just before it is saved.
        ASSERT_TRUE(TKRSha256::stampXmlSHA256InData(index));
        ASSERT_TRUE(testsupport::writeFile(installed + QStringLiteral("/root/bookindex.xml"), index));
    }
    void TearDown() override
    {
        delete ToolButtonsPanel::existingInstance();
        delete TKRAlignButtonsPanel::existingInstance();
        delete TKRSplashWindowController::existingInstance();
        // Objects given to deleteLater normally wait for an event loop, and none is running here,
        // so their deletion is forced before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LaunchFixture::TearDown();
    }

    enum class Start { CloseBox, NewBook };
    // Plays one launch to its end and leaves what happened in the members below. The services are
    // local and are gone on return, so a test reads the copies.
    void launchWithServices(Start answer)
    {
        TKRAppllicationDelegate& run = newRun();
        app::ApplicationServices services(run);
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // A modal window that is not visible yet is left for the next tick, 10 ms later.
            if (!modal || !modal->isVisible())
                return;
            if (auto* start = dynamic_cast<TKRInitialDocOpenWindowController*>(modal)) {
                // The flags print as 0 or 1: "splash 0, made 1" is a splash that exists but is
                // hidden, "splash 0, made 0" one that does not exist.
                events << QStringLiteral("start window, splash %1, made %2")
                              .arg(splashShown())
                              .arg(TKRSplashWindowController::existingInstance() != nullptr);
                if (answer == Start::NewBook)
                    start->newDocBtn()->click();
                else
                    start->close();
            } else if (auto* newBook = dynamic_cast<TKRCreateNewBookWindowController*>(modal)) {
                events << QStringLiteral("new-book window");
                newBook->reject();
            } else if (auto* update = dynamic_cast<TKRUpdateWindowController*>(modal)) {
                events << QStringLiteral("update, splash %1").arg(splashShown());
                update->closeButton()->click();
            } else if (auto* identity = dynamic_cast<UserInfoInputWindowController*>(modal)) {
                events << QStringLiteral("identity, splash %1").arg(splashShown());
                identity->reject();
            } else if (!dynamic_cast<PIController*>(modal) && !others.contains(modal)) {
                // Progress windows (the template cache's) run to their end by themselves.
                others.insert(modal);
                // A window that no branch above knows is noted by its type name but not answered,
                // so an unexpected one shows up in the compared string. The set keeps later ticks
                // from noting it again.
                events << QString::fromLatin1(typeid(*modal).name());
            }
        });
        // Started before the first callback, because a modal window blocks the launch until the
        // timer answers it.
        watcher.start();
        run.applicationWillFinishLaunching();
        // The address goes in between the two callbacks: put in earlier, it would be replaced when
        // the launch reads its settings.
        if (!serverUrl.isEmpty()) {
            // The settings the launch has just read name the test server.
            QVariantMap settingsDictionary = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
            // Both maps are copies, so the changed section is put back into the dictionary and the
            // dictionary back into the settings.
            QVariantMap serverSection = settingsDictionary.value(settings::kServerSection).toMap();
            serverSection.insert(settings::kServerUrlKey, serverUrl);
            settingsDictionary.insert(settings::kServerSection, serverSection);
            TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(settingsDictionary);
        }
        // A launch that decided to end during the first callback is not carried on into the
        // second.
        if (!run.isTerminating())
            run.applicationDidFinishLaunching();
        watcher.stop();
        terminating = run.isTerminating();
        bookOpen = run.getAlbumObject() != nullptr;
        splashAtEnd = splashShown();
    }

    QString serverUrl;
    QStringList events;
    QSet<QWidget*> others;
    // These start as the opposite of what the tests expect, so a launch that did not reach the
    // copying above cannot pass.
    bool terminating = true;
    bool bookOpen = true;
    bool splashAtEnd = true;
};

} // namespace

TEST_F(ShellLaunch, TheSplashComesAfterTheIdentityAndIsGoneForTheStartWindowWhoseCloseBoxLeavesNoBook)
{
    launchWithServices(Start::CloseBox);
    EXPECT_EQ(events.join(" | ").toStdString(), "identity, splash 0 | start window, splash 0, made 1");
    EXPECT_FALSE(terminating);
    EXPECT_FALSE(bookOpen);
    EXPECT_FALSE(splashAtEnd);
}

TEST_F(ShellLaunch, TheStartWindowsFirstButtonOpensTheNewBookWindow)
{
    launchWithServices(Start::NewBook);
    // Cancelling the new-book window does not bring the start window back: the list ends here, and
    // the run goes on without a book.
    EXPECT_EQ(events.join(" | ").toStdString(), "identity, splash 0 | start window, splash 0, made 1 | new-book window");
    EXPECT_FALSE(terminating);
    EXPECT_FALSE(bookOpen);
}

// The splash window as the launch shows it: frameless, above the others,
// clear where the picture is, passed through by the mouse, centred.
TEST(TKRSplashWindowController, IsAFramelessClearWindowAroundItsPicture)
{
    TKRSplashWindowController& splash = TKRSplashWindowController::sharedInstance();
    QWidget* window = splash.window();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    const QImage picture(QStringLiteral(":/images/TKR2_splash_image_non.png"));
    ASSERT_FALSE(picture.isNull());
    // The window is exactly as large as the picture.
    EXPECT_EQ(window->size(), picture.size());

    app::ShellWindows shell;
    shell.showSplash();
    EXPECT_TRUE(window->isVisible());
    // Centred in the available area, which leaves out the room taken by task bars and docks, and
    // not in the whole screen.
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    shell.hideSplash();
    EXPECT_FALSE(window->isVisible());
    // The reference must not be used after this. The null instance below shows that the deletion
    // also cleared the shared pointer.
    delete &splash;
    EXPECT_EQ(TKRSplashWindowController::existingInstance(), nullptr);
    // Hiding a splash never made makes none.
    shell.hideSplash();
    EXPECT_EQ(TKRSplashWindowController::existingInstance(), nullptr);
}

TEST_F(ShellLaunch, ANewerVersionIsOfferedWithoutTheSplashAndDecliningGoesOnToTheStartWindow)
{
    testsupport::TestHttpServer server;
    // Version 999 counts as newer than the running program, so the update window comes up; the
    // watcher declines it with the close button.
    server.addReply("<update><check><installer os=\"M\" version=\"999\"><file url=\"" + server.url("/a.zip").toUtf8()
                    + "\" checksum=\"00\"/></installer></check></update>");
    // Set before the launch, which leaves the settings as they are when this is empty.
    serverUrl = server.url();
    launchWithServices(Start::CloseBox);
    EXPECT_EQ(events.join(" | ").toStdString(),
              "identity, splash 0 | update, splash 0 | start window, splash 0, made 1");
    EXPECT_FALSE(terminating);
    const auto requests = server.requests();
    // The count is asserted because both entries are indexed next. Their order shows that the
    // update is asked about before the definition files.
    ASSERT_EQ(requests.size(), 2) << "the list of the update, then the definition files'";
    EXPECT_TRUE(requests[0].target.contains("CMD=PGUPD"));
    EXPECT_TRUE(requests[1].target.contains("CMD=XMLUPD"));
}
