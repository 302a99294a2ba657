// The autolayout photo grid with 10,000 photos in a 1200 x 800 viewport, as
// bench/grid measures the base grid: the layout pass (shown list, cells, image
// rectangles, cell images, tool tips), a repaint of the whole viewport and a
// scroll step. A frame at 60 Hz leaves 16 ms for either.

#include "autolayout/TKRAutolayoutBaseThumbnailView.h"

#include "../GridBenchSupport.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPhotos = 10000;
constexpr int kDistinctImages = 1000;

// Every photo is placed once, so every cell draws its badge too.
class BenchPane : public TKRAutolayoutBaseThumbnailViewDelegate {
public:
    qint64 usedCountOnPageThumbnail(const QString&) override { return 1; }
};

struct AutolayoutScene {
    BenchPane pane;
    TKRAutolayoutBaseThumbnailView* grid = nullptr;
    std::unique_ptr<QScrollArea> area;

    AutolayoutScene()
    {
        grid = new TKRAutolayoutBaseThumbnailView;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(1200, 800);
        area->show();
        grid->setDelegate(&pane);
        // Thumbnails as the photo records make them: 150 points on the longer side.
        const QList<QImage> images = gridbench::thumbnails(kDistinctImages, QSize(150, 113));
        auto photos = std::make_shared<TKRAutolayoutBaseThumbnailView::PhotoList>();
        photos->reserve(kPhotos);
        for (int i = 0; i < kPhotos; ++i) {
            auto photo = std::make_shared<TKRAutolayoutThumbnailItem>();
            const QString path = QStringLiteral("/photos/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
            photo->setFilePath(path);
            photo->setOriginalPath(path);
            photo->setSmallThumbCGImage(images[i % kDistinctImages]);
            photo->setRotate(i % 7 == 0 ? 90 : 0);
            photos->append(photo);
        }
        grid->setThumbArray(photos);
        grid->makeThumbnailViewArray();
        grid->setRelatedDispArg(true);
        grid->setSelIndexArrayPtr({5000, 5001, 5002, 5010});
        QCoreApplication::processEvents();
    }
};

AutolayoutScene& autolayoutScene()
{
    static AutolayoutScene s;
    return s;
}

void BM_AutolayoutLayout(benchmark::State& state)
{
    AutolayoutScene& s = autolayoutScene();
    for (auto _ : state) {
        s.grid->makeThumbnailViewArray();
        s.grid->setRelatedDispArg(true);
    }
    state.counters["columns"] = double(s.grid->xDisp());
}

void BM_AutolayoutRepaintViewport(benchmark::State& state)
{
    gridbench::repaintViewport(state, autolayoutScene().grid, autolayoutScene().area.get());
}

void BM_AutolayoutScrollStep(benchmark::State& state)
{
    gridbench::scrollSteps(state, autolayoutScene().area.get());
}

} // namespace

BENCHMARK(BM_AutolayoutLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutolayoutRepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutolayoutScrollStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}
