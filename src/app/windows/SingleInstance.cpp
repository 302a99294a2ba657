/*
 * Decides whether this process becomes the running instance or passes its messages to one that
 * already runs. claim() probes the local socket and listens on it only if nobody answers. In the
 * running instance each connection fills its own buffer, and the end of the connection marks the
 * end of the message. Accepted messages join the queue m_pending, which flush() empties into the
 * receiver once setReady() has been called and a receiver is set.
 */
#include "app/windows/SingleInstance.h"

#include "app/windows/AppKeys.h"
#include "platform/ApplicationIdentity.h"
#include "platform/SmallFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 3000;
// A sender that stays silent this long is dropped.
constexpr int kIdleMs = 10000;

// The peer runs as this process's user; anything else is turned away.
bool peerIsThisUser(const QLocalSocket& socket)
{
    // The kernel reports the user id of the connected process, so the sender cannot state it
    // itself. The ids must be equal: for a process of user 1000, a peer with id 0 is refused too.
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

// A full path, so the socket lies in the runtime folder and claim() can put its lock file beside
// it.
QString SingleInstance::defaultServerName()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')
        + platform::kPreferencePrefix + QLatin1Char('.') + platform::kProductFolderName + QStringLiteral(".instance");
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    // The server is a child object and would be deleted later by QObject; closing it here ends the
    // listening while the members still exist.
    if (m_server)
        m_server->close();
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

bool SingleInstance::claim(const QList<InstanceMessage>& handOver)
{
    // The lock file and the socket both need this folder to exist.
    QDir().mkpath(QFileInfo(m_serverName).absolutePath());
    // Two processes starting together must not both become the running one.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    // Waits up to 3000 ms. Once taken, the lock is held until claim() returns, so it spans both
    // the probe and the start of listening.
    lock.tryLock(kConnectMs * 3);

    // The first message doubles as the probe, and an empty list probes with nullptr. Of three
    // messages, index 0 goes here and 1 and 2 follow, each on its own connection. Only a failed
    // probe may lead to the removal of the socket file below.
    if (handOverTo(handOver.isEmpty() ? nullptr : &handOver.first())) {
        for (qsizetype i = 1; i < handOver.size(); ++i)
            handOverTo(&handOver.at(i));
        return false;
    }

    // Nobody answers: a socket file left by a run that ended abruptly goes.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    // Has to be set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(8);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    if (!m_server->listen(m_serverName))
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
    // Also reached when listening failed: the process then runs without receiving messages, and
    // isListening() tells the two cases apart.
    return true;
}

bool SingleInstance::handOverTo(const InstanceMessage* message)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    if (message) {
        socket.write(writeMessage(*message));
        // One wait may send only part of the message, so it repeats until nothing is left or a
        // wait fails.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteMs)) {
        }
    }
    // Closing is part of the protocol, as the receiver parses only after the disconnect. The state
    // is checked because the socket may already be closed by then.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteMs);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // Shared by the handlers below, so it lives as long as one of them can still run. The
        // timer is a child of the socket and goes with it.
        auto buffer = std::make_shared<QByteArray>();
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(kIdleMs);
        // Reads what arrived; a message beyond the limit ends the connection unread.
        const auto read = [socket, buffer, idle] {
            idle->start(kIdleMs);
            if (buffer->size() > kMaxMessageBytes)
                return;
            // Asks for one byte more than still fits, which tells a full message from one that is
            // too long. With 1048570 bytes stored it asks for 7, and receiving all of them gives
            // 1048577, one over the limit.
            if (const auto arrived = platform::readAtMost(*socket, kMaxMessageBytes + 1 - buffer->size()))
                buffer->append(*arrived);
            if (buffer->size() > kMaxMessageBytes)
                socket->abort();
        };
        // Runs at the disconnect: takes the remaining bytes first, then parses the whole buffer.
        // Clearing it keeps a second run from delivering the message twice, because readMessage
        // refuses empty bytes.
        const auto finish = [this, buffer, read] {
            read();
            if (buffer->size() <= kMaxMessageBytes)
                if (const auto message = readMessage(*buffer))
                    deliver(*message);
            buffer->clear();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        connect(socket, &QLocalSocket::disconnected, this, finish);
        // Bytes that came before the handlers were connected may bring no further readyRead, so
        // they are read now.
        if (socket->bytesAvailable() > 0)
            read();
        // A short-lived sender may be gone already, with its disconnected signal emitted before
        // anyone listened; the end is then handled by hand.
        if (socket->state() == QLocalSocket::UnconnectedState) {
            finish();
            socket->deleteLater();
        }
    }
}

void SingleInstance::setReceiver(std::function<void(const InstanceMessage&)> receiver)
{
    // Does not flush. Set the receiver before setReady(), or waiting messages stay queued until
    // the next deliver() or setReady().
    m_receiver = std::move(receiver);
}

void SingleInstance::setReady()
{
    m_ready = true;
    flush();
}

void SingleInstance::deliver(const InstanceMessage& message)
{
    m_pending.append(message);
    flush();
}

void SingleInstance::flush()
{
    // A receiver that runs a modal window lets messages arrive meanwhile; they
    // wait for their turn instead of overtaking the one being handled.
    if (!m_ready || m_flushing || !m_receiver)
        return;
    m_flushing = true;
    // Each message leaves the queue before its receiver runs, and the queue is tested again
    // afterwards, so messages that arrive during the call are handled by this same loop.
    while (!m_pending.isEmpty())
        m_receiver(m_pending.takeFirst());
    m_flushing = false;
}

QByteArray SingleInstance::writeMessage(const InstanceMessage& message)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), message.name);
    object.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(message.userInfo));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<InstanceMessage> SingleInstance::readMessage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxMessageBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString name = object.value(QStringLiteral("name")).toString();
    if (name != appkeys::kOpenFiles && name != appkeys::kLaunchWithCommand)
        return std::nullopt;
    QStringList commands;
    const QJsonValue list = object.value(QStringLiteral("userInfo")).toObject().value(appkeys::kCommands);
    // Entries that are not texts are dropped: "a", 5, "b" becomes "a", "b". A missing list gives
    // an empty one, and the message still counts.
    for (const QJsonValue& entry : list.toArray())
        if (entry.isString())
            commands.append(entry.toString());
    return InstanceMessage{name, QVariantMap{{appkeys::kCommands, commands}}};
}

} // namespace app
