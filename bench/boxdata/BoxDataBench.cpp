// The layout-box template list: reading a cache file of 2,000 templates (what
// every launch does), and rebuilding the list from 2,000 template files in 100
// folders (the scan of the rebuild window, without its closing pause).
//
//   bench_boxdata

#include "../BoxTemplateBenchSupport.h"

#include "model/book/BoxTemplateList.h"
#include "model/book/ui/RebuildCacheOfBoxDataPIController.h"
#include "platform/AtomicFile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolders = 100;
constexpr int kTemplatesPerFolder = 20;

using boxtemplatebench::iniText;
using boxtemplatebench::sixBoxes;

struct Fixture {
    QTemporaryDir dir;
    QString cache;
    QString root;

    Fixture()
    {
        root = dir.path() + "/Template";
        book::BoxTemplateList list;
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = root + QStringLiteral("/Category %1").arg(f);
            QDir().mkpath(folder);
            for (int t = 0; t < kTemplatesPerFolder; ++t) {
                const int n = f * kTemplatesPerFolder + t;
                const QString path = folder + QStringLiteral("/layout %1.txt").arg(n);
                platform::writeCacheFile(path, iniText(sixBoxes(n)));
                list.addBoxTemplateArray(path, sixBoxes(n));
            }
        }
        cache = dir.path() + "/boxData.xml";
        list.writeBoxTemplateDataXML(cache);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void ReadCache(benchmark::State& state)
{
    fixture();   // made once, outside the timing
    for (auto _ : state) {
        book::BoxTemplateList list;
        list.readBoxTemplateDataXML(fixture().cache);
        if (list.readBoxTemplateArray().size() != kFolders * kTemplatesPerFolder)
            state.SkipWithError("cache not read whole");
    }
}
BENCHMARK(ReadCache)->Unit(benchmark::kMillisecond);

void WriteCache(benchmark::State& state)
{
    book::BoxTemplateList list;
    list.readBoxTemplateDataXML(fixture().cache);
    for (auto _ : state)
        list.writeBoxTemplateDataXML(fixture().cache);
}
BENCHMARK(WriteCache)->Unit(benchmark::kMillisecond);

void RebuildFromFolders(benchmark::State& state)
{
    for (auto _ : state) {
        RebuildCacheOfBoxDataPIController task;
        task.readBoxData(fixture().root, true);
        if (task.boxDataArrray().size() != kFolders * kTemplatesPerFolder)
            state.SkipWithError("templates missing");
    }
}
BENCHMARK(RebuildFromFolders)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
