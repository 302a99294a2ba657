#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

enum class HttpError {
    None,
    BadURL,            // not an http or https URL (also a redirect to one)
    Insecure,          // plain http where the request asked for https only
    TooManyRedirects,
    TimedOut,          // no connection, or nothing received, for the whole time-out
    Cancelled,
    TooLarge,          // the reply passed the cap on what is kept in memory
    File,              // a download could not be written
    Transfer,          // any other failure of the connection or the protocol
};

struct HttpOptions {
    // Refuses plain http, for the first URL and every redirect. Loopback
    // addresses are exempt: nothing leaves the machine there.
    bool secureOnly = false;
    // Set from any thread, it ends the transfer at once.
    const std::atomic<bool>* cancel = nullptr;
    // The most bytes of a reply kept in memory; ignored by downloads to a file.
    qint64 maxReplyBytes = 256LL * 1024 * 1024;
    // Seconds of silence (no connection, nothing received or sent) that end a
    // transfer; 0 takes the session's.
    int timeoutSeconds = 0;
};

struct HttpResult {
    HttpError error = HttpError::None;
    QString errorText;
    QByteArray body;  // empty unless error is None
    int status = 0;   // the final reply's HTTP status; 0 when none came

    bool ok() const { return error == HttpError::None; }
};

// The final reply's head, after redirects.
struct HttpResponse {
    int status = 0;
    qint64 expectedLength = -1;  // -1 when the server does not say
};

// Callbacks of a download; every one runs on the main thread, none after cancel().
struct HttpDownloadCallbacks {
    std::function<void(const HttpResponse&)> response;
    std::function<void(qint64 received, qint64 expected)> progress;
    std::function<void(const HttpResult& result, const HttpResponse& response)> completion;
};

// A running download; shared by the caller and its worker thread.
class HttpDownload {
public:
    // Ends the transfer; the file is not written and no callback runs afterwards.
    // Main thread.
    void cancel();
    bool isFinished() const { return m_finished.load(); }

private:
    friend class HttpSession;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
};

// The application's one HTTP session (libcurl): every request shares its cookie
// jar, DNS and TLS session caches. Requests are synchronous and run entirely on
// the calling thread, so any thread may call, the main thread included. TLS
// peers are always verified; only http and https are spoken, redirects are
// followed. A synchronous request does not fail on an HTTP error status: the
// result carries the status, and the caller judges the reply.
class HttpSession {
public:
    static HttpSession& shared();

    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    HttpResult get(const QString& url, const HttpOptions& options = {});
    HttpResult post(const QString& url, const QByteArray& contentType, const QByteArray& body,
                    const HttpOptions& options = {});

    // Fetches url into filePath on a worker thread; the file is replaced only
    // when the transfer completed. The result's body stays empty.
    std::shared_ptr<HttpDownload> download(const QString& url, const QString& filePath,
                                           HttpDownloadCallbacks callbacks, const HttpOptions& options = {});

    // The silence time-out of requests that name none (60 s until set).
    void setTimeoutSeconds(int seconds);
    int timeoutSeconds() const { return m_timeoutSeconds.load(); }

    struct Shared;

private:
    struct Worker {
        std::shared_ptr<HttpDownload> download;
        std::thread thread;
    };
    void joinFinishedWorkers();

    std::unique_ptr<Shared> m_shared;
    std::atomic<int> m_timeoutSeconds{60};
    std::mutex m_workersMutex;
    std::list<Worker> m_workers;
};

// localhost, ::1 or an IPv4 address of 127.0.0.0/8: plain http to it never
// leaves the machine.
bool isLoopbackHost(QString host);

} // namespace platform
