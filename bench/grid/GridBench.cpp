// A thumbnail grid of 10,000 photos in a 1200 x 800 viewport: laying the
// cells out, and repainting the whole viewport (backgrounds, scaled
// thumbnails, names) as a scroll or a selection change does. A frame at
// 60 Hz leaves 16 ms for either.

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ui/BaseThumbnailView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kItems = 10000;
// Enough distinct pictures that a scroll meets cells it has not scaled yet.
constexpr int kDistinctImages = 1000;

// The grid, its scroll area and its items, made once.
struct Scene {
    BaseThumbnailView* grid = nullptr;
    std::unique_ptr<QScrollArea> area;

    Scene()
    {
        grid = new BaseThumbnailView;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(1200, 800);
        area->show();
        QList<QImage> images;
        for (int i = 0; i < kDistinctImages; ++i) {
            // Thumbnails as the reader makes them: 160 points on the longer side.
            QImage image(i % 3 == 0 ? QSize(120, 160) : QSize(160, 120), QImage::Format_RGBA8888_Premultiplied);
            QPainter p(&image);
            QLinearGradient g(0, 0, image.width(), image.height());
            g.setColorAt(0, QColor::fromHsv(i * 37 % 360, 200, 230));
            g.setColorAt(1, QColor::fromHsv(i * 37 % 360, 120, 80));
            p.fillRect(image.rect(), g);
            p.end();
            images.append(image);
        }
        BaseThumbnailView::ItemList items;
        items.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            auto item = std::make_shared<BaseThumbnailItem>();
            item->setFilePath(QStringLiteral("/photos/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
            item->setSmallThumbCGImage(images[i % kDistinctImages]);
            items.append(item);
        }
        grid->addThumbnailObjects(items);
        grid->makeThumbnailViewArray();
        grid->updateThumbnailView(true, true, true);
        grid->setSelIndexArrayPtr({5000, 5001, 5002, 5010});
        QCoreApplication::processEvents();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_Layout(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.grid->setRelatedDispArg(true);
    state.counters["columns"] = double(s.grid->xDisp());
}

// The whole visible part drawn into an image of the viewport's size, as the
// backing store is.
void BM_RepaintViewport(benchmark::State& state)
{
    Scene& s = scene();
    QScrollBar* bar = s.area->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    const QRect visible = s.grid->visibleRect().toAlignedRect();
    QImage target(visible.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        s.grid->render(&target, QPoint(), QRegion(visible));
    state.counters["cells"] = double(s.grid->indexesOfThumbnailsInRect(QRectF(visible)).size());
}

// A scroll by a third of the viewport each step, with the repaint it causes.
void BM_ScrollStep(benchmark::State& state)
{
    Scene& s = scene();
    QScrollBar* bar = s.area->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + 267) % bar->maximum();
        bar->setValue(value);
        s.area->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
