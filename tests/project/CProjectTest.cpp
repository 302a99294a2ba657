/*
 * Checks the project engine at its edges: what a fresh engine holds, how it shares the album with
 * a caller, and how its helpers pad, hash, poll, alert and read the book index. The cases set
 * fields of CProject directly and then look at return values, files in the sandbox or the alerts
 * recorded by scriptedUi(). Scripted alerts and installed book index services live outside the
 * engine, so the former are reset before use and the latter are installed through a scoped object.
 * The engine polls a task through a plain pointer, so the task has to stay alive during those
 * calls.
 */
#include "project/CProject.h"

#include "FakeBookIndex.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "foundation/ProgressTask.h"
#include "foundation/SHA256.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "project/XmlText.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryFile>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Every path below the sandbox with its size and modification time.
QStringList sandboxListing()
{
    QStringList listing;
    // Hidden entries are included so that a dot file left behind by the engine also shows up as a
    // difference.
    QDirIterator it(testsupport::sandboxDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        listing << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ')
                + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    // QDirIterator promises no order, so two listings of an unchanged folder are sure to compare
    // equal only once sorted.
    listing.sort();
    return listing;
}

// A task whose thread state the test sets, as the progress window would.
class ScriptedTask : public foundation::ProgressTask {
public:
    using ProgressTask::setThreadStateFlag;
};

} // namespace

TEST(CProject, ANewEngineIsEmptyAndGoesWithoutTouchingFiles)
{
    const QStringList before = sandboxListing();
    {
        // The inner block ends the engine's life before the second listing, so its destructor is
        // covered too.
        CProject engine;
        EXPECT_TRUE(engine.m_errorMessage.isEmpty());
        EXPECT_FALSE(engine.curentAlbum());
        EXPECT_EQ(engine.m_progressTask, nullptr);
        EXPECT_FALSE(engine.m_bTemplate || engine.m_bOpenMessage || engine.m_bConvertMode || engine.m_bDifferentOS
                     || engine.m_bNotAvailableFont || engine.m_bFontSizeUnderMin);
        EXPECT_EQ(engine.GetSaveFormatVersion(), -1);
        EXPECT_EQ(CProject::GetBookVersion(), 28);
        EXPECT_EQ(CProject::GetPageVersion(), 28);
    }
    EXPECT_EQ(sandboxListing(), before);
}

TEST(CProject, TheEngineSharesTheAlbumWithItsCaller)
{
    auto album = std::make_shared<TKRAlbumObject>();
    std::weak_ptr<TKRAlbumObject> watch = album;
    std::shared_ptr<TKRAlbumObject> taken;
    {
        CProject engine;
        engine.m_album = std::move(album);
        taken = engine.curentAlbum();
    }
    // The album was moved in, so the engine and taken were its two owners. One is left after the
    // block: the destructor gives up its share without destroying the album.
    EXPECT_EQ(taken.use_count(), 1);
    taken.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(CProject, FileIdComesFromTheAlbumUnlessTheIdentifierFileOverridesIt)
{
    CProject engine;
    EXPECT_EQ(engine.GetFileID(), "");
    engine.m_album = std::make_shared<TKRAlbumObject>();
    engine.m_album->setFileId(QStringLiteral("BOOK-ü1"));
    const TKRUtils::IniSection withId{{QStringLiteral("fileid"), QStringLiteral("OVERRIDE")}};
    const TKRUtils::IniSection withoutId{{QStringLiteral("cover"), QStringLiteral("C1")}};
    // The expected bytes are UTF-8, where ü becomes C3 BC. The literal is split before the 1
    // because a hex escape swallows the hex digits that follow it, and the 1 would become part of
    // the escape.
    EXPECT_EQ(engine.GetFileID(), "BOOK-\xC3\xBC" "1");
    EXPECT_EQ(engine.GetFileID(&withoutId), "BOOK-\xC3\xBC" "1");
    EXPECT_EQ(engine.GetFileID(&withId), "OVERRIDE");
}

TEST(CProject, PaddingAppendsZerosAtTheEndOrFails)
{
    QTemporaryFile file(testsupport::sandboxDir() + QStringLiteral("/padding-XXXXXX"));
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("head"), 4);
    ASSERT_TRUE(file.flush());
    // With the position back at the start, the zeros can land behind the four bytes only if the
    // padding goes to the end of the file by itself.
    ASSERT_TRUE(file.seek(0));
    const int fd = file.handle();
    EXPECT_EQ(CProject::PaddingProc(fd, 0), 0);
    EXPECT_EQ(CProject::PaddingProc(fd, -3), 0);
    EXPECT_EQ(file.size(), 4);
    EXPECT_EQ(CProject::PaddingProc(fd, 5000), 5000);
    file.close();
    EXPECT_EQ(testsupport::readFile(file.fileName()), QByteArray("head") + QByteArray(5000, '\0'));

    // Writes to /dev/full fail with a full-disk error. A length of 0 still succeeds since nothing
    // has to be written, while 3 gives -1.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(CProject::PaddingProc(full, 0), 0);
    EXPECT_EQ(CProject::PaddingProc(full, 3), -1);
    ::close(full);
}

TEST(CProject, PushedTextsHashLikeTheirBytes)
{
    SHA256 pushed, direct;
    CProject::PushStringData("<page pageID=\"1\">\n", pushed);
    CProject::PushStringData("", pushed);
    const char bytes[] = "<page pageID=\"1\">\n";
    // The array's size counts the terminating zero, which is not part of the text, hence the minus
    // 1. The empty push above must leave the digest as it was.
    direct.Push(bytes, sizeof bytes - 1);
    EXPECT_EQ(project::HexDigest(pushed), project::HexDigest(direct));
}

TEST(CProject, PollingWaitsWhilePausedAndStopsOnStop)
{
    CProject engine;
    EXPECT_FALSE(engine.PollStop()); // no task: the operation runs through
    EXPECT_FALSE(engine.IsCancel());
    engine.SetProgress(50.0);

    ScriptedTask task;
    engine.m_progressTask = &task;
    EXPECT_FALSE(engine.PollStop());

    task.setThreadStateFlag(foundation::ProgressTask::kThreadPause);
    // The clock starts before the resuming thread exists, so the 150 ms of its sleep lie wholly
    // inside the measured span.
    const auto started = std::chrono::steady_clock::now();
    std::thread resume([&task] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        task.setThreadStateFlag(foundation::ProgressTask::kThreadRun);
    });
    EXPECT_FALSE(engine.PollStop());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    resume.join();

    task.setThreadStateFlag(foundation::ProgressTask::kThreadStop);
    EXPECT_TRUE(engine.PollStop());
    // An ended task is not a request to stop, so the answer drops back to false.
    task.setThreadStateFlag(foundation::ProgressTask::kThreadEnded);
    EXPECT_FALSE(engine.PollStop());
    task.setCanselFlag();
    EXPECT_TRUE(engine.IsCancel());
}

TEST(CProject, AlertsFromAWorkerAreShownOnTheMainThreadAndWaitedFor)
{
    scriptedUi().reset();
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    bool returned = false;
    foundation::WorkerThread worker;
    worker.start([&returned] {
        CProject::FontAlert();
        CProject engine;
        engine.m_strOpenMessage = QStringLiteral("Read the notice of %@ as it stands.");
        engine.InvisibleBookAlert();
        returned = true;
    });
    worker.join();
    // Read after the join, so the worker's write is complete; true means both alert calls came
    // back to the worker.
    EXPECT_TRUE(returned);
    const auto alerts = scriptedUi().alerts();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].title, platform::LocalizedStrings::localized(QStringLiteral("STR_COMMON_WARNING_TITLE")));
    EXPECT_EQ(alerts[0].message,
              platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_NOT_AVAILABLE_FONT")));
    // A lookup that handed back its key would satisfy the comparison above, so the text must also
    // differ from the key.
    EXPECT_NE(alerts[0].message, QStringLiteral("STR_WARNING_NOT_AVAILABLE_FONT"));
    EXPECT_EQ(alerts[0].buttons,
              QStringList{platform::LocalizedStrings::localized(QStringLiteral("STR_ERROR_PROJECT_OK_BTN"))});
    EXPECT_EQ(alerts[1].message, QStringLiteral("Read the notice of %@ as it stands."));

    const struct {
        void (*show)();
        const char* key;
    } others[] = {{CProject::ChangeFontSizeAlert, "STR_WARNING_FONTSIZE_UNDER_MINSIZE"},
                  {CProject::DifferentOSVersionAlert, "STR_WARNING_OPEN_DIFFERENT_OS"}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.key);
        scriptedUi().reset();
        scriptedUi().expectAlert(0);
        other.show();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts()[0].message, platform::LocalizedStrings::localized(QString::fromLatin1(other.key)));
        EXPECT_NE(scriptedUi().alerts()[0].message, QString::fromLatin1(other.key));
    }
}

TEST(CProject, TheBookIndexIsReadFreshThroughTheCatalogue)
{
    EXPECT_EQ(CProject::ReadBookIndex("pb", "a4"), nullptr); // nothing installed

    FakeBookIndexServices books;
    ProjectBookIndexServices::Scoped installed(&books);
    std::unique_ptr<ProjectBookIndexReader> index = CProject::ReadBookIndex("pb", "a4");
    ASSERT_NE(index, nullptr);
    // The cast holds because the installed services hand out readers of the fake type.
    auto* fake = static_cast<FakeBookIndexReader*>(index.get());
    EXPECT_EQ(fake->m_readPath, TKRUtils::bookIndexXmlFilePath());
    EXPECT_EQ(fake->m_readType, "pb");
    EXPECT_EQ(fake->m_readSize, "a4");
    EXPECT_EQ(books.m_made, 1);

    books.m_readable = false;
    EXPECT_EQ(CProject::ReadBookIndex(), nullptr);
    // The count rises although the read fails and the first reader is still alive: a new reader is
    // made per call, and one that cannot read its file is dropped.
    EXPECT_EQ(books.m_made, 2);
}
