// The autolayout's photo pane reading a chosen folder of camera photos (24
// megapixels each, thumbnails of 150 pixels) on every core: the time until the
// list is usable ("AutoSetThumbnailsNotification": every photo listed, the
// page area may pour it) and until the last thumbnail is taken, with the
// longest time the main thread went without turning its event loop. For
// scale, the same files through the thumbnail grid of the folder palettes
// (the listing benchmark's grid), on every core; and the pane working its
// queue one photo after the other, as it did before it listed in runs.
//
//   bench_autolayout_photolist [--files N] [--rounds N] [--usable-only]
//
// --rounds N: the grid and the pane in runs, N pairs in turn, each figure the
// median of its pairs. --usable-only: each run ends once the list is usable
// (the grid: once its names are listed), and the pane one photo at a time is
// left out.
//
// The photos are a few distinct pictures linked under many names, so that the
// folder fits the page cache: every run measures decoding, not the disk.

#include "../ListingBenchSupport.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "autolayout/TKRAutolayoutThumbnailViewController.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kDistinctPhotos = 8;

using namespace listingbench;

struct PaneRun {
    qint64 usableMs = -1;
    qint64 lastMs = -1;
    qint64 longestStallMs = 0;
    qint64 photos = 0;
};

PaneRun runPane(const QString& folder, qsizetype longestRun, bool usableOnly)
{
    TKRAutoLayoutThumbnailCache cache;
    TKRAutolayoutThumbnailViewController pane;
    pane.setThumbCacheManager(&cache);
    if (longestRun > 0)
        pane.pathQueue().setLongestRun(longestRun);
    pane.resize(1200, 800);
    pane.show();
    QCoreApplication::processEvents();

    PaneRun run;
    QElapsedTimer clock;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard usable(center, center.addObserver(autolayout::kAutoSetThumbnailsNotification, &pane,
                                                              [&](const platform::Notification&) {
                                                                  if (run.usableMs < 0)
                                                                      run.usableMs = clock.elapsed();
                                                              }));
    QEventLoop loop;
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (usableOnly && run.usableMs >= 0) {
            loop.quit();
            return;
        }
        if (run.usableMs >= 0 && pane.isCanOperateThumbnail() && pane.pathQueue().readImageItemArray().isEmpty()) {
            run.lastMs = clock.elapsed();
            loop.quit();
        }
    });
    StallMeter stalls;
    clock.start();
    // The folder alone: the originals of the links lie in a sub-folder.
    pane.addThumbnailFromDirectory(folder, false);
    done.start();
    loop.exec();
    stalls.stop();
    run.longestStallMs = stalls.longestMs();
    pane.cancelOperateThumbnailItemThread();
    run.photos = pane.allModeView()->thumbArray()->size();
    return run;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argument(argc, argv, "--files", 2000);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vz-bench-photolist-XXXXXX"));

    QString photosFolder;
    if (makeBenchPhotos(scratch.path(), files, kWidth, kHeight, kDistinctPhotos, &photosFolder).isEmpty())
        return 1;
    const int rounds = argument(argc, argv, "--rounds", 1);
    const bool usableOnly = flag(argc, argv, "--usable-only");
    const auto paneReport = [](const char* what, const PaneRun& pane) {
        print(QStringLiteral("  %-34@ usable %6lld ms, last thumbnail %6lld ms (%lld photos); "
                             "longest main-thread stall %lld ms\n"),
              {text(QString::fromUtf8(what)), integer(pane.usableMs), integer(pane.lastMs), integer(pane.photos),
               integer(pane.longestStallMs)});
    };
    bool complete = true;
    std::vector<qint64> gridNames, paneUsable, ratiosPerMille;
    for (int round = 0; round < rounds; ++round) {
        const GridRun grid = runGrid(photosFolder, 0, {}, usableOnly);
        report("folder palette grid, every core", grid);
        const PaneRun pane = runPane(photosFolder, 0, usableOnly);
        paneReport("photo pane, in runs", pane);
        if (grid.listedMs > 0)
            print(QStringLiteral("  usable / grid's names: %.2f\n"), {real(double(pane.usableMs) / double(grid.listedMs))});
        if (grid.listedMs > 0)
            ratiosPerMille.push_back(pane.usableMs * 1000 / grid.listedMs);
        gridNames.push_back(grid.listedMs);
        paneUsable.push_back(pane.usableMs);
        complete = complete && pane.photos == files;
    }
    if (rounds > 1) {
        const qint64 names = median(gridNames);
        const qint64 usable = median(paneUsable);
        print(QStringLiteral("  medians of %d pairs: grid's names %lld ms, pane usable %lld ms; "
                             "usable / grid's names %.2f (median of the pairs' ratios)\n"),
              {integer(rounds), integer(names), integer(usable), real(double(median(ratiosPerMille)) / 1000.0)});
    }
    if (!usableOnly) {
        const PaneRun oneByOne = runPane(photosFolder, 1, false);
        paneReport("photo pane, one photo at a time", oneByOne);
        if (gridNames.back() > 0)
            print(QStringLiteral("  one at a time / grid's names: %.2f\n"),
                  {real(double(oneByOne.usableMs) / double(gridNames.back()))});
        complete = complete && oneByOne.photos == files;
    }
    return complete ? 0 : 1;
}
