/*
 * Runs a scripted HTTP server inside the test program. The constructor starts a thread, waits
 * until it listens and takes over the port the system chose. On that thread each connection
 * gathers bytes until a whole request is there, records it, takes the next scripted reply and
 * sends it, at once or in timed pieces. The script and the request list are shared with the test's
 * thread and touched under one mutex.
 */
#include "TestHttpServer.h"

#include "platform/HandOver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>
#include <future>
#include <mutex>

namespace testsupport {

QByteArray TestHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

class TestHttpServer::Thread : public QThread {
public:
    // Set by the constructor from the promise, not by the thread itself, so port() needs no lock.
    quint16 m_port = 0;
    std::promise<quint16> m_listening;
    mutable std::mutex m_mutex;
    std::deque<Reply> m_script;
    QList<Request> m_requests;

protected:
    void run() override
    {
        // Created inside run() so that the server and its sockets belong to this thread and its
        // event loop delivers their signals.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            // The promise must be met on this path too, or the constructor would wait forever;
            // port 0 then means that nothing listens.
            m_listening.set_value(0);
            return;
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        m_listening.set_value(server.serverPort());
        exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            Request request;
            // A request may arrive in several reads. Until it is complete the bytes stay in the
            // buffer and the next read parses them again from the start.
            if (!parse(*buffer, &request))
                return;
            buffer->clear();
            Reply reply;
            {
                // Recording and taking the reply happen under one lock, so the order of the
                // requests matches the order of the replies used. Sending needs no lock, as the
                // reply is a copy.
                std::lock_guard lock(m_mutex);
                m_requests.append(request);
                if (m_script.empty()) {
                    reply.status = 404;
                } else {
                    reply = m_script.front();
                    m_script.pop_front();
                }
            }
            answer(socket, reply);
        });
    }

    // A whole request: head and, by its Content-Length, body.
    static bool parse(const QByteArray& buffer, Request* request)
    {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request->method = start.value(0);
        request->target = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request->headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        // Without the header the length is 0 and the request is complete once its head is.
        const qsizetype length = request->header("Content-Length").toLongLong();
        // With the blank line at offset 100 and a length of 20, the body starts at 104 and the
        // buffer must hold 124 bytes.
        if (buffer.size() - (headEnd + 4) < length)
            return false;
        request->body = buffer.mid(headEnd + 4, length);
        return true;
    }

    static void answer(QTcpSocket* socket, const Reply& reply)
    {
        // The silent reply has already been taken from the script, so the next request gets the
        // one after it.
        if (reply.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        for (const auto& [key, value] : reply.headers)
            head += key + ": " + value + "\r\n";
        if (reply.sendLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (reply.chunkSize <= 0) {
            socket->write(reply.body);
            // Closes only after the pending bytes are written, so the body is not cut off.
            socket->disconnectFromHost();
            return;
        }
        sendChunk(QPointer<QTcpSocket>(socket), reply, 0);
    }

    // Ten bytes in pieces of 4 go out as 4, 4 and 2; the next offset, 12, is past the end and
    // closes the connection. The reply is passed by value because each piece is sent from a later
    // timer event.
    static void sendChunk(QPointer<QTcpSocket> socket, Reply reply, qsizetype offset)
    {
        QTimer::singleShot(reply.chunkDelayMs, socket, [socket, reply, offset] {
            if (!socket)
                return;
            socket->write(reply.body.mid(offset, reply.chunkSize));
            const qsizetype next = offset + reply.chunkSize;
            if (next >= reply.body.size())
                socket->disconnectFromHost();
            else
                sendChunk(socket, reply, next);
        });
    }
};

TestHttpServer::TestHttpServer() : m_thread(std::make_unique<Thread>())
{
    std::future<quint16> listening = m_thread->m_listening.get_future();
    m_thread->start();
    // Blocks until the thread has reported, so url() is usable as soon as the server is
    // constructed.
    m_thread->m_port = listening.get();
}

TestHttpServer::~TestHttpServer()
{
    m_thread->quit();
    m_thread->wait();
    // The thread last wrote its lists under this lock; taking it orders those
    // writes before the lists go for the thread sanitizer, which cannot see
    // inside QThread::wait.
    std::lock_guard lock(m_thread->m_mutex);
}

quint16 TestHttpServer::port() const { return m_thread->m_port; }

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port()) + path;
}

void TestHttpServer::addReply(const Reply& reply)
{
    std::lock_guard lock(m_thread->m_mutex);
    m_thread->m_script.push_back(reply);
}

void TestHttpServer::addReply(const QByteArray& body, int status, const Headers& headers)
{
    Reply reply;
    reply.body = body;
    reply.status = status;
    reply.headers = headers;
    addReply(reply);
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    std::lock_guard lock(m_thread->m_mutex);
    return platform::ownCopy(m_thread->m_requests);
}

} // namespace testsupport
