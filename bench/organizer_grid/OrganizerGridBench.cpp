// The organizer's all-photos view with 10,000 photos in a 1200 x 800 pane:
// laying the cells out, repainting the whole visible part (backgrounds,
// turned thumbnails, names, keywords, badges), and a filter change that
// rebuilds the shown list and lays it out again. A frame at 60 Hz leaves
// 16 ms for each; bench/grid measures the plain grid the same way.

#include "organizer/TKROrgThumbnailAllModeView.h"

#include "../GridBenchSupport.h"

#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kItems = 10000;
constexpr int kDistinctImages = 1000;

// Hides every photo whose number ends in the digit; counts every photo on a
// page once, every seventh twice.
struct BenchGridDelegate : TKROrgBaseThumbnailViewDelegate {
    bool isVisibleThumbnail(const TKROrgThumbnailItem& item) const override
    {
        return hiddenDigit < 0 || !item.filePath().endsWith(QStringLiteral("%1.JPG").arg(hiddenDigit));
    }
    int usedCountOnPageThumbnail(const QString& path) const override { return path.size() % 7 == 0 ? 2 : 1; }
    int hiddenDigit = -1;
};

struct Scene {
    TKROrgThumbnailAllModeView* grid = nullptr;
    std::unique_ptr<TKROrgThumbnailModeView> mode;
    BenchGridDelegate delegate;

    Scene()
    {
        mode = TKROrgThumbnailAllModeView::makeModeView(&grid);
        mode->modeWidget()->resize(1200, 800);
        mode->modeWidget()->show();
        grid->setDelegate(&delegate);
        const QList<QImage> images = gridbench::thumbnails(kDistinctImages, QSize(160, 120));
        TKROrgBaseThumbnailView::OrgItemList items;
        items.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            auto item = std::make_shared<TKROrgThumbnailItem>();
            item->setFilePath(QStringLiteral("/photos/IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
            item->setSmallThumbCGImage(images[i % kDistinctImages]);
            item->setRotate(i % 4 * 90);
            item->setPropertyIPTCKeywords(QStringList{QStringLiteral("trip"), QStringLiteral("day %1").arg(i % 30)});
            items.append(item);
        }
        grid->setThumbArray(items);
        grid->makeThumbnailViewArray();
        grid->setRelatedDispArg(true);
        grid->setSelIndexArrayPtr({5000, 5001, 5002, 5010});
        QCoreApplication::processEvents();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_OrgLayout(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.grid->setRelatedDispArg(true);
    state.counters["columns"] = double(s.grid->xDisp());
}

void BM_OrgRepaintViewport(benchmark::State& state)
{
    Scene& s = scene();
    gridbench::repaintViewport(state, s.grid, s.grid->enclosingScrollArea());
}

void BM_OrgFilterChange(benchmark::State& state)
{
    Scene& s = scene();
    int digit = 0;
    for (auto _ : state) {
        s.delegate.hiddenDigit = digit;
        digit = (digit + 1) % 10;
        s.grid->applyFilter();
        s.grid->calcThumbnailViewFrame();
    }
    s.delegate.hiddenDigit = -1;
    s.grid->applyFilter();
    state.counters["shown"] = double(s.grid->viewArray().size());
}

} // namespace

BENCHMARK(BM_OrgLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrgRepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrgFilterChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}
