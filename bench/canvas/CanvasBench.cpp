// The page canvas repainting a page of 7000 x 5000 pixels at 300 dpi that
// holds 200 objects: 67 photo boxes with key line and drop shadow (three
// 2000 x 1333 photos), 67 rectangles and ellipses and 66 texts. Measured at
// zoom 1 and 2: a full repaint of the whole canvas, and the repaint of one
// object's rectangle while a box is being dragged (drag quality). Every
// figure is one frame; the caches are warm, as they are while the user works.

#include "../PageBenchSupport.h"

#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRDocumentView.h"
#include "model/book/TKRPageObject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kPhotoSize(2000, 1333);
constexpr int kObjects = 200;

std::shared_ptr<TKRPageObject>& page()
{
    static std::shared_ptr<TKRPageObject> p;
    return p;
}

std::unique_ptr<TKRDocumentView>& view()
{
    static std::unique_ptr<TKRDocumentView> v;
    return v;
}

void makePage(const QString& folder)
{
    page() = benchsupport::newPage();
    // A grid of 20 x 10 cells, 350 x 500 pixels each.
    benchsupport::fillPage(*page(), kObjects, 20, QSizeF(350, 500), 20, QSizeF(310, 460),
                           benchsupport::writePhotos(folder, 3, kPhotoSize), kPhotoSize);
    view() = std::make_unique<TKRDocumentView>();
    view()->setPageObject(page());
}

// The canvas at the zoom, sized to the page; its picture.
QImage prepare(double zoom)
{
    view()->setScaleRatio(zoom);
    view()->calcViewSize(QRectF(0, 0, 100, 100), true);
    QImage image(view()->size(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

void repaint(QImage& image, const QRectF& dirty)
{
    QPainter painter(&image);
    painter.setClipRect(dirty);
    view()->drawRect(painter, dirty);
}

void BM_FullRepaint(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    QImage image = prepare(zoom);
    view()->boxOperation()->setOperationMode(0);
    const QRectF all(image.rect());
    repaint(image, all);
    for (auto _ : state)
        repaint(image, all);
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}

void BM_DragOneObject(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    QImage image = prepare(zoom);
    // A box being moved: the page draws in drag quality.
    view()->boxOperation()->setOperationMode(9);
    const auto& object = page()->getObjectArray().at(kObjects / 2);
    const QRectF dirty = page()->getViewRectFromLayerRect(object->getRealRect()).adjusted(-20, -20, 20, 20);
    repaint(image, dirty);
    for (auto _ : state)
        repaint(image, dirty);
    view()->boxOperation()->setOperationMode(0);
}

} // namespace

BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragOneObject)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();

    makePage(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    view().reset();
    page().reset();
    return 0;
}
