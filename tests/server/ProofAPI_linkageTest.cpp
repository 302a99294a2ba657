/*
 * Runs the two linkage flows of ProofAPI, whole book and chosen pages, from the sign-in to the
 * stored queue number, against a scripted server, book and set of windows. The linkage calls
 * return only when the flow has ended, so a test first queues the server's replies in the order
 * the requests will come, then scripts the alerts and windows, and makes the call last. Afterwards
 * it compares the returned code with the requests sent, the alerts shown, the addresses handed to
 * the browser and the values left in the user defaults. Tests that loop over cases share one
 * server and one set of defaults, so they restore or slice that state on each turn.
 */
#include "server/ProofAPI.h"

#include "foundation/encryptionAES.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "server/ProofBookAPIPIController.h"
#include "server/ProofRequestPIController.h"
#include "server/TKRConfigurationController.h"
#include "server/TKRLinkWindowController.h"

#include "LinkRecorder.h"
#include "ProofUploadSupport.h"
#include "ScriptedUiServices.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using prooftest::bookOf;
using prooftest::proofResponse;
using prooftest::ScriptedProofBook;
using prooftest::whenModal;
using servertest::L;

namespace {

// Signs in as a user with a stored password and catches http addresses in a recorder instead of a
// real browser. The helpers queue replies for one stage of the flow each, so a test has to call
// them in the order of the stages.
class ProofLinkageTest : public prooftest::ProofUploadTest {
protected:
    void SetUp() override
    {
        ProofUploadTest::SetUp();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setValue("office", QVariantMap{{"id", "OF1"}, {"type", "A"}});
        defaults.setValue("language", QVariantMap{{"id", "EN"}});
        // The password is stored encrypted under the store's own key. The assertion guards the
        // dereference below and ends the set-up if encryption gave nothing.
        const auto cipher = encryptionAES::encryptBase64String("secret", store().passwordKeyString());
        ASSERT_TRUE(cipher);
        defaults.setValue("userinfo", QVariantMap{{"UserID", "user1"}, {"Password", *cipher}});
        QDesktopServices::setUrlHandler("http", &browser, "open");
    }
    // Qt keeps the handler's pointer beyond the test, and the recorder is a member that goes away
    // with the fixture.
    void TearDown() override { QDesktopServices::unsetUrlHandler("http"); }

    // The tests pass -1 for a book without a linkage and a number such as 77 for a linked one.
    static void setQueueID(qint64 id)
    {
        store().setConfigurationIntData(id, TKRConfigurationData::kProofBookInfo,
                                        TKRConfigurationData::ProofBookInfoKey::BookQueueID);
    }
    // The session S1 given here later takes the place of {session_id} in the owner's address.
    void answerSignIn() { answerCall(proofResponse("0", "<session_id>S1</session_id>")); }
    // The task's size step: the owner's page on the test server.
    void answerSizeStep()
    {
        // Two requests are answered: system/show, which carries the owner's address, and then
        // account/show.
        answerCall(proofResponse("0", "<app_url_owner>" + server.url("/owner?s={session_id}").toUtf8()
                                          + "</app_url_owner>"));
        answerCall(proofResponse("0"));
    }
    // The upload of count pages after the size step, and its close.
    void answerPages(int count)
    {
        // One page/update per page comes before the closing requests, so count has to match the
        // pages the flow will really send; otherwise later replies go to the wrong requests.
        for (int i = 0; i < count; ++i)
            answerCall(proofResponse("0"));
        answerClose(1);
    }

    // Closes the preferences once they are up on the user pane.
    static void closePreferencesWith(bool ok)
    {
        // The callback runs after this helper has returned, so ok is captured by value.
        whenModal<TKRConfigurationController>([ok](TKRConfigurationController& window) {
            EXPECT_EQ(window.currentIdentifier(), "userInfoToolbarItem");
            ok ? window.pushOkButton() : window.pushCancelButton();
        });
    }

    LinkRecorder browser;
    prooftest::UnansweredWindowGuard<TKRConfigurationController, TKRLinkWindowController> unanswered;
};

} // namespace

TEST_F(ProofLinkageTest, AnUnlinkedBookGoesFromTheWindowToANewLinkageAndItsWebPage)
{
    struct Case {
        const char* name;
        QByteArray owner;
        bool opened;
    };
    const Case cases[] = {
        {"the owner's page on the test server", server.url("/owner?s={session_id}").toUtf8(), true},
        {"an owner address the browser is not given", "ftp://example.invalid/owner", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call list grows over the cases; cutting it at this mark leaves the requests of the
        // current case.
        const qsizetype before = calls().size();
        scriptedUi().reset();
        browser.opened.clear();
        // The case before has stored queue 12. Without this reset the second case would start as a
        // linked book and ask for no new queue.
        setQueueID(-1);
        ScriptedProofBook book = bookOf(2);
        answerSignIn();
        // This is the size step written out, because the owner's address differs from case to
        // case. The reply with bqid 12 then answers bookqueue/new.
        answerCall(proofResponse("0", "<app_url_owner>" + c.owner + "</app_url_owner>"));
        answerCall(proofResponse("0"));
        answerCall(proofResponse("0", "<bqid>12</bqid>"));
        answerPages(2);
        // An alert is scripted just for the address that fails to open; it comes at the end, after
        // the pages have been sent.
        if (!c.opened)
            scriptedUi().expectAlert(0);
        whenModal<TKRLinkWindowController>([](TKRLinkWindowController& window) {
            window.findChild<QLineEdit*>("nameText")->setText("Client A");
            window.clickOk();
        });
        EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 0) << "a page that does not open still ends the linkage";
        EXPECT_EQ(calls().mid(before),
                  QStringList({"session/auth_user2", "system/show", "account/show", "bookqueue/new", "page/update",
                               "page/update", "bookqueue/update", "bookqueue/show"}));
        // The requests of earlier cases are still in this list and are checked again, which does
        // no harm as they carry the same name. The blank in "Client A" has to arrive as %20. That
        // such a request exists is proved by the call list above.
        for (const auto& request : server.requests()) {
            if (request.target == "/api/bookqueue/new.xml") {
                EXPECT_TRUE(request.body.contains("opt[client_name]=Client%20A")) << request.body.toStdString();
            }
        }
        EXPECT_EQ(storedQueueID(), 12);
        if (c.opened) {
            ASSERT_EQ(browser.opened.size(), 1);
            // The address came as /owner?s={session_id}; the session from the sign-in reply has
            // been filled in.
            EXPECT_EQ(browser.opened[0], QUrl(server.url("/owner?s=S1")));
            EXPECT_TRUE(scriptedUi().alerts().isEmpty());
        } else {
            // The linkage is complete and queue 12 is stored even here; the failure shows only in
            // the alert, whose text adds the reason in brackets.
            EXPECT_TRUE(browser.opened.isEmpty());
            ASSERT_EQ(scriptedUi().alerts().size(), 1);
            EXPECT_EQ(scriptedUi().alerts()[0].message,
                      L("STR_ERROR_WEB_OPEN_FAILED") + "[" + L("STR_ERROR_API_APPLICATION_FAILD") + "]");
        }
    }
}

TEST_F(ProofLinkageTest, TheQueuesStateFillsTheWindowAndACancelSendsNothingMore)
{
    struct Case {
        const char* name;
        QByteArray entry;
        QString client;
        QString lastUpdate;
        QString approval;
    };
    // The expected text comes from ProofAPI's own conversion, so the case checks that the window
    // shows that result, not the format itself. The "?" keeps a failed conversion from matching an
    // empty label.
    const QString stamp = ProofAPI::dateFromUTC("2026-03-04T05:06:07Z").value_or("?");
    // The text holds two %ld marks, each three characters long. The first replacement removes the
    // first mark, so the second search finds the next one: 0 approved of 3 pages.
    QString noneOfThree = L("STR_LINK_PROOFREADING");
    noneOfThree.replace(noneOfThree.indexOf("%ld"), 3, "0");
    noneOfThree.replace(noneOfThree.indexOf("%ld"), 3, "3");
    // The book has three pages, so an approve_cnt of 3 means all are approved and gives the final
    // text. The count "many" is read as 0, and the time "soon" leaves its label empty.
    const Case cases[] = {
        {"a full entry", "<client_name>Ann</client_name><last_sync_at>2026-03-04T05:06:07Z</last_sync_at>"
                         "<approve_cnt>3</approve_cnt>",
         "Ann", stamp, L("STR_LINK_FINAL_PROOFREADING")},
        {"a time that does not parse, a count that is no number", "<last_sync_at>soon</last_sync_at>"
                                                                  "<approve_cnt>many</approve_cnt>",
         "", "", noneOfThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = calls().size();
        ScriptedProofBook book = bookOf(3);
        answerSignIn();
        answerCall(proofResponse("0", "<bookqueue_list><bookqueue><bqid>77</bqid><opt>" + c.entry
                                          + "</opt></bookqueue></bookqueue_list>"));
        // The texts are copied out while the window is up and compared after the flow has ended.
        QString client;
        QString lastUpdate;
        QString approval;
        whenModal<TKRLinkWindowController>([&](TKRLinkWindowController& window) {
            client = window.findChild<QLineEdit*>("nameText")->text();
            lastUpdate = window.findChild<QLabel*>("lastUpdateDayLabel")->text();
            approval = window.findChild<QLabel*>("proofreadingLabel")->text();
            window.findChild<QPushButton*>("cancelButton")->click();
        });
        // Cancelling in the link window returns 0, the same code as a finished linkage, so the
        // call list below is what tells the two apart.
        EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 0);
        EXPECT_EQ(calls().mid(before), QStringList({"session/auth_user2", "bookqueue/show"}));
        EXPECT_EQ(client, c.client);
        EXPECT_EQ(lastUpdate, c.lastUpdate);
        EXPECT_EQ(approval, c.approval);
        EXPECT_TRUE(browser.opened.isEmpty());
    }
}

TEST_F(ProofLinkageTest, AStoredQueueNumberThatNamesNoQueueCountsAsUnlinked)
{
    struct Case {
        const char* name;
        QVariantMap info;
    };
    // A number kept as text does not count either: "77" is treated like a missing entry, not as
    // queue 77.
    const Case cases[] = {
        {"no number stored", {}},
        {"text", {{"BookQueueID", "77"}}},
        {"below 0", {{"BookQueueID", -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = calls().size();
        // The entry is written straight to the defaults, since setQueueID takes an integer and
        // could store neither a text nor an empty entry.
        platform::UserDefaults::standard().setValue("ProofBookInfo", c.info);
        ScriptedProofBook book = bookOf(1);
        answerSignIn();
        // Starts with a state the test does not expect, so that a window that never comes up fails
        // the comparison.
        TKRLinkWindowController::LinkState shown = TKRLinkWindowController::LinkState::UpToDate;
        whenModal<TKRLinkWindowController>([&shown](TKRLinkWindowController& window) {
            shown = window.linkState();
            window.clickCancel();
        });
        EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 0);
        EXPECT_EQ(shown, TKRLinkWindowController::LinkState::NotLinked);
        // With no valid number there is no queue to ask about, so bookqueue/show is left out.
        EXPECT_EQ(calls().mid(before), QStringList({"session/auth_user2"}));
    }
}

TEST_F(ProofLinkageTest, ADeletedQueueOpensTheWindowAndLinksAnew)
{
    ScriptedProofBook book = bookOf(1);
    answerSignIn();
    // Code 9301 in answer to bookqueue/show marks the queue as deleted. The flow does not end
    // there: the window opens in the Deleted state, and OK leads to a new queue.
    answerCall(proofResponse("9301"));
    answerSizeStep();
    answerCall(proofResponse("0", "<bqid>13</bqid>"));
    answerPages(1);
    whenModal<TKRLinkWindowController>([](TKRLinkWindowController& window) {
        EXPECT_EQ(window.approvalState(), TKRLinkWindowController::ApprovalState::Deleted);
        window.findChild<QLineEdit*>("nameText")->setText("Client");
        // The alert follows the click on OK, so its answer has to be scripted before the click.
        scriptedUi().expectAlert(0);
        window.clickOk();
    });
    EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 0);
    EXPECT_EQ(calls().mid(0, 4), QStringList({"session/auth_user2", "bookqueue/show", "system/show", "account/show"}));
    EXPECT_TRUE(calls().contains("bookqueue/new"));
    EXPECT_EQ(storedQueueID(), 13);
}

TEST_F(ProofLinkageTest, AFailedUploadOffersTheUserSettingsAndAStoppedOneEndsQuietly)
{
    struct Case {
        const char* name;
        bool stop;
        bool pages;
        bool settingsOk;
        int result;
    };
    // After a failed upload, OK in the preferences gives 1 for the whole book and 2 for chosen
    // pages, and Cancel gives 6. A stop by the user gives 0 in both flows and brings up no
    // preferences.
    const Case cases[] = {
        {"whole book, settings OK", false, false, true, 1},
        {"whole book, settings cancelled", false, false, false, 6},
        {"pages, settings OK", false, true, true, 2},
        {"whole book stopped", true, false, false, 0},
        {"pages stopped", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        setQueueID(77);
        ScriptedProofBook book = bookOf(2);
        book.pages[0].edited = false;
        answerSignIn();
        // The same reply serves both flows: it answers bookqueue/show for the whole book and
        // page/show for chosen pages.
        answerCall(proofResponse("0", prooftest::queueList(1)));
        if (c.stop) {
            // Only page 1 is edited: its render is held until the stop is confirmed.
            book.holdPage = 1;
            answerSizeStep();
        } else {
            answerCall(proofResponse("3"));  // the size step fails: the task's alert, then OK
            scriptedUi().expectAlert(0);
            closePreferencesWith(c.settingsOk);
        }
        if (!c.pages) {
            whenModal<TKRLinkWindowController>([](TKRLinkWindowController& window) {
                window.findChild<QLineEdit*>("nameText")->setText("Client");
                window.clickOk();
            });
        }
        std::thread stopper;
        if (c.stop) {
            // The linkage call below occupies the main thread, so another thread has to wait for
            // the held render. It then passes the work back to the main thread, because widgets
            // may be used only there.
            stopper = std::thread([&book] {
                book.waitForHold();
                platform::queueOnMainThread(qApp, [&book] {
                    auto* task = dynamic_cast<ProofBookAPIPIController*>(QApplication::activeModalWidget());
                    ASSERT_NE(task, nullptr);
                    // Cancelling asks for confirmation, so the answer is scripted first. The
                    // render is released only after onCancelButton has returned, which keeps the
                    // page from being finished before the stop is in effect.
                    scriptedUi().expectAlert(0);
                    task->onCancelButton();
                    book.release();
                });
            });
        }
        const int result = c.pages ? ProofAPI::linkageOfPage(book, {0, 1}) : ProofAPI::linkageOfProofBook(book);
        // A std::thread that is still joinable when destroyed ends the program, and this one also
        // refers to the book. In the cases without a stop it was never started and is not
        // joinable.
        if (stopper.joinable())
            stopper.join();
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(browser.opened.isEmpty());
    }
}

TEST_F(ProofLinkageTest, ChosenPagesCheckTheBookBeforeSending)
{
    ScriptedProofBook book = bookOf(3);
    // An empty choice returns 7 without an alert.
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {}), 7);
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    setQueueID(-1);
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {0}), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_WARNING_LINK_PAGE_NOT_LINKAGE"));

    // The first and last pages swap numbers, so the book reads 2, 1, 0. The chosen page 1 is in
    // its right place, yet the flow refuses, because the order of the whole book counts.
    setQueueID(77);
    book.pages[2].number = 0;
    book.pages[0].number = 2;
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {1}), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_WARNING_LINK_PAGE_SORT"));
    // All refusals so far were decided locally, before the sign-in.
    EXPECT_TRUE(server.requests().isEmpty());

    // With the order restored the flow reaches the server. A deleted queue ends the page flow with
    // a warning and code 1, whereas the whole-book flow would offer a new linkage.
    book.pages[2].number = 2;
    book.pages[0].number = 0;
    answerSignIn();
    answerCall(proofResponse("9301"));
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {1}), 1);
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_WARNING_LINK_PAGE_DEL_LINKAGE"));
    EXPECT_EQ(calls(), QStringList({"session/auth_user2", "page/show"}));
}

TEST_F(ProofLinkageTest, UneditedChosenPagesAreAllSentAfterAsking)
{
    ScriptedProofBook book = bookOf(3);
    for (auto& page : book.pages)
        page.edited = false;
    // Button 1 declines the question whether to send unedited pages. Index 3 lies beyond the three
    // pages, 0 to 2, and must not be looked up when the edited flags are read.
    scriptedUi().expectAlert(1);
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {2, 3, 0}), 6) << "the count names no page whose flag counts";
    EXPECT_EQ(scriptedUi().alerts().last().message, L("STR_LINK_MSG_ENDING_LINKAGE"));
    EXPECT_TRUE(server.requests().isEmpty());

    answerSignIn();
    answerCall(proofResponse("0", "<page_list/>"));
    answerSizeStep();
    answerPages(2);
    scriptedUi().expectAlert(0);
    EXPECT_EQ(ProofAPI::linkageOfPage(book, {2, 0}), 0);
    // Pages go out in the order they were chosen, not in book order.
    EXPECT_EQ(sentPageNumbers(), QList<int>({2, 0}));
    // The size step did supply an owner's address, but linking chosen pages does not open it.
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(ProofLinkageTest, CancelWhileTheServerIsSilentEndsTheFlowWithinASecond)
{
    // The first reply tells the client where the API is; the request that follows it is then left
    // without an answer.
    server.addReply("<?xml version=\"1.0\"?>\n<server-info><check><e target=\"proof\" url=\""
                    + server.url("/api").toUtf8() + "\"/></check></server-info>\n");
    testsupport::TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    ScriptedProofBook book = bookOf(1);
    QElapsedTimer clock;
    whenModal<ProofRequestPIController>([&clock](ProofRequestPIController& window) {
        // The delay lets the window settle into waiting. The clock starts just before the click,
        // so the limit of one second covers the cancelling and not the wait. Tying the timer to
        // the window drops it if the window goes first.
        QTimer::singleShot(200, &window, [&window, &clock] {
            clock.start();
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                if (button->isVisible() && button->text() == L("STR_COMMON_CANCEL_BTN"))
                    button->click();
            }
        });
    });
    EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 6);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(ProofLinkageTest, AFollowUpLinkageSendsTheEditedPagesAndThoseWhoseAreaChanged)
{
    ScriptedProofBook book = bookOf(3);
    // P2 offers two areas and had the second at the last linkage; P3 is as it was.
    book.pages[1].areas = {prooftest::proofArea("{{0, 0}, {60, 50}}"), prooftest::proofArea("{{100, 0}, {60, 50}}")};
    book.pages[1].edited = false;
    book.pages[2].edited = false;
    // The stored option is an index into the page's areas, so 1 stands for the area that starts at
    // x = 100.
    setLinkOption({{"P2", 1}});
    answerSignIn();
    answerCall(proofResponse("0", prooftest::queueList(1)));
    answerSizeStep();
    answerPages(2);
    whenModal<TKRLinkWindowController>([](TKRLinkWindowController& window) {
        EXPECT_EQ(window.linkState(), TKRLinkWindowController::LinkState::Changed);
        window.findChild<QLineEdit*>("nameText")->setText("Client");
        // Moves P2 from area 1 back to area 0, which makes it count as changed though its edited
        // flag is off.
        EXPECT_TRUE(window.setChosenIndex(0, 0));
        window.clickOk();
    });
    EXPECT_EQ(ProofAPI::linkageOfProofBook(book), 0);
    EXPECT_FALSE(calls().contains("bookqueue/new")) << "the book keeps its queue";
    EXPECT_EQ(sentPageNumbers(), QList<int>({0, 1})) << "the area chosen anew counts as a change";
    // Two pages are rendered, the edited first page and then P2, whose rectangle must be that of
    // the newly chosen area 0. The size is asserted first because the next line reads index 1.
    ASSERT_EQ(book.renderRects.size(), 2);
    EXPECT_EQ(book.renderRects[1], QRectF(0, 0, 60, 50));
    EXPECT_EQ(platform::UserDefaults::standard().dictionary("ProofBookInfo").value("LinkOption").toMap(),
              (QVariantMap{{"P2", 0}}));
}

TEST_F(ProofLinkageTest, TheFlowsEndARefusedOrFailedRequestWithTheirOwnCodes)
{
    struct Case {
        const char* name;
        bool pages;
        bool password;
        QByteArray signIn;  // the sign-in's result code, or a reply that is no XML
        QByteArray queue;   // likewise for "bookqueue/show" or "page/show"; empty: not reached
        int answer;         // the button chosen in the alert
        bool settings;      // the preferences come up on the user pane, closed with OK
        int result;
    };
    // Where the preferences come up and are closed with OK, the whole book gives 1 and chosen
    // pages give 2. A reply that is no XML gives 7 with no preferences, and declining the alert
    // after a server error gives 6.
    const Case cases[] = {
        {"whole book, no password", false, false, "", "", 0, true, 1},
        {"pages, no password", true, false, "", "", 0, true, 2},
        {"whole book, a queue reply that is no XML", false, true, "0", "garbage", 0, false, 7},
        {"whole book, a server error, Cancel", false, true, "0", "5", 1, false, 6},
        {"whole book, a server error, OK", false, true, "0", "5", 0, true, 1},
        {"pages, a refused sign-in, OK", true, true, "5", "", 0, true, 2},
        {"pages, a page list that is no XML", true, true, "0", "garbage", 0, false, 7},
        {"pages, a server error, OK", true, true, "0", "5", 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = calls().size();
        scriptedUi().reset();
        auto& defaults = platform::UserDefaults::standard();
        // Kept so that the end of the turn can put the password back; the cases after the first
        // two need it.
        const QVariantMap userInfo = defaults.dictionary("userinfo");
        if (!c.password)
            defaults.setValue("userinfo", QVariantMap{{"UserID", "user1"}});
        // The word "garbage" goes out unwrapped, so it cannot be parsed as XML; any other code is
        // wrapped in a proper reply.
        const auto reply = [](const QByteArray& code) {
            return code == "garbage" ? code : proofResponse(code, "<session_id>S1</session_id>");
        };
        // The expected requests are built along with the replies. Without a password both stay
        // empty, as the flow must stop before the sign-in.
        QStringList sent;
        if (!c.signIn.isEmpty()) {
            answerCall(reply(c.signIn));
            sent.append("session/auth_user2");
        }
        if (!c.queue.isEmpty()) {
            answerCall(reply(c.queue));
            sent.append(c.pages ? "page/show" : "bookqueue/show");
        }
        scriptedUi().expectAlert(c.answer);
        if (c.settings)
            closePreferencesWith(true);
        ScriptedProofBook book = bookOf(2);
        EXPECT_EQ(c.pages ? ProofAPI::linkageOfPage(book, {1}) : ProofAPI::linkageOfProofBook(book), c.result);
        EXPECT_EQ(calls().mid(before), sent) << "nothing follows the failure";
        EXPECT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_TRUE(browser.opened.isEmpty());
        defaults.setValue("userinfo", userInfo);
    }
}
