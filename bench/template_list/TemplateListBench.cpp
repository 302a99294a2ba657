// Lists 500 generated page templates the way the page-template palette builds
// its list: each file's thumbnail (an 800 x 600 JPEG) checked and decoded and
// its six text fields read, while the large page document behind them (about
// 1 MB per file) is never touched. Measured beside a bare libjpeg-turbo decode
// of the same JPEGs read from the same files, the floor of any such listing.
// Everything lives in a temporary folder that goes at the end.

#include "../PageTemplateBenchSupport.h"

#include "platform/JpegCodec.h"
#include "project/CProject.h"
#include "project/PageTemplateLayout.h"
#include "project/TTKRPageTemplateFiles.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

namespace layout = project::templatelayout;

constexpr int kTemplates = 500;

QStringList& templates()
{
    static QStringList list;
    return list;
}

QList<qint64>& thumbnailSizes()
{
    static QList<qint64> list;
    return list;
}

bool writeTemplates(const QString& folder)
{
    benchsupport::PageTemplateFiles files;
    files.count = kTemplates;
    files.folder = [&folder](int) { return folder; };
    const benchsupport::WrittenPageTemplates written = benchsupport::writePageTemplates(files);
    templates() = written.paths;
    thumbnailSizes() = written.thumbnailSizes;
    return templates().size() == kTemplates;
}

void BM_GetPageTemplateInfo(benchmark::State& state)
{
    for (auto _ : state) {
        int listed = 0;
        for (const QString& path : templates()) {
            TTKRPageTemplateFiles info;
            listed += CProject::GetPageTemplateInfo(path.toStdString(), info) && !info.thumbnailImage.isNull();
        }
        if (listed != kTemplates)
            state.SkipWithError("a template was not listed");
    }
    state.counters["ms_per_file"] = benchmark::Counter(
        double(kTemplates) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same thumbnails read from the files and decoded by libjpeg-turbo alone.
void BM_BareDecode(benchmark::State& state)
{
    for (auto _ : state) {
        for (qsizetype i = 0; i < templates().size(); ++i) {
            QFile file(templates().at(i));
            if (!file.open(QIODevice::ReadOnly) || !file.seek(layout::kThumbnailOffset))
                state.SkipWithError("unreadable");
            const QByteArray jpeg = file.read(thumbnailSizes().at(i));
            QImage image = platform::JpegCodec::decode(
                reinterpret_cast<const uchar*>(jpeg.constData()), std::size_t(jpeg.size()), 0);
            benchmark::DoNotOptimize(image);
        }
    }
    state.counters["ms_per_file"] = benchmark::Counter(
        double(kTemplates) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_GetPageTemplateInfo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    if (!writeTemplates(home.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("listing over bare decode", "BM_GetPageTemplateInfo", "BM_BareDecode");
    benchmark::Shutdown();
    return 0;
}
