/*
 * Checks the queries that ask the server for endpoints and picture records, and the link pages
 * that are handed to the browser. Each test stores the user, office and language in the user
 * defaults, points the settings at a local HTTP server, queues replies and then compares the
 * recorded request targets or the parsed result. A reply has to be queued before the query that
 * consumes it, since the query returns only when it has an outcome. The later tests cover failed
 * transfers, the time-out and a cancel from another thread.
 */
#include "server/ServerQueries.h"

#include "server/ProofLinkServices.h"

#include "platform/UserDefaults.h"
#include "settings/TKRSystemSettings.h"

#include "LinkRecorder.h"
#include "ServerTestSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

using testsupport::TestHttpServer;

namespace {

const QByteArray kCgi = "/clienttool/s/tkr2if.cgi";

using servertest::useServer;

class ServerQueries : public ::testing::Test {
protected:
    // The office id holds an ampersand and a slash and the user id a space, so a value put into
    // the query without encoding would show. The office becomes A%26B%2FC and the user user%201.
    // The version set here comes back as TKRV.
    void SetUp() override
    {
        QCoreApplication::setApplicationVersion("2.0.1");
        auto& defaults = platform::UserDefaults::standard();
        defaults.setValue("office", QVariantMap{{"id", "A&B/C"}, {"type", "A"}});
        defaults.setValue("language", QVariantMap{{"id", "EN"}});
        defaults.setValue("userinfo", QVariantMap{{"UserID", "user 1"}});
        useServer(server.url());
    }
    TestHttpServer server;
};

QByteArray serverInfo(const QByteArray& checks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<server-info>" + checks + "</server-info>\n";
}

QByteArray images(const QByteArray& checks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<images>" + checks + "</images>\n";
}

} // namespace

TEST_F(ServerQueries, RequestsCarryTheKeysInTheirFixedOrderEncoded)
{
    server.addReply(serverInfo(""));
    server.addReply(serverInfo(""));
    server.addReply(images(""));
    server::getServerInfoOfTarget("proof");
    // Without stored user info the USERID key stays in its place with an empty value; it is not
    // left out of the query.
    platform::UserDefaults::standard().remove("userinfo");
    server::getServerInfoOfTarget("proof");
    server::getImageInfoOfParam("BT&01#x");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target,
              kCgi + "?CMD=SERVERINFO&OS=M&BIT=64&USERID=user%201&OFFICE=A%26B%2FC&LANG=EN&TKRV=2.0.1");
    EXPECT_EQ(requests[1].target, kCgi + "?CMD=SERVERINFO&OS=M&BIT=64&USERID=&OFFICE=A%26B%2FC&LANG=EN&TKRV=2.0.1");
    EXPECT_EQ(requests[2].target,
              kCgi + "?CMD=GETIMAGE&OS=M&BIT=64&USERID=&OFFICE=A%26B%2FC&LANG=EN&TKRV=2.0.1&PARAM=BT%2601%23x");
    EXPECT_EQ(requests[0].method, "GET");
}

TEST_F(ServerQueries, TheFirstMatchingEntryInDocumentOrderGivesTheEndpoint)
{
    // An expected value of nullopt means that no endpoint was found, while an empty string is an
    // endpoint that was found with an empty url. The optional keeps the two apart.
    struct Case {
        const char* name;
        QByteArray checks;
        const char* target;
        std::optional<QString> expected;
    };
    // The office filter is compared with the percent-encoded id: A%26B%2FC matches, but A&amp;B/C,
    // which XML reads as A&B/C, does not. The search goes on to the next check when a check holds
    // no matching entry, as with upload, which gives up2. It stops at the first matching entry
    // even if that has no url, so p2 is not reached there.
    const Case cases[] = {
        {"the encoded office matches", R"(<check office="A%26B%2FC" language="EN"><e target="proof" url="u1"/></check>)",
         "proof", "u1"},
        {"the raw office does not", R"(<check office="A&amp;B/C" language="EN"><e target="proof" url="u1"/></check>)",
         "proof", std::nullopt},
        {"another office does not", R"(<check office="ZZ" language="ALL"><e target="proof" url="u1"/></check>)",
         "proof", std::nullopt},
        {"all in any case", R"(<check office="all" language="All"><e target="proof" url="u2"/></check>)", "proof",
         "u2"},
        {"case ignored everywhere", R"(<check office="a%26b%2fc" language="en"><e target="PROOF" url="u3"/></check>)",
         "Proof", "u3"},
        {"missing filters apply to all", R"(<check><x target="signin" url="u4"/></check>)", "signin", "u4"},
        {"a target missing in the first check is found in the second",
         R"(<check office="ALL" language="ALL"><e target="proof" url="p1"/></check>)"
         R"(<check office="A%26B%2FC" language="EN"><e target="upload" url="up2"/><e target="proof" url="p2"/></check>)",
         "upload", "up2"},
        {"the first check wins",
         R"(<check office="ALL" language="ALL"><e target="proof" url="p1"/></check>)"
         R"(<check office="A%26B%2FC" language="EN"><e target="proof" url="p2"/></check>)",
         "proof", "p1"},
        {"an entry without target matches any",
         R"(<check><e url="any"/><e target="proof" url="later"/></check>)", "proof", "any"},
        {"a matching entry without url ends the search",
         R"(<check><e target="proof"/></check><check><e target="proof" url="p2"/></check>)", "proof", std::nullopt},
        {"an empty url is an answer", R"(<check><e target="proof" url=""/></check>)", "proof", ""},
        {"nested elements are not checks", R"(<group><check><e target="proof" url="deep"/></check></group>)",
         "proof", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(serverInfo(c.checks));
        // Starting at -1 shows that the query itself writes the error. It is 0 for the cases
        // without a match too, so only the returned optional tells whether an endpoint was found.
        qint64 error = -1;
        EXPECT_EQ(server::getServerInfoOfTarget(c.target, &error), c.expected);
        EXPECT_EQ(error, 0);
    }
}

TEST_F(ServerQueries, RepliesThatAreNoEndpointListGiveNothing)
{
    struct Case {
        const char* name;
        QByteArray body;
        qint64 expectedError;
    };
    // Error 2 comes with text that does not parse, such as the page whose br element is left open,
    // and with a document that declares an entity. A well-formed document with another root, bytes
    // that are not UTF-8 and an empty body give 0, the same value as a successful query.
    const Case cases[] = {
        {"an HTML error page", "<html><body>Internal error<br></body></html>", 2},
        {"plain text", "Service unavailable", 2},
        {"entities declared", "<!DOCTYPE server-info [<!ENTITY u \"x\">]><server-info><check><e target=\"proof\" "
                              "url=\"&u;\"/></check></server-info>",
         2},
        {"another root element", "<images><check><e target=\"proof\" url=\"u\"/></check></images>", 0},
        {"not UTF-8", "<server-info><check><e target=\"proof\" url=\"\xff\xfe\"/></check></server-info>", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(c.body);
        qint64 error = -1;
        EXPECT_EQ(server::getServerInfoOfTarget("proof", &error), std::nullopt);
        EXPECT_EQ(error, c.expectedError);
    }
}

TEST_F(ServerQueries, PictureRecordsComeFromTheFirstMatchingEntry)
{
    struct Case {
        const char* name;
        QByteArray body;
        const char* id;
        std::optional<QVariantMap> expected;
    };
    // The full record has both keys. A missing checksum only leaves its key out, but a missing url
    // empties the whole record, even though the entry has a checksum. That empty map still counts
    // as a match and differs from nullopt, which stands for no matching entry or an unreadable
    // reply.
    const QVariantMap full{{"url", "https://cdn/p/BT01.jpg"}, {"checksum", "abc"}};
    const Case cases[] = {
        {"match ignoring case",
         images(R"(<check office="ALL" language="EN"><i val="bt01" url="https://cdn/p/BT01.jpg" checksum="abc"/></check>)"),
         "BT01", full},
        {"entry without val matches any",
         images(R"(<check><i url="https://cdn/p/BT01.jpg" checksum="abc"/></check>)"), "default", full},
        {"entry without url gives an empty record", images(R"(<check><i val="BT01" checksum="abc"/></check>)"), "BT01",
         QVariantMap{}},
        {"entry without checksum keeps its url", images(R"(<check><i val="BT01" url="u"/></check>)"), "BT01",
         QVariantMap{{"url", "u"}}},
        {"other office", images(R"(<check office="X"><i val="BT01" url="u" checksum="c"/></check>)"), "BT01",
         std::nullopt},
        {"no such id", images(R"(<check><i val="BT02" url="u" checksum="c"/></check>)"), "BT01", std::nullopt},
        {"not XML", "<html><p>error</html>", "BT01", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(c.body);
        EXPECT_EQ(server::getImageInfoOfParam(c.id), c.expected);
    }
}

TEST_F(ServerQueries, AFailedTransferGivesNothingWithErrorZero)
{
    QString closed;
    {
        // The inner block destroys this server before the query runs, so the copied URL leads to
        // an address where it no longer answers. The fixture's own server stays up and has to be
        // replaced in the settings.
        TestHttpServer gone;
        closed = gone.url();
    }
    useServer(closed);
    qint64 error = -1;
    EXPECT_EQ(server::getServerInfoOfTarget("proof", &error), std::nullopt);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(server::getImageInfoOfParam("default"), std::nullopt);
}

TEST_F(ServerQueries, ASilentServerEndsAtTheConfiguredTimeOut)
{
    // The second argument sets a time-out of one second. The lower bound of 900 ms leaves some
    // room for timer tolerance and shows that the query really waited; the upper bound of 5000 ms
    // leaves room for a slow machine.
    useServer(server.url(), 1);
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    QElapsedTimer clock;
    clock.start();
    qint64 error = -1;
    EXPECT_EQ(server::getServerInfoOfTarget("proof", &error), std::nullopt);
    EXPECT_EQ(error, 0);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(ServerQueries, ACancelEndsThePictureQueryAtOnce)
{
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    std::atomic<bool> cancel{false};
    platform::HttpOptions options;
    options.cancel = &cancel;
    // Timed from the cancel itself: on a loaded machine the closer's sleep
    // alone can outlast a bound counted from the start of the query.
    std::atomic<std::int64_t> cancelledAt{0};
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The time is stored before the flag is raised, so the query cannot see the cancel before
        // its time has been recorded. In the other order a quick return could be measured against
        // a time of 0.
        cancelledAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
        cancel.store(true);
    });
    EXPECT_EQ(server::getImageInfoOfParam("HC", options), std::nullopt);
    // Taken before the join, so that waiting for the other thread does not count as time the query
    // needed. The join then has to come before cancelledAt is read and before the locals the
    // thread refers to go away.
    const auto returnedAt = std::chrono::steady_clock::now();
    closer.join();
    const auto afterCancel = returnedAt - std::chrono::steady_clock::time_point(
                                              std::chrono::steady_clock::duration(cancelledAt.load()));
    // The server's time-out is ten seconds; the cancel ends it within 0.1 s.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(afterCancel).count(), 300);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].target.endsWith("&PARAM=HC"));
}

TEST_F(ServerQueries, LinkPagesGoToTheBrowserWithoutARequestOfOurOwn)
{
    LinkRecorder recorder;
    // Qt passes http URLs to the recorder's open slot while the handler is set, so no real browser
    // starts. The handler is removed before the first ASSERT, because a failing ASSERT leaves the
    // function and would skip the removal while the recorder goes out of scope.
    QDesktopServices::setUrlHandler("http", &recorder, "open");
    EXPECT_TRUE(server::openLinkPage("0003"));
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toEncoded(),
              server.url().toUtf8() + kCgi
                  + "?CMD=LINK&OS=M&BIT=64&USERID=user%201&OFFICE=A%26B%2FC&LANG=EN&TKRV=2.0.1&PARAM=0003");
    // The address points at the test server, so a request made by the program itself would be
    // recorded here.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ServerQueries, TheOutputsOrderPageIsTheLinkPageOfItsCode)
{
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler("http", &recorder, "open");
    server::ProofLinkServices links;
    // The call goes through the interface that the palettes use, which shows that the
    // implementation behind it builds the same address as the free function, with only the code in
    // PARAM differing.
    PalettesProofServices& services = links;
    EXPECT_TRUE(services.openLinkPage("0002"));
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toEncoded(),
              server.url().toUtf8() + kCgi
                  + "?CMD=LINK&OS=M&BIT=64&USERID=user%201&OFFICE=A%26B%2FC&LANG=EN&TKRV=2.0.1&PARAM=0002");
    EXPECT_TRUE(server.requests().isEmpty());
}
