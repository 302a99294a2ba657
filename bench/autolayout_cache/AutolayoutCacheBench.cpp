// What a photo box drawn in the autolayout costs: the small thumbnail taken from
// the autolayout's cache, alone and while the photo pane's worker stores records,
// against the decode of the photo file that the cache saves on every draw.

#include "../BenchSupport.h"

#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "foundation/TKRUtils_imageReading.h"
#include "platform/JpegCodec.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kPhotos = 1000;

QTemporaryDir* g_folder = nullptr;
QString g_photoPath;
std::vector<QString> g_paths;

void makeCacheBenchPhoto()
{
    g_photoPath = g_folder->filePath(QStringLiteral("photo.jpg"));
    platform::JpegCodec::EncodeOptions options;
    options.quality = 85;
    platform::JpegCodec::writeFile(
        g_photoPath, platform::JpegCodec::encode(benchsupport::photoLikePicture(1600, 1200, 3), options), false);
}

// A cache of kPhotos records, each with its 150-pixel thumbnail made.
void fillCache(TKRAutoLayoutThumbnailCache& cache)
{
    const QImage thumbnail(150, 112, QImage::Format_RGBA8888_Premultiplied);
    for (const QString& path : g_paths) {
        auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
        item->setFilePath(path);
        item->setSmallThumbCGImage(thumbnail);
        cache.setThumbnail(item, path);
    }
}

// One page draw's question: the thumbnail of a box's photo.
void BM_CachedThumbnail(benchmark::State& state)
{
    TKRAutoLayoutThumbnailCache cache;
    fillCache(cache);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto item = cache.thumbnail(g_paths[next]);
        benchmark::DoNotOptimize(item->smallThumbCGImage().constBits());
        next = (next + 7) % g_paths.size();
    }
}
BENCHMARK(BM_CachedThumbnail);

// The same while the reading task replaces records on a worker.
void BM_CachedThumbnailWhileStoring(benchmark::State& state)
{
    TKRAutoLayoutThumbnailCache cache;
    fillCache(cache);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        const QImage thumbnail(150, 112, QImage::Format_RGBA8888_Premultiplied);
        std::size_t k = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            auto item = std::make_shared<TKRAutolayoutThumbnailItem>();
            item->setFilePath(g_paths[k]);
            item->setSmallThumbCGImage(thumbnail);
            cache.setThumbnail(item, g_paths[k]);
            k = (k + 13) % g_paths.size();
        }
    });
    std::size_t next = 0;
    for (auto _ : state) {
        const auto item = cache.thumbnail(g_paths[next]);
        benchmark::DoNotOptimize(item->smallThumbCGImage().constBits());
        next = (next + 7) % g_paths.size();
    }
    stop.store(true);
    worker.join();
}
BENCHMARK(BM_CachedThumbnailWhileStoring);

// What each draw would cost without the cache: the photo decoded at 150 pixels.
void BM_DecodedThumbnail(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image = TKRUtils::newPreviewImage(g_photoPath, false, true, 150, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodedThumbnail)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    for (int i = 0; i < kPhotos; ++i)
        g_paths.push_back(QStringLiteral("/home/user/Pictures/Trip/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    makeCacheBenchPhoto();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
