/*
 * Runs a real ProductPicture against a scripted delegate and a local HTTP server, then checks the
 * images it shows, the requests it makes and the files it leaves. The first test walks a table of
 * delegate answers, served bodies and pictures already in the folder. The second checks that a new
 * download stops the one before it and that closing ends a running transfer. The delegate is asked
 * from the picture's worker while the test thread polls it, so what the two share is locked.
 */
#include "catalogue/ui/ProductPicture.h"

#include "PickerFixtures.h"

#include "foundation/AppDelegateServices.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"

#include "FakeAppDelegate.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

namespace {

using pickerfixtures::colourOf;
using pickerfixtures::jpeg;

using Answer = std::function<std::optional<QVariantMap>(const QString& param, const std::atomic<bool>* cancel)>;

// The delegate's picture query answered by the test.
struct FakeDelegate : testsupport::FakeAppDelegate {
    explicit FakeDelegate(Answer a) : answer(std::move(a)) {}
    std::optional<QVariantMap> getImageInfoOfParam(const QString& param, const std::atomic<bool>* cancel) const override
    {
        {
            std::lock_guard lock(mutex);
            params.append(param);
        }
        // The lock is already released here. The answer for "A" can wait for seconds, and asked(),
        // which the test polls meanwhile, would block along with it.
        return answer(param, cancel);
    }
    QStringList asked() const
    {
        std::lock_guard lock(mutex);
        return params;
    }

    Answer answer;
    // Mutable because the overridden query is const yet has to record its parameter.
    mutable std::mutex mutex;
    mutable QStringList params;
};

// The digest function takes a path, so the bytes go through a short-lived file in the sandbox. Its
// name is fixed, so two calls must not overlap.
QString sha256(const QByteArray& bytes)
{
    const QString path = testsupport::sandboxDir() + "/digest.tmp";
    testsupport::writeFile(path, bytes);
    const QString digest = TKRSha256::getFileSha256(path);
    QFile::remove(path);
    return digest;
}

QString pictures() { return TKRUtils::productImageRootFolderPath(); }

// A file that exists but does not decode gives a null image, which the table expects as "none";
// "missing" is kept for an absent file.
std::string colourOfFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return "missing";
    return colourOf(QImage(path));
}

struct Shown {
    QStringList colours;
    void operator()(const QImage& image) { colours.append(QString::fromStdString(colourOf(image))); }
};

// Runs the picture of code until its worker has ended and what it showed has arrived.
QStringList showFor(const QString& code)
{
    // Shared with the callback, so the list stays valid as long as either side still uses it.
    auto shown = std::make_shared<Shown>();
    catalogue::ProductPicture picture(catalogue::ProductPicture::pickerPanesLock(),
                                      [shown](const QImage& image) { (*shown)(image); });
    picture.startDownload(code);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !picture.isWorking(); }));
    // An image can still be queued for this thread when the worker ends, so events are run once
    // more while the picture is in scope.
    QCoreApplication::processEvents();
    return shown->colours;
}

QStringList tempFiles() { return QDir(pictures()).entryList({"temp_*"}, QDir::Files | QDir::Hidden); }

} // namespace

TEST(ProductPicture, CachedVerifiedDownloadedOrDefault)
{
    const QByteArray red = jpeg(Qt::red);
    struct Case {
        const char* name;
        QByteArray cached;      // "hc.jpg" in the picture folder beforehand; empty: none
        bool ownPicture;        // "HC.jpg", the code's own picture, is there (yellow)
        bool defaultPicture;    // "default.jpg" is there (gray)
        const char* url;        // "{server}" for the test server; nullptr: no answer
        bool withChecksum;      // the answer names red's digest
        QByteArray served;      // what the server sends
        // Colours in the order they were shown, joined by spaces: "yellow gray" means two images,
        // "" means none.
        const char* shown;
        int requests;
        const char* cachedAfter;
    };
    // Example, the stale row: hc.jpg starts blue, the answer names red's digest and the server
    // sends red, so one request is made, red is shown and hc.jpg ends up red. If the server sends
    // green instead, the digest differs and the blue file is both shown and kept.
    const Case cases[] = {
        {"cached picture with a matching digest", red, false, true, "{server}/pics/hc.jpg", true, {}, "red", 0, "red"},
        {"stale cached picture replaced", jpeg(Qt::blue), false, true, "{server}/pics/hc.jpg", true, red, "red", 1,
         "red"},
        {"download with another digest keeps the cached one", jpeg(Qt::blue), false, true, "{server}/pics/hc.jpg",
         true, jpeg(Qt::green), "blue", 1, "blue"},
        {"download with another digest, nothing cached", {}, false, true, "{server}/pics/hc.jpg", true,
         jpeg(Qt::green), "gray", 1, "missing"},
        {"no answer", {}, false, true, nullptr, true, {}, "gray", 0, "missing"},
        {"no answer, no default picture", {}, false, false, nullptr, true, {}, "", 0, "missing"},
        {"answer without a url", {}, false, true, "", true, {}, "gray", 0, "missing"},
        {"the code's own picture first", {}, true, true, nullptr, true, {}, "yellow gray", 0, "missing"},
        // The server's file name must name a file of the folder.
        {"url ending in ..", {}, false, true, "{server}/pics/..", true, red, "gray", 0, "missing"},
        {"url ending in a separator", {}, false, true, "{server}/pics/", true, red, "gray", 0, "missing"},
        {"url ending in an encoded separator", {}, false, true, "{server}/pics/..%2Fhc.jpg", true, red, "gray", 0,
         "missing"},
        // Only http and https are fetched; the failed transfer shows nothing.
        {"file url", {}, false, true, "file:///etc/hc.jpg", true, {}, "", 0, "missing"},
        {"download that does not decode", {}, false, true, "{server}/pics/hc.jpg", false, "not a picture", "none", 1,
         "none"},
        {"no digest in the answer", {}, false, true, "{server}/pics/hc.jpg", false, red, "gray", 1, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder on disk; a picture left by the row before would change what
        // this one shows.
        QDir(pictures()).removeRecursively();
        QDir().mkpath(pictures());
        if (!c.cached.isEmpty())
            testsupport::writeFile(pictures() + "/hc.jpg", c.cached);
        // The table needs a file system that tells HC.jpg from hc.jpg: with the code's own picture
        // in place, hc.jpg must still count as missing.
        if (c.ownPicture)
            testsupport::writeFile(pictures() + "/HC.jpg", jpeg(Qt::yellow));
        if (c.defaultPicture)
            testsupport::writeFile(pictures() + "/default.jpg", jpeg(Qt::gray));

        testsupport::TestHttpServer server;
        if (!c.served.isEmpty())
            server.addReply(c.served);
        // The undecodable body gets its own digest, so it passes the check, is stored and is then
        // shown as "none". A row with neither case has a null digest, and the answer below leaves
        // the checksum out.
        const QString digest = c.withChecksum             ? sha256(red)
                               : c.served == "not a picture" ? sha256(c.served)
                                                            : QString();
        FakeDelegate delegate([&](const QString&, const std::atomic<bool>*) -> std::optional<QVariantMap> {
            if (!c.url)
                return std::nullopt;
            QVariantMap answer;
            // An empty url in the table leaves the key out of the answer, whereas nullptr above
            // gives no answer at all.
            if (*c.url)
                answer.insert(foundation::kImageInfoUrl, QString(c.url).replace("{server}", server.url()));
            if (!digest.isEmpty())
                answer.insert(foundation::kImageInfoChecksum, digest);
            return answer;
        });
        // Declared after the delegate and so destroyed before it, which keeps a dead delegate from
        // staying installed.
        AppDelegateServices::Scoped installed(&delegate);

        EXPECT_EQ(showFor("HC").join(' ').toStdString(), c.shown);
        // The delegate is asked exactly once in every row, even when a matching picture is already
        // cached.
        EXPECT_EQ(delegate.asked(), QStringList({"HC"}));
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_EQ(colourOfFile(pictures() + "/hc.jpg"), c.cachedAfter);
        // Holds for the failing rows as well: a rejected or failed download must not leave its
        // temporary file behind.
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
        EXPECT_TRUE(QFileInfo(TKRUtils::appUserRootFolderPath()).isDir());
    }
    // Without a delegate there is no answer; the placeholder asks for "default".
    EXPECT_EQ(showFor("").join(' ').toStdString(), "gray gray");
}

TEST(ProductPicture, OneWorkerAtATimeAndClosingEndsADownloadAtOnce)
{
    std::mutex logLock;
    QStringList log;
    // Called from the workers, so each entry is appended under the lock.
    const auto note = [&](const QString& entry) {
        std::lock_guard lock(logLock);
        log.append(entry);
    };
    FakeDelegate delegate([&](const QString& param, const std::atomic<bool>* cancel) -> std::optional<QVariantMap> {
        note(param + " asks");
        // The first type's query hangs until its worker is told to stop.
        for (int i = 0; param == "A" && i < 500 && !cancel->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop above gives up after 500 waits of 10 ms, about five seconds. If the stop never
        // came, the entry would read "A answered" and the comparison of the log would fail instead
        // of the test hanging.
        note(param + (cancel->load() ? " stopped" : " answered"));
        return std::nullopt;
    });
    AppDelegateServices::Scoped installed(&delegate);
    {
        catalogue::ProductPicture picture(catalogue::ProductPicture::pickerPanesLock(), [](const QImage&) {});
        picture.startDownload("A");
        // B may start only once A is inside its query; otherwise A could be replaced before it
        // asks, and its entries would be absent from the log.
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.asked().size() == 1; }));
        picture.startDownload("B");
        ASSERT_TRUE(testsupport::waitUntil([&] { return !picture.isWorking(); }));
    }
    // The order is the point: B asks only after A has stopped, so the two queries never overlap.
    EXPECT_EQ(log, QStringList({"A asks", "A stopped", "B asks", "B answered"}));

    // A server that never answers: closing the window, or dropping the picture,
    // ends the transfer at once and writes nothing.
    testsupport::TestHttpServer server;
    testsupport::TestHttpServer::Reply silent;
    silent.silent = true;
    // One silent reply for each of the two passes of the loop below.
    server.addReply(silent);
    server.addReply(silent);
    FakeDelegate slow([&](const QString&, const std::atomic<bool>*) -> std::optional<QVariantMap> {
        return QVariantMap{{foundation::kImageInfoUrl, server.url("/pics/slow.jpg")},
                           {foundation::kImageInfoChecksum, QString(64, 'a')}};
    });
    AppDelegateServices::Scoped slowInstalled(&slow);
    for (const char* way : {"window closed", "picture dropped"}) {
        SCOPED_TRACE(way);
        // The transfer never completes, so any image that reaches the callback is a failure.
        auto picture = std::make_unique<catalogue::ProductPicture>(catalogue::ProductPicture::pickerPanesLock(),
                                                                   [](const QImage&) { ADD_FAILURE(); });
        // Both passes use the same server, so the count is taken relative to this one: 0 to 1 in
        // the first pass, 1 to 2 in the second.
        const qsizetype before = server.requests().size();
        picture->startDownload("SLOW");
        // The transfer has to be under way before it is ended, or the time measured below would
        // prove nothing.
        ASSERT_TRUE(testsupport::waitUntil([&] { return server.requests().size() == before + 1; }));
        EXPECT_TRUE(picture->isDownload());
        QElapsedTimer timer;
        timer.start();
        if (std::string(way) == "window closed") {
            picture->windowClose();
            EXPECT_TRUE(testsupport::waitUntil([&] { return !picture->isWorking(); }, 1000));
        }
        // In the second pass nothing has told the picture to stop yet, so its destructor alone has
        // to end the transfer within the second.
        picture.reset();
        EXPECT_LT(timer.elapsed(), 1000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tempFiles().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(pictures() + "/slow.jpg"));
    }
}
