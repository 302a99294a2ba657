/*
 * Gives a fuzzing process a throwaway home and points the environment, the Qt application and the
 * user interface services at it, so that inputs run without a display or a person.
 * prepareEnvironment has to come first, because the scratch helpers build their paths from the
 * folder it creates. scratchFolder hands out an emptied folder, scratchFile puts input bytes into
 * one, and fail ends the process when a check does not hold.
 */
#include "FuzzEnvironment.h"
#include "FuzzTargets.h"

#include "platform/ApplicationIdentity.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

// Nobody is there to answer.
class SilentUiServices : public platform::UiServices {
public:
    platform::AlertAnswer alert(const platform::AlertRequest& request) override
    {
        // Picks the last button, index 2 of three, or 0 when there are none, and leaves the check
        // box as it was.
        return {int(request.buttons.isEmpty() ? 0 : request.buttons.size() - 1), request.checkBoxState};
    }
    QStringList openPanel(const platform::OpenPanelRequest&) override { return {}; }
    QString savePanel(const platform::SavePanelRequest&) override { return {}; }
};

QTemporaryDir* g_home = nullptr;

} // namespace

void prepareEnvironment(int* argc, char*** argv)
{
    if (g_home)
        return;
    g_home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/vz-fuzz-XXXXXX"));
    // An invalid temporary folder has an empty path, which would turn the folders below into
    // /home, /data and so on.
    if (!g_home->isValid())
        std::abort();
    const QByteArray root = g_home->path().toLocal8Bit();
    for (const char* folder : {"home", "data", "config", "cache", "runtime", "scratch"})
        QDir().mkpath(QString::fromLocal8Bit(root + '/' + folder));
    QFile::setPermissions(QString::fromLocal8Bit(root + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VZ_INSTALLED_ROOT"))
        qputenv("VZ_INSTALLED_ROOT", VZ_BUILD_INSTALLED_ROOT);
    QDir::setCurrent(QString::fromLocal8Bit(root + "/scratch"));

    // Created after the variables above, which Qt reads at startup. QApplication keeps a reference
    // to argc, so the caller's variable must outlive it.
    static QApplication app(*argc, *argv);
    QApplication::setApplicationName(platform::kApplicationName);
    QApplication::setOrganizationName(platform::kMakerName);
    static SilentUiServices ui;
    platform::UiServices::install(&ui);
    platform::UserDefaults::standard().reload();
    // The home goes with the process however it ends normally.
    std::atexit([] {
        // Registered after the statics were built, so it runs before they are destroyed and ui is
        // still alive here.
        platform::UiServices::install(nullptr);
        delete g_home;
    });
}

void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::fflush(stderr);
    // abort skips the atexit handler, so the temporary home stays on disk after a failure.
    std::abort();
}

QString scratchFolder(const QString& name)
{
    const QString folder = g_home->path() + QStringLiteral("/scratch/") + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

QString scratchFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace fuzz
