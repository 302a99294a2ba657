// The main of every test program: an offscreen QApplication, HOME and the XDG
// folders in a fresh private folder, and scripted UI answers, so that no test
// touches the real user's files or waits for a person.

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "platform/ApplicationIdentity.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {
QTemporaryDir* g_sandbox = nullptr;
ScriptedUiServices* g_ui = nullptr;

// Each test starts with an empty script; a test checks allAnswersUsed() itself.
class ScriptReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_ui->reset(); }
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
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(sandbox.path() + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(sandbox.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VZ_INSTALLED_ROOT"))
        qputenv("VZ_INSTALLED_ROOT", VZ_BUILD_INSTALLED_ROOT);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);

    ScriptedUiServices ui;
    g_ui = &ui;
    platform::UiServices::install(&ui);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptReset);

    const int rc = RUN_ALL_TESTS();
    platform::UiServices::install(nullptr);
    return rc;
}
