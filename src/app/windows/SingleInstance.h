#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace app {

// A message another process hands the running instance: a name and its user info.
struct InstanceMessage {
    QString name;
    QVariantMap userInfo;
};

// One running instance per user. The first process listens on a local socket
// that only its user can reach; a later process hands it its message and ends.
//
// The socket carries one message per connection: a JSON object
// {"name": ..., "userInfo": {"commands": [paths]}} written whole, then the
// connection closes. Only "OpenFiles" and "LaunchWithCommand" are taken, their
// "commands" reduced to texts; everything else is ignored.
class SingleInstance : public QObject {
public:
    // In the user's runtime folder, under the maker's prefix.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running instance and answers true; when another instance
    // runs, hands it the messages and answers false.
    bool claim(const QList<InstanceMessage>& handOver = {});
    bool isListening() const;

    // Messages are kept until ready, then given to the receiver in arrival order.
    void setReceiver(std::function<void(const InstanceMessage&)> receiver);
    void setReady();
    // Queues a message as if another process had sent it.
    void deliver(const InstanceMessage& message);

    static QByteArray writeMessage(const InstanceMessage& message);
    // nullopt for anything but a known message.
    static std::optional<InstanceMessage> readMessage(const QByteArray& bytes);

    // The most one message may hold.
    static constexpr qint64 kMaxMessageBytes = 1 << 20;

private:
    // Whether a running instance answered; it got the message when there is one.
    bool handOverTo(const InstanceMessage* message);
    void acceptConnection();
    void flush();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    std::function<void(const InstanceMessage&)> m_receiver;
    QList<InstanceMessage> m_pending;
    bool m_ready = false;
    bool m_flushing = false;
};

} // namespace app
