// A page of 7000 x 5000 pixels at 300 dpi holding 60 objects: 20 photo boxes
// of 620 x 750 pixels with key line and drop shadow (three 6000 x 4000
// camera-like photos), 20 rectangles and ellipses and 20 texts. Measured: the
// canvas draw at zoom 1, first (every object reads and renders anew) and
// cached; the page's 800-pixel thumbnail; the full-size JPEG export (drawing,
// encoding, writing a scratch file); the 800-dpi one-bit bitmaps of the 20
// texts. Each draw is set against the bare libjpeg-turbo work its photos ask
// for in the same run: one scaled decode of each distinct photo at the
// smallest DCT scale covering the largest box showing it (1/8 for the canvas
// and the thumbnail, 1/4 for the export, whose boxes show the photos at
// 1125 x 750 pixels), and for the export one encode of the page. The
// export's own decodes through the image cache are timed beside the bare
// ones, so that what the export adds shows apart from what it decodes, and
// its 20 photo draws from the drawing format beside the same from RGBA bytes.

#include "../PageBenchSupport.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRImageCache.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"
#include "platform/ColorSpace.h"
#include "platform/ImageReader.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kDpi = 300;
const QSize kPagePixels(7000, 5000);
const QSize kPhotoSize(6000, 4000);

using benchsupport::forgetEverything;
using benchsupport::page;
using benchsupport::workFolder;

QStringList& photos()
{
    static QStringList paths;
    return paths;
}

void makePage()
{
    page() = benchsupport::newPage();
    photos() = benchsupport::writePhotos(workFolder(), 3, kPhotoSize);
    // A grid of 10 x 6 cells, 700 x 833 pixels each.
    benchsupport::fillPage(*page(), 60, 10, QSizeF(700, 833), 40, QSizeF(620, 750), photos(), kPhotoSize);
}

void bareDecodes(benchmark::State& state, unsigned scaleDenominator)
{
    std::vector<uchar> pixels;
    for (auto _ : state) {
        for (const QString& photo : std::as_const(photos())) {
            if (!benchsupport::bareJpegDecode(photo, scaleDenominator, pixels))
                state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

// The yardsticks: each distinct photo decoded once at the scale a draw needs.
void BM_BareDecodesEighth(benchmark::State& state) { bareDecodes(state, 8); }
void BM_BareDecodesQuarter(benchmark::State& state) { bareDecodes(state, 4); }

void countDecodes(benchmark::State& state, qint64 start)
{
    state.counters["decodes"] =
        double(TKRImageCache::sharedInstance().pictureDecodes() - start) / double(state.iterations());
}

// The export's own decodes of the same photos: through the image cache,
// each at the step that covers its boxes (1/4), with what the cache adds to
// libjpeg-turbo's work (reading the file, its header, the colour space).
void BM_ExportDecodes(benchmark::State& state)
{
    const qint64 start = TKRImageCache::sharedInstance().pictureDecodes();
    for (auto _ : state) {
        state.PauseTiming();
        TKRImageCache::sharedInstance().forgetPictures();
        state.ResumeTiming();
        for (const QString& photo : std::as_const(photos())) {
            const QImage image = TKRImageCache::sharedInstance()
                                     .picture(photo, platform::ColorSpace::sRGB(), QSize(1125, 750),
                                              TKRImageCache::Use::DrawsOnly)
                                     .image;
            if (image.width() != kPhotoSize.width() / 4)
                state.SkipWithError("not decoded at 1/4");
        }
    }
    countDecodes(state, start);
}

// One encode of a page-sized picture at the export's quality.
void BM_BareEncode7000x5000(benchmark::State& state)
{
    QImage picture(kPagePixels, QImage::Format_RGBA8888);
    {
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), kPagePixels), benchsupport::photoLikePicture(1750, 1250, 7));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(benchsupport::bareJpegEncode(picture.constBits(), picture.width(),
                                                              picture.height(), 99));
}

// The canvas at zoom 1, the page's size in view points.
QImage& canvas()
{
    static QImage image;
    if (image.isNull()) {
        page()->setScaleRatio(1);
        const QRectF shown = page()->calcScaleRatio(QRectF(0, 0, 4000, 4000), false);
        image = QImage(shown.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

bool drawCanvas()
{
    canvas().fill(Qt::lightGray);
    QPainter painter(&canvas());
    page()->calcScaleRatio(QRectF(canvas().rect()), false);
    page()->drawInRect(painter, QRectF(canvas().rect()), false);
    return true;
}

// How many photo decodes each iteration made.
void BM_CanvasFirstDraw(benchmark::State& state)
{
    const qint64 start = TKRImageCache::sharedInstance().pictureDecodes();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        drawCanvas();
    }
    countDecodes(state, start);
    state.counters["objects"] = double(page()->totalObjectCount());
}

void BM_CanvasCachedDraw(benchmark::State& state)
{
    drawCanvas();
    for (auto _ : state)
        drawCanvas();
}

void BM_Thumbnail800(benchmark::State& state)
{
    const qint64 start = TKRImageCache::sharedInstance().pictureDecodes();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        const QImage thumbnail = page()->thumbnailImageInRect(QRectF(QPointF(0, 0), page()->getThumbnailSize()));
        if (thumbnail.isNull())
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    countDecodes(state, start);
}

void BM_JpegExport7000x5000(benchmark::State& state)
{
    const QString path = workFolder() + QStringLiteral("/page.jpg");
    const qint64 start = TKRImageCache::sharedInstance().pictureDecodes();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        // Full size (no size in the settings), texts included.
        if (!page()->exportJpeg(path, false, false, nullptr, 0, 2, TKRPageObject::JpegFile::ScratchFile))
            state.SkipWithError("export failed");
    }
    countDecodes(state, start);
}

// The smooth draws of the export's 20 photos into their boxes alone (each
// photo's quarter, 1500 x 1000, shown 1125 x 750 in a 620 x 750 box of the
// page), from a decode in the painter's own format against one in RGBA bytes:
// what reading photos for drawing in the drawing format saves.
void photoDraws(benchmark::State& state, QImage::Format format)
{
    QFile file(photos().front());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QImage photo = platform::JpegCodec::decodeScaled(reinterpret_cast<const uchar*>(bytes.constData()),
                                                           std::size_t(bytes.size()), 4, nullptr,
                                                           platform::JpegCodec::kDefaultMaxPixels, format);
    if (photo.isNull())
        state.SkipWithError("decode failed");
    QImage target(kPagePixels, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int box = 0; box < 20; ++box) {
            const QRect area(40 + (box % 10) * 700, 40 + (box / 10) * 833, 620, 750);
            painter.save();
            painter.setClipRect(area);
            painter.drawImage(QRectF(area.x() - 252.5, area.y(), 1125, 750), photo);
            painter.restore();
        }
    }
}

void BM_PhotoDrawsFromDrawingFormat(benchmark::State& state)
{
    photoDraws(state, platform::ImageReader::kDrawingFormat);
}

void BM_PhotoDrawsFromRgbaBytes(benchmark::State& state)
{
    photoDraws(state, QImage::Format_RGBA8888_Premultiplied);
}

// What the export spends on encoding alone: the same size, quality 99.
void BM_JpegEncodeOnly7000x5000(benchmark::State& state)
{
    QImage picture(kPagePixels, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), kPagePixels), benchsupport::photoLikePicture(1750, 1250, 7));
    }
    for (auto _ : state) {
        const QByteArray jpeg = TKRPageObject::encodePageJpeg(picture, platform::ColorSpace::sRGB(), "sRGB", kDpi);
        if (jpeg.isEmpty())
            state.SkipWithError("encode failed");
    }
}

void BM_TextBitmaps20(benchmark::State& state)
{
    const QString prefix = workFolder() + QStringLiteral("/page-");
    for (auto _ : state) {
        QList<QVariantMap> entries;
        if (!page()->exportTextBitmaps(prefix, &entries) || entries.size() != 20)
            state.SkipWithError("bitmaps failed");
    }
}

} // namespace

BENCHMARK(BM_BareDecodesEighth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CanvasFirstDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CanvasCachedDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Thumbnail800)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BareDecodesQuarter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareEncode7000x5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JpegExport7000x5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PhotoDrawsFromRgbaBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoDrawsFromDrawingFormat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeOnly7000x5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TextBitmaps20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    // Texts need the font database of a GUI application.
    QGuiApplication app(argc, argv);
    workFolder() = home.path();
    benchsupport::useSrgbBook();

    makePage();
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("canvas first draw / bare decodes at 1/8", "BM_CanvasFirstDraw", "BM_BareDecodesEighth");
    reporter.printRatio("800-pixel thumbnail / bare decodes at 1/8", "BM_Thumbnail800", "BM_BareDecodesEighth");
    reporter.printRatio("full-size JPEG export / (bare decodes at 1/4 + bare encode)", "BM_JpegExport7000x5000",
                        std::vector<std::string>{"BM_BareDecodesQuarter", "BM_BareEncode7000x5000"});
    reporter.printRatio("the export's decodes / bare decodes at 1/4", "BM_ExportDecodes", "BM_BareDecodesQuarter");
    reporter.printRatio("photo draws from the drawing format / from RGBA bytes", "BM_PhotoDrawsFromDrawingFormat",
                        "BM_PhotoDrawsFromRgbaBytes");
    benchmark::Shutdown();
    page().reset();
    return 0;
}
