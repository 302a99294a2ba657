/*
 * Runs the single steps of a linkage (fetching the JPEG size, opening a queue, sending pages,
 * closing the queue) against a server with queued replies and a book that records what is
 * rendered. Replies are used up in order, so each test queues them in the order in which the step
 * will ask. The steps run on a worker while the tests steer them through the shared state and
 * cancel, partly from another thread. What counts afterwards is which calls were made, which page
 * numbers were sent and which pages are still flagged as edited.
 */
#include "server/ProofAPI.h"

#include "platform/TemporaryFolder.h"

#include "ProofUploadSupport.h"

#include <QFile>

using prooftest::bookOf;
using prooftest::proofArea;
using prooftest::proofResponse;
using prooftest::ScriptedProofBook;
using testsupport::TestHttpServer;

namespace {
using ProofAPIStepsTest = prooftest::ProofUploadTest;
} // namespace

TEST_F(ProofAPIStepsTest, TheSizeStepTakesTheAccountsSizeWhenAboveZero)
{
    struct Case {
        const char* name;
        QByteArray system;
        QByteArray account;
        qint64 width;
        qint64 height;
    };
    // In the last case the width of 1200 is above zero and replaces 800, while the height "x" is
    // no number and leaves the system's 600.
    const Case cases[] = {
        {"no system width, account 0", "<upload_image_height>600</upload_image_height>",
         "<opt><upload_image_width>0</upload_image_width></opt>", 0, 600},
        {"an account size of 0 keeps the system's",
         "<upload_image_width>800</upload_image_width><upload_image_height>600</upload_image_height>",
         "<opt><upload_image_width>0</upload_image_width><upload_image_height>0</upload_image_height></opt>", 800, 600},
        {"the account wins", "<upload_image_width>800</upload_image_width><upload_image_height>600</upload_image_height>",
         "<opt><upload_image_width>1200</upload_image_width><upload_image_height>x</upload_image_height></opt>", 1200,
         600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system's values are asked for first, the account's second.
        answerCall(proofResponse("0", "<app_url_owner>https://proof/{bqid}</app_url_owner>" + c.system));
        answerCall(proofResponse("0", c.account));
        // A value neither reply contains. The first case expects the width to become 0, so the
        // step has to write its result even when no size is known.
        run.jpegWidth = run.jpegHeight = 9;
        QString url;
        QString error;
        EXPECT_TRUE(onWorker([&] { return ProofAPI::getJpegSizeAndWebUrl(run, url, error); }));
        EXPECT_EQ(run.jpegWidth, c.width);
        EXPECT_EQ(run.jpegHeight, c.height);
        // The placeholder stays in the address; this step does not fill it in.
        EXPECT_EQ(url, "https://proof/{bqid}");
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST_F(ProofAPIStepsTest, TheSizeStepReportsAnUnreachableServerAndServerErrors)
{
    answerCall(proofResponse("0"));
    // The first call succeeds and the second is refused, so the text must come from the second,
    // with its code in brackets.
    answerCall(proofResponse("12"));
    QString url;
    QString error;
    EXPECT_FALSE(onWorker([&] { return ProofAPI::getJpegSizeAndWebUrl(run, url, error); }));
    EXPECT_TRUE(error.contains(servertest::L("STR_ERROR_PROOFBOOK_API_FAILED"))) << error.toStdString();
    EXPECT_TRUE(error.contains("[12]"));

    // Leads away from the test server, so no reply arrives and the text is the one for a failed
    // connection.
    servertest::useServer("http://127.0.0.1:1");
    // Otherwise the text of the first failure would still be there.
    error.clear();
    EXPECT_FALSE(onWorker([&] { return ProofAPI::getJpegSizeAndWebUrl(run, url, error); }));
    EXPECT_TRUE(error.startsWith(servertest::L("STR_UPDATE_FAIL_CONNECT"))) << error.toStdString();
}

TEST_F(ProofAPIStepsTest, ANewLinkageStoresTheQueueAndSendsEveryPageWithItsArea)
{
    ScriptedProofBook book = bookOf(3);
    book.pages[1].areas = {};  // nothing to send
    // The text gives origin, then size: {{1, 2}, {30, 40}} is x 1, y 2, width 30, height 40. With
    // three areas the stored index 5 is out of range and this first one is used.
    book.pages[2].areas = {proofArea("{{1, 2}, {30, 40}}"), proofArea("{{5, 6}, {70, 80}}"), proofArea("{{9, 9}, {9, 9}}")};
    setLinkOption({{"P3", 5}});  // stored for another product: the first area
    run.book = &book;
    run.jpegWidth = 0;
    run.jpegHeight = 0;
    // The new queue's number. The next two replies are for the first and third page, and
    // answerClose() covers the update and show calls at the end.
    answerCall(proofResponse("0", "<bqid>91</bqid>"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerClose(1);

    QString key;
    QString error;
    EXPECT_TRUE(onWorker([&] { return ProofAPI::newLinkage(run, "Client%20A", key, error); }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The closing call lists one queue, so its key is unambiguous.
    EXPECT_EQ(key, "KEY0");
    EXPECT_EQ(storedQueueID(), 91);
    EXPECT_EQ(calls(), QStringList({"bookqueue/new", "page/update", "page/update", "bookqueue/update", "bookqueue/show"}));
    // The skipped page does not close the gap: the third page keeps its number 2.
    EXPECT_EQ(sentPageNumbers(), QList<int>({0, 2}));
    ASSERT_EQ(book.renderRects.size(), 2u);
    EXPECT_EQ(book.renderRects[1], QRectF(1, 2, 30, 40));
    // A size of 0 by 0 is passed to the renderer unchanged.
    EXPECT_EQ(book.renderSizes[0], QSize(0, 0));
    // A page without an area loses its edited flag as well, or it would come up again in every
    // later linkage. It gets no linkage time, because nothing of it was sent.
    for (const auto& page : book.pages)
        EXPECT_FALSE(page.edited) << page.fileId.toStdString();
    EXPECT_TRUE(book.pages[1].lastLinkage.isEmpty());
    EXPECT_FALSE(book.pages[2].lastLinkage.isEmpty());
    // The temporary JPEG is one name inside the temporary folder and gone after sending.
    for (const QString& path : book.renderPaths) {
        EXPECT_TRUE(path.startsWith(platform::TemporaryFolder::path() + "/")) << path.toStdString();
        EXPECT_FALSE(path.mid(platform::TemporaryFolder::path().size() + 1).contains('/'));
        EXPECT_FALSE(QFile::exists(path));
    }
    // The counter advances past the page without an area.
    EXPECT_TRUE(states.filter("3").size() >= 2);
    EXPECT_EQ(states.last(), servertest::L("STR_LINK_PROGRESS_STATE_LBL"));
    EXPECT_TRUE(mainThreadOnly);
}

TEST_F(ProofAPIStepsTest, ANewQueueWithoutANumberStoresNothingAndFails)
{
    ScriptedProofBook book = bookOf(1);
    run.book = &book;
    // A number of 0 and no number at all are both refused. The queue stored before, 77, stays, and
    // no page gets rendered.
    for (const QByteArray& children : {QByteArray("<bqid>0</bqid>"), QByteArray()}) {
        SCOPED_TRACE(children.toStdString());
        answerCall(proofResponse("0", children));
        QString key;
        QString error;
        EXPECT_FALSE(onWorker([&] { return ProofAPI::newLinkage(run, "C", key, error); }));
        EXPECT_TRUE(error.startsWith(servertest::L("STR_UPDATE_FAIL_CONNECT")));
        EXPECT_EQ(storedQueueID(), 77);
    }
    EXPECT_TRUE(book.rendered.empty());
}

TEST_F(ProofAPIStepsTest, AFollowUpSendsTheOrderAndOnlyWhatChanged)
{
    ScriptedProofBook book = bookOf(3);
    // With no page edited, moved or given another area, the first run has just the closing calls
    // to make.
    for (auto& page : book.pages)
        page.edited = false;
    run.book = &book;

    answerClose(2);
    QString key = "old";
    QString error;
    // The empty map is the earlier area choice. It matches what is stored, so no page counts as
    // changed.
    EXPECT_TRUE(onWorker([&] { return ProofAPI::nextLinkage(run, 77, true, {}, key, error); }));
    EXPECT_EQ(calls(), QStringList({"bookqueue/update", "bookqueue/show"}));
    EXPECT_EQ(key, "old");  // two queues name no key

    // Page 3 moved to the front, page 2's area choice changed, page 1 edited.
    book.pages[2].number = 0;
    book.pages[0].number = 1;
    book.pages[1].number = 2;
    book.pages[1].areas.append(proofArea("{{0, 0}, {9, 9}}"));
    book.pages[0].edited = true;
    setLinkOption({{"P2", 1}});
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerClose(1);
    // The earlier choice for P2 was 0 and 1 is stored now, so that page is sent although its
    // edited flag is clear. Index 1 is the area appended above.
    EXPECT_TRUE(onWorker([&] { return ProofAPI::nextLinkage(run, 77, true, {{"P2", 0}}, key, error); }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The new order goes first, so that the page numbers sent afterwards already fit the server's
    // order.
    EXPECT_EQ(calls().mid(2), QStringList({"page/sort", "page/update", "page/update", "bookqueue/update",
                                           "bookqueue/show"}));
    EXPECT_EQ(sentPageNumbers(), QList<int>({1, 2}));
    EXPECT_EQ(book.renderRects.back(), QRectF(0, 0, 9, 9));
    // The order counts as sent; the next run would not sort again.
    EXPECT_FALSE(book.isProofBookPageSort());
    // Two pages were sent, but the edit flag is posted once.
    EXPECT_EQ(editFlagPosts, 1);
    EXPECT_TRUE(mainThreadOnly);
}

TEST_F(ProofAPIStepsTest, ChosenPagesSendTheirBookPositionsAndNoKey)
{
    ScriptedProofBook book = bookOf(4);
    book.pages[3].edited = false;
    run.book = &book;
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerClose(1);
    QString error;
    // Indexes the book no longer has name no page: the count itself too.
    EXPECT_TRUE(onWorker([&] { return ProofAPI::pageLinkage(run, {2, 4, 3, -1, 0}, 77, true, error); }));
    EXPECT_EQ(sentPageNumbers(), QList<int>({2, 0}));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ProofAPIStepsTest, AStopWhilePageThreeRendersEndsWithoutTextAndKeepsTheRestFlagged)
{
    ScriptedProofBook book = bookOf(5);
    // Rendering the page with index 2 blocks until release() is called.
    book.holdPage = 2;
    run.book = &book;
    // Replies for two pages and none for closing the queue: a stopped run must not get that far.
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    QString error;
    QString key;
    std::thread stopper([&] {
        book.waitForHold();
        // Both are set before release(), so the renderer returns into a run that is already
        // stopped.
        state = prooftest::Task::kThreadStop;
        cancel = true;
        book.release();
    });
    EXPECT_FALSE(onWorker([&] { return ProofAPI::nextLinkage(run, 77, false, {}, key, error); }));
    stopper.join();
    // A stop is no failure: the result is false, but there is no text to show.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(sentPageNumbers(), QList<int>({0, 1}));
    EXPECT_FALSE(book.pages[0].edited);
    EXPECT_FALSE(book.pages[1].edited);
    // The third page was being rendered but never sent, so it keeps its flag like the pages after
    // it.
    for (int page = 2; page < 5; ++page)
        EXPECT_TRUE(book.pages[size_t(page)].edited) << page;
}

TEST_F(ProofAPIStepsTest, PauseThenGoOnSendsNoPageTwice)
{
    ScriptedProofBook book = bookOf(5);
    book.holdPage = 1;
    run.book = &book;
    for (int page = 0; page < 5; ++page)
        answerCall(proofResponse("0"));
    answerClose(1);
    QString error;
    QString key;
    std::thread pauser([&] {
        book.waitForHold();
        // Set while page index 1 is held in rendering, so the pause is in force before that page
        // can be sent.
        state = prooftest::Task::kThreadPause;
        book.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Page 0 was sent before the hold and page 1 may still go out after it. A third upload
        // would mean that the pause was ignored.
        EXPECT_LE(calls().count("page/update"), 2);
        state = prooftest::Task::kThreadRun;
    });
    EXPECT_TRUE(onWorker([&] { return ProofAPI::nextLinkage(run, 77, false, {}, key, error); }));
    pauser.join();
    EXPECT_EQ(sentPageNumbers(), QList<int>({0, 1, 2, 3, 4}));
    // No page is rendered twice either, so going on does not repeat the page at which the run
    // paused.
    EXPECT_EQ(book.rendered, std::vector<int>({0, 1, 2, 3, 4}));
}

TEST_F(ProofAPIStepsTest, AStopDuringASilentUploadEndsWithinASecond)
{
    ScriptedProofBook book = bookOf(3);
    run.book = &book;
    answerCall(proofResponse("0"));
    // Just the endpoint query of the second page is answered here. answerCall() would add a reply
    // to the upload too, and that one has to stay silent.
    server.addReply("<?xml version=\"1.0\"?>\n<server-info><check><e target=\"proof\" url=\""
                    + server.url("/api").toUtf8() + "\"/></check></server-info>\n");
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    QString error;
    QElapsedTimer stopped;
    std::thread stopper([&] {
        QElapsedTimer waited;
        waited.start();
        // Waits until the second upload has reached the server, for at most 5 seconds so that a
        // failure cannot hang the test.
        while (calls().count("page/update") < 2 && waited.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Gives the upload time to settle into waiting for its reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stopped.start();
        state = prooftest::Task::kThreadStop;
        cancel = true;
    });
    EXPECT_FALSE(onWorker([&] { return ProofAPI::pageLinkage(run, {0, 1, 2}, 77, false, error); }));
    stopper.join();
    // The stopper started this timer; join() before reading it keeps the two threads from touching
    // it at once.
    EXPECT_LT(stopped.elapsed(), 1000);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The first page was confirmed and is done. The second got no reply, so it keeps its flag and
    // will be sent again.
    EXPECT_FALSE(book.pages[0].edited);
    EXPECT_TRUE(book.pages[1].edited);
}

TEST_F(ProofAPIStepsTest, ProofAreasReadBadTextAsNothingToSend)
{
    ScriptedProofBook book = bookOf(1);
    struct Case {
        const char* name;
        QVariantList areas;
        QVariantMap linkOption;
        QRectF rect;
    };
    // A null rectangle means nothing to send. With two areas the indexes 0 and 1 are valid; 2 and
    // -1 fall back to the first area. 1e999 is beyond the range of a double, so that area is
    // dropped and not sent with an infinite origin.
    const Case cases[] = {
        {"no area", {}, {}, QRectF()},
        {"two areas, no entry", {proofArea("{{1, 1}, {2, 2}}"), proofArea("{{3, 3}, {4, 4}}")}, {}, QRectF(1, 1, 2, 2)},
        {"the stored index", {proofArea("{{1, 1}, {2, 2}}"), proofArea("{{3, 3}, {4, 4}}")}, {{"P1", 1}}, QRectF(3, 3, 4, 4)},
        {"a stored index one past the areas: the first",
         {proofArea("{{1, 1}, {2, 2}}"), proofArea("{{3, 3}, {4, 4}}")}, {{"P1", 2}}, QRectF(1, 1, 2, 2)},
        {"a negative stored index: the first",
         {proofArea("{{1, 1}, {2, 2}}"), proofArea("{{3, 3}, {4, 4}}")}, {{"P1", -1}}, QRectF(1, 1, 2, 2)},
        {"text that does not parse", {proofArea("garbage")}, {}, QRectF()},
        {"not finite", {proofArea("{{1e999, 0}, {5, 5}}")}, {}, QRectF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book.pages[0].areas = c.areas;
        setLinkOption(c.linkOption);
        EXPECT_EQ(ProofAPI::getProofArea(book, 0), c.rect);
    }
    setLinkOption({{"P1", 2}});
    EXPECT_TRUE(ProofAPI::isChangeLinkOption({{"P1", 1}}, "P1"));
    EXPECT_FALSE(ProofAPI::isChangeLinkOption({{"P1", 2}}, "P1"));
    // No entry on either side counts as unchanged.
    EXPECT_FALSE(ProofAPI::isChangeLinkOption({}, "P9"));
}
