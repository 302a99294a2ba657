/*
 * Exercises the desktop-facing helpers end to end: picking and starting applications from desktop
 * entries, asking the file manager to show an item's properties over D-Bus, running commands, and
 * reading facts about the system. The FakeDesktop tests write files under root(), call the helper,
 * and then read the arguments that the started program recorded, through waitForLaunch and
 * launched. The bus test adds a private dbus-daemon and a service on a second thread; both must be
 * up before the request and be taken down in a fixed order. The SystemServices tests use the
 * sandbox folder, fixed inputs, scripted alerts or the running machine.
 */
#include "foundation/DesktopApplications.h"
#include "foundation/SystemInfo.h"
#include "foundation/TKRUtils_system.h"

#include "FakeDesktop.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <mutex>

#include <gtest/gtest.h>

using fakedesktop::FakeDesktop;
using fakedesktop::writeTreeFile;

TEST_F(FakeDesktop, ApplicationsForAFileComeFromTheDesktopEntries)
{
    // The single letter is no PNG data, so the match has to come from the file name.
    writeTreeFile(root() + QStringLiteral("/photo.png"), "x");
    const QString photo = root() + QStringLiteral("/photo.png");
    EXPECT_EQ(TKRUtils::getDefaultApplicationPath(photo), root() + QStringLiteral("/data/applications/zeta.desktop"));
    // The default application leads the list although its name sorts last; the others follow in
    // name order.
    EXPECT_EQ(namesOf(foundation::DesktopApplications::applicationsForFile(photo)),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("Anvil Editor"), QStringLiteral("Beta Tool"),
                           QStringLiteral("Photo Viewer")}));

    // A C source is a kind of plain text, so the text editor opens it.
    writeTreeFile(root() + QStringLiteral("/main.c"), "int main() {}\n");
    EXPECT_EQ(TKRUtils::getDefaultApplicationPath(root() + QStringLiteral("/main.c")),
              root() + QStringLiteral("/data/applications/texteditor.desktop"));

    // Nothing opens this type.
    writeTreeFile(root() + QStringLiteral("/blob.zzq"), QByteArray("\x00\x01\x02\xFF", 4));
    // The explicit length 4 matters: the data starts with a zero byte, so a QByteArray built from
    // the bare literal would be empty.
    EXPECT_TRUE(TKRUtils::getDefaultApplicationPath(root() + QStringLiteral("/blob.zzq")).isEmpty());
    EXPECT_TRUE(foundation::DesktopApplications::applicationsForFile(root() + QStringLiteral("/blob.zzq")).isEmpty());
}

TEST_F(FakeDesktop, ProgramsStartWithTheirArgumentsAndNoShell)
{
    // The name holds a space, both kinds of quotes, a variable, a semicolon and backticks. A shell
    // would split or expand it, so getting it back unchanged proves that the program was started
    // directly.
    const QString odd = root() + QStringLiteral("/it's \"odd\" $HOME;`x`.png");
    writeTreeFile(odd, "x");
    ASSERT_TRUE(foundation::DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/viewer.desktop"), {odd}));
    // The entry's own argument contains a space and still arrives as one argument, ahead of the
    // file.
    EXPECT_EQ(waitForLaunch(QStringLiteral("viewer")), (QStringList{QStringLiteral("two words"), odd}));

    ASSERT_TRUE(foundation::DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/editor.desktop"), {odd}));
    // This entry receives the file as a percent-encoded URL, where the viewer above got a plain
    // path.
    EXPECT_EQ(waitForLaunch(QStringLiteral("editor")),
              QStringList{QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded)});

    // A .png belongs to zeta by default, as the first test shows, so the launch is recorded under
    // that name.
    EXPECT_TRUE(TKRUtils::openFileWithDefaultApplication(odd, true));
    EXPECT_EQ(waitForLaunch(QStringLiteral("zeta")), QStringList{odd});

    // With nothing to start the answer is false, both for an entry named directly and for a type
    // without a default application.
    EXPECT_FALSE(foundation::DesktopApplications::openFiles(root() + QStringLiteral("/data/applications/none.desktop"), {odd}));
    EXPECT_FALSE(TKRUtils::openFileWithDefaultApplication(root() + QStringLiteral("/blob.zzq"), false));
}

TEST_F(FakeDesktop, InformationWindowWithoutAFileManagerOpensTheFolders)
{
    // No session bus: the folder of the existing item is opened.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root().toUtf8() + "/no-bus");
    // A missing item and an empty list both count as success, with nothing to open.
    EXPECT_TRUE(TKRUtils::openInformationWindow({root() + QStringLiteral("/missing")}));
    EXPECT_TRUE(TKRUtils::openInformationWindow({}));
    // This has to be checked before the next call, which does start the program and leaves its
    // record.
    EXPECT_FALSE(QFileInfo::exists(launched(QStringLiteral("files"))));

    writeTreeFile(root() + QStringLiteral("/album/a\"b.png"), "x");
    // The missing path is dropped, and the remaining file is turned into the URL of its parent
    // folder, /album.
    EXPECT_TRUE(TKRUtils::openInformationWindow(
        {root() + QStringLiteral("/missing"), root() + QStringLiteral("/album/a\"b.png")}));
    EXPECT_EQ(waitForLaunch(QStringLiteral("files")),
              QStringList{QUrl::fromLocalFile(root() + QStringLiteral("/album")).toString(QUrl::FullyEncoded)});
}

namespace {

// A stand-in for the file manager's bus interface: it only notes what it was asked.
class FakeFileManager : public QDBusVirtualObject {
public:
    // An empty description is enough, since calls are delivered to handleMessage whether or not
    // the interface is described.
    QString introspect(const QString&) const override { return {}; }
    // Runs on the service thread, where the object is created. Returning true tells Qt that the
    // call was dealt with here; false leaves it unhandled, and the caller gets an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.FileManager1")
            || message.member() != QLatin1String("ShowItemProperties"))
            return false;
        {
            // The request is stored before the reply goes out, so a caller released by the reply
            // is sure to find it in asked(). The inner block drops the lock before sending.
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The first argument is the list of item URLs. value(0) turns a call without arguments
            // into an empty list instead of reading past the end.
            m_asked << message.arguments().value(0).toStringList();
        }
        // The caller blocks until this reply comes; without it the request would end in a timeout.
        connection.send(message.createReply());
        return true;
    }
    // Returns a copy made under the lock, so the test thread can go through it while the service
    // thread records.
    QList<QStringList> asked() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }

private:
    // Mutable because asked() is const and still has to lock.
    mutable std::mutex m_mutex;
    QList<QStringList> m_asked;
};

// A private message bus of this test, without service activation, so nothing
// of the real desktop can answer.
class PrivateBus {
public:
    // Writes a configuration, starts the daemon with it and takes the address from the first line
    // the daemon prints. If the daemon does not start or prints nothing in time, the address stays
    // empty and the test is skipped.
    explicit PrivateBus(const QString& folder)
    {
        const QString config = folder + QStringLiteral("/bus.conf");
        writeTreeFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>session</type><listen>unix:dir=" + folder.toUtf8() + "</listen>"
                          "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                          "<allow receive_sender=\"*\"/><allow user=\"*\"/>"
                          "</policy></busconfig>\n");
        // With --nofork the daemon stays the direct child of m_daemon, so that kill() in the
        // destructor reaches it; --print-address=1 sends the address to standard output, where
        // readLine picks it up.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        // The process must be gone before its QProcess is destroyed, hence the wait after the
        // kill.
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace

TEST_F(FakeDesktop, InformationWindowAsksTheFileManagerOnTheBus)
{
    // Declared first and so destroyed last: the daemon outlives the thread and the objects that
    // talk over it.
    PrivateBus bus(root());
    if (bus.address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // The helper finds the session bus through this variable, so it is set before the first
    // request.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QString quoted = root() + QStringLiteral("/album/say \"cheese\".png");
    writeTreeFile(quoted, "x");

    // Nobody owns the file manager's name yet: the folder is opened instead.
    EXPECT_TRUE(TKRUtils::openInformationWindow({quoted}));
    EXPECT_EQ(waitForLaunch(QStringLiteral("files")),
              QStringList{QUrl::fromLocalFile(root() + QStringLiteral("/album")).toString(QUrl::FullyEncoded)});

    // The file manager answers on a thread of its own while the request blocks.
    QThread service;
    // The loop must be running before the blocking call below, which would otherwise wait forever.
    service.start();
    QObject context;
    // A queued call runs on the thread of its context object, so moving this one sends the lambdas
    // to the service thread.
    context.moveToThread(&service);
    FakeFileManager* fake = nullptr;
    bool registered = false;
    // Blocking makes sure that the service is registered, and that fake and registered are
    // written, before the test goes on. It also keeps the variables captured by reference alive
    // while the lambda uses them.
    QMetaObject::invokeMethod(&context, [&] {
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-file-manager"));
        // Created here rather than in the test body so that it belongs to the service thread and
        // can answer while the test thread waits.
        fake = new FakeFileManager;
        registered = connection.registerService(QStringLiteral("org.freedesktop.FileManager1"))
            && connection.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), fake);
    }, Qt::BlockingQueuedConnection);
    EXPECT_TRUE(registered);

    // The fallback launch above left this record; it has to go, or the last check could not tell
    // an old launch from a new one.
    QFile::remove(launched(QStringLiteral("files")));
    EXPECT_TRUE(TKRUtils::openInformationWindow({root() + QStringLiteral("/missing"), quoted}));
    // One request holding one item shows that the missing path was filtered out. The asserts also
    // protect the first() calls, which need a non-empty list.
    ASSERT_EQ(fake->asked().size(), 1);
    ASSERT_EQ(fake->asked().first().size(), 1);
    // Decoding the URL gives back the space and the quotes of the name.
    EXPECT_EQ(QUrl(fake->asked().first().first()).toLocalFile(), quoted);
    EXPECT_FALSE(QFileInfo::exists(launched(QStringLiteral("files"))));

    // Undone on the service thread while its loop still runs. The connection goes first, so that
    // no message can reach the object once it is deleted.
    QMetaObject::invokeMethod(&context, [&] {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
        delete fake;
    }, Qt::BlockingQueuedConnection);
    // Destroying a running QThread aborts the program, so the loop is ended and waited for.
    service.quit();
    service.wait();
}

TEST(SystemServices, CommandOutputIsSplitAtNewlines)
{
    const QString script = testsupport::sandboxDir() + QStringLiteral("/print64");
    writeTreeFile(script, "#!/bin/sh\nprintf '64\\n'\n", QFileDevice::ExeOwner);
    // The output "64\n" has nothing after its newline, and that empty rest is kept as a second
    // element.
    EXPECT_EQ(TKRUtils::CommandResultsWithCmdPath(script, {}), (QStringList{QStringLiteral("64"), QString()}));
    // The space and "$HOME;c" come back literally, so the arguments pass through no shell.
    EXPECT_EQ(TKRUtils::CommandResultsWithCmdPath(QStringLiteral("/bin/echo"),
                                                  {QStringLiteral("a b"), QStringLiteral("$HOME;c")}),
              (QStringList{QStringLiteral("a b $HOME;c"), QString()}));
    // A program that cannot be started gives a list without elements, unlike one that merely
    // prints an empty line.
    EXPECT_TRUE(TKRUtils::CommandResultsWithCmdPath(testsupport::sandboxDir() + QStringLiteral("/nothing"), {})
                    .isEmpty());
    EXPECT_EQ(TKRUtils::getOSBitNum(), int(sizeof(void*) * 8));
}

TEST(SystemServices, VersionTexts)
{
    // The value is taken with or without quotes, and other keys such as NAME are passed over.
    EXPECT_EQ(foundation::SystemInfo::productVersionFromOsRelease("NAME=\"Debian\"\nVERSION_ID=\"12\"\nID=debian\n"),
              QStringLiteral("12"));
    EXPECT_EQ(foundation::SystemInfo::productVersionFromOsRelease("VERSION_ID=22.04\n"), QStringLiteral("22.04"));
    EXPECT_TRUE(foundation::SystemInfo::productVersionFromOsRelease("ID=arch\n").isEmpty());

    // A text of three parts stays as it is; the other lengths here gain a single ".0". So "12"
    // becomes "12.0", not "12.0.0", and four parts become five.
    const struct {
        const char* product;
        const char* full;
    } versions[] = {{"11.2", "11.2.0"}, {"10.15.7", "10.15.7"}, {"12", "12.0"}, {"1.2.3.4", "1.2.3.4.0"}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.product);
        EXPECT_EQ(foundation::SystemInfo::systemVersionString(QLatin1String(v.product)), QLatin1String(v.full));
    }
    // Parts are counted from zero, and an index past the last part gives an empty text.
    EXPECT_EQ(foundation::SystemInfo::versionComponent(QStringLiteral("10.15.7"), 1), QStringLiteral("15"));
    EXPECT_TRUE(foundation::SystemInfo::versionComponent(QStringLiteral("12"), 1).isEmpty());

    // Against the running system: nothing is older than 0.0.1, nothing is as new as 99999.
    EXPECT_TRUE(TKRUtils::isOSVersionOrderedAscending(QStringLiteral("0.0.1")));
    EXPECT_FALSE(TKRUtils::isOSVersionOrderedAscending(QStringLiteral("99999.0.0")));
}

TEST(SystemServices, DisplayResolution)
{
    // The -1 values show afterwards whether an output was written at all.
    int h = -1, v = -1;
    double hd = -1, vd = -1;
    EXPECT_EQ(foundation::SystemInfo::displayDpi(QSizeF(0, 0), QSize(2560, 1440), &h, &v, &hd, &vd), 1000);
    // Without any physical size the call leaves the pixel outputs alone.
    EXPECT_EQ(h, -1);
    EXPECT_EQ(foundation::SystemInfo::displayDpi(QSizeF(597, 336), QSize(2560, 1440), &h, &v, &hd, &vd), 0);
    EXPECT_EQ(h, 2560);
    EXPECT_EQ(v, 1440);
    // Millimetres become inches first: 597 / 25.4 is about 23.5 inches, and 2560 pixels over that
    // is about 108.9 per inch.
    EXPECT_DOUBLE_EQ(hd, 2560 / (597.0 / 25.4));
    EXPECT_DOUBLE_EQ(vd, 1440 / (336.0 / 25.4));
    // A size only one way is no size; the pixel sizes stay set.
    h = -1;
    EXPECT_EQ(foundation::SystemInfo::displayDpi(QSizeF(597, 0), QSize(2560, 1440), &h, &v, &hd, &vd), 1000);
    EXPECT_EQ(h, 2560);

    const int answer = TKRUtils::getDisplayDpi(&h, &v, &hd, &vd);
    // Both answers are accepted, because it depends on the machine whether its display reports a
    // physical size.
    EXPECT_TRUE(answer == 0 || answer == 1000);
    EXPECT_GT(TKRUtils::screenScale(), 0.0);
    EXPECT_GT(TKRUtils::currentUsingMemory(), 1024 * 1024);
}

TEST(SystemServices, WarningAlert)
{
    // The answer must be queued before the alert is raised; allAnswersUsed at the end confirms
    // that it was taken.
    scriptedUi().expectAlert(0);
    TKRUtils::showAlertMessage(QStringLiteral("The page file is damaged."));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    const platform::AlertRequest asked = scriptedUi().alerts().first();
    EXPECT_EQ(asked.message, QStringLiteral("The page file is damaged."));
    EXPECT_EQ(asked.title, QStringLiteral("Warning"));
    EXPECT_EQ(asked.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(scriptedUi().allAnswersUsed());
}
