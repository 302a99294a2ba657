// The simple preview stepping through 24-megapixel JPEGs (6000 x 4000, half of
// them turned upright by their EXIF orientation) full screen at 1920 x 1080:
// one step (read and decode the file scaled to the window, lay it out, draw
// the window) beside a bare libjpeg-turbo decode of the same file at the same
// DCT scale, as bench/thumbnails measures its thumbnails; and the first zoom
// step past the window's resolution, which decodes the whole photo. The ratio
// of a step to the bare decode is the figure to watch (aim: under 1.3x).

#include "output/SimplePreviewViews.h"
#include "output/SimplePreviewWindowController.h"
#include "platform/JpegCodec.h"

#include "../BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kFiles = 6;
const QSize kScreen(1920, 1080);

QTemporaryDir* g_folder = nullptr;
QStringList g_paths;
std::vector<unsigned> g_denominators;
std::unique_ptr<SimplePreviewWindowController> g_preview;

// The DCT step the step's decode takes: the smallest whose longer side still
// reaches the longer side of the photo fitted to the screen.
unsigned stepFor(bool turned)
{
    const QSizeF upright = turned ? QSizeF(kHeight, kWidth) : QSizeF(kWidth, kHeight);
    const QSizeF fitted = upright.scaled(QSizeF(kScreen), Qt::KeepAspectRatio);
    const double longest = std::ceil(std::max(fitted.width(), fitted.height()));
    for (unsigned d : {8u, 4u, 2u})
        if (std::ceil(double(kWidth) / d) >= longest)
            return d;
    return 1;
}

void makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    for (int i = 0; i < kFiles; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 92;
        const bool turned = i % 2 != 0;
        options.extraSegments.append({0xE1, benchsupport::exifWithOrientation(turned ? 6 : 1)});
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        platform::JpegCodec::writeFile(path,
                                       platform::JpegCodec::encode(benchsupport::photoLikePicture(kWidth, kHeight, i),
                                                                   options));
        g_paths << path;
        g_denominators.push_back(stepFor(turned));
    }
}

void openPreview()
{
    g_preview = std::make_unique<SimplePreviewWindowController>();
    g_preview->resize(kScreen);
    g_preview->setShowImage(g_paths, 0);
    g_preview->windowDidLoad();
    QCoreApplication::processEvents();
}

void setRate(benchmark::State& state)
{
    state.counters["files/s"] = benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareScaledDecode(benchmark::State& state)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            if (!benchsupport::bareJpegDecode(g_paths.at(i), g_denominators.at(std::size_t(i)), pixels))
                state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    setRate(state);
}

void BM_PreviewStep(benchmark::State& state)
{
    QImage window(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            g_preview->nextImage();
            if (!g_preview->realSizeView()->hasImage())
                state.SkipWithError("not shown");
            g_preview->render(&window);
        }
    }
    setRate(state);
}

void BM_FirstFullSizeZoom(benchmark::State& state)
{
    QImage window(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        g_preview->nextImage();
        state.ResumeTiming();
        g_preview->scaleUp();
        g_preview->render(&window);
        if (!g_preview->isFullImage())
            state.SkipWithError("not decoded whole");
    }
}

BENCHMARK(BM_BareScaledDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FirstFullSizeZoom)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Making %d photos of %dx%d (orientations 1 and 6)...\n", kFiles, kWidth, kHeight);
    std::fflush(stdout);
    makeFiles();
    openPreview();
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("preview step / bare scaled decode", "BM_PreviewStep", "BM_BareScaledDecode");
    benchmark::Shutdown();
    g_preview.reset();
    delete g_folder;
    return 0;
}
