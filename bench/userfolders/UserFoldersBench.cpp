// The folder check every launch makes over the user's tree: a tree of 10,000
// material files (spread like templates, masks, boards and illustrations)
// whose modes are already right, and the same tree after every mode was
// changed, so that each entry needs its mode set again.

#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

constexpr int kFiles = 10000;

// folder, share of the files, files per category folder
struct Material {
    const char* folder;
    int files;
    int perCategory;
};
constexpr Material kMaterials[] = {{"Template", 4000, 40}, {"Mask", 2000, 50},    {"Board", 1500, 50},
                                   {"Illust", 1500, 50},   {"PageTpl", 500, 25},  {"SloppyBorders", 500, 25}};

void writeFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

// The installed tree and the user's copy, built once per run of the program.
struct Trees {
    QTemporaryDir sandbox;
    QString userRoot;

    Trees()
    {
        const QString base = sandbox.path();
        qputenv("VZ_INSTALLED_ROOT", (base + QStringLiteral("/installed")).toUtf8());
        qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
        const QString installed = base + QStringLiteral("/installed");
        for (const char* folder : {"root", "TemplateAL", "LayoutSet", "GuideLine", "ProductImage"})
            QDir().mkpath(installed + QLatin1Char('/') + QLatin1String(folder));
        writeFile(installed + QStringLiteral("/root/language.xml"));
        writeFile(installed + QStringLiteral("/root/office.xml"));
        writeFile(TKRUtils::systemSettingTKROriginalFilePath());
        int written = 0;
        for (const Material& material : kMaterials) {
            for (int i = 0; i < material.files; ++i, ++written) {
                const QString category = installed + QStringLiteral("/%1/Category %2")
                                                         .arg(QLatin1String(material.folder))
                                                         .arg(i / material.perCategory);
                if (i % material.perCategory == 0)
                    QDir().mkpath(category);
                writeFile(category + QStringLiteral("/item %1.png").arg(i));
            }
        }
        Q_ASSERT(written == kFiles);
        // The user's copy as a first launch leaves it.
        userRoot = TKRUtils::appUserRootFolderPath();
        QDir().mkpath(TKRUtils::appUserVeldonetFolderPath());
        TKRFileManager::copyItemAtPath(installed, userRoot);
    }
};

Trees& trees()
{
    static Trees t;
    return t;
}

TKRAppllicationDelegate& delegate()
{
    static AppDelegateState state(TKRSystemSettings::sharedInstance(), platform::UserDefaults::standard());
    static TKRAppllicationDelegate d(state);
    return d;
}

// Every folder 0700 and every file 0600.
void spoilModes(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            spoilModes(entry.filePath());
        else
            ::chmod(QFile::encodeName(entry.filePath()).constData(), 0600);
    }
}

void BM_LaunchCheckModesRight(benchmark::State& state)
{
    trees();
    // The first launch made the tree; later launches only check it.
    if (!delegate().checkAppRootDirectory())
        state.SkipWithError("the first check failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(delegate().checkAppRootDirectory());
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_LaunchCheckModesRight)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LaunchCheckEveryModeWrong(benchmark::State& state)
{
    trees();
    delegate().checkAppRootDirectory();
    for (auto _ : state) {
        state.PauseTiming();
        spoilModes(trees().userRoot);
        state.ResumeTiming();
        benchmark::DoNotOptimize(delegate().checkAppRootDirectory());
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_LaunchCheckEveryModeWrong)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Before anything reads a folder: the trees live in a private folder.
    trees();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
