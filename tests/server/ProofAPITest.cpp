/*
 * Checks the calls to the proof server and the order system byte by byte: what is sent, what a
 * reply turns into and which result or alert follows. Each call first asks for the endpoint of its
 * target and then sends the request there, so the tests queue two replies per call. Web pages are
 * caught by a URL handler, and alerts are answered from a queue filled in advance. Replies, result
 * codes and user defaults build on each other: a call gives a map or nothing plus an error number,
 * and errorCheck() turns both into the code that the flows return.
 */
#include "server/ProofAPI.h"

#include "foundation/TKRSha256.h"
#include "foundation/encryptionAES.h"
#include "platform/UserDefaults.h"
#include "server/ProofBook.h"
#include "server/TKRConfigurationController.h"
#include "settings/TKRConfigurationData.h"

#include "LinkRecorder.h"
#include "ScriptedUiServices.h"
#include "ServerTestSupport.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

using testsupport::TestHttpServer;

namespace {

// The blank and the ampersand both need escaping, so a password sent raw would break the form body
// and show in the comparison.
const QString kProofPassword = "pass word&1";

// A book of pages with names, ids and old and new positions.
class FakeProofBook : public ProofBook {
public:
    struct Page {
        QString name;
        QString fileId;
        qint64 number = 0;
        // The number the server still has for the page. The sort call uses it as the key and the
        // current number as the value.
        qint64 oldNumber = 0;
    };
    std::vector<Page> pages;
    // The book name sent to the server is this name without its folder and ending: My Book.
    QString filePath = "/books/My Book.tkrx";
    bool edited = false;

    QString getAlbumFilePath() const override { return filePath; }
    bool isProofBookEditedFlagForAllPage() const override { return edited; }
    bool isProofBookPageSort() const override { return false; }
    void setEditFlagOfProofSystem(bool) override {}
    void setProofBookEditFlag() override {}
    int pageCount() const override { return int(pages.size()); }
    QString dataFileName(int page) const override { return pages[size_t(page)].name; }
    QString getIOFileName(int page) const override { return pages[size_t(page)].fileId; }
    QString getPageFileId(int page) const override { return pages[size_t(page)].fileId; }
    QString getPageName(int page) const override { return pages[size_t(page)].name; }
    qint64 getPageNum(int page) const override { return pages[size_t(page)].number; }
    qint64 getOldPageNum(int page) const override { return pages[size_t(page)].oldNumber; }
    void setOldPageNum(int page, qint64 number) override { pages[size_t(page)].oldNumber = number; }
    QVariantList getProofAreaArray(int) const override { return {}; }
    bool isProofBookEditFlag(int) const override { return edited; }
    void setProofBookEditFlag(int) override {}
    void cancelProofBookEditFlag(int) override {}
    void setLastLinkageTime(int, const QString&) override {}
    QImage thumbnailData(int) const override { return {}; }
    QImage thumbnailImageInRect(int, const QSize&) const override { return {}; }
    bool exportJpeg(int, const QString&, bool, const QSize&, const QRectF&, const std::atomic<int>*, double) override
    {
        return false;
    }
};

// The reply to an endpoint query. With no entries it is still well formed but names no address for
// any target.
QByteArray endpoints(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<server-info><check>" + entries + "</check></server-info>\n";
}

// The reply to an API call. A value of 0 is success and other numbers are failure codes.
QByteArray response(const QByteArray& value, const QByteArray& children = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response value=\"" + value + "\">" + children
        + "</response>\n";
}

// Closes the preferences window once it is up on the user pane, with OK or Cancel.
void closePreferencesWith(bool ok)
{
    // Lives on the heap because it must outlast this function: the window opens later, inside a
    // call that blocks. So this has to be called before the code that opens the preferences.
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, ok] {
        auto* window = dynamic_cast<TKRConfigurationController*>(QApplication::activeModalWidget());
        // Another modal window, or none yet, means trying again in 10 ms. After 3 seconds the
        // assertion below fails the test.
        if (!window && waited->elapsed() < 3000)
            return;
        // Stopped before a button is pressed, so that it cannot fire again. It is deleted later
        // because its own signal is being handled here.
        poll->stop();
        poll->deleteLater();
        delete waited;
        ASSERT_NE(window, nullptr) << "the preferences did not open";
        EXPECT_EQ(window->currentIdentifier(), "userInfoToolbarItem");
        ok ? window->pushOkButton() : window->pushCancelButton();
    });
    poll->start(10);
}

class ProofAPITest : public ::testing::Test {
protected:
    // The shared store reads definition files this sandbox does not have; its
    // complaint is not what these tests look at.
    static void SetUpTestSuite()
    {
        // With no UI services in place the complaint reaches no one. The shared instance is
        // created once, so it has to happen within this scope, before any test uses it.
        platform::UiServices::Scoped quiet(nullptr);
        TKRConfigurationData::sharedInstance();
    }

    void SetUp() override
    {
        // Shows up in the requests as TKR2.0.1.
        QCoreApplication::setApplicationVersion("2.0.1");
        auto& defaults = platform::UserDefaults::standard();
        // The slash in the id must be escaped wherever it goes into a body or address, as OF%2F1.
        defaults.setValue("office", QVariantMap{{"id", "OF/1"}, {"type", "A"}});
        defaults.setValue("language", QVariantMap{{"id", "EN"}});
        defaults.setValue("BookAttributes", QVariantMap{{"BookTypeKey", "A4 Book"}});
        servertest::useServer(server.url());
        storeUser("user 1", "code 9", kProofPassword);
        setBookQueueID(77);
        // Differs from the address of the endpoint queries by /api, which is how proofRequests()
        // tells the two apart.
        proofBase = server.url("/api");
    }

    void storeUser(const QString& userId, const QString& activationCode, const QString& password)
    {
        // The password is stored encrypted under the store's key text, the form in which the calls
        // read it back.
        const auto cipher = encryptionAES::encryptBase64String(password, store().passwordKeyString());
        ASSERT_TRUE(cipher);
        platform::UserDefaults::standard().setValue(
            "userinfo", QVariantMap{{"UserID", userId}, {"ActivationCode", activationCode}, {"Password", *cipher}});
    }

    static TKRConfigurationData& store() { return TKRConfigurationData::sharedInstance(); }
    static void setBookQueueID(qint64 id)
    {
        store().setConfigurationIntData(id, TKRConfigurationData::kProofBookInfo,
                                        TKRConfigurationData::ProofBookInfoKey::BookQueueID);
    }

    QByteArray proofEndpoint() const { return "<e target=\"proof\" url=\"" + proofBase.toUtf8() + "\"/>"; }
    // The endpoint query and the call's reply.
    void answerCall(const QByteArray& reply)
    {
        // The order matters: the address is asked for anew by each call, and replies are handed
        // out in sequence.
        server.addReply(endpoints(proofEndpoint()));
        server.addReply(reply);
    }
    // The requests to the proof server, without the endpoint queries.
    QList<TestHttpServer::Request> proofRequests() const
    {
        QList<TestHttpServer::Request> calls;
        for (const auto& request : server.requests()) {
            if (request.target.startsWith("/api/"))
                calls.append(request);
        }
        return calls;
    }

    TestHttpServer server;
    QString proofBase;
};

FakeProofBook threePageBook()
{
    FakeProofBook book;
    // Name, id, new number, old number. Cover moves from 0 to 2, #T12 from 1 to 0 and Back from 2
    // to 1.
    book.pages = {{"Cover", "P01", 2, 0}, {"#T12", "P02", 0, 1}, {"Back", "P03", 1, 2}};
    return book;
}

} // namespace

TEST_F(ProofAPITest, FormBodiesCarryThePairsInKeyOrder)
{
    const FakeProofBook book = threePageBook();
    struct Case {
        const char* name;
        QString call;
        QVariantMap plain;
        QVariantMap opt;
        QByteArray body;
    };
    // The maps are sorted by key, which fixes the order of the pairs. The brackets of opt[...]
    // stay as they are. The client name arrives already escaped and must not be escaped again, or
    // it would read Client%2520A. In the sort case page_no[0]=2 says that old page 0 is now page
    // 2.
    const Case cases[] = {
        {"no parameters, empty body", "system/show", {}, {}, ""},
        {"only optional pairs begin with opt[",
         "bookqueue/new",
         {},
         ProofAPI::makeOptDictOfBookNew("Client%20A", book),
         "opt[app]=TKR2.0.1&opt[book_name]=My%20Book&opt[book_type]=A4%20Book&opt[client_name]=Client%20A"
         "&opt[last_sync_at]=now&opt[os]=M"},
        {"a sort pair per page, keyed by the old number", "page/sort", ProofAPI::makeDictOfPageSort(book, 77), {},
         "bqid=77&page_no[0]=2&page_no[1]=0&page_no[2]=1"},
        {"plain before optional", "bookqueue/update", {{"bqid", 77}}, ProofAPI::makeOptDictOfBookQueueUpdate(),
         "bqid=77&opt[app]=TKR2.0.1&opt[last_sync_at]=now&opt[os]=M"},
        {"the sign-in pairs encoded", "session/auth_user2", ProofAPI::makeDictOfSessionAuthUser2(), {},
         "office=OF%2F1&password=pass%20word%261&user_id=user%201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerCall(response("0"));
        // Starts at -1 to show that the call itself writes the 0.
        qint64 error = -1;
        EXPECT_TRUE(ProofAPI::proofAPIOfApiName(c.call, c.plain, c.opt, &error));
        EXPECT_EQ(error, 0);
        // Requests add up over the cases, so the last one belongs to this case.
        const auto calls = proofRequests();
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().method, "POST");
        EXPECT_EQ(calls.last().target, "/api/" + c.call.toUtf8() + ".xml");
        EXPECT_EQ(calls.last().header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(calls.last().body, c.body);
    }
}

TEST_F(ProofAPITest, ThePageUploadIsAByteExactMultipartBody)
{
    const QString jpeg = testsupport::sandboxDir() + "/page 1.jpg";
    // Contains a line break followed by two dashes, much like the start of a boundary. The bytes
    // must go out unchanged, and the length is given because they are data and not text.
    ASSERT_TRUE(testsupport::writeFile(jpeg, QByteArray("\xff\xd8\r\n--x\xff\xd9", 9)));
    const FakeProofBook book = threePageBook();
    answerCall(response("0"));
    // The 1 is the page number sent, while the 0 picks the book's first page for title and id. So
    // page_no is 1 beside the title Cover.
    EXPECT_EQ(ProofAPI::proofAPIOfPageUpdate(ProofAPI::makeDictOfPageUpdate(jpeg, 1, 77),
                                             ProofAPI::makeOptDictOfPageUpdate(book, 0)),
              QVariantMap({{"response", "0"}}));

    // Fixed down to the last byte: plain names are quoted and opt names are not, there is no blank
    // after the colon of the image's content type, and no line break follows the closing boundary.
    // The plain parts come before the opt parts, each group sorted by key.
    const QByteArray expected = "--xxxxx2011\r\n"
                                "Content-Disposition: form-data; name=\"bqid\"\r\n\r\n77\r\n"
                                "--xxxxx2011\r\n"
                                "Content-Disposition: form-data; name=\"file\"; filename=\"page 1.jpg\"\r\n"
                                "Content-Type:image/jpeg\r\n\r\n"
                                + QByteArray("\xff\xd8\r\n--x\xff\xd9", 9)
                                + "\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=\"page_no\"\r\n\r\n1\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=\"updated_at\"\r\n\r\nnow\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=opt[app]\r\n\r\nTKR2.0.1\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=opt[last_sync_at]\r\n\r\nnow\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=opt[os]\r\n\r\nM\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=opt[page_title]\r\n\r\nCover\r\n"
                                  "--xxxxx2011\r\n"
                                  "Content-Disposition: form-data; name=opt[pageid]\r\n\r\nP01\r\n"
                                  "--xxxxx2011--";
    const auto calls = proofRequests();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].target, "/api/page/update.xml");
    EXPECT_EQ(calls[0].header("Content-Type"), "multipart/form-data; boundary=xxxxx2011");
    EXPECT_EQ(calls[0].body, expected);
}

TEST_F(ProofAPITest, RepliesBecomeDictionariesOrNothing)
{
    // The entry expected from the two opt elements below. Of two bqid elements the first, 77,
    // counts. The later opt overwrites client_name with B, while approve_cnt from the earlier one
    // remains.
    const QVariantMap queue{{"bqid", "77"},      {"bqkey", "K&1"},        {"client_name", "B"},
                            {"approve_cnt", "2"}, {"last_sync_at", "t2"}};
    struct Case {
        const char* name;
        QString call;
        QByteArray body;
        std::optional<QVariantMap> expected;
        qint64 error;
    };
    // Two kinds of empty result are told apart. An empty map means that the reply was readable but
    // had another root or belongs to a call without a parser. No map at all means that it could
    // not be read. The unclosed br is what makes the HTML page unreadable, with error 2; text that
    // is not UTF-8 gives no map either, but error 0.
    const Case cases[] = {
        {"a failure code without children", "bookqueue/show", response("9301"), QVariantMap{{"response", "9301"}}, 0},
        {"no list, no entry", "bookqueue/show", response("0", "<x/>"), QVariantMap{{"response", "0"}}, 0},
        {"an empty list, an empty array", "bookqueue/show", response("0", "<bookqueue_list/>"),
         QVariantMap{{"response", "0"}, {"bookqueue_list", QVariantList{}}}, 0},
        {"entries from the first elements, a later opt overwriting",
         "bookqueue/show",
         response("0", "<bookqueue_list><bookqueue><bqid>77</bqid><bqid>78</bqid><bqkey>K&amp;1</bqkey>"
                       "<opt><client_name>A</client_name><approve_cnt>2</approve_cnt></opt>"
                       "<opt><client_name>B</client_name><last_sync_at>t2</last_sync_at></opt>"
                       "</bookqueue></bookqueue_list>"),
         QVariantMap{{"response", "0"}, {"bookqueue_list", QVariantList{queue}}}, 0},
        {"account sizes from opt", "account/show",
         response("0", "<user_id>u</user_id><opt><upload_image_width>800</upload_image_width></opt>"),
         QVariantMap{{"response", "0"}, {"user_id", "u"}, {"upload_image_width", "800"}}, 0},
        {"an owner page without text is empty", "system/show", response("0", "<app_url_owner/>"),
         QVariantMap{{"response", "0"}, {"app_url_owner", ""}}, 0},
        {"another root gives an empty map", "system/show", "<html/>", QVariantMap{}, 0},
        {"a call without parser gives an empty map", "other/call", response("0"), QVariantMap{}, 0},
        {"an HTML error page", "system/show", "<html><body>Error<br></body></html>", std::nullopt, 2},
        {"an empty reply", "system/show", "", std::nullopt, 2},
        {"a truncated reply", "system/show", response("0").left(20), std::nullopt, 2},
        {"not UTF-8", "system/show", response("0", "<app_url_owner>\xff\xfe</app_url_owner>"), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerCall(c.body);
        // Starts at -1, which no case expects, so a call that left it untouched would fail.
        qint64 error = -1;
        EXPECT_EQ(ProofAPI::proofAPIOfApiName(c.call, {}, {}, &error), c.expected);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ProofAPITest, ChecksTellFailuresAndOfferTheUserSettings)
{
    // The general text followed by the reason in brackets. A failure code adds another pair, as in
    // ][9301].
    const QString communication = servertest::L("STR_UPDATE_FAIL_CONNECT") + "["
        + servertest::L("STR_ERROR_API_SERVER_FAILD") + "]";
    struct Case {
        const char* name;
        std::optional<QVariantMap> reply;
        QString text;
    };
    const Case cases[] = {
        {"no reply", std::nullopt, communication},
        {"no value", QVariantMap{}, communication},
        {"a value that is no number", QVariantMap{{"response", "x1"}}, communication},
        {"success", QVariantMap{{"response", "0"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // errorCheck2() just builds the text, while errorCheck() also shows it as an alert. On
        // success the text is empty, the result is 0 and no alert appears.
        EXPECT_EQ(ProofAPI::errorCheck2(c.reply, 0), c.text);
        if (c.text.isEmpty()) {
            EXPECT_EQ(ProofAPI::errorCheck(c.reply, 0), 0);
            continue;
        }
        scriptedUi().reset();
        scriptedUi().expectAlert(0);
        // 7 is the result for a reply without a usable number. It does not depend on the error
        // value: such replies fail with 0 as well as with 2.
        EXPECT_EQ(ProofAPI::errorCheck(c.reply, 2), 7);
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts()[0].message, communication);
    }

    const std::optional<QVariantMap> missing = QVariantMap{{"response", "9301"}};
    EXPECT_TRUE(ProofAPI::errorCheck2(missing, 0).endsWith("][9301]"));
    scriptedUi().reset();
    // Answer 1 is the second button, Cancel: the settings are not opened and the result is 6.
    scriptedUi().expectAlert(1);
    EXPECT_EQ(ProofAPI::errorCheck(missing, 0), 6);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, ProofAPI::errorCheck2(missing, 0));
    EXPECT_EQ(scriptedUi().alerts()[0].buttons,
              QStringList({servertest::L("STR_COMMON_OK_BTN"), servertest::L("STR_COMMON_CANCEL_BTN")}));
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "preferences closed with OK" : "preferences cancelled");
        scriptedUi().expectAlert(0);
        // Has to be set up before errorCheck(), which returns after the preferences have closed.
        // OK there gives 1, Cancel gives 6 like refusing the alert.
        closePreferencesWith(ok);
        EXPECT_EQ(ProofAPI::errorCheck(missing, 0), ok ? 1 : 6);
    }
}

TEST_F(ProofAPITest, AnHtmlReplyIsACommunicationFailure)
{
    answerCall("<html><body>Bad gateway<br></body></html>");
    // The error number and the missing map go straight from the call into errorCheck(), the way
    // they come together in use.
    qint64 error = -1;
    const auto reply = ProofAPI::proofAPIOfApiName("system/show", {}, {}, &error);
    EXPECT_EQ(error, 2);
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::errorCheck(reply, error), 7);
}

TEST_F(ProofAPITest, ServerTimesShowInTheComputersZone)
{
    // A null value means that the variable was not set, which differs from an empty one, so the
    // end of the test can restore either state.
    const QByteArray previous = qgetenv("TZ");
    // In this notation the sign is reversed: UTC-9 is nine hours ahead of UTC, so midnight becomes
    // 09:00 on the same day.
    qputenv("TZ", "UTC-9");
    // Makes the C library read the variable again, here and after it has been put back.
    tzset();
    EXPECT_EQ(ProofAPI::dateFromUTC("2024-03-01T00:00:00Z"), QString("2024/03/01 09:00:00"));
    EXPECT_EQ(ProofAPI::dateFromUTC(""), std::nullopt);
    // The same time without the T and the Z is refused, not taken as local time.
    EXPECT_EQ(ProofAPI::dateFromUTC("2024-03-01 00:00:00"), std::nullopt);
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
    // The fixed word that the requests carry in updated_at and last_sync_at, not a time.
    EXPECT_EQ(ProofAPI::dateToUTC(), "now");
    EXPECT_EQ(ProofAPI::nowTime().size(), 14);
}

TEST_F(ProofAPITest, TheWebPageNeedsALinkedBook)
{
    FakeProofBook book = threePageBook();
    // The same rule as the linkage flows: only a whole number of 0 or more is a queue.
    const struct {
        const char* name;
        QVariant stored;
    } unlinked[] = {
        {"not linked", qint64(-1)}, {"below 0", qint64(-5)},     {"a text", QStringLiteral("77")},
        {"missing", QVariant()},    {"a fraction", 77.5},       {"a flag", true},
    };
    for (const auto& c : unlinked) {
        SCOPED_TRACE(c.name);
        if (c.stored.isValid())
            store().setConfigurationData(c.stored, TKRConfigurationData::kProofBookInfo,
                                         TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        else
            store().setConfigurationData(QVariantMap(), TKRConfigurationData::kProofBookInfo);
        EXPECT_EQ(ProofAPI::showWebPage(book), 1);
        // The check comes before any request, so not even an endpoint is asked for.
        EXPECT_TRUE(server.requests().isEmpty());
    }

    setBookQueueID(77);
    book.edited = true;
    // Changes not yet sent raise a question. Yes gives the same result as an unlinked book, 1, and
    // no page is opened.
    scriptedUi().expectAlert(0);  // Yes: link first
    EXPECT_EQ(ProofAPI::showWebPage(book), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, servertest::L("STR_LINK_PROOF_CHECK"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ProofAPITest, TheWebPageOpensWhatTheServerHolds)
{
    FakeProofBook book = threePageBook();
    book.edited = true;
    // The ampersands are escaped because the address travels as XML text. The session id appears
    // twice to show that every occurrence is filled in.
    const QByteArray owner = server.url("/owner?b={bqid}&s={session_id}&k={bookqueue_key}&u={userid}&o={office}"
                                        "&l={language}&s2={session_id}")
                                 .toUtf8()
                                 .replace("&", "&amp;");
    struct Case {
        const char* name;
        QByteArray queues;
        QByteArray key;
    };
    // A key is inserted as the server sent it: K%2F1 does not become K%252F1. With two queues no
    // key can be chosen, so its place stays empty.
    const Case cases[] = {
        {"one queue gives its key as sent", "<bookqueue><bqkey>K%2F1</bqkey></bookqueue>", "K%2F1"},
        {"two queues give no key", "<bookqueue><bqkey>K1</bqkey></bookqueue><bookqueue><bqkey>K2</bqkey></bookqueue>",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flow makes three calls in this order: sign-in, the owner page's address, the queue
        // list. Unlike the key, the session id is escaped: S 1 becomes S%201.
        answerCall(response("0", "<session_id>S 1</session_id>"));
        answerCall(response("0", "<app_url_owner>" + owner + "</app_url_owner>"));
        answerCall(response("0", "<bookqueue_list>" + c.queues + "</bookqueue_list>"));
        LinkRecorder recorder;
        // Takes http addresses away from the browser and records them. It has to be unset before
        // the recorder goes out of scope.
        QDesktopServices::setUrlHandler("http", &recorder, "open");
        scriptedUi().expectAlert(1);  // No: show the page as it is
        EXPECT_EQ(ProofAPI::showWebPage(book), 0);
        QDesktopServices::unsetUrlHandler("http");
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened[0].toEncoded(),
                  server.url("/owner?b=77&s=S%201&k=").toUtf8() + c.key + "&u=user%201&o=OF%2F1&l=EN&s2=S%201");
        // The book is edited, but No shows the page without sending anything first.
        for (const auto& call : proofRequests())
            EXPECT_NE(call.target, "/api/page/update.xml");
    }
    const auto calls = proofRequests();
    // Three calls for each of the two cases. The third asks for the stored queue.
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls[2].target, "/api/bookqueue/show.xml");
    EXPECT_EQ(calls[2].body, "bqid=77");
}

TEST_F(ProofAPITest, TheOrderSystemSignInOpensTheUploadPage)
{
    // The order system gets the password's SHA-256 text, not the password.
    const QString digest = TKRSha256::getStringSha256(kProofPassword);
    const auto entry = [this](const char* target, const char* path) {
        const QByteArray url = server.url(QString::fromLatin1(path)).toUtf8();
        return "<e target=\"" + QByteArray(target) + "\" url=\"" + url + "\"/>";
    };
    const QByteArray signin = entry("signin", "/signin?id={userid}&amp;pw={password}");
    const QByteArray uploads = entry("upload", "/pdf?s={session_id}&amp;k={access_key}")
        + entry("upload_jpg", "/jpg?s={session_id}&amp;k={access_key}");
    struct Case {
        const char* name;
        QString officeType;
        bool pdf;
        QByteArray reply;
        QByteArray sentId;
        const char* opened;
    };
    // The id is escaped twice: the blank becomes %20 and its percent sign then %25, which gives
    // user%25201. The access key is escaped once, A/K to A%2FK. Office type A selects the user id;
    // the other type selects the activation code.
    const Case cases[] = {
        {"type A sends the user id, PDF opens upload", "A", true,
         response("0", "<session_id>S1</session_id><access_key>A/K</access_key>"), "user%25201",
         "/pdf?s=S1&k=A%2FK"},
        {"other types send the activation code, JPEG opens upload_jpg", "B", false,
         response("0", "<session_id>S1</session_id><access_key>AK</access_key>"), "code%25209", "/jpg?s=S1&k=AK"},
        {"no access key leaves it empty", "B", true, response("0", "<session_id>S1</session_id>"), "code%25209",
         "/pdf?s=S1&k="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UserDefaults::standard().setValue("office", QVariantMap{{"id", "OF/1"}, {"type", c.officeType}});
        // The server keeps the requests of all cases, so positions are counted from here.
        const int before = int(server.requests().size());
        // Three requests follow: the sign-in address, the sign-in itself and the addresses of the
        // upload pages.
        server.addReply(endpoints(signin));
        server.addReply(c.reply);
        server.addReply(endpoints(uploads));
        LinkRecorder recorder;
        QDesktopServices::setUrlHandler("http", &recorder, "open");
        EXPECT_EQ(ProofAPI::linkageOfOrderSystem("/out", c.pdf), 0);
        QDesktopServices::unsetUrlHandler("http");
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 3);
        EXPECT_EQ(requests[before + 1].method, "GET");
        EXPECT_EQ(requests[before + 1].target, "/signin?id=" + c.sentId + "&pw=" + digest.toUtf8());
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened[0].toEncoded(), server.url(QString::fromLatin1(c.opened)).toUtf8());
    }

    // A user id with a blank is escaped twice.
    storeUser("a b", "", kProofPassword);
    // The last case left type B, which would send the activation code, and that is empty now.
    platform::UserDefaults::standard().setValue("office", QVariantMap{{"id", "OF/1"}, {"type", "A"}});
    server.addReply(endpoints(signin));
    server.addReply(response("0"));
    EXPECT_TRUE(ProofAPI::orderSystemOfSignin());
    EXPECT_TRUE(server.requests().last().target.startsWith("/signin?id=a%2520b&pw="));
}

TEST_F(ProofAPITest, AMissingUploadPageIsReportedAndDone)
{
    server.addReply(endpoints("<e target=\"signin\" url=\"" + server.url("/signin").toUtf8() + "\"/>"));
    server.addReply(response("0", "<session_id>S1</session_id>"));
    // The sign-in works, but no upload address is listed. The user is told, and the result is
    // still 0, unlike the 7 of a failed sign-in.
    server.addReply(endpoints(""));
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfOrderSystem("/out", true), 0);
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts()[0].message, servertest::L("STR_ERROR_WEB_OPEN_FAILED") + "["
                                                    + servertest::L("STR_ERROR_API_APPLICATION_FAILD") + "]");
}

TEST_F(ProofAPITest, PlainHttpIsRefusedBeforeConnecting)
{
    struct Case {
        const char* name;
        QByteArray endpoint;
        QList<TestHttpServer::Reply> replies;
    };
    TestHttpServer::Reply redirect;
    redirect.status = 302;
    // An address from a range reserved for documentation. A real attempt to connect would find no
    // server, so a quick answer shows that none was made.
    redirect.headers = {{"Location", "http://192.0.2.1/api/system/show.xml"}};
    // The first case is refused on reading the endpoint. The second starts at the accepted test
    // server and is refused when the redirect leads elsewhere.
    const Case cases[] = {
        {"an http endpoint", "<e target=\"proof\" url=\"http://192.0.2.1\"/>", {}},
        {"a redirect to http", proofEndpoint(), {redirect}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.addReply(endpoints(c.endpoint));
        for (const auto& reply : c.replies)
            server.addReply(reply);
        QElapsedTimer clock;
        clock.start();
        qint64 error = -1;
        const auto reply = ProofAPI::proofAPIOfApiName("system/show", {}, {}, &error);
        // Rules out that the call waited for a connection to time out.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(reply, std::nullopt);
        // The error number stays 0. The missing reply alone makes errorCheck() give 7.
        EXPECT_EQ(error, 0);
        scriptedUi().expectAlert(0);
        EXPECT_EQ(ProofAPI::errorCheck(reply, error), 7);
    }

    // Would record anything handed to the desktop. The session and key are given, so the address
    // is the sole reason for the refusal.
    LinkRecorder recorder;
    QDesktopServices::setUrlHandler("http", &recorder, "open");
    EXPECT_FALSE(ProofAPI::openWebURL(QString("http://192.0.2.1/owner"), "S", "K"));
    EXPECT_FALSE(ProofAPI::openWebURL(std::nullopt, "S", "K"));
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(ProofAPITest, ACancelEndsACallToASilentServer)
{
    TestHttpServer::Reply silent;
    silent.silent = true;
    // The endpoint query is answered, so the cancel meets the call itself while it waits for a
    // reply.
    server.addReply(endpoints(proofEndpoint()));
    server.addReply(silent);
    std::atomic<bool> cancel{false};
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel.store(true);
    });
    QElapsedTimer clock;
    clock.start();
    qint64 error = -1;
    EXPECT_EQ(ProofAPI::proofAPIOfApiName("system/show", {}, {}, &error, &cancel), std::nullopt);
    // Read before join(), so that it measures the call and not the thread.
    const qint64 waited = clock.elapsed();
    raiser.join();
    EXPECT_LT(waited, 1000);
    // A cancelled call is not counted as an unreadable reply, which would be 2.
    EXPECT_EQ(error, 0);
}

namespace {
// A Qt message handler is a plain function and cannot capture, so the lines are collected in a
// global.
QStringList g_proofLog;
void captureProofLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_proofLog.append(message);
}
} // namespace

TEST_F(ProofAPITest, AFailedSignInLogsNoSecret)
{
    g_proofLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureProofLog);
    server.addReply(endpoints("<e target=\"signin\" url=\"" + server.url("/signin?pw={password}").toUtf8() + "\"/>"));
    // The first sign-in fails on an unreadable page with status 403, the second further down on a
    // readable reply with a failure code. Both ways of failing could write the address to the log.
    server.addReply("<html>Forbidden</html>", 403);
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfOrderSystem("/out", true), 7);
    server.addReply(endpoints("<e target=\"signin\" url=\"" + server.url("/signin?pw={password}").toUtf8() + "\"/>"));
    server.addReply(response("12"));
    // Cancel, so the user settings do not open and the result is 6.
    scriptedUi().expectAlert(1);
    EXPECT_EQ(ProofAPI::linkageOfOrderSystem("/out", true), 6);
    // Put back before the checks, so that the list no longer grows while it is read.
    qInstallMessageHandler(previous);
    const QString digest = TKRSha256::getStringSha256(kProofPassword);
    // The password must not appear in any of its forms: plain, as the digest that is sent in the
    // address, or with its blank escaped.
    for (const QString& line : g_proofLog) {
        EXPECT_FALSE(line.contains(kProofPassword)) << line.toStdString();
        EXPECT_FALSE(line.contains(digest)) << line.toStdString();
        EXPECT_FALSE(line.contains("pass%20word")) << line.toStdString();
    }
}

TEST_F(ProofAPITest, MissingCredentialsOpenTheUserSettings)
{
    // The password is present, but both ids are empty, so there is nothing to sign in with.
    storeUser("", "", kProofPassword);
    scriptedUi().expectAlert(0);
    // The alert leads into the preferences. Cancelling them gives 6, and the server is never
    // asked, not even for an endpoint.
    closePreferencesWith(false);
    EXPECT_EQ(ProofAPI::linkageOfOrderSystem("/out", true), 6);
    EXPECT_EQ(scriptedUi().alerts().last().message, servertest::L("STR_ERROR_PROOFBOOK_ID_PASSWORD_NOTHING"));
    EXPECT_TRUE(server.requests().isEmpty());
}
