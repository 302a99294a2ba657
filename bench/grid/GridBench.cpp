// A thumbnail grid of 10,000 photos in a 1200 x 800 viewport: laying the
// cells out, and repainting the whole viewport (backgrounds, scaled
// thumbnails, names) as a scroll or a selection change does. A frame at
// 60 Hz leaves 16 ms for either.

#include "foundation/BaseThumbnailItem.h"
#include "foundation/ui/BaseThumbnailView.h"

#include "../GridBenchSupport.h"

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
        // Thumbnails as the reader makes them: 160 points on the longer side.
        const QList<QImage> images = gridbench::thumbnails(kDistinctImages, QSize(160, 120));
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

void BM_RepaintViewport(benchmark::State& state)
{
    gridbench::repaintViewport(state, scene().grid, scene().area.get());
}

void BM_ScrollStep(benchmark::State& state)
{
    gridbench::scrollSteps(state, scene().area.get());
}

} // namespace

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}
