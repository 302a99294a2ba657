#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to "the server". It
// runs on a thread of its own, so a request made on the main thread reaches it;
// it records every request and answers from a script, one reply per request in
// the order they were added (404 once the script is used up).
class TestHttpServer {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray target;  // path and query exactly as sent
        Headers headers;
        QByteArray body;
        // The first header of that name, ignoring case; empty when missing.
        QByteArray header(const QByteArray& name) const;
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        Headers headers;
        bool silent = false;    // never answers, keeps the connection open
        int chunkSize = 0;      // > 0: the body goes out in pieces of this size ...
        int chunkDelayMs = 0;   // ... with this pause before each
        bool sendLength = true; // false: no Content-Length, the body ends when the connection closes
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path = QString()) const;

    void addReply(const Reply& reply);
    void addReply(const QByteArray& body, int status = 200, const Headers& headers = {});
    QList<Request> requests() const;

    class Thread;

private:
    std::unique_ptr<Thread> m_thread;
};

} // namespace testsupport
