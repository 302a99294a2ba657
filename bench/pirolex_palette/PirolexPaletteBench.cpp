// The collaboration folder palette's grid with 2,000 photos in 40 folders of
// the collaboration file, in a palette pane of 750 x 600: laying the
// categories and cells out, repainting the whole visible part (tags, label
// bands, ratings, turned thumbnails, names), and rebuilding the categories
// from the photo list as a filter change or a reload does. A frame at 60 Hz
// leaves 16 ms for each.

#include "palettes/DockingPirolexFolderThumbnailItem.h"
#include "palettes/DockingPirolexThumbnailView.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include "../GridBenchSupport.h"

#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPirolexBenchPhotos = 2000;
constexpr int kPirolexBenchFolders = 40;
constexpr int kPirolexBenchImages = 200;

struct PirolexScene {
    DockingPirolexThumbnailView* grid = nullptr;
    std::unique_ptr<QScrollArea> area;

    PirolexScene()
    {
        QStringList order;
        for (int f = 0; f < kPirolexBenchFolders; ++f)
            order.append(QStringLiteral("Folder %1").arg(f, 2, 10, QLatin1Char('0')));
        AppDelegateState::sharedInstance().setPirolexInfoDict({{settings::kPirolexOrder, order}});

        grid = new DockingPirolexThumbnailView;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(750, 600);
        area->show();
        grid->setThumbnailSizeRate(1.0);
        const QList<QImage> images = gridbench::thumbnails(kPirolexBenchImages, QSize(160, 120));
        BaseThumbnailView::ItemList items;
        items.reserve(kPirolexBenchPhotos);
        for (int i = 0; i < kPirolexBenchPhotos; ++i) {
            // Folder by folder, as the collaboration file lists them.
            const int folder = i * kPirolexBenchFolders / kPirolexBenchPhotos;
            TKRPirolexCollaboItem record;
            record.setLable(i % 5);
            record.setRate(i % 6);
            record.setKeywords();
            auto item = std::make_shared<DockingPirolexFolderThumbnailItem>();
            item->setFilePath(QStringLiteral("/photos/%1/IMG_%2.JPG").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
            item->setSmallThumbCGImage(images[i % kPirolexBenchImages]);
            item->setRotate(i % 4 * 90);
            item->setThumbnailInfo(order.at(folder), qint32(record.rate()), qint32(record.label()), item->rotate(),
                                   record.keywords());
            items.append(item);
        }
        grid->addThumbnailObjects(items);
        grid->makeThumbnailViewArray();
        grid->doSort(false, true);
        grid->setRelatedDispArg(true);
        grid->setSelIndexArrayPtr({1000, 1001, 1002});
        QCoreApplication::processEvents();
    }
};

PirolexScene& pirolexScene()
{
    static PirolexScene scene;
    return scene;
}

void BM_PirolexLayout(benchmark::State& state)
{
    PirolexScene& s = pirolexScene();
    for (auto _ : state)
        s.grid->setRelatedDispArg(true);
    state.counters["columns"] = double(s.grid->xDisp());
    state.counters["categories"] = double(s.grid->viewCategoryArray().size());
}

void BM_PirolexRepaintViewport(benchmark::State& state)
{
    PirolexScene& s = pirolexScene();
    gridbench::repaintViewport(state, s.grid, s.area.get());
}

void BM_PirolexRebuildCategories(benchmark::State& state)
{
    PirolexScene& s = pirolexScene();
    for (auto _ : state) {
        s.grid->makeThumbnailViewArray();
        s.grid->setRelatedDispArg(false);
    }
    state.counters["shown"] = double(s.grid->viewArray().size());
}

} // namespace

BENCHMARK(BM_PirolexLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PirolexRepaintViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PirolexRebuildCategories)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}
