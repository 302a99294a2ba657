// Keywords of many photos, as the organizer and the autolayout read them for
// every photo they list: the keyword reader against the header look of the
// image reader over the same files, per file, in the same run.

#include "foundation/IslFilter.h"
#include "foundation/TKRUtils_files.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kFiles = 2000;

QTemporaryDir* g_folder = nullptr;
std::vector<QString> g_paths;

// A camera-like file: EXIF with a few fields, XMP, then the picture.
QByteArray makePhoto()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, image.width(), image.height());
    g.setColorAt(0, QColor(200, 120, 40));
    g.setColorAt(1, QColor(30, 90, 180));
    p.fillRect(image.rect(), g);
    p.end();
    platform::JpegCodec::EncodeOptions options;
    options.quality = 85;
    // One IFD holding the orientation.
    const QByteArray exif("Exif\0\0II\x2A\0\x08\0\0\0\x01\0"
                          "\x12\x01\x03\0\x01\0\0\0\x01\0\0\0"
                          "\0\0\0\0", 32);
    options.extraSegments.append({0xE1, exif});
    options.extraSegments.append({0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42)
                                             + QByteArray(4000, ' ')});
    return platform::JpegCodec::encode(image, options);
}

void makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    const QByteArray photo = makePhoto();
    for (int i = 0; i < kFiles; ++i) {
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(photo) != photo.size())
            std::abort();
        f.close();
        const QStringList keywords = {QStringLiteral("holiday"), QStringLiteral("beach %1").arg(i % 17),
                                      QStringLiteral("family")};
        if (!IslFilter::setIPTCRecord(path, keywords))
            std::abort();
        g_paths.push_back(path);
    }
}

void perFile(benchmark::State& state)
{
    state.counters["us/file"] = benchmark::Counter(double(kFiles) / 1e6,
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

void BM_Keywords(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : g_paths) {
            const std::optional<QStringList> keywords = IslFilter::IPTCRecord(path);
            if (!keywords || keywords->size() != 3)
                state.SkipWithError("keywords not read");
            benchmark::DoNotOptimize(keywords);
        }
    }
    perFile(state);
}

void BM_ImageProperties(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : g_paths) {
            const auto properties = platform::ImageReader::properties(path);
            if (!properties)
                state.SkipWithError("properties not read");
            benchmark::DoNotOptimize(properties);
        }
    }
    perFile(state);
}

// The content-type check every keyword read begins with, on its own: most of
// a read is spent there, not in the metadata walk.
void BM_ContentType(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : g_paths)
            benchmark::DoNotOptimize(TKRUtils::isJpegFileWithUti(path));
    }
    perFile(state);
}

BENCHMARK(BM_Keywords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ImageProperties)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ContentType)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Making %d photos with keywords...\n", kFiles);
    std::fflush(stdout);
    makeFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_folder;
    return 0;
}
