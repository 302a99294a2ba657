// Thumbnails of large photos: the application's preview path (scaled decode,
// EXIF orientation, exact fitting, RGBA output) against a bare libjpeg-turbo
// scaled decode of the same files. The ratio of the two is the figure to watch.

#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextFormat.h"
#include "platform/JpegCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kFiles = 6;
constexpr int kThumbnail = 160;

QTemporaryDir* g_folder = nullptr;
std::vector<QString> g_paths;

// A photo-like picture: smooth gradients with fine noise, so the entropy
// decoder has about as much work as with a real camera file.
QImage makePicture(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 47 + 150) % 360, 160, 90));
    p.fillRect(image.rect(), g);
    p.end();
    QRandomGenerator rng(quint32(seed + 1));
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int n = int(rng.bounded(24u)) - 12;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

QByteArray exifWithOrientation(int orientation)
{
    // Little-endian TIFF, one IFD with one SHORT entry.
    QByteArray b("Exif\0\0II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00", 24);
    b.append(char(orientation));
    b.append(QByteArray(7, 0));
    return b;
}

void makeFiles()
{
    g_folder = new QTemporaryDir(QDir::tempPath() + "/vz-bench-XXXXXX");
    for (int i = 0; i < kFiles; ++i) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 92;
        options.extraSegments.append({0xE1, exifWithOrientation(i % 2 ? 6 : 1)});
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(makePicture(i), options));
        g_paths.push_back(path);
    }
}

// The bare decode: read the file, decode at 1/8 scale to RGBA, nothing else.
bool bareScaledDecode(const QString& path, std::vector<uchar>& pixels)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const uchar* data = f.map(0, size);
    if (!data)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    pixels.resize(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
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
            if (!bareScaledDecode(path, pixels))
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
