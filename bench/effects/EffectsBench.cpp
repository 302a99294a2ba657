// A 3000 x 2000 view-unit rectangle with key line, transparency gradation and
// drop shadow: drawn for the canvas (first draw and redraw from the cached
// images) and for output (full size, shadow factor 1), next to a plain
// drawImage of an image of the same size onto the same target. The ratios of
// the effect draws to the plain one are the figures to watch.

#include "model/objects/TKRShapeObject.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kPaperDpi = 300;
// The canvas at a high zoom: 0.1 view units per micrometre; for output one
// view unit is one paper pixel.
constexpr double kCanvasRatio = 0.1;
constexpr double kOutputRatio = kPaperDpi / 25400;
const QRectF kFrame(100, 100, 3000, 2000);

QImage& target()
{
    static QImage image(3200, 2200, QImage::Format_ARGB32_Premultiplied);
    return image;
}

std::unique_ptr<TKRShapeObject> makeShape()
{
    auto shape = std::make_unique<TKRShapeObject>();
    ImageEffect& e = *shape->imageEffect();
    e.setIsEnableKeyLine(1);
    e.setIsEnableDropShadow(1);
    e.setIsEnableInvisible(1);
    e.setInvisibleIsGradation(true);
    e.setInvisibleGradationRate(60);
    shape->setRotateDegree(0);
    return shape;
}

bool draw(TKRShapeObject& shape, double ratio)
{
    target().fill(Qt::white);
    QPainter painter(&target());
    return shape.drawObject(painter, kFrame, QRectF(target().rect()), ratio, 1, kPaperDpi, false, false);
}

void BM_CanvasFirstDraw(benchmark::State& state)
{
    auto shape = makeShape();
    for (auto _ : state) {
        shape->setRotateDegree(0); // marks the object for a full draw
        benchmark::DoNotOptimize(draw(*shape, kCanvasRatio));
    }
}

void BM_CanvasCachedRedraw(benchmark::State& state)
{
    auto shape = makeShape();
    draw(*shape, kCanvasRatio);
    for (auto _ : state)
        benchmark::DoNotOptimize(draw(*shape, kCanvasRatio));
}

void BM_OutputDraw(benchmark::State& state)
{
    auto shape = makeShape();
    shape->drawSelect(false, true, false, true, false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(draw(*shape, kOutputRatio));
}

void BM_PlainDrawImage(benchmark::State& state)
{
    QImage image(int(kFrame.width()), int(kFrame.height()), QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(255, 0, 0, 200));
    for (auto _ : state) {
        target().fill(Qt::white);
        QPainter painter(&target());
        painter.drawImage(kFrame.topLeft(), image);
    }
}

} // namespace

BENCHMARK(BM_CanvasFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasCachedRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDrawImage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Objects read the user's settings when they are made: give them an empty home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
