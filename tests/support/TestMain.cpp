// The main of every test program: an offscreen QApplication, HOME and the XDG
// folders in a private folder, and scripted UI answers, so that no test
// touches the real user's files or waits for a person.
//
// It is also every test's fixture: each test starts with the private folder
// emptied, the user defaults read afresh from no file and no scripted answer,
// and fails when it leaves a scripted answer unused.

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/UiPictures.h"
#include "platform/ApplicationIdentity.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {
QTemporaryDir* g_sandbox = nullptr;
ScriptedUiServices* g_ui = nullptr;

// The folders the environment points HOME and XDG_* at, below the sandbox;
// "home/.local/share" is where the data home falls back to when a test clears
// XDG_DATA_HOME, and "work" is the working folder.
const char* const kSandboxFolders[] = {"home", "home/.local/share", "data", "config", "cache", "runtime", "work"};

// Removes everything below folder, read-only files and folders too.
void emptyFolder(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isDir() && !entry.isSymLink())
            QFile::setPermissions(entry.filePath(), QFile::permissions(entry.filePath()) | QFileDevice::WriteOwner
                                                        | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void makeSandboxFolders()
{
    const QString root = g_sandbox->path();
    for (const char* sub : kSandboxFolders)
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A file written by a relative path lands here, not in the tree the tests
    // were started from. Qt's Trash is one such writer: when it cannot make
    // "Trash" in the data home (a folder that does not exist, a relative
    // XDG_DATA_HOME), it puts "files" and "info" into the working folder.
    QDir::setCurrent(root + QStringLiteral("/work"));
}

// Every test's fixture: a fresh sandbox and user defaults, an empty script, and
// a failure for answers scripted but never asked for and for interface
// pictures asked for that no shipped file serves.
class FreshSandbox : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        foundation::clearMissingUiPictures();
        g_ui->reset();
        emptyFolder(g_sandbox->path());
        makeSandboxFolders();
        platform::UserDefaults::standard().reload();
    }
    // End events reach this listener before the result printer, so the failure
    // is the test's own.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!g_ui->allAnswersUsed())
            ADD_FAILURE() << "a scripted answer was never asked for: " << g_ui->unusedAnswers().toStdString();
        // Whatever a test's windows showed, every picture they asked for is shipped.
        if (const QStringList missing = foundation::missingUiPictures(); !missing.isEmpty())
            ADD_FAILURE() << "interface pictures asked for but not shipped: "
                          << missing.join(QStringLiteral(", ")).toStdString();
    }
};
} // namespace

ScriptedUiServices& scriptedUi() { return *g_ui; }

namespace testsupport {

QString dataDir()
{
    const QByteArray env = qgetenv("VZ_TEST_DATA");
    return env.isEmpty() ? QStringLiteral(VZ_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray dataFile(const QString& relativePath)
{
    return readFile(dataDir() + QLatin1Char('/') + relativePath);
}

QString sandboxDir() { return g_sandbox->path(); }

void withFileSizeLimit(qint64 maxBytes, const std::function<void()>& fn)
{
    struct rlimit old {};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0)
        std::abort();
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(maxBytes);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        std::abort();
    fn();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/vz-test-XXXXXX"));
    if (!sandbox.isValid())
        return 2;
    g_sandbox = &sandbox;
    const QByteArray root = sandbox.path().toLocal8Bit();
    makeSandboxFolders();
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches the service's real server (the installed settings name
    // it, and a launch asks it for updates): every address but the loopback
    // goes through a proxy that refuses at once.
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("https_proxy", "http://127.0.0.1:9");
    qputenv("HTTPS_PROXY", "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost");
    qputenv("NO_PROXY", "127.0.0.1,localhost");
    if (qEnvironmentVariableIsEmpty("VZ_INSTALLED_ROOT"))
        qputenv("VZ_INSTALLED_ROOT", VZ_BUILD_INSTALLED_ROOT);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);

    ScriptedUiServices ui;
    g_ui = &ui;
    platform::UiServices::install(&ui);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSandbox);

    const int rc = RUN_ALL_TESTS();
    platform::UiServices::install(nullptr);
    return rc;
}
