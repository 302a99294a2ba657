// Thumbnails of large photos: the application's preview path (scaled decode,
// EXIF orientation, exact fitting, RGBA output) against a bare libjpeg-turbo
// scaled decode of the same files. The ratio of the two is the figure to watch.

#include "foundation/TKRUtils_imageReading.h"
#include "platform/JpegCodec.h"

#include "../BenchSupport.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kFiles = 6;
// Longest side asked of the preview path. An eighth-scale decode is 750 x 500, still well above
// it, so the exact fitting only ever shrinks.
constexpr int kThumbnail = 160;

// Held by pointer so that main decides when the photos go: deleting it removes the folder from
// disk.
QTemporaryDir* g_folder = nullptr;
std::vector<QString> g_paths;

void makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    for (int i = 0; i < kFiles; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 92;
        // 0xE1 is the APP1 marker that carries EXIF. Odd files get orientation 6, a quarter turn,
        // so three of the six photos need rotating.
        options.extraSegments.append({0xE1, benchsupport::exifWithOrientation(i % 2 ? 6 : 1)});
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        const QImage picture = benchsupport::photoLikePicture(kWidth, kHeight, i);
        platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(picture, options));
        g_paths.push_back(path);
    }
}

void setRate(benchmark::State& state)
{
    // Counts source pixels, not decoded ones: 6000 x 4000 x 6 / 1e6 = 144 megapixels per
    // iteration. Both benchmarks use it, so their rates compare directly.
    const double megapixels = double(kWidth) * kHeight * kFiles / 1e6;
    state.counters["MP/s/core"] = benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareScaledDecode(benchmark::State& state)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        for (const QString& path : g_paths) {
            // 8 is the scale denominator. The orientation is left alone here, since this is the
            // floor to measure against.
            if (!benchsupport::bareJpegDecode(path, 8, pixels))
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
            // The longer side must come out at exactly 160 whichever way the photo is turned:
            // about 160 x 107 upright, 107 x 160 for orientation 6.
            if (thumb.isNull() || qMax(thumb.width(), thumb.height()) != kThumbnail)
                state.SkipWithError("thumbnail failed");
            benchmark::DoNotOptimize(thumb.constBits());
        }
    }
    setRate(state);
}

BENCHMARK(BM_BareScaledDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Making %d photos of %dx%d (orientations 1 and 6)...\n", kFiles, kWidth, kHeight);
    std::fflush(stdout);
    // Must precede the run: both benchmarks walk g_paths, and an empty list would time nothing.
    makeFiles();
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings repeat the benchmark function names, so rename them together.
    reporter.printRatio("preview thumbnail / bare scaled decode", "BM_PreviewThumbnail", "BM_BareScaledDecode");
    benchmark::Shutdown();
    delete g_folder;
    return 0;
}
