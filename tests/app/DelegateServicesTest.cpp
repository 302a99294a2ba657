/*
 * Exercises the answers that app::DelegateServices gives to other modules about the running
 * application. The first group starts a run's real services against a local test server and checks
 * the open book's file ids, then the product picture in the new-book pane: fetched, kept, refused
 * or abandoned. The second uses a delegate with faked neighbours and checks which thumbnail a
 * photo box draws in each display mode. Server replies are queued before the window opens and are
 * used up in request order, so each test's addReply calls must match the requests it provokes.
 * Questions from worker threads are tested too, and those need the main thread to keep handling
 * events.
 */
#include "app/DelegateServices.h"

#include "AppFakes.h"
#include "RunFixture.h"

#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/HttpSession.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemValues.h"

#include "DefinitionLists.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using testsupport::TestHttpServer;

namespace {

QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// Wraps entries in the service's answer format. An empty argument gives a well-formed answer that
// names no picture, which the tests queue for the pane's first query.
QByteArray images(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<images><check office=\"ALL\" language=\"ALL\">" + entries
           + "</check></images>\n";
}

// Values go in unescaped, so callers must pass text that is valid inside an XML attribute. The
// checksum is the hex SHA-256 of the picture, or deliberately that of another one.
QByteArray pictureEntry(const QByteArray& val, const QString& url, const QByteArray& checksum)
{
    return "<image val=\"" + val + "\" url=\"" + url.toUtf8() + "\" checksum=\"" + checksum + "\"/>";
}

QString pictures() { return TKRUtils::productImageRootFolderPath(); }

// The colour of the picture the pane shows; "none" without one.
std::string shownColour(const NewDocumentView& pane)
{
    return pickerfixtures::colourOf(pane.imageView()->pixmap().toImage());
}

// Every file below the folder, except those of the product-picture folder.
QStringList filesOutsidePictures(const QString& folder)
{
    // Sorted because the iterator's order is not defined, so that two listings taken at different
    // times can be compared directly.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(pictures() + QLatin1Char('/')))
            files.append(path);
    }
    files.sort();
    return files;
}

// Linux keeps one folder per thread of the process under /proc/self/task, so counting the folders
// counts the threads.
int threadCount() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// A run's services, with a test server as the service's.
class DelegateServicesTest : public runfixture::RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // Points the service address at the test server before a test calls startServices.
        setSystemSetting(QStringLiteral("SERVER"), QVariantMap{{"URL", server.url()}});
        QDir(pictures()).removeRecursively();
        QDir().mkpath(pictures());
        // The HTTP session is shared by the whole process, so its time limit is remembered here
        // and put back in TearDown.
        m_timeout = platform::HttpSession::shared().timeoutSeconds();
        platform::HttpSession::shared().setTimeoutSeconds(10);
    }

    void TearDown() override
    {
        // The run is ended first, while the test server, a member of this fixture, still exists.
        RunTest::TearDown();
        platform::HttpSession::shared().setTimeoutSeconds(m_timeout);
    }

    // File > New Book…, the pane driven while the window runs.
    bool newBook(const std::function<void(NewDocumentView&)>& drive)
    {
        // The window runs inside this call, so drive has done its work by the time newBook
        // returns. The result is false when no window showed.
        return runNewBookWindow([&] { delegate().newBook(); }, drive);
    }

    // Waits until the pane's picture worker has ended after the server has
    // seen requests requests, and what it showed has arrived.
    void settle(NewDocumentView& pane, qsizetype requests)
    {
        // The request count alone is not enough, as a request is counted before its answer has
        // been handled; the worker must have ended as well.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return server.requests().size() >= requests && !pane.picture().isWorking(); }, 8000));
        // Delivers what the worker posted to the main thread. The exact count afterwards catches a
        // request too many, which the "at least" in the wait would let through.
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), requests);
    }

    // File > New Book…: waits for the placeholder's picture (one request),
    // chooses the first book type and waits for its picture (requests more);
    // the colour then shown, "" when no window showed.
    std::string pictureOfFirstBookType(qsizetype requests)
    {
        std::string shown;
        // Counted from the requests already seen, so a test can call this twice. With 3 seen
        // before and requests = 1, the first wait is for 4 and the second for 5.
        const qsizetype before = server.requests().size();
        newBook([&](NewDocumentView& pane) {
            settle(pane, before + 1);
            // Empties the label so that the colour read later can only come from the picture shown
            // after the choice, not from the placeholder's.
            pane.imageView()->clear();
            pickerfixtures::choose(pane.bookTypeButton(), 1);
            settle(pane, before + 1 + requests);
            shown = shownColour(pane);
        });
        return shown;
    }

    TestHttpServer server;

private:
    int m_timeout = 60;
};

} // namespace

TEST_F(DelegateServicesTest, AnswersForTheOpenBookWhileTheServicesLive)
{
    ASSERT_EQ(AppDelegateServices::instance(), nullptr);
    startServices();
    auto* answers = dynamic_cast<app::DelegateServices*>(AppDelegateServices::instance());
    ASSERT_NE(answers, nullptr);
    const TKRSystemValues& values = TKRSystemValues::sharedInstance();
    EXPECT_FALSE(answers->isBookOpen());
    EXPECT_EQ(answers->openBookFileId(), std::nullopt);
    EXPECT_EQ(answers->openBookPageFileIds(), std::nullopt);
    // With no book to supply an id, the name that was asked for comes back unchanged.
    EXPECT_EQ(values.getSystemValue("tkrdatafileid"), QStringLiteral("tkrdatafileid"));

    ASSERT_TRUE(newBook([](NewDocumentView& pane) { pickerfixtures::answerNewBookPane(pane, true); }));
    const std::shared_ptr<TKRAlbumObject> album = delegate().getAlbumObject();
    ASSERT_NE(album, nullptr);
    // Unsaved and new: open, without a file id.
    EXPECT_TRUE(answers->isBookOpen());
    // No value means that no book is open, while an empty string means an open book that has no id
    // yet. The page ids follow the same rule, with one empty string for each of the three pages.
    EXPECT_EQ(answers->openBookFileId(), QString());
    EXPECT_EQ(answers->openBookPageFileIds(), QStringList(3, QString()));

    album->setFileId("DATA-7");
    const TKRAlbumObject::PageList pages = album->getPageArray();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        pages[i]->setFileId(QStringLiteral("P%1").arg(i));
    EXPECT_EQ(values.getSystemValue("tkrdatafileid"), QStringLiteral("DATA-7"));
    // The page ids are joined with commas in page order.
    EXPECT_EQ(values.getSystemValue("tkrpagefileid"), QStringLiteral("P0,P1,P2"));
    // A worker's question is answered on the main thread.
    std::optional<QStringList> fromWorker;
    std::atomic<bool> answered{false};
    std::thread worker([&] {
        fromWorker = answers->openBookPageFileIds();
        answered.store(true);
    });
    // The wait has to come before the join: the worker's question needs the main thread, and a
    // join at once would block that thread while the worker waits for it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return answered.load(); }));
    worker.join();
    EXPECT_EQ(fromWorker, QStringList({"P0", "P1", "P2"}));

    AppDelegateState& state = AppDelegateState::sharedInstance();
    state.setIsPirolexCollabo(true);
    EXPECT_TRUE(answers->isPirolexCollabo());
    state.setIsPirolexCollabo(false);
    EXPECT_FALSE(answers->isPirolexCollabo());

    // The same answers object is asked again, so it must follow the delegate's current book and
    // not remember the one it answered for.
    ASSERT_TRUE(delegate().closeBook());
    EXPECT_FALSE(answers->isBookOpen());
    EXPECT_EQ(answers->openBookPageFileIds(), std::nullopt);
    stopServices();
    EXPECT_EQ(AppDelegateServices::instance(), nullptr);
}

TEST_F(DelegateServicesTest, TheNewBookPaneShowsThePictureTheServerNamesAndKeepsIt)
{
    startServices();
    const QByteArray red = pickerfixtures::jpeg(Qt::red);
    const QByteArray entry = pictureEntry("HC", server.url("/pics/HC.jpg"), sha256(red));
    // Three replies for three requests: an empty list for the placeholder's query, the entry for
    // the chosen type, and the picture's bytes.
    server.addReply(images(""));
    server.addReply(images(entry));
    server.addReply(red);
    // The 2 counts the query for the type and the fetch of the picture it names.
    EXPECT_EQ(pictureOfFirstBookType(2), "red");
    const QList<TestHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].target.contains("?CMD=GETIMAGE&"));
    EXPECT_TRUE(requests[0].target.endsWith("&PARAM=default"));
    EXPECT_TRUE(requests[1].target.endsWith("&PARAM=HC"));
    EXPECT_EQ(requests[2].target, "/pics/HC.jpg");
    EXPECT_EQ(testsupport::readFile(pictures() + "/HC.jpg"), red);

    // Opened again, the pane takes the kept picture: the service is asked, the
    // picture is not fetched again.
    server.addReply(images(""));
    server.addReply(images(entry));
    EXPECT_EQ(pictureOfFirstBookType(1), "red");
    // Three requests from the first opening and two from the second, the placeholder's query and
    // the type's. A second fetch of the picture would make it six.
    EXPECT_EQ(server.requests().size(), 5);
    EXPECT_TRUE(server.requests().last().target.endsWith("&PARAM=HC"));
}

TEST_F(DelegateServicesTest, AnAnswerThatGivesNoGoodPictureShowsTheDefaultOne)
{
    startServices();
    // settle waits at most 8 seconds and the fixture's limit is 10, so a silent server would
    // outlast the wait. With 1 second the query gives up in time.
    platform::HttpSession::shared().setTimeoutSeconds(1);
    const QByteArray red = pickerfixtures::jpeg(Qt::red);
    TestHttpServer::Reply silent;
    silent.silent = true;
    struct Case {
        const char* name;
        QByteArray answer; // "{server}" stands for the test server
        QByteArray served; // the picture sent when it is fetched
        bool silent;
        qsizetype requests; // for the book type, the picture included
    };
    // The requests column tells at which step an answer is turned down. With 1 the picture is
    // never fetched, because the answer names none for the type, can't be read, names a file
    // outside the folder, or does not come. With 2 it is fetched, and the green bytes then fail
    // against the digest of the red ones.
    const Case cases[] = {
        {"no picture named for the type",
         images(pictureEntry("SC", "{server}/pics/SC.jpg", sha256(red))), red, false, 1},
        {"no XML", "<html><body>Service busy</body></html>", red, false, 1},
        {"a file outside the folder", images(pictureEntry("HC", "{server}/pics/..%2F..%2Fevil.jpg", sha256(red))),
         red, false, 1},
        {"another digest", images(pictureEntry("HC", "{server}/pics/HC.jpg", sha256(red))),
         pickerfixtures::jpeg(Qt::green), false, 2},
        {"a silent server", {}, {}, true, 1},
    };
    const QString sandbox = testsupport::sandboxDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(pictures()).removeRecursively();
        // Each row starts with nothing but the gray default picture, so gray on the pane means the
        // default was shown and no picture of an earlier row can help.
        ASSERT_TRUE(testsupport::writeFile(pictures() + "/default.jpg", pickerfixtures::jpeg(Qt::gray)));
        server.addReply(images(""));
        if (c.silent)
            server.addReply(silent);
        else
            server.addReply(QByteArray(c.answer).replace("{server}", server.url().toUtf8()));
        // A picture is queued only where it will be fetched; an unused reply would stay in the
        // queue and answer the next row's first query.
        if (c.requests == 2)
            server.addReply(c.served);
        const QStringList filesBefore = filesOutsidePictures(sandbox);
        EXPECT_EQ(pictureOfFirstBookType(c.requests), "gray");
        // A refused picture must not stay on disk, neither in the picture folder nor, as the next
        // check shows, elsewhere in the sandbox.
        EXPECT_EQ(QDir(pictures()).entryList(QDir::Files | QDir::Hidden), QStringList({"default.jpg"}));
        EXPECT_EQ(filesOutsidePictures(sandbox), filesBefore);
    }
}

TEST_F(DelegateServicesTest, ClosingTheNewBookWindowEndsAQueryTheServerLeavesUnanswered)
{
    startServices();
    TestHttpServer::Reply silent;
    silent.silent = true;
    server.addReply(silent);
    const int threadsBefore = threadCount();
    QElapsedTimer clock;
    ASSERT_TRUE(newBook([&](NewDocumentView& pane) {
        // Cancel is clicked only once the query has reached the server, so the window closes while
        // the worker is really waiting for an answer.
        ASSERT_TRUE(testsupport::waitUntil([&] { return server.requests().size() == 1; }));
        EXPECT_TRUE(pane.picture().isWorking());
        clock.start();
        pane.cancelButton()->click();
    }));
    // The session's limit is 10 seconds here, so ending within half a second shows that closing
    // stopped the query and did not wait for the time-out.
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(delegate().getAlbumObject(), nullptr);
    // At most as many, not exactly as many, since an unrelated thread may have ended in the
    // meantime.
    EXPECT_LE(threadCount(), threadsBefore);
}

namespace {

// A delegate with every neighbour faked, answering through the services.
class AutolayoutThumbnailAnswerTest : public appfakes::DelegateFixture {
protected:
    void SetUp() override
    {
        DelegateFixture::SetUp();
        // Drawing reads the settings store.
        testsupport::placeDefinitionLists();
    }
    // The state object is shared by the process, so a mode left here would reach later tests.
    void TearDown() override { AppDelegateState::sharedInstance().setDisplayMode(AppDelegateState::DocumentMode); }

    // The display mode both of the delegate and of the pages that draw.
    void setDisplayMode(int mode)
    {
        state.setDisplayMode(mode);
        AppDelegateState::sharedInstance().setDisplayMode(mode);
    }

    static QImage pictureOf(const QColor& colour)
    {
        // 30 x 20 has the same proportions as the test page's 300 x 200, so the picture can fill
        // the page without bars or cropping.
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }
};

} // namespace

TEST_F(AutolayoutThumbnailAnswerTest, AutolayoutPhotoBoxesDrawTheWindowsCachedThumbnail)
{
    // Declared before the Scoped object that holds its address, so it is destroyed after it.
    app::DelegateServices answers(delegate());
    AppDelegateServices::Scoped installed(&answers);
    // A page of 300 x 200 pixels at 254 dpi, wholly covered by a photo box
    // whose photo (read from a cached copy) is orange.
    const QString original = testsupport::sandboxDir() + QStringLiteral("/Beach.png");
    // Only this copy is written to disk. No file is made at the original path, so the orange can
    // come only from the copy.
    const QString copy = testsupport::sandboxDir() + QStringLiteral("/0001.png");
    ASSERT_TRUE(pictureOf(QColor(240, 140, 0)).save(copy, "PNG"));
    TKRPageObject page(0, {{book::kWhiteBase, QVariantMap{{book::kSize, "{300, 200}"}, {book::kDPI, "254"}}}}, nullptr);
    auto box = std::make_shared<TKRBoxObject>(copy, original, false);
    // At 254 dpi a pixel is 0.1 mm, so the page measures 30 x 20 mm. The box covers it with 30000
    // x 20000, which makes one unit a thousandth of a millimetre.
    box->setRect(QRectF(0, 0, 30000, 20000));
    page.addObjectNotUpdate(box);
    // The box may read its photo from a copy of its own.
    const QString imagePath = box->imagePath();
    ASSERT_EQ(box->imageOriginalPath(), original);
    // Draws the page at half size and samples its centre, well away from the edges. A null
    // thumbnail gives an invalid colour, which matches neither test colour.
    const auto drawnColour = [&page] {
        const QImage thumbnail = page.thumbnailImageInRect(QRectF(0, 0, 150, 100));
        return thumbnail.isNull() ? QColor() : thumbnail.pixelColor(75, 50);
    };

    delegate().runAutolayoutMode();
    // Entering the mode makes the faked window, and the cache can be attached only once that
    // exists.
    ASSERT_NE(autolayout.last, nullptr);
    TKRAutoLayoutThumbnailCache cache;
    autolayout.last->cache = &cache;
    const auto cachedPhoto = [](const QColor& colour) {
        auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
        item->setSmallThumbCGImage(pictureOf(colour));
        return item;
    };
    struct Case {
        const char* name;
        int displayMode;
        QString cachedPath; // empty: nothing cached
        QColor expected;
    };
    // Blue marks the cached thumbnail and orange the photo's file. An invalid expected colour
    // means that neither may appear. In the last two rows a thumbnail is cached, yet it must be
    // ignored because of the mode.
    const Case cases[] = {
        {"cached by the image path", AppDelegateState::AutolayoutMode, imagePath, QColor(0, 90, 200)},
        {"cached by the original path only", AppDelegateState::AutolayoutMode, original, QColor(0, 90, 200)},
        {"not cached: no photo", AppDelegateState::AutolayoutMode, QString(), QColor()},
        {"outside the autolayout: the file", AppDelegateState::DocumentMode, imagePath, QColor(240, 140, 0)},
        {"the organizer: the file", AppDelegateState::OrganizerMode, imagePath, QColor(240, 140, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeAll();
        if (!c.cachedPath.isEmpty())
            cache.setThumbnail(cachedPhoto(QColor(0, 90, 200)), c.cachedPath);
        setDisplayMode(c.displayMode);
        const QColor drawn = drawnColour();
        if (c.expected.isValid()) {
            EXPECT_EQ(drawn, c.expected);
        } else {
            EXPECT_NE(drawn, QColor(0, 90, 200));
            EXPECT_NE(drawn, QColor(240, 140, 0));
        }
        // The service looks up exactly the path it is given. In the row cached by the original
        // path it therefore answers null for the image path, although the box still draws blue
        // after trying its other path.
        EXPECT_EQ(answers.autolayoutSmallThumbnail(imagePath).isNull(),
                  c.displayMode != AppDelegateState::AutolayoutMode || c.cachedPath != imagePath);
    }

    // A worker drawing pages is answered too: the window is looked up on the
    // main thread, the cache read on the worker.
    setDisplayMode(AppDelegateState::AutolayoutMode);
    cache.setThumbnail(cachedPhoto(QColor(0, 90, 200)), imagePath);
    QImage fromWorker;
    std::atomic<bool> answered{false};
    std::thread worker([&] {
        fromWorker = answers.autolayoutSmallThumbnail(imagePath);
        answered.store(true);
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return answered.load(); }));
    worker.join();
    // Read after the join, so the worker's write to the image is complete.
    EXPECT_EQ(fromWorker.pixelColor(5, 5), QColor(0, 90, 200));
}
