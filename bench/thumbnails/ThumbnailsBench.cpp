// Thumbnails of large photos: the application's preview path (scaled decode,
// EXIF orientation, exact fitting, RGBA output) against a bare libjpeg-turbo
// scaled decode of the same files. The ratio of the two is the figure to watch.

#include "BenchPhotos.h"

#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "platform/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kFiles = 6;
constexpr int kThumbnail = 160;

QTemporaryDir* g_folder = nullptr;
std::vector<QString> g_paths;

void makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    for (int i = 0; i < kFiles; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 92;
        options.extraSegments.append({0xE1, benchphotos::exifWithOrientation(i % 2 ? 6 : 1)});
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(benchphotos::makePicture(i, kWidth, kHeight), options));
        g_paths.push_back(path);
    }
}

void setRate(benchmark::State& state)
{
    const double megapixels = double(kWidth) * kHeight * kFiles / 1e6;
    state.counters["MP/s/core"] = benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareScaledDecode(benchmark::State& state)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        for (const QString& path : g_paths) {
            if (!benchphotos::bareScaledDecode(path, pixels))
                state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    setRate(state);
}

void BM_PreviewThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : g_paths) {
            QSize real;
            int orientation = 0;
            const QImage thumb = TKRUtils::newPreviewImage(path, false, true, kThumbnail, nullptr, &real, &orientation);
            if (thumb.isNull() || qMax(thumb.width(), thumb.height()) != kThumbnail)
                state.SkipWithError("thumbnail failed");
            benchmark::DoNotOptimize(thumb.constBits());
        }
    }
    setRate(state);
}

BENCHMARK(BM_BareScaledDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Making %d photos of %dx%d (orientations 1 and 6)...\n", kFiles, kWidth, kHeight);
    std::fflush(stdout);
    makeFiles();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.times["BM_BareScaledDecode"];
    const double preview = reporter.times["BM_PreviewThumbnail"];
    if (bare > 0 && preview > 0) {
        using foundation::TextFormat;
        const auto ratio = TextFormat::format(QStringLiteral("preview thumbnail / bare scaled decode: %.3fx\n"),
                                              {TextFormat::Argument::ofReal(preview / bare)});
        std::fputs(qPrintable(ratio.value_or(QString())), stdout);
    }
    benchmark::Shutdown();
    delete g_folder;
    return 0;
}
