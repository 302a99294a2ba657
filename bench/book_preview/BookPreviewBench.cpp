// The book preview's page image of 2880 x 1800 pixels (a page of 7000 x 5000
// pixels at 300 dpi holding 60 photo boxes, shapes and texts), shown the first
// time (the page renders it, its photos not yet decoded, and it is archived
// into the preview's cache) and shown again (read back from its cache file).
// The second showing must stay far below the first.

#include "../PageBenchSupport.h"

#include "output/PreviewImageCache.h"

#include <QFileInfo>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using benchsupport::forgetEverything;
using benchsupport::page;
using benchsupport::workFolder;

const QRectF kPreviewBenchRect(0, 0, 2880, 1800);

void makePreviewPage()
{
    page() = benchsupport::newPage();
    // The finished area has the shape of the preview's image.
    page()->setFinishAreaRect(QRectF(100, 375, 6800, 4250));
    const QStringList photos = benchsupport::writePhotos(workFolder(), 4, QSize(1600, 1200));
    benchsupport::fillPage(*page(), 60, 10, QSizeF(700, 830), 40, QSizeF(620, 700), photos, QSize(1600, 1200));
}

void BM_FirstShowing(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        const QImage image = page()->previewImageInRect(kPreviewBenchRect, true);
        const QString path = output::PreviewImageCache::storeImage(image);
        if (path.isEmpty())
            state.SkipWithError("not stored");
        bytes = QFileInfo(path).size();
    }
    state.counters["file_bytes"] = double(bytes);
    output::PreviewImageCache::removeFolder();
}

void BM_RenderOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page()->previewImageInRect(kPreviewBenchRect, true).constBits());
    }
}

// One page of the page list, which the preview makes for every page before it
// shows: the page's small picture, its photos not yet decoded.
void BM_PageListItem(benchmark::State& state)
{
    const QRectF rect(QPointF(), page()->getThumbnailSize());
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page()->previewSmallThumbnailImageInRect(rect).constBits());
    }
}

void BM_ArchiveOnly(benchmark::State& state)
{
    const QImage image = page()->previewImageInRect(kPreviewBenchRect, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(output::PreviewImageCache::storeImage(image));
    output::PreviewImageCache::removeFolder();
}

void BM_CachedShowing(benchmark::State& state)
{
    const QString path = output::PreviewImageCache::storeImage(page()->previewImageInRect(kPreviewBenchRect, true));
    for (auto _ : state) {
        const QImage image = output::PreviewImageCache::loadImage(path);
        if (image.size() != QSize(2880, 1800))
            state.SkipWithError("not read back");
        benchmark::DoNotOptimize(image.constBits());
    }
    output::PreviewImageCache::removeFolder();
}

} // namespace

BENCHMARK(BM_FirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedShowing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchsupport::runPageBenchmarks(argc, argv, makePreviewPage); }
