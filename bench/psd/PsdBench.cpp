// Photoshop files: the full decode of a 24-megapixel 8-bit RGB PackBits file
// and the thumbnail path of the same file, beside a bare libjpeg-turbo full
// decode of a JPEG of the same picture. Photo boxes pay the first, grids the
// second; the JPEG decode is the yardstick both are read against.

#include "foundation/PSDlibWraper.h"
#include "platform/JpegCodec.h"

#include "../../tests/foundation/PsdFixtures.h"
#include "../BenchSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kThumbnail = 160;

QTemporaryDir* g_folder = nullptr;
QString g_psdPath;
QString g_jpegPath;

bool makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    const QImage picture = benchsupport::photoLikePicture(kWidth, kHeight, 0);
    platform::JpegCodec::EncodeOptions options;
    options.quality = 92;
    g_jpegPath = g_folder->filePath(QStringLiteral("photo.jpg"));
    g_psdPath = g_folder->filePath(QStringLiteral("photo.psd"));

    psdfixtures::File psd = psdfixtures::rgbFile(picture);
    const QImage thumb = picture.scaled(kThumbnail, kThumbnail * kHeight / kWidth, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    psd.resources = psdfixtures::thumbnailResource(platform::JpegCodec::encode(thumb, options), thumb.width(),
                                                   thumb.height());
    // Any file is written by the one writer at hand.
    return platform::JpegCodec::writeFile(g_jpegPath, platform::JpegCodec::encode(picture, options))
        && platform::JpegCodec::writeFile(g_psdPath, psdfixtures::write(psd));
}

void setRate(benchmark::State& state)
{
    state.counters["MP/s"] =
        benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareJpegDecode(benchmark::State& state)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        if (!benchsupport::bareJpegDecode(g_jpegPath, 1, pixels))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    setRate(state);
}

void BM_PsdFullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image = PSDlibWraper::newImage(g_psdPath, false, 0, nullptr, nullptr);
        if (image.width() != kWidth)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.constBits());
    }
    setRate(state);
}

void BM_PsdThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image = PSDlibWraper::newImage(g_psdPath, true, kThumbnail, nullptr, nullptr);
        if (image.width() != kThumbnail)
            state.SkipWithError("thumbnail failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_BareJpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PsdFullDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PsdThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Making a %dx%d JPEG and PackBits Photoshop file...\n", kWidth, kHeight);
    std::fflush(stdout);
    if (!makeFiles()) {
        std::fputs("could not write the files\n", stderr);
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("Photoshop full decode / bare JPEG decode", "BM_PsdFullDecode", "BM_BareJpegDecode");
    benchmark::Shutdown();
    delete g_folder;
    return 0;
}
