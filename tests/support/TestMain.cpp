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
#include "foundation/ui/PIController.h"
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
#include <vector>
#include <sys/resource.h>

namespace {
QTemporaryDir* g_sandbox = nullptr;
ScriptedUiServices* g_ui = nullptr;

struct KeptUntilTestEnd {
    std::shared_ptr<void> what;
    std::function<bool()> done;
    std::string message;
};
std::vector<KeptUntilTestEnd> g_keptUntilTestEnd;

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

// The font folders of the packages scripts/setup installs: every machine that
// runs the tests has them. The tests see these faces alone, so that what they
// find does not depend on the fonts a machine has besides; and a window that
// lists the fonts with a preview of each loads every face, so a machine's
// hundred more faces made the font windows' tests three times as long.
const char* const kTestFontFolders[] = {"/usr/share/fonts/truetype/dejavu",
                                        "/usr/share/fonts/opentype/ipafont-gothic"};

// Points fontconfig at a configuration of kTestFontFolders in folder, with
// the system's rules (aliases, substitutions); leaves the machine's own when
// one of the folders is missing or the caller chose a configuration.
void useTestFonts(const QString& folder)
{
    if (!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        return;
    QByteArray conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                      "<fontconfig>\n";
    for (const char* fonts : kTestFontFolders) {
        if (!QFileInfo(QString::fromLatin1(fonts)).isDir())
            return;
        conf += QByteArray("  <dir>") + fonts + "</dir>\n";
    }
    conf += "  <cachedir>/var/cache/fontconfig</cachedir>\n"
            "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
            "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
            "</fontconfig>\n";
    const QString path = folder + QStringLiteral("/fonts.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(conf) == conf.size() && file.flush())
        qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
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
        // What the test's objects queued for the main thread before they went
        // is delivered now, not in the next test, where it reached that test's
        // observers (a grid's pass-end notice counted for the next grid).
        testsupport::serveQueuedCalls();
        std::vector<KeptUntilTestEnd> kept;
        kept.swap(g_keptUntilTestEnd);
        for (const KeptUntilTestEnd& entry : kept)
            if (!entry.done())
                ADD_FAILURE() << entry.message;
        kept.clear();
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

int serveQueuedCalls()
{
    // Counts the calls delivered while a marker queued behind them is on its
    // way; what they queue meanwhile comes after the marker, for the next pass.
    class CallCounter : public QObject {
    public:
        int calls = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MetaCall)
                ++calls;
            return false;
        }
    };
    CallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    int delivered = 0;
    const QDeadlineTimer deadline(30000);
    for (;;) {
        bool reached = false;
        counter.calls = 0;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        while (!reached)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int others = counter.calls - 1;
        if (others <= 0)
            break;
        delivered += others;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "calls kept being queued for half a minute";
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return delivered;
}

void keepUntilTestEnd(std::shared_ptr<void> what, std::function<bool()> done, std::string message)
{
    g_keptUntilTestEnd.push_back({std::move(what), std::move(done), std::move(message)});
}

} // namespace testsupport

int main(int argc, char** argv)
{
    // The sandbox, and every temporary file of the tests, lives in memory where
    // the machine offers it: a whole run writes and renames files by the
    // hundred, and on a disk busy with builds each rename waits for the disk,
    // which made a run several times slower. A TMPDIR set by the caller stays.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("TMPDIR") && memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", "/dev/shm");
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/vz-test-XXXXXX"));
    if (!sandbox.isValid())
        return 2;
    g_sandbox = &sandbox;
    // Beside the sandbox, which every test empties: fontconfig may look at
    // its configuration again while the program runs.
    QTemporaryDir fonts(QDir::tempPath() + QStringLiteral("/vz-fonts-XXXXXX"));
    if (fonts.isValid())
        useTestFonts(fonts.path());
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
    // CTest lists the tests when it starts, on machines without a display too.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);

    // A task window that closes itself goes as soon as its job has ended: the
    // moment a person is given to see the full bar would only slow the tests.
    PIController::setFinishedBarHoldMs(0);

    ScriptedUiServices ui;
    g_ui = &ui;
    platform::UiServices::install(&ui);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSandbox);

    const int rc = RUN_ALL_TESTS();
    platform::UiServices::install(nullptr);
    return rc;
}
