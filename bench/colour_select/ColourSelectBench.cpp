// Opening the colour dialog: shown with a colour set, until its first paint
// has been served. The first opening in a process also computes the
// hue/saturation field, so it is reported apart from the later ones.

#include "editors/ColorSelectWindowController.h"
#include "foundation/ColorRGB.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void openColourDialogOnce()
{
    ColorSelectWindowController dialog;
    dialog.setCurrentColor(ColorRGB(12, 34, 56));
    dialog.show();
    QCoreApplication::processEvents();
}

void BM_FirstOpening(benchmark::State& state)
{
    for (auto _ : state)
        openColourDialogOnce();
}

void BM_Opening(benchmark::State& state)
{
    for (auto _ : state)
        openColourDialogOnce();
}

} // namespace

// Registered first, so that it runs first in the process.
BENCHMARK(BM_FirstOpening)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Opening)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The dialog reads and keeps its colour lists in a home of its own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
