// A 6000 x 4000 photo (24 megapixels, JPEG) in a box with key line and drop
// shadow: the first canvas draw (preview read at the preview size, filtered,
// rendered), the redraw from the two cached images, and the full-size
// export draw (the whole photo decoded, shadow at factor 1), side by side,
// each set against the bare libjpeg-turbo decode it needs: 1/8 for the canvas
// (a 640-pixel bitmap), the whole photo for the full-size export.

#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/objects/TKRBoxObject.h"
#include "platform/JpegCodec.h"

#include "../BenchSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double kPaperDpi = 300;
constexpr double kCanvasRatio = 3000.0 / 508000;     // the box 3000 view units wide on the canvas
constexpr double kOutputRatio = kPaperDpi / 25400;  // one view unit per paper pixel
const QSize kPhotoSize(6000, 4000);
// 6000 x 4000 paper pixels at 300 dpi.
const QRectF kFrameUm(0, 0, 508000, 338666.667);

QString& photoPath()
{
    static QString path;
    return path;
}

// A photo-like picture: smooth shading with fine grain, so that the file has
// about the size of a real 24-megapixel photo (some 8 to 12 MB) and decoding
// does real work.
void writePhoto(const QString& path)
{
    QImage image(kPhotoSize, QImage::Format_RGBA8888);
    quint32 grain = 12345;
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = int(grain >> 27) - 16;
            row[4 * x] = uchar(std::clamp(x * 200 / kPhotoSize.width() + 30 + noise, 0, 255));
            row[4 * x + 1] = uchar(std::clamp(y * 180 / kPhotoSize.height() + 40 + noise, 0, 255));
            row[4 * x + 2] = uchar(std::clamp(((x / 40 + y / 40) % 2) * 60 + 90 + noise, 0, 255));
            row[4 * x + 3] = 255;
        }
    }
    platform::JpegCodec::EncodeOptions options;
    options.quality = 90;
    platform::JpegCodec::writeFile(path, platform::JpegCodec::encode(image, options));
}

std::unique_ptr<TKRBoxObject> makeBox()
{
    auto box = std::make_unique<TKRBoxObject>();
    box->setRect(kFrameUm);
    box->setImagePath(photoPath(), photoPath(), QSizeF(kPhotoSize), false, true);
    ImageEffect& e = *box->imageEffect();
    e.setIsEnableKeyLine(1);
    e.setIsEnableDropShadow(1);
    return box;
}

QRectF viewFrame(double ratio)
{
    return QRectF(kFrameUm.topLeft() * ratio + QPointF(100, 100), kFrameUm.size() * ratio);
}

bool draw(TKRBoxObject& box, QImage& target, double ratio)
{
    QPainter painter(&target);
    return box.drawObject(painter, viewFrame(ratio), QRectF(target.rect()), ratio, 1, kPaperDpi, false, false);
}

QImage& canvas()
{
    static QImage image(3300, 2300, QImage::Format_ARGB32_Premultiplied);
    return image;
}

void BM_CanvasFirstDraw(benchmark::State& state)
{
    auto box = makeBox();
    for (auto _ : state) {
        // Setting the photo again drops its preview and the caches; the
        // image cache forgets its decoded pictures.
        box->setImagePath(photoPath(), photoPath(), QSizeF(kPhotoSize), false, true);
        TKRImageCache::sharedInstance().forgetPictures();
        canvas().fill(Qt::white);
        if (!draw(*box, canvas(), kCanvasRatio))
            state.SkipWithError("draw failed");
    }
}

// What the first draw spends on reading: the preview at the preview size.
void BM_PreviewRead(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage preview = TKRUtils::newPreviewImage(photoPath(), false, true, 640, nullptr, nullptr, nullptr);
        if (preview.isNull())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(preview.constBits());
    }
}

void BM_CanvasCachedRedraw(benchmark::State& state)
{
    auto box = makeBox();
    draw(*box, canvas(), kCanvasRatio);
    for (auto _ : state) {
        canvas().fill(Qt::white);
        if (!draw(*box, canvas(), kCanvasRatio))
            state.SkipWithError("draw failed");
    }
}

void BM_ExportDraw(benchmark::State& state)
{
    auto box = makeBox();
    box->drawSelect(false, false, false, true, false, false);
    QImage page(6400, 4400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TKRImageCache::sharedInstance().forgetPictures();
        page.fill(Qt::white);
        if (!draw(*box, page, kOutputRatio))
            state.SkipWithError("draw failed");
    }
}

} // namespace

void bareDecode(benchmark::State& state, unsigned scaleDenominator)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        if (!benchsupport::bareJpegDecode(photoPath(), scaleDenominator, pixels))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_BareDecodeEighth(benchmark::State& state) { bareDecode(state, 8); }
void BM_BareDecodeWhole(benchmark::State& state) { bareDecode(state, 1); }

BENCHMARK(BM_BareDecodeEighth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasCachedRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDecodeWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // Objects read the user's settings when they are made: give them an empty home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    photoPath() = home.path() + "/photo.jpg";
    writePhoto(photoPath());
    benchmark::AddCustomContext("photo file (MB)",
                                QString::number(QFileInfo(photoPath()).size() / 1e6, 'f', 1).toStdString());
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("canvas first draw / bare decode at 1/8", "BM_CanvasFirstDraw", "BM_BareDecodeEighth");
    reporter.printRatio("export draw / bare whole decode", "BM_ExportDraw", "BM_BareDecodeWhole");
    benchmark::Shutdown();
    return 0;
}
