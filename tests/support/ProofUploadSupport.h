/*
 * Stands in for the proof book and the proof server, so that upload steps run against known pages
 * and canned replies. A test builds a book with bookOf, queues replies on the fixture's server and
 * runs a step through onWorker, which keeps the main thread's events going until the step returns.
 * The book records each render on the worker and checks that flags and old numbers change on the
 * main thread. Afterwards the test reads the recorded renders, the requests the server kept and
 * the notifications the fixture's observers collected. Replies are used up in the order they were
 * queued, two for each call to the proof server.
 */
#pragma once

#include "foundation/ProgressTask.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "server/ProofAPI.h"
#include "server/ProofBook.h"
#include "server/ServerKeys.h"
#include "settings/TKRConfigurationData.h"

#include "ModalAnswers.h"
#include "ServerTestSupport.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

// A scripted book and a test server for the proof-book upload.
namespace prooftest {

using Task = foundation::ProgressTask;

// A book whose pages write small JPEGs; a page may fail to render, and one
// render may be held until the test releases it.
class ScriptedProofBook : public ProofBook {
public:
    // The defaults describe a page that needs an upload but has not moved: edited is set and
    // number equals oldNumber. A test that wants a sorted book makes the two numbers differ.
    struct Page {
        QString fileId;
        QVariantList areas;
        bool edited = true;
        qint64 number = 0;
        qint64 oldNumber = 0;
        bool failRender = false;
        QString lastLinkage;
    };
    std::vector<Page> pages;
    // Index of the page whose render waits for release(). No page has the index -1, so nothing is
    // held by default.
    int holdPage = -1;
    bool linkedSinceSave = false;
    // This list and the three below grow together, one entry per exportJpeg call, so the same
    // index in each describes the same render. They are filled on the worker without a lock; read
    // them once onWorker has returned.
    std::vector<int> rendered;
    std::vector<QSize> renderSizes;
    std::vector<QRectF> renderRects;
    std::vector<QString> renderPaths;

    // Blocks until the held page's render has begun.
    void waitForHold()
    {
        // The wait gives up after five seconds and returns either way. The predicate also covers a
        // render that was held before this call.
        std::unique_lock lock(m_sync->mutex);
        m_sync->changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_sync->holding; });
    }
    void release()
    {
        // Nothing sets released back to false, so one call lets the held render go on and later
        // renders of that page pass without stopping. A call made before the render begins works
        // too.
        std::lock_guard lock(m_sync->mutex);
        m_sync->released = true;
        m_sync->changed.notify_all();
    }

    QString getAlbumFilePath() const override { return "/books/Proof.tkrx"; }
    bool isProofBookEditedFlagForAllPage() const override
    {
        for (const Page& page : pages) {
            if (page.edited)
                return true;
        }
        return false;
    }
    bool isProofBookPageSort() const override
    {
        // One page out of place is enough: with numbers 0, 2, 1 against old numbers 0, 1, 2 the
        // second page already answers true.
        for (const Page& page : pages) {
            if (page.number != page.oldNumber)
                return true;
        }
        return false;
    }
    void setEditFlagOfProofSystem(bool linked) override { linkedSinceSave = linked; }
    void setProofBookEditFlag() override
    {
        for (Page& page : pages)
            page.edited = true;
    }
    int pageCount() const override { return int(pages.size()); }
    QString dataFileName(int page) const override { return at(page).fileId; }
    QString getIOFileName(int page) const override { return "../" + at(page).fileId; }
    QString getPageFileId(int page) const override { return at(page).fileId; }
    QString getPageName(int page) const override { return at(page).fileId; }
    qint64 getPageNum(int page) const override { return at(page).number; }
    qint64 getOldPageNum(int page) const override { return at(page).oldNumber; }
    void setOldPageNum(int page, qint64 number) override
    {
        // A failed expectation marks the test but does not stop it, so the number is still stored
        // and the step runs to its end.
        EXPECT_TRUE(platform::isMainThread());
        at(page).oldNumber = number;
    }
    QVariantList getProofAreaArray(int page) const override { return at(page).areas; }
    bool isProofBookEditFlag(int page) const override { return at(page).edited; }
    void setProofBookEditFlag(int page) override { at(page).edited = true; }
    void cancelProofBookEditFlag(int page) override
    {
        EXPECT_TRUE(platform::isMainThread());
        at(page).edited = false;
    }
    void setLastLinkageTime(int page, const QString& time) override { at(page).lastLinkage = time; }
    QImage thumbnailData(int) const override { return {}; }
    QImage thumbnailImageInRect(int, const QSize&) const override { return {}; }
    bool exportJpeg(int page, const QString& jpegPath, bool, const QSize& size, const QRectF& rect,
                    const std::atomic<int>* threadStateFlag, double) override
    {
        // Rendering belongs on the worker; a call on the main thread fails the test.
        EXPECT_FALSE(platform::isMainThread());
        // Recorded before the hold and the failure check, so a render that fails or is stopped is
        // listed as well.
        rendered.push_back(page);
        renderSizes.push_back(size);
        renderRects.push_back(rect);
        renderPaths.push_back(jpegPath);
        if (page == holdPage) {
            std::unique_lock lock(m_sync->mutex);
            m_sync->holding = true;
            m_sync->changed.notify_all();
            // This wait has no time limit: a test that sets holdPage must call release(), or the
            // render never returns and the worker cannot be joined.
            m_sync->changed.wait(lock, [this] { return m_sync->released; });
        }
        // The flag is read after the hold, so a test can stop the task while the page is held and
        // see this render fail. No file is written in that case.
        if (at(page).failRender || threadStateFlag->load() == Task::kThreadStop)
            return false;
        // The picture is 4 by 4 pixels whatever size was asked for; the requested size is found
        // only in renderSizes.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(jpegPath, "JPEG");
    }

private:
    // A page the book has; an index it has not fails the test, as no caller
    // may ask for one.
    Page& at(int page)
    {
        if (page >= 0 && size_t(page) < pages.size())
            return pages[size_t(page)];
        ADD_FAILURE() << "asked for page " << page << " of " << pages.size();
        static Page none;
        none = Page();
        return none;
    }
    const Page& at(int page) const { return const_cast<ScriptedProofBook*>(this)->at(page); }

    struct Sync {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool released = false;
    };
    // A mutex and a condition variable cannot be moved. Behind a pointer they let the book itself
    // be moved, which bookOf needs to return it by value.
    std::unique_ptr<Sync> m_sync = std::make_unique<Sync>();
};

inline QVariantMap proofArea(const QString& rect)
{
    return {{"Proof-Area", rect}, {"ProofArea-Name", "A"}};
}

// bookOf(2) gives P1 with an area 100 wide and number 0, and P2 with an area 101 wide and number
// 1. The differing widths tell the pages' areas apart. All pages count as edited and none as
// moved.
inline ScriptedProofBook bookOf(int count)
{
    ScriptedProofBook book;
    for (int i = 0; i < count; ++i) {
        ScriptedProofBook::Page page;
        page.fileId = QString("P%1").arg(i + 1);
        page.areas = {proofArea(QString("{{0, 0}, {%1, 50}}").arg(100 + i))};
        page.number = page.oldNumber = i;
        book.pages.push_back(page);
    }
    return book;
}

// Both arguments go in as they are, without escaping, so they must already be valid XML.
inline QByteArray proofResponse(const QByteArray& value, const QByteArray& children = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response value=\"" + value + "\">" + children
        + "</response>\n";
}

// The entries share the id 77, which SetUp also stores as BookQueueID, and differ by key: KEY0,
// KEY1 and so on. Zero entries give an empty list element.
inline QByteArray queueList(int entries)
{
    QByteArray list = "<bookqueue_list>";
    for (int i = 0; i < entries; ++i)
        list += "<bookqueue><bqid>77</bqid><bqkey>KEY" + QByteArray::number(i) + "</bqkey></bookqueue>";
    return list + "</bookqueue_list>";
}

using testsupport::whenModal;

// While it lives, a window of one of those classes that stays up in its modal
// loop, because the test did not expect it and so nothing answers it, fails the
// test and is closed instead of hanging the program.
template <class... Windows>
class UnansweredWindowGuard {
public:
    explicit UnansweredWindowGuard(int limitMs = 10000)
    {
        // A modal dialog runs its own event loop, which still fires this timer; that is how the
        // guard gets to act while the test's call is blocked.
        QObject::connect(&m_poll, &QTimer::timeout, [this, limitMs] {
            QWidget* modal = QApplication::activeModalWidget();
            QDialog* window = nullptr;
            ((window = window ? window : pick<Windows>(modal)), ...);
            // A change of window, or none at all, restarts the clock, so the limit applies to each
            // window by itself and not to a series of answered ones.
            if (window != m_seen) {
                m_seen = window;
                m_since.start();
                return;
            }
            if (window && m_since.elapsed() > limitMs) {
                ADD_FAILURE() << "a window nobody answered: " << typeid(*window).name();
                // Should the window survive reject(), it is reported again only after another full
                // limit, not at each poll.
                m_since.start();
                window->reject();
            }
        });
        m_poll.start(50);
    }

private:
    template <class Window>
    static QDialog* pick(QWidget* modal)
    {
        return dynamic_cast<Window*>(modal);
    }

    QTimer m_poll;
    // Only compared with the current window and never followed, so it may outlive the dialog it
    // pointed to.
    QDialog* m_seen = nullptr;
    QElapsedTimer m_since;
};

class ProofUploadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::UiServices::Scoped quiet(nullptr);
        TKRConfigurationData::sharedInstance();
    }

    void SetUp() override
    {
        // Needed for each test: useServer writes its settings file into the sandbox, which the
        // shared test main empties when a test starts.
        servertest::useServer(server.url());
        store().setConfigurationIntData(77, TKRConfigurationData::kProofBookInfo,
                                        TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        setLinkOption({});
        run.threadStateFlag = &state;
        run.cancel = &cancel;
        mainThreadOnly = true;
        observers.push_back(platform::ObserverGuard(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                server::kSetStateStringPINotification, nullptr, [this](const platform::Notification& note) {
                    // Once false it stays false, so a single notification from another thread
                    // shows at the end of the test.
                    mainThreadOnly = mainThreadOnly && platform::isMainThread();
                    states.append(note.userInfo.value(server::kProgressStateStringValue).toString());
                })));
        observers.push_back(platform::ObserverGuard(
            platform::NotificationCenter::defaultCenter(),
            platform::NotificationCenter::defaultCenter().addObserver(
                objects::kChangeProofEditFlagNotification, nullptr, [this](const platform::Notification&) {
                    mainThreadOnly = mainThreadOnly && platform::isMainThread();
                    ++editFlagPosts;
                })));
    }

    static TKRConfigurationData& store() { return TKRConfigurationData::sharedInstance(); }
    static void setLinkOption(const QVariantMap& option)
    {
        store().setConfigurationData(option, TKRConfigurationData::kProofBookInfo,
                                     TKRConfigurationData::ProofBookInfoKey::LinkOption);
    }
    static qint64 storedQueueID()
    {
        return store()
            .configurationData(TKRConfigurationData::kProofBookInfo, TKRConfigurationData::ProofBookInfoKey::BookQueueID)
            .toLongLong();
    }

    // Queues two replies, as a call first asks for the endpoint and then goes to the address it
    // was given. That address is this server's "/api", the prefix by which calls() tells the two
    // kinds of request apart.
    void answerCall(const QByteArray& reply)
    {
        server.addReply("<?xml version=\"1.0\"?>\n<server-info><check><e target=\"proof\" url=\""
                        + server.url("/api").toUtf8() + "\"/></check></server-info>\n");
        server.addReply(reply);
    }
    // Scripts two calls, hence four replies: a plain "0" first, then a "0" that carries the queue
    // list.
    void answerClose(int entries = 1)
    {
        answerCall(proofResponse("0"));
        answerCall(proofResponse("0", queueList(entries)));
    }
    // The calls to the proof server by name, without the endpoint queries.
    QStringList calls() const
    {
        QStringList names;
        for (const auto& request : server.requests()) {
            // "/api/page/update.xml" becomes "page/update": five characters go at the front and
            // the four of ".xml" at the end.
            if (request.target.startsWith("/api/"))
                names.append(QString::fromUtf8(request.target.mid(5).chopped(4)));
        }
        return names;
    }
    // The "page_no" of every page sent.
    QList<int> sentPageNumbers() const
    {
        QList<int> numbers;
        for (const auto& request : server.requests()) {
            if (request.target != "/api/page/update.xml")
                continue;
            const QByteArray marker = "name=\"page_no\"\r\n\r\n";
            // In a multipart body the value starts after the blank line that ends the part's
            // headers and runs to the next line break.
            const qsizetype at = request.body.indexOf(marker) + marker.size();
            numbers.append(request.body.mid(at, request.body.indexOf("\r\n", at) - at).toInt());
        }
        return numbers;
    }

    // Runs the step on a worker while the main thread serves its hand-offs.
    bool onWorker(std::function<bool()> step)
    {
        std::atomic<bool> done{false};
        bool result = false;
        std::thread worker([&] {
            result = step();
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        // Work the step hands to the main thread is delivered only while events are processed
        // here; simply joining would leave a step that waits for such work stuck.
        while (!done && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
        // Delivers what the worker queued just before it finished, so the caller sees the last
        // notifications too.
        QCoreApplication::processEvents();
        return result;
    }

    testsupport::TestHttpServer server;
    std::atomic<qint32> state{Task::kThreadRun};
    std::atomic<bool> cancel{false};
    ProofUploadRun run;
    QStringList states;
    int editFlagPosts = 0;
    bool mainThreadOnly = true;
    // Declared last and so destroyed first: the callbacks write to the members above, which must
    // still exist while the guards do.
    std::vector<platform::ObserverGuard> observers;
};

} // namespace prooftest
