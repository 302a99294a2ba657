// The text pane's font list as it is built while the property window loads at
// launch: every installed face with its preview, each between two writes of
// the crash marker. Reported apart: the whole list, the list without the
// marker's writes (the faces alone), one marker write with and one without
// waiting for the disk.

#include "editors/FontList.h"
#include "model/objects/FontFaces.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The combo box's height on this platform, less 2 points.
constexpr double kFontListBenchHeightLimit = 24.0;

void BM_FontListWithPreviews(benchmark::State& state)
{
    const QList<objects::FontFace> faces = objects::installedFontFaces();
    qsizetype listed = 0;
    for (auto _ : state)
        listed = editors::buildFontList(kFontListBenchHeightLimit, true, faces).items.size();
    state.counters["faces"] = double(faces.size());
    state.counters["listed"] = double(listed);
}

void BM_FacePreviewsOnly(benchmark::State& state)
{
    const QList<objects::FontFace> faces = objects::installedFontFaces();
    for (auto _ : state) {
        for (const objects::FontFace& face : faces)
            benchmark::DoNotOptimize(editors::fontListPreviewFont(face, kFontListBenchHeightLimit));
    }
    state.counters["faces"] = double(faces.size());
}

void BM_MarkerWrite(benchmark::State& state)
{
    const bool synced = state.range(0) != 0;
    auto& defaults = platform::UserDefaults::standard();
    const QVariantMap marker{{QStringLiteral("Invalid"), true}, {QStringLiteral("ErrorFontName"), QStringLiteral("DejaVu Sans")}};
    for (auto _ : state) {
        if (synced)
            defaults.setValue(QStringLiteral("FontCombobox"), marker);
        else
            defaults.setValueUnsynced(QStringLiteral("FontCombobox"), marker);
    }
    state.SetLabel(synced ? "synced" : "unsynced");
}

} // namespace

BENCHMARK(BM_FontListWithPreviews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacePreviewsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The defaults the marker goes to live in a folder of their own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
