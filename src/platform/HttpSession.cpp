/*
 * Runs HTTP requests over libcurl, synchronously for get and post and on one worker thread per
 * download. A request passes through perform, which checks the URL and calls runHop for one
 * exchange at a time, until a reply is no redirect or an error ends it. The curl callbacks record
 * what happens in a Hop on the stack and pass the final reply to a Receiver, which keeps it in
 * memory or in a file. Cookies, DNS entries and TLS sessions live in one curl share used by all
 * these threads, so the share must outlive every worker.
 */
#include "platform/HttpSession.h"

#include "platform/ApplicationIdentity.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace platform {

using Clock = std::chrono::steady_clock;

// libcurl gets the address of this struct as the user pointer of its lock callbacks, so it must
// stay in place while the share exists; the session holds it by unique_ptr. There is one mutex for
// each kind of shared data, indexed by curl_lock_data.
struct HttpSession::Shared {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

namespace {

constexpr int kMaxRedirects = 10;
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;
// How long the transfer loop sleeps at most before it looks at the cancel flag
// and the silence clock again.
constexpr int kPollMilliseconds = 25;
// Limits the progress calls queued to the main thread to about ten a second, however small the
// chunks are.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The access kind is ignored: a plain mutex locks exclusively, which covers shared access too, at
// the price of readers waiting for each other.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* user)
{
    static_cast<HttpSession::Shared*>(user)->locks[data].lock();
}

void unlockShare(CURL*, curl_lock_data data, void* user)
{
    static_cast<HttpSession::Shared*>(user)->locks[data].unlock();
}

// Judges a URL with libcurl's own parser, so what is checked is what will be fetched.
HttpError checkUrl(const QByteArray& url, bool secureOnly, QString* why)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    // No flags are passed, so a URL without a scheme, such as "example.org/a", fails here instead
    // of getting a guessed one.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK) {
        *why = QStringLiteral("malformed URL");
        return HttpError::BadURL;
    }
    // libcurl allocates the text of each part, so it is copied into a QString and freed here. A
    // part that is missing comes back as an empty string.
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        QString value;
        if (curl_url_get(parsed.get(), which, &text, 0) == CURLUE_OK && text)
            value = QString::fromUtf8(text);
        curl_free(text);
        return value;
    };
    const QString scheme = part(CURLUPART_SCHEME).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        *why = QStringLiteral("only http and https URLs are fetched");
        return HttpError::BadURL;
    }
    if (secureOnly && scheme == QLatin1String("http") && !isLoopbackHost(part(CURLUPART_HOST))) {
        *why = QStringLiteral("plain http refused for a secure request");
        return HttpError::Insecure;
    }
    return HttpError::None;
}

bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where the reply of the last hop goes.
class Receiver {
public:
    virtual ~Receiver() = default;
    // Comes before the first data() of the final reply, and also when that reply has no body. The
    // reply of a followed redirect does not reach it.
    virtual void head(const HttpResponse&) {}
    // None to go on; an error stops the transfer with it.
    virtual HttpError data(const char* bytes, size_t length) = 0;
};

class MemoryReceiver : public Receiver {
public:
    explicit MemoryReceiver(qint64 cap) : m_cap(std::max<qint64>(cap, 0)) {}
    HttpError data(const char* bytes, size_t length) override
    {
        // Compares with the room left rather than adding to the size, so the sum cannot overflow.
        // With a cap of 10 and 8 bytes held, a chunk of 3 exceeds the 2 left and is refused whole;
        // a chunk of 2 still fits.
        if (qint64(length) > m_cap - m_body.size())
            return HttpError::TooLarge;
        m_body.append(bytes, qsizetype(length));
        return HttpError::None;
    }
    QByteArray m_body;

private:
    qint64 m_cap;
};

// perform owns its copy and rewrites url, post and body between hops. The other fields hold for
// the whole chain of redirects.
struct Request {
    QByteArray url;
    bool post = false;
    QByteArray contentType;
    QByteArray body;
    bool secureOnly = false;
    int timeoutSeconds = 60;
    // May be empty, which means the request cannot be cancelled; test it before calling, since
    // calling an empty std::function throws.
    std::function<bool()> cancelled;
};

// One request-reply exchange, without following its redirect.
struct Hop {
    CURL* easy = nullptr;
    Receiver* receiver = nullptr;
    // The callbacks move this forward and the loop in runHop measures the silence from it. Both
    // run on the thread that drives the transfer, so no lock is needed.
    Clock::time_point lastActivity = Clock::now();
    curl_off_t uploaded = 0;
    bool bodyStarted = false;
    bool isRedirect = false;
    bool hasLocation = false;  // the current head carries a Location header
    // The receiver's own reason for stopping. libcurl would only report a failed write, so the
    // reason is kept here for runHop.
    HttpError stoppedWith = HttpError::None;
    std::function<bool()> cancelled;
};

// Whether the head received so far sends the client elsewhere. libcurl resolves
// the target only when the hop ends, so the body's fate is decided from the head.
bool headRedirects(const Hop& hop)
{
    long status = 0;
    curl_easy_getinfo(hop.easy, CURLINFO_RESPONSE_CODE, &status);
    // Both conditions are needed: a 302 without a Location has nowhere to go and is delivered as
    // the final reply, body included.
    return isRedirectStatus(status) && hop.hasLocation;
}

// The absolute redirect target of a finished hop; empty when the reply is final.
QByteArray redirectTarget(const Hop& hop)
{
    if (!headRedirects(hop))
        return {};
    char* location = nullptr;
    curl_easy_getinfo(hop.easy, CURLINFO_REDIRECT_URL, &location);
    // The string belongs to the easy handle, which is gone when runHop returns, so it is copied.
    return location ? QByteArray(location) : QByteArray();
}

HttpResponse responseOf(CURL* easy)
{
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    curl_off_t length = -1;
    // The length is -1 when the server sent none, and expectedLength then keeps its default of -1.
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        response.expectedLength = qint64(length);
    return response;
}

size_t onHeader(char* bytes, size_t size, size_t count, void* user)
{
    Hop& hop = *static_cast<Hop*>(user);
    hop.lastActivity = Clock::now();
    // The bytes are not zero-terminated and are only valid during this call; the raw view is used
    // up before it returns.
    const QByteArray line = QByteArray::fromRawData(bytes, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        hop.hasLocation = false;  // a new head (after an interim 1xx one)
    else if (line.size() > 9 && line.first(9).compare("Location:", Qt::CaseInsensitive) == 0)
        hop.hasLocation = !line.mid(9).trimmed().isEmpty();
    return size * count;
}

size_t onWrite(char* bytes, size_t size, size_t count, void* user)
{
    // The first body bytes decide the fate of the whole body: a redirect's is swallowed, a final
    // reply's goes to the receiver after its head. Swallowed bytes still count as activity.
    Hop& hop = *static_cast<Hop*>(user);
    const size_t length = size * count;
    hop.lastActivity = Clock::now();
    if (!hop.bodyStarted) {
        hop.bodyStarted = true;
        hop.isRedirect = headRedirects(hop);
        if (!hop.isRedirect)
            hop.receiver->head(responseOf(hop.easy));
    }
    if (hop.isRedirect)
        return length;
    hop.stoppedWith = hop.receiver->data(bytes, length);
    // Returning fewer bytes than were offered makes libcurl abort the transfer.
    return hop.stoppedWith == HttpError::None ? length : 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    Hop& hop = *static_cast<Hop*>(user);
    // Called repeatedly even when nothing moves, so only a changed upload count is taken as
    // activity. Received bytes are noted by onHeader and onWrite. This keeps a long upload from
    // being taken for silence while the server has not answered yet.
    if (uploaded != hop.uploaded) {
        hop.uploaded = uploaded;
        hop.lastActivity = Clock::now();
    }
    // A non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which errorOf turns into
    // Cancelled.
    return hop.cancelled && hop.cancelled() ? 1 : 0;
}

HttpError errorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::BadURL;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Cancelled;
    default:
        return HttpError::Transfer;
    }
}

// Without an error, a non-empty redirect asks perform for another hop, and an empty one means that
// the receiver has had the final reply.
struct HopResult {
    HttpError error = HttpError::None;
    QString errorText;
    QByteArray redirect;
    long status = 0;
};

HopResult runHop(HttpSession::Shared& shared, const Request& request, Receiver& receiver)
{
    HopResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!easy || !multi)
        return {HttpError::Transfer, QStringLiteral("libcurl could not start a transfer"), {}};

    Hop hop;
    hop.easy = easy.get();
    hop.receiver = &receiver;
    hop.cancelled = request.cancelled;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray userAgent = (kApplicationName + QLatin1Char('/') + QCoreApplication::applicationVersion()).toUtf8();

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.constData());
    // Keeps libcurl from using signals for its time-outs, which would not work with transfers on
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, shared.share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // perform follows redirects itself, so that each target goes through checkUrl before anything
    // is sent to it.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(request.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &hop);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &hop);
    // libcurl calls the progress function only when this is switched off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    if (request.post) {
        QByteArray contentType = request.contentType;
        // A line break would end the header and start another one, so "text/plain\r\nX: 1" is sent
        // as the single value "text/plainX: 1".
        contentType.replace('\r', "").replace('\n', "");
        curl_slist* list = curl_slist_append(nullptr, ("Content-Type: " + contentType).constData());
        // The server answers at once; waiting for "100 Continue" would only add a delay.
        if (list)
            list = curl_slist_append(list, "Expect:");
        headers.reset(list);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer and does not copy the body, so request must stay
        // unchanged until the transfer ends. The size is given separately, which lets the body
        // contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    // Driven here rather than by curl_easy_perform so that a cancel or a silent
    // peer ends the transfer within one short poll.
    curl_multi_add_handle(multi.get(), e);
    const auto silence = std::chrono::seconds(request.timeoutSeconds);
    HttpError ended = HttpError::None;
    int running = 1;
    while (true) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            ended = HttpError::Transfer;
            break;
        }
        // Looked at before the cancel flag and the clock, so a transfer that has just completed is
        // not reported as cancelled or timed out.
        if (!running)
            break;
        if (request.cancelled && request.cancelled()) {
            ended = HttpError::Cancelled;
            break;
        }
        // Measures silence, not total time: with a time-out of 60 seconds a download may take
        // hours as long as some bytes arrive in each minute.
        if (Clock::now() - hop.lastActivity >= silence) {
            ended = HttpError::TimedOut;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    CURLcode code = CURLE_OK;
    if (ended == HttpError::None) {
        int left = 0;
        // The multi interface gives the transfer's result only through this queue. It must be read
        // before the handle is removed, because removal drops its messages.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), e);

    if (ended != HttpError::None) {
        result.error = ended;
        result.errorText = ended == HttpError::Cancelled ? QStringLiteral("cancelled")
            : ended == HttpError::TimedOut               ? QStringLiteral("timed out")
                                                         : QStringLiteral("transfer failed");
        return result;
    }
    // Must come before the check of code: a receiver that stops also causes a curl write error,
    // which would hide TooLarge or File behind Transfer.
    if (hop.stoppedWith != HttpError::None) {
        result.error = hop.stoppedWith;
        result.errorText = hop.stoppedWith == HttpError::TooLarge ? QStringLiteral("reply too large")
                                                                  : QStringLiteral("reply could not be stored");
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorOf(code);
        // The buffer has the more detailed text but may be left empty, so the general text for the
        // code stands in.
        result.errorText = QString::fromUtf8(*errorBuffer ? errorBuffer : curl_easy_strerror(code));
        return result;
    }
    result.redirect = redirectTarget(hop);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
    // The head names a target but libcurl could not make a URL of it. Without this check the
    // redirect would pass for a final reply whose body was thrown away.
    if (result.redirect.isEmpty() && headRedirects(hop)) {
        result.error = HttpError::BadURL;
        result.errorText = QStringLiteral("redirect to an unusable location");
        return result;
    }
    // onWrite does not run for a reply without a body, such as a 204, so its head is delivered
    // here. FileReceiver opens its file in head(), so an empty reply still yields an empty file.
    if (result.redirect.isEmpty() && !hop.bodyStarted)
        receiver.head(responseOf(e));
    return result;
}

HttpResult perform(HttpSession::Shared& shared, Request request, Receiver& receiver)
{
    HttpResult result;
    for (int redirects = 0;; ++redirects) {
        // The first request is not a redirect, so with a limit of 10 up to 11 requests are sent;
        // the 11th redirect ends in the error.
        if (redirects > kMaxRedirects) {
            result.error = HttpError::TooManyRedirects;
            result.errorText = QStringLiteral("too many redirects");
            return result;
        }
        result.error = checkUrl(request.url, request.secureOnly, &result.errorText);
        if (result.error != HttpError::None)
            return result;
        HopResult hop = runHop(shared, request, receiver);
        if (hop.error != HttpError::None) {
            result.error = hop.error;
            result.errorText = hop.errorText;
            return result;
        }
        if (hop.redirect.isEmpty()) {
            result.status = int(hop.status);
            return result;
        }
        // As browsers do: 303, and 301 or 302 after a POST, continue as a GET;
        // 307 and 308 repeat the request as it was.
        request.url = hop.redirect;
        // Clearing post also drops the Content-Type header, which runHop adds only to a POST.
        if (hop.status == 303 || ((hop.status == 301 || hop.status == 302) && request.post)) {
            request.post = false;
            request.body.clear();
        }
    }
}

} // namespace

bool isLoopbackHost(QString host)
{
    host = host.toLower();
    // URL parsers give an IPv6 host with its brackets, so "[::1]" is reduced to "::1" before the
    // comparison.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host == QLatin1String("localhost") || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255 || part.isEmpty())
            return false;
    }
    return parts.first() == QLatin1String("127");
}

HttpSession& HttpSession::shared()
{
    static HttpSession session;
    return session;
}

HttpSession::HttpSession() : m_shared(std::make_unique<Shared>())
{
    static std::once_flag once;
    // Sessions can also be constructed directly, so the process-wide set-up of libcurl is guarded
    // to run once, whichever session comes first.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_shared->share = curl_share_init();
    CURLSH* share = m_shared->share;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &lockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &unlockShare);
    // lockShare and unlockShare cast this pointer back to Shared to find the mutexes.
    curl_share_setopt(share, CURLSHOPT_USERDATA, m_shared.get());
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

HttpSession::~HttpSession()
{
    std::list<Worker> workers;
    {
        // The list is emptied under the lock but the threads are joined outside it, so the mutex
        // is not held during a wait.
        std::lock_guard lock(m_workersMutex);
        workers.swap(m_workers);
    }
    for (Worker& worker : workers) {
        // Ends the transfer at the worker's next look at the flag and also suppresses its
        // callbacks, including those already queued for the main thread.
        worker.download->m_cancelled = true;
        if (worker.thread.joinable())
            worker.thread.join();
    }
    // Only after the joins, since the workers' transfers use the share. Synchronous requests on
    // other threads must have returned before the session is destroyed.
    curl_share_cleanup(m_shared->share);
}

void HttpSession::setTimeoutSeconds(int seconds)
{
    // Keeps the value between one second and one day: 0 becomes 1 and 100000 becomes 86400.
    m_timeoutSeconds = std::clamp(seconds, 1, kMaxTimeoutSeconds);
}

namespace {

Request makeRequest(const QString& url, const HttpOptions& options, int sessionTimeout)
{
    Request request;
    request.url = url.toUtf8();
    request.secureOnly = options.secureOnly;
    // A negative time-out takes the session's value just as 0 does; a positive one is capped at a
    // day.
    request.timeoutSeconds = options.timeoutSeconds > 0 ? std::clamp(options.timeoutSeconds, 1, kMaxTimeoutSeconds)
                                                        : sessionTimeout;
    // Only the pointer is captured, so the caller's flag must live until the request ends; for a
    // download, that is until its worker is done with the transfer.
    if (const std::atomic<bool>* cancel = options.cancel)
        request.cancelled = [cancel] { return cancel->load(); };
    return request;
}

} // namespace

HttpResult HttpSession::get(const QString& url, const HttpOptions& options)
{
    MemoryReceiver receiver(options.maxReplyBytes);
    HttpResult result = perform(*m_shared, makeRequest(url, options, timeoutSeconds()), receiver);
    // What arrived before an error is dropped, so a caller does not see a partial body.
    if (result.ok())
        result.body = std::move(receiver.m_body);
    return result;
}

HttpResult HttpSession::post(const QString& url, const QByteArray& contentType, const QByteArray& body,
                             const HttpOptions& options)
{
    Request request = makeRequest(url, options, timeoutSeconds());
    request.post = true;
    request.contentType = contentType;
    request.body = body;
    MemoryReceiver receiver(options.maxReplyBytes);
    HttpResult result = perform(*m_shared, std::move(request), receiver);
    if (result.ok())
        result.body = std::move(receiver.m_body);
    return result;
}

namespace {

// Writes the final reply into a file beside its target and reports progress;
// the file takes the target's place only when the transfer completed.
class FileReceiver : public Receiver {
public:
    using Post = std::function<void(std::function<void()>)>;
    FileReceiver(const QString& path, const HttpDownloadCallbacks& callbacks, Post post)
        : m_file(path), m_callbacks(callbacks), m_post(std::move(post))
    {
    }

    void head(const HttpResponse& response) override
    {
        m_response = response;
        // A failure to open is only noted here: data() refuses the first bytes, and finish()
        // reports it for a reply without a body.
        m_opened = m_file.open(QIODevice::WriteOnly);
        if (m_callbacks.response)
            m_post([cb = m_callbacks.response, response] { cb(response); });
    }

    HttpError data(const char* bytes, size_t length) override
    {
        if (!m_opened || m_file.write(bytes, qint64(length)) != qint64(length))
            return HttpError::File;
        m_received += qint64(length);
        const auto now = Clock::now();
        if (now - m_lastProgress >= kProgressInterval) {
            m_lastProgress = now;
            reportProgress();
        }
        return HttpError::None;
    }

    // The outcome after the transfer; the file is kept only on success.
    HttpResult finish(HttpResult result)
    {
        // Reached with a good result only when the reply had no body; otherwise data() has already
        // failed the transfer.
        if (result.ok() && !m_opened) {
            result.error = HttpError::File;
            result.errorText = m_file.errorString();
        }
        if (result.ok()) {
            // Small or fast transfers may end within the first interval, so this last report is
            // what guarantees them one with the full count.
            reportProgress();
            // The target is replaced here, and this can still fail, which turns a completed
            // transfer into a File error.
            if (!m_file.commit()) {
                result.error = HttpError::File;
                result.errorText = m_file.errorString();
            }
        } else if (m_opened) {
            m_file.cancelWriting();
        }
        return result;
    }

    const HttpResponse& response() const { return m_response; }

private:
    void reportProgress()
    {
        if (m_callbacks.progress)
            m_post([cb = m_callbacks.progress, received = m_received, expected = m_response.expectedLength] {
                cb(received, expected);
            });
    }

    QSaveFile m_file;
    // A reference to the worker's own copy, which outlives the receiver.
    const HttpDownloadCallbacks& m_callbacks;
    Post m_post;
    HttpResponse m_response;
    bool m_opened = false;
    qint64 m_received = 0;
    Clock::time_point m_lastProgress = Clock::now();
};

} // namespace

std::shared_ptr<HttpDownload> HttpSession::download(const QString& url, const QString& filePath,
                                                    HttpDownloadCallbacks callbacks, const HttpOptions& options)
{
    // Threads that are done are collected whenever a new download starts, so they do not pile up
    // until the session ends.
    joinFinishedWorkers();
    auto handle = std::make_shared<HttpDownload>();
    Request request = makeRequest(url, options, timeoutSeconds());
    const std::atomic<bool>* callerCancel = options.cancel;
    // Replaces the check set by makeRequest with one for both flags. They differ in effect: the
    // caller's flag ends the transfer but completion still runs, with Cancelled, while cancel() on
    // the handle silences the callbacks too.
    request.cancelled = [handle, callerCancel] {
        return handle->m_cancelled.load() || (callerCancel && callerCancel->load());
    };
    // Each callback is checked against cancel() again on the main thread, where
    // cancel() is called, so none runs after it.
    auto post = [handle](std::function<void()> fn) {
        if (handle->m_cancelled)
            return;
        runOnMainThread(
            [handle, fn = std::move(fn)] {
                if (!handle->m_cancelled)
                    fn();
            },
            false);
    };
    // The raw pointer to the shared state stays valid because the session's destructor joins this
    // thread before freeing it. The handle is held by value, so the caller may drop its own.
    std::thread thread([shared = m_shared.get(), handle, request = std::move(request), filePath,
                        callbacks = std::move(callbacks), post]() mutable {
        HttpResult result;
        HttpResponse response;
        {
            // The inner block destroys the receiver, and with it the file object, before
            // completion is queued, so the callback finds the file closed and in its final state.
            FileReceiver receiver(filePath, callbacks, post);
            result = receiver.finish(perform(*shared, std::move(request), receiver));
            response = receiver.response();
        }
        if (callbacks.completion)
            post([cb = callbacks.completion, result, response] { cb(result, response); });
        // Set last, so that joinFinishedWorkers picks only threads with nothing left to do and its
        // join hardly waits.
        handle->m_finished = true;
    });
    std::lock_guard lock(m_workersMutex);
    m_workers.push_back(Worker{handle, std::move(thread)});
    return handle;
}

void HttpSession::joinFinishedWorkers()
{
    std::list<Worker> finished;
    {
        std::lock_guard lock(m_workersMutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            // Taken before the splice, which moves the node into the other list; stepping on from
            // it afterwards would walk that list instead.
            auto next = std::next(it);
            if (it->download->isFinished())
                finished.splice(finished.end(), m_workers, it);
            it = next;
        }
    }
    for (Worker& worker : finished)
        worker.thread.join();
}

void HttpDownload::cancel()
{
    // Only sets the flag and does not wait. The worker notices it in onProgress or in its poll
    // loop, normally within about 25 milliseconds.
    m_cancelled = true;
}

} // namespace platform
