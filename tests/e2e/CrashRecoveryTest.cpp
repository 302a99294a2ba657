#include "../app/EndToEndRun.h"

#include "model/book/TKRAlbumObject.h"
#include "platform/KeyedArchive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

using endtoend::EndToEnd;

namespace {

constexpr char kSandboxLine[] = "crash-recovery sandbox: ";
constexpr char kWrittenLine[] = "crash-recovery written";

// The objects the recovery cache holds for the page; -1 without a readable file.
qsizetype cachedObjects(qint64 page)
{
    const QByteArray bytes = testsupport::readFile(TKRAlbumObject::pageCashName(page));
    const auto coder = platform::ArchiveDecoder::fromData(bytes, TKRPageObject::archiveClasses());
    const auto decoded = coder ? TKRPageObject::initWithCoder(*coder) : nullptr;
    return decoded ? decoded->objectCount() : -1;
}

void tellParent(const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The user data and preferences of another test program's sandbox in place
// of this run's: the next start over the home of the run that crashed.
void takeOverUserFolders(const QString& otherSandbox)
{
    for (const char* folder : {"data", "config"}) {
        const QString from = otherSandbox + QLatin1Char('/') + QLatin1String(folder);
        const QString to = testsupport::sandboxDir() + QLatin1Char('/') + QLatin1String(folder);
        QDir(to).removeRecursively();
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ASSERT_TRUE(testsupport::writeFile(to + path.mid(from.size()), testsupport::readFile(path))) << path.toStdString();
        }
    }
    platform::UserDefaults::standard().reload();
}

} // namespace

// The child of the test below, which starts this program for it alone: it
// edits a page whose window stays open, says so once the recovery cache has
// the edits, and waits to be killed.
TEST_F(EndToEnd, DISABLED_EditsAnOpenPageUntilKilled)
{
    tellParent(kSandboxLine + testsupport::sandboxDir().toLocal8Bit());
    launch();
    ASSERT_TRUE(newBook());
    drawRectangle();
    drawRectangle();
    ASSERT_EQ(pageZeroObjectTypes(), (QList<int>{TKRBaseObject::RectType, TKRBaseObject::RectType}));
    ASSERT_TRUE(testsupport::waitUntil([] { return cachedObjects(0) == 2; }, 15000))
        << "the open page's edits never reached the recovery cache";
    tellParent(kWrittenLine);
    QEventLoop untilKilled;
    QTimer::singleShot(120000, &untilKilled, &QEventLoop::quit);
    untilKilled.exec();
    ADD_FAILURE() << "never killed";
}

TEST_F(EndToEnd, ACrashLosesNoEditOfAPageWhoseWindowIsOpen)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=EndToEnd.DISABLED_EditsAnOpenPageUntilKilled")});
    child.start();
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    QString childSandbox;
    bool written = false;
    const QDeadlineTimer deadline(90000);
    while (!written && child.state() == QProcess::Running && !deadline.hasExpired()) {
        child.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
        output += child.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith(kSandboxLine))
                childSandbox = QString::fromLocal8Bit(line.mid(int(sizeof kSandboxLine) - 1));
            written = written || line == kWrittenLine;
        }
    }
    if (child.state() == QProcess::Running)
        ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    const auto removeChildSandbox = qScopeGuard([&] {
        if (!childSandbox.isEmpty())
            QDir(childSandbox).removeRecursively();
    });
    ASSERT_TRUE(written) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_FALSE(childSandbox.isEmpty());

    // The next start, over the home of the run that crashed.
    endRun();
    deleteFloatingPalettes();
    takeOverUserFolders(childSandbox);
    ASSERT_TRUE(TKRAlbumObject::existCashData());
    startRun();
    scriptedUi().expectAlert(0);
    launch();
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().at(0).message, platform::LocalizedStrings::localized("STR_WARNING_UNJUST_END"));
    ASSERT_NE(delegate().getAlbumObject(), nullptr);
    EXPECT_EQ(pageZeroObjectTypes(), (QList<int>{TKRBaseObject::RectType, TKRBaseObject::RectType}));
}
