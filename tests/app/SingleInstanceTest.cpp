#include "app/windows/AppKeys.h"
#include "app/windows/SingleInstance.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <sys/stat.h>

using app::InstanceMessage;
using app::SingleInstance;

namespace {

QString serverName(const char* name)
{
    return testsupport::sandboxDir() + QStringLiteral("/runtime/") + QLatin1String(name);
}

InstanceMessage openFiles(const QStringList& paths)
{
    return InstanceMessage{appkeys::kOpenFiles, {{appkeys::kCommands, paths}}};
}

// Sends raw bytes as another process would, then hangs up.
void sendRaw(const QString& name, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
}

} // namespace

TEST(SingleInstance, ALaterStartHandsItsFilesToTheRunningOneAndEnds)
{
    const QString name = serverName("handover");
    SingleInstance first(name);
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.isListening());
    // Only the user may reach the socket.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u);

    QList<InstanceMessage> received;
    first.setReceiver([&](const InstanceMessage& m) { received.append(m); });

    SingleInstance second(name);
    EXPECT_FALSE(second.claim({openFiles({"/a/b.vd2", "/a/c.vd2m"}),
                               InstanceMessage{appkeys::kLaunchWithCommand, {{appkeys::kCommands, QStringList{"/s.pxv"}}}}}));
    EXPECT_FALSE(second.isListening());
    SingleInstance third(name);
    EXPECT_FALSE(third.claim());

    // Messages wait until the launch is done, then arrive in order.
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(received.isEmpty());
    first.setReady();
    ASSERT_TRUE(testsupport::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].name, appkeys::kOpenFiles);
    EXPECT_EQ(received[0].userInfo.value(appkeys::kCommands).toStringList(), (QStringList{"/a/b.vd2", "/a/c.vd2m"}));
    EXPECT_EQ(received[1].name, appkeys::kLaunchWithCommand);
    EXPECT_EQ(received[1].userInfo.value(appkeys::kCommands).toStringList(), QStringList{"/s.pxv"});
}

TEST(SingleInstance, ASocketLeftByAnAbruptEndIsTakenOver)
{
    const QString name = serverName("stale");
    testsupport::writeFile(name, "left behind");
    SingleInstance instance(name);
    EXPECT_TRUE(instance.claim());
    EXPECT_TRUE(instance.isListening());
}

TEST(SingleInstance, OnlyKnownMessagesWithTextsAreTaken)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QStringList> commands; // nullopt: ignored
    };
    const Case cases[] = {
        {"open files", R"({"name":"OpenFiles","userInfo":{"commands":["/a.vd2"]}})", QStringList{"/a.vd2"}},
        {"non-texts dropped", R"({"name":"LaunchWithCommand","userInfo":{"commands":[1,"/s.pxv",{"x":1},null]}})",
         QStringList{"/s.pxv"}},
        {"no list", R"({"name":"OpenFiles","userInfo":{"commands":"/a.vd2"}})", QStringList{}},
        {"unknown name", R"({"name":"Quit","userInfo":{}})", std::nullopt},
        {"not an object", R"(["OpenFiles"])", std::nullopt},
        {"not JSON", "OpenFiles /a.vd2", std::nullopt},
        {"empty", "", std::nullopt},
        {"too long", QByteArray(R"({"name":"OpenFiles","userInfo":{"commands":[")")
                         + QByteArray(SingleInstance::kMaxMessageBytes, 'a') + R"("]}})",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = SingleInstance::readMessage(c.bytes);
        ASSERT_EQ(read.has_value(), c.commands.has_value());
        if (read) {
            EXPECT_EQ(read->userInfo.value(appkeys::kCommands).toStringList(), *c.commands);
        }
    }

    // Over the socket: a bad message is ignored and the next one still arrives.
    const QString name = serverName("messages");
    SingleInstance instance(name);
    ASSERT_TRUE(instance.claim());
    QList<InstanceMessage> received;
    instance.setReceiver([&](const InstanceMessage& m) { received.append(m); });
    instance.setReady();
    sendRaw(name, "garbage");
    sendRaw(name, QByteArray(SingleInstance::kMaxMessageBytes + 10, '{'));
    sendRaw(name, SingleInstance::writeMessage(openFiles({"/x.vd2"})));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !received.isEmpty(); }));
    testsupport::waitUntil([] { return false; }, 200);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].userInfo.value(appkeys::kCommands).toStringList(), QStringList{"/x.vd2"});
}
