/*
 * Links a book with a proof server, played by a local HTTP server whose replies are queued before
 * the linkage starts. Replies are used up in the order they were added, so the answer helpers
 * spell out the sequence of calls the linkage has to make. The linkage blocks until its modal
 * windows are done, so handlers for those windows are registered beforehand with whenModal. The
 * tests cover a full upload through the service, the same through the page palette's button, and
 * Cancel with the stop question answered either way. They then compare the requests sent, the
 * pages' edited flags and the web page opened.
 */
#include "PageFixtures.h"
#include "ProofUploadSupport.h"
#include "RunFixture.h"

#include "app/windows/DockingPalettes.h"
#include "app/windows/MainMenu.h"
#include "app/PropertyWindowShell.h"
#include "foundation/encryptionAES.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageView.h"
#include "palettes/PaletteTabTypes.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesProofServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "server/ProofBookAPIPIController.h"
#include "server/TKRConfigurationController.h"
#include "server/TKRLinkWindowController.h"

#include "LinkRecorder.h"

#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProofLinkageRun : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // The time-out of 10 seconds matters to the stop test, which has to finish in under 8 to
        // show that it did not wait for it.
        setSystemSetting(QStringLiteral("SERVER"), QVariantMap{{"URL", server.url()}, {"TIMEOUT", "10"}});
        auto& defaults = platform::UserDefaults::standard();
        const auto cipher = encryptionAES::encryptBase64String(
            "secret", TKRConfigurationData::sharedInstance().passwordKeyString());
        // The value is dereferenced just below. A fatal failure in SetUp also keeps the test body
        // from running.
        ASSERT_TRUE(cipher);
        // The run's own office stays: either kind of office finds its user id.
        defaults.setValue("userinfo",
                          QVariantMap{{"UserID", "user1"}, {"ActivationCode", "user1"}, {"Password", *cipher}});
        // Starts from a queue id of -1, so the 21 found after a linkage must have come from the
        // server's reply.
        defaults.setValue("ProofBookInfo", QVariantMap{{"BookQueueID", -1}});
        pagefixtures::useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
        // Web pages the linkage opens go to the recorder's "open" slot instead of a real browser.
        QDesktopServices::setUrlHandler("http", &browser, "open");
    }
    void TearDown() override
    {
        // The handler points to a member of this fixture, so it has to be removed before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler("http");
        RunTest::TearDown();
    }

    // Two proof areas on every page of data file "P".
    static QByteArray twoAreas()
    {
        // The areas lie side by side: Left covers x from 0 to 500, Right from 500 to 800. They are
        // chosen by zero-based index, so Right is 1.
        return "<proof-area x=\"0\" y=\"0\" width=\"500\" height=\"400\">Left</proof-area>"
               "<proof-area x=\"500\" y=\"0\" width=\"300\" height=\"200\">Right</proof-area>";
    }

    // The replies of a whole-book linkage up to its making queue 21; the
    // page uploads come next.
    void answerLinkageUpToItsQueue()
    {
        using prooftest::proofResponse;
        answerCall(proofResponse("0", "<session_id>S1</session_id>"));
        // The address carries a placeholder for the session id. With S1 from the reply before, the
        // page opened at the end is "/owner?s=S1".
        answerCall(
            proofResponse("0", "<app_url_owner>" + server.url("/owner?s={session_id}").toUtf8() + "</app_url_owner>"));
        answerCall(proofResponse("0"));
        answerCall(proofResponse("0", "<bqid>21</bqid>"));
    }

    // The replies of a whole-book linkage that makes queue 21 and sends pages pages.
    void answerNewLinkage(int pages)
    {
        using prooftest::proofResponse;
        answerLinkageUpToItsQueue();
        // One success reply for each page upload, then two closing calls, the last with the queue
        // list. A two-page book thus needs 4 + 2 + 2 = 8 calls, and each call takes two HTTP
        // replies.
        for (int i = 0; i < pages; ++i)
            answerCall(proofResponse("0"));
        answerCall(proofResponse("0"));
        answerCall(proofResponse("0", prooftest::queueList(1)));
    }

    // The JPEG bodies the server was sent.
    QList<QByteArray> sentPages() const
    {
        QList<QByteArray> bodies;
        // The server also records the server-info and other calls, so only the page update
        // requests are picked out.
        for (const auto& request : server.requests()) {
            if (request.target == "/api/page/update.xml")
                bodies.append(request.body);
        }
        return bodies;
    }

    void answerCall(const QByteArray& reply)
    {
        // Before each call the client asks for the server info, which tells it where the "proof"
        // service is. Both replies are queued together; leaving out the first would shift every
        // later answer by one.
        server.addReply("<?xml version=\"1.0\"?>\n<server-info><check><e target=\"proof\" url=\""
                        + server.url("/api").toUtf8() + "\"/></check></server-info>\n");
        server.addReply(reply);
    }
    void answerCall(const testsupport::TestHttpServer::Reply& reply)
    {
        // Only the call's own reply is slow or silent here; the server-info reply before it is
        // sent normally, so the client does reach the call under test.
        server.addReply("<?xml version=\"1.0\"?>\n<server-info><check><e target=\"proof\" url=\""
                        + server.url("/api").toUtf8() + "\"/></check></server-info>\n");
        server.addReply(reply);
    }

    // A two-page book of data file "P" for the whole-book linkage, its pages edited.
    static std::shared_ptr<TKRAlbumObject> twoPageBook()
    {
        const QString spec = bookfixtures::writeSpec(
            QStringLiteral("proof.xml"),
            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 1000, 800, twoAreas()) + "</files>"
                                   + bookfixtures::pageSet("ALL", 2)));
        std::shared_ptr<TKRAlbumObject> album = TKRAlbumObject::albumWithSpecXml(spec);
        // The album is null if the book could not be built from the spec, and the caller asserts
        // on that. The edited flags are set so that a test can see whether the upload clears them.
        if (album)
            album->setProofBookEditFlag();
        return album;
    }

    // The linkage window confirmed for a new linkage; then, once the upload
    // task's window is up, its Cancel button pressed with the stop question
    // answered stopAnswer (0 stop, 1 go on).
    static void confirmAndCancelTheUpload(int stopAnswer)
    {
        // The handlers run long after this method has returned, so stopAnswer is captured by
        // value. The one for the upload window is registered before clickOk, as that click starts
        // the upload, and the alert's answer is queued before onCancelButton, which raises the
        // question.
        prooftest::whenModal<TKRLinkWindowController>([stopAnswer](TKRLinkWindowController& window) {
            window.findChild<QLineEdit*>("nameText")->setText("Client");
            prooftest::whenModal<ProofBookAPIPIController>([stopAnswer](ProofBookAPIPIController& task) {
                scriptedUi().expectAlert(stopAnswer);
                task.onCancelButton();
            });
            window.clickOk();
        });
    }

    testsupport::TestHttpServer server;
    LinkRecorder browser;
    prooftest::UnansweredWindowGuard<TKRConfigurationController, TKRLinkWindowController> unanswered;
};

} // namespace

TEST_F(ProofLinkageRun, TheInstalledServicesRenderAndUploadARealBooksPagesAndClearTheirFlags)
{
    startServices();
    // Two pages of a data file with two proof areas: one table row, the second area chosen.
    const QString spec = bookfixtures::writeSpec(
        QStringLiteral("proof.xml"),
        bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 1000, 800, twoAreas()) + "</files>"
                               + bookfixtures::pageSet("ALL", 2)));
    const std::shared_ptr<TKRAlbumObject> album = TKRAlbumObject::albumWithSpecXml(spec);
    ASSERT_TRUE(album);
    ASSERT_EQ(album->getPageArray().size(), 2);
    album->setProofBookEditFlag();
    ASSERT_TRUE(album->isProofBookEditedFlagForAllPage());

    answerNewLinkage(2);

    int rows = 0;
    prooftest::whenModal<TKRLinkWindowController>([&rows](TKRLinkWindowController& window) {
        rows = int(window.tableData().size());
        // Row 0 is the table's only row, and area 1 is "Right". The choice is stored under the
        // data file's name, as the LinkOption check for "P" with value 1 shows.
        window.setChosenIndex(0, 1);
        window.findChild<QLineEdit*>("nameText")->setText("Client");
        window.clickOk();
    });
    PalettesProofServices* proof = PalettesProofServices::instance();
    ASSERT_NE(proof, nullptr);
    // The call returns only when the linkage is over, so the requests, flags and settings can be
    // checked straight after it.
    EXPECT_EQ(proof->linkageOfProofBook(album), 0);
    EXPECT_EQ(rows, 1) << "pages sharing one file give one row";

    const QList<QByteArray> jpegs = sentPages();
    ASSERT_EQ(jpegs.size(), 2);
    // FF D8 FF are the bytes a JPEG begins with. They are searched for anywhere in the body, as
    // the image need not be the first thing in it.
    for (const QByteArray& body : jpegs)
        EXPECT_TRUE(body.contains("\xFF\xD8\xFF")) << "each page went as a JPEG";
    EXPECT_FALSE(album->isProofBookEditedFlagForAllPage());
    EXPECT_EQ(TKRConfigurationData::sharedInstance()
                  .configurationData(TKRConfigurationData::kProofBookInfo,
                                     TKRConfigurationData::ProofBookInfoKey::BookQueueID)
                  .toLongLong(),
              21);
    EXPECT_EQ(platform::UserDefaults::standard().dictionary("ProofBookInfo").value("LinkOption").toMap(),
              (QVariantMap{{"P", 1}}));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(server.url("/owner?s=S1")));
}

TEST_F(ProofLinkageRun, ThePagePalettesLinkageButtonLinksTheOpenBook)
{
    bookfixtures::writeSpec(QStringLiteral("books/any.xml"),
                            bookfixtures::bookSpec("<files>" + bookfixtures::dataFile("P", 1000, 800, twoAreas())
                                                   + "</files>" + bookfixtures::pageSet("ALL", 3)));
    // Set before the services start, so that they come up with the server connection switched on.
    // The button is later required to be visible and enabled.
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(true, TKRConfigurationData::kOffice,
                                                                    TKRConfigurationData::OfficeKey::connectServer);
    startServices();
    services().propertyWindow().showWindow();
    QAction* create = nullptr;
    for (QAction* action : services().mainMenu().menu(1)->actions())
        if (action->objectName() == QLatin1String("createNewProject:"))
            create = action;
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(runNewBookWindow([create] { create->trigger(); },
                                 [](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    pagefixtures::useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
    const std::shared_ptr<TKRAlbumObject> album = delegate().getAlbumObject();
    ASSERT_TRUE(album);
    ASSERT_EQ(album->getPageArray().size(), 3);
    album->setProofBookEditFlag();

    DockingManager& manager = services().dockingPalettes().dockingManager();
    manager.displayTab(palettes::kTabPage, QString(), -1);
    QCoreApplication::processEvents();
    DockingPageView* pane = nullptr;
    // Climbs from the tab's thumbnail view through its parents until a DockingPageView is found.
    // If there is none, the loop ends with a null widget and pane stays null, which the assertion
    // catches.
    for (QWidget* widget = manager.thumbnailView(palettes::kTabPage); widget && !pane; widget = widget->parentWidget())
        pane = qobject_cast<DockingPageView*>(widget);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->linkageButton()->isVisible());
    ASSERT_TRUE(pane->linkageButton()->isEnabled());

    answerNewLinkage(3);
    prooftest::whenModal<TKRLinkWindowController>([](TKRLinkWindowController& window) {
        // Real key and mouse events are used here, so this test also covers the window's own text
        // field and OK button, which the other tests bypass with setText and clickOk.
        QTest::keyClicks(window.findChild<QLineEdit*>("nameText"), "Client");
        QTest::mouseClick(window.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(pane->linkageButton(), Qt::LeftButton);
    // Lets queued updates run, so that the button's image is read after it has been refreshed.
    QCoreApplication::processEvents();

    EXPECT_EQ(sentPages().size(), 3);
    EXPECT_FALSE(album->isProofBookEditedFlagForAllPage());
    EXPECT_TRUE(album->isEditFlagOfProofSystem()) << "a finished linkage marks the book for saving";
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(pane->linkageImageName(), "main_view_btn_update") << "the button shows the book up to date";
}

TEST_F(ProofLinkageRun, CancelAnsweredNoLetsTheUploadGoOnToTheEnd)
{
    startServices();
    const std::shared_ptr<TKRAlbumObject> album = twoPageBook();
    ASSERT_TRUE(album);
    using prooftest::proofResponse;
    answerLinkageUpToItsQueue();
    // The first page's answer comes slowly, so the task is still at work when Cancel is pressed.
    testsupport::TestHttpServer::Reply slow;
    slow.body = proofResponse("0");
    // The body goes out 8 bytes at a time with 60 ms between the pieces: one of 80 bytes would
    // take about 600 ms, time enough for Cancel to be pressed during the first page.
    slow.chunkSize = 8;
    slow.chunkDelayMs = 60;
    answerCall(slow);
    // The second page, then the same two closing calls as in answerNewLinkage. All of them are
    // needed, because the upload has to run to its end once the stop is declined.
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0"));
    answerCall(proofResponse("0", prooftest::queueList(1)));

    confirmAndCancelTheUpload(1);
    EXPECT_EQ(PalettesProofServices::instance()->linkageOfProofBook(album), 0);
    ASSERT_EQ(scriptedUi().alerts().size(), 1) << "the stop question, and no failure after it";
    EXPECT_EQ(scriptedUi().alerts()[0].message, platform::localized(QStringLiteral("STR_LINK_PROGRESS_CANSEL_WARNING")));
    EXPECT_EQ(sentPages().size(), 2);
    EXPECT_FALSE(album->isProofBookEditedFlagForAllPage());
    EXPECT_EQ(browser.opened.size(), 1) << "a finished linkage shows its web page";
}

TEST_F(ProofLinkageRun, AStopConfirmedWhileTheServerIsSilentEndsTheUploadQuietly)
{
    startServices();
    const std::shared_ptr<TKRAlbumObject> album = twoPageBook();
    ASSERT_TRUE(album);
    using prooftest::proofResponse;
    answerLinkageUpToItsQueue();
    testsupport::TestHttpServer::Reply silent;
    // The page request gets no answer at all, and no replies are queued after it, since a stopped
    // upload must not make further calls.
    silent.silent = true;
    answerCall(silent);

    QElapsedTimer took;
    took.start();
    confirmAndCancelTheUpload(0);
    // A stop chosen by the user returns 0, just as a finished linkage does. The result alone
    // cannot tell them apart, so the flags and the browser are checked as well.
    EXPECT_EQ(PalettesProofServices::instance()->linkageOfProofBook(album), 0) << "the user's own choice";
    EXPECT_LT(took.elapsed(), 8000) << "the stop ends the silent request, not its time-out";
    ASSERT_EQ(scriptedUi().alerts().size(), 1) << "no communication failure after a confirmed stop";
    EXPECT_EQ(scriptedUi().alerts()[0].message, platform::localized(QStringLiteral("STR_LINK_PROGRESS_CANSEL_WARNING")));
    // Cancel may come before or after the first page's request has reached the server, so zero or
    // one is accepted. A second page would mean that the upload went on after the stop.
    EXPECT_LE(sentPages().size(), 1);
    EXPECT_TRUE(album->isProofBookEditedFlagForAllPage()) << "no page counts as sent";
    EXPECT_TRUE(browser.opened.isEmpty());
}
