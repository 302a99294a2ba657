/*
 * Runs HttpSession against a local TestHttpServer that hands out queued replies in order and
 * records the requests it received. A test queues its replies first, then makes blocking calls or
 * starts a download, and finally compares the result with the server's record. The covered ground
 * is bodies and statuses, cookies, redirects, refused URLs, size and time limits, cancelling, and
 * downloads with callbacks. Most tests use the shared session, and the cookie test makes its own.
 */
#include "platform/HttpSession.h"

#include "platform/MainThread.h"

#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using platform::HttpError;
using platform::HttpOptions;
using platform::HttpSession;
using testsupport::TestHttpServer;

namespace {

HttpOptions withTimeout(int seconds)
{
    HttpOptions options;
    options.timeoutSeconds = seconds;
    return options;
}

// The body "moved" differs from the final replies' bodies, so a redirect's own body handed to the
// caller would be noticed.
TestHttpServer::Reply redirectTo(int status, const QByteArray& location)
{
    TestHttpServer::Reply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    reply.body = "moved";
    return reply;
}

} // namespace

TEST(HttpSession, GetAndPostReturnTheBodyWhateverTheStatus)
{
    // A session that needed the main thread's event loop to finish a request would hang here, as
    // get() holds that thread until it returns.
    ASSERT_TRUE(platform::isMainThread()) << "the calls below block the main thread and must still complete";
    TestHttpServer server;
    server.addReply("<ok/>");
    server.addReply("server error page", 500);
    server.addReply("posted");

    // The escaped ampersand must reach the server as written: decoded on the way, "x=1%262" would
    // become "x=1&2" and mean something else.
    const auto got = HttpSession::shared().get(server.url("/a?x=1%262"));
    EXPECT_TRUE(got.ok()) << qPrintable(got.errorText);
    EXPECT_EQ(got.body, "<ok/>");
    EXPECT_EQ(got.status, 200);
    const auto failed = HttpSession::shared().get(server.url("/b"));
    // ok() speaks of the transfer, not of the status: a 500 page that arrived whole is a success
    // with its body kept.
    EXPECT_TRUE(failed.ok());
    EXPECT_EQ(failed.body, "server error page");
    EXPECT_EQ(failed.status, 500);
    const auto posted = HttpSession::shared().post(server.url("/c"), "application/x-www-form-urlencoded", "a=1&b=2");
    EXPECT_EQ(posted.body, "posted");

    const auto requests = server.requests();
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/a?x=1%262");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[2].body, "a=1&b=2");
}

TEST(HttpSession, CookiesSetByOneReplyGoWithLaterRequestsFromAnyThread)
{
    // A session of its own: the shared one's cookie jar lives as long as the
    // process, so a cookie set here would reach other tests and theirs this one.
    HttpSession session;
    TestHttpServer server;
    server.addReply("signed in", 200, {{"Set-Cookie", "session=abc123; Path=/"}});
    server.addReply("a");
    server.addReply("b");
    EXPECT_TRUE(session.get(server.url("/signin")).ok());
    EXPECT_TRUE(session.get(server.url("/next")).ok());
    std::thread worker([&] { EXPECT_TRUE(session.get(server.url("/worker")).ok()); });
    // Joined before the requests are read, so that the worker's request is certain to be among
    // them.
    worker.join();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].header("Cookie").isEmpty());
    // Just the name and value go back; the Path attribute is for the client alone.
    EXPECT_EQ(requests[1].header("Cookie"), "session=abc123");
    EXPECT_EQ(requests[2].header("Cookie"), "session=abc123");
}

TEST(HttpSession, RedirectsAreFollowedAndKeepOrDropTheBodyAsBrowsersDo)
{
    struct Case {
        const char* name;
        int status;
        QByteArray expectedMethod;
        QByteArray expectedBody;
    };
    // 302 and 303 turn the POST into a GET without a body, while 307 and 308 must send the same
    // method and body again.
    const Case cases[] = {
        {"302 after POST becomes GET", 302, "GET", ""},
        {"303 becomes GET", 303, "GET", ""},
        {"307 repeats the POST", 307, "POST", "k=v"},
        {"308 repeats the POST", 308, "POST", "k=v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps requests[0] and requests[1] those of this case.
        TestHttpServer server;
        server.addReply(redirectTo(c.status, "/final"));
        server.addReply("final body");
        const auto result = HttpSession::shared().post(server.url("/start"), "text/plain", "k=v");
        EXPECT_TRUE(result.ok()) << qPrintable(result.errorText);
        EXPECT_EQ(result.body, "final body");
        EXPECT_EQ(result.status, 200) << "the final reply's, not the redirect's";
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[1].target, "/final");
        EXPECT_EQ(requests[1].method, c.expectedMethod);
        EXPECT_EQ(requests[1].body, c.expectedBody);
    }
}

TEST(HttpSession, OnlyHttpAndHttpsAreFetchedAndSecureRequestsRefusePlainHttp)
{
    TestHttpServer server;
    struct Case {
        const char* name;
        QString url;
        bool secureOnly;
        QList<TestHttpServer::Reply> replies;
        HttpError expected;
    };
    const Case cases[] = {
        {"file URL", "file:///etc/hostname", false, {}, HttpError::BadURL},
        {"ftp URL", "ftp://127.0.0.1/file", false, {}, HttpError::BadURL},
        {"no URL at all", "not a url", false, {}, HttpError::BadURL},
        {"plain http to another host", "http://update.invalid/list", true, {}, HttpError::Insecure},
        {"loopback is exempt", server.url("/local"), true, {TestHttpServer::Reply{200, "here", {}}}, HttpError::None},
        {"redirect to ftp", server.url("/r1"), false, {redirectTo(302, "ftp://127.0.0.1/x")}, HttpError::BadURL},
        {"redirect to plain http elsewhere", server.url("/r2"), true, {redirectTo(302, "http://192.0.2.1/x")},
         HttpError::Insecure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& reply : c.replies)
            server.addReply(reply);
        HttpOptions options;
        options.secureOnly = c.secureOnly;
        const auto result = HttpSession::shared().get(c.url, options);
        EXPECT_EQ(result.error, c.expected) << qPrintable(result.errorText);
        // A refused redirect must not pass on the "moved" body it came with.
        if (!result.ok()) {
            EXPECT_TRUE(result.body.isEmpty());
        }
    }
    // The three are /local, /r1 and /r2: the redirects themselves are fetched, their targets are
    // not.
    EXPECT_EQ(server.requests().size(), 3) << "refused URLs are never fetched";
}

TEST(HttpSession, EndlessRedirectsEnd)
{
    TestHttpServer server;
    // The reply points back at the address that was asked for. The exact limit is left open; it
    // only has to be reached within these twenty replies.
    for (int i = 0; i < 20; ++i)
        server.addReply(redirectTo(302, "/again"));
    EXPECT_EQ(HttpSession::shared().get(server.url("/again")).error, HttpError::TooManyRedirects);
}

TEST(HttpSession, RepliesAboveTheCapAreRefused)
{
    TestHttpServer server;
    server.addReply(QByteArray(1000, 'x'));
    // The cap is inclusive: 1000 bytes pass, and one byte more fails the request and leaves no
    // partial body.
    server.addReply(QByteArray(1001, 'x'));
    HttpOptions options;
    options.maxReplyBytes = 1000;
    EXPECT_EQ(HttpSession::shared().get(server.url("/fits"), options).body.size(), 1000);
    const auto tooLarge = HttpSession::shared().get(server.url("/over"), options);
    EXPECT_EQ(tooLarge.error, HttpError::TooLarge);
    EXPECT_TRUE(tooLarge.body.isEmpty());
}

TEST(HttpSession, TheTimeOutEndsSilenceButNotAReplyThatKeepsArriving)
{
    TestHttpServer server;
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(HttpSession::shared().get(server.url("/silent"), withTimeout(1)).error, HttpError::TimedOut);
    // The lower bound sits a little under the one second asked for, to allow for coarse timers;
    // the upper one leaves room for a busy machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);

    // Two seconds in all, but never a second without data.
    TestHttpServer::Reply trickle;
    trickle.body = QByteArray(8, 't');
    trickle.chunkSize = 1;
    // One byte every 250 ms stays well inside the one-second limit, which therefore has to count
    // from the last data received and not from the start of the request.
    trickle.chunkDelayMs = 250;
    server.addReply(trickle);
    const auto slow = HttpSession::shared().get(server.url("/slow"), withTimeout(1));
    EXPECT_TRUE(slow.ok()) << qPrintable(slow.errorText);
    EXPECT_EQ(slow.body, trickle.body);
}

TEST(HttpSession, TheCancelFlagEndsARunningTransferAtOnce)
{
    TestHttpServer server;
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    std::atomic<bool> cancel{false};
    // Sixty seconds, so that the time limit cannot be what ends the wait.
    HttpOptions options = withTimeout(60);
    // The options hold only the address of the flag, so the flag has to outlive the request.
    options.cancel = &cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    QElapsedTimer clock;
    clock.start();
    const auto result = HttpSession::shared().get(server.url("/wait"), options);
    // Joined before the checks: a thread object destroyed while still joinable ends the program.
    canceller.join();
    EXPECT_EQ(result.error, HttpError::Cancelled);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(HttpSession, DownloadsReportOnTheMainThreadAndWriteTheFileWhenComplete)
{
    TestHttpServer server;
    TestHttpServer::Reply big;
    // 300 KiB in pieces of 64 KiB makes five pieces, four full ones and one of 44 KiB, so the
    // transfer takes long enough for the target to be examined while it runs.
    for (int i = 0; i < 300 * 1024; ++i)
        big.body.append(char('a' + i % 26));
    big.chunkSize = 64 * 1024;
    big.chunkDelayMs = 30;
    server.addReply(big);
    server.addReply("missing", 404);

    // Collects what the callbacks report. statuses is a list rather than a number so that a
    // response reported twice would show.
    struct Seen {
        QList<int> statuses;
        qint64 expected = 0;
        qint64 lastProgress = 0;
        bool offMainThread = false;
        bool completed = false;
        platform::HttpResult result;
    };
    // The callbacks keep a reference to seen, which must stay alive until completion has been
    // reported.
    auto start = [&](const QString& path, const QString& file, Seen& seen) {
        platform::HttpDownloadCallbacks callbacks;
        callbacks.response = [&seen](const platform::HttpResponse& response) {
            // Or-ed in, so a single call on the wrong thread stays recorded whatever follows.
            seen.offMainThread |= !platform::isMainThread();
            seen.statuses.append(response.status);
            seen.expected = response.expectedLength;
        };
        callbacks.progress = [&seen](qint64 received, qint64) {
            seen.offMainThread |= !platform::isMainThread();
            // The received count is a running total and may not fall; once the download is over it
            // must equal the whole size.
            EXPECT_GE(received, seen.lastProgress);
            seen.lastProgress = received;
        };
        callbacks.completion = [&seen](const platform::HttpResult& result, const platform::HttpResponse&) {
            seen.offMainThread |= !platform::isMainThread();
            seen.result = result;
            seen.completed = true;
        };
        return HttpSession::shared().download(server.url(path), file, callbacks);
    };

    const QString target = testsupport::sandboxDir() + "/download.bin";
    Seen seen;
    auto download = start("/archive.zip", target, seen);
    EXPECT_FALSE(QFile::exists(target)) << "nothing is written over the target before the end";
    ASSERT_TRUE(testsupport::waitUntil([&] { return seen.completed; }, 10000));
    EXPECT_TRUE(seen.result.ok()) << qPrintable(seen.result.errorText);
    EXPECT_FALSE(seen.offMainThread);
    EXPECT_EQ(seen.statuses, QList<int>{200});
    EXPECT_EQ(seen.expected, big.body.size());
    EXPECT_EQ(seen.lastProgress, big.body.size());
    EXPECT_EQ(testsupport::readFile(target), big.body);

    Seen missing;
    // The returned handle is dropped here, and the download is still expected to run to its
    // completion.
    start("/nothing", testsupport::sandboxDir() + "/missing.bin", missing);
    ASSERT_TRUE(testsupport::waitUntil([&] { return missing.completed; }));
    EXPECT_EQ(missing.statuses, QList<int>{404}) << "the caller judges the status";
}

TEST(HttpSession, ACancelledDownloadWritesNothingAndReportsNothingMore)
{
    TestHttpServer server;
    TestHttpServer::Reply endless;
    endless.body = QByteArray(64 * 1024, 'z');
    // 64 pieces 20 ms apart take about 1.3 seconds, so the transfer is still running when its
    // response is first seen.
    endless.chunkSize = 1024;
    endless.chunkDelayMs = 20;
    server.addReply(endless);
    const QString target = testsupport::sandboxDir() + "/cancelled.bin";
    int calls = 0;
    bool sawResponse = false;
    platform::HttpDownloadCallbacks callbacks;
    callbacks.response = [&](const platform::HttpResponse&) { sawResponse = true; };
    callbacks.progress = [&](qint64, qint64) { ++calls; };
    callbacks.completion = [&](const platform::HttpResult&, const platform::HttpResponse&) { ++calls; };
    auto download = HttpSession::shared().download(server.url("/big"), target, callbacks);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sawResponse; }));
    download->cancel();
    // Progress may have been counted before the cancel; from here on the count covers only calls
    // made after it, completion included.
    calls = 0;
    ASSERT_TRUE(testsupport::waitUntil([&] { return download->isFinished(); }));
    // The condition is never met on purpose: this simply waits 100 ms, giving a late callback the
    // chance to arrive and be counted.
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(QFile::exists(target));
}
