// The organizer's photo list filling itself from a folder of photos through its
// path queue and worker: the time until every photo is in the grid (still
// without thumbnails) and until the last thumbnail, with one thumbnail thread
// and with every core. In the same run, for scale, the plain thumbnail grid
// listing the same folder. Both report the longest time the main thread went
// without turning its event loop.
//
//   bench_organizer_list [--files N]
//
// The photos (12 megapixels) are a few distinct pictures linked under many
// names, so that the folder fits the page cache: every run measures the list's
// work and decoding, not the disk.

#include "organizer/ThumbnailPathQueue.h"

#include "../BenchSupport.h"
#include "../ListingBenchSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kOrgBenchWidth = 4000;
constexpr int kOrgBenchHeight = 3000;
constexpr int kOrgBenchDistinct = 8;

using namespace listingbench;

// A mode view that only counts and times what reaches it.
class TimedModeView : public TKROrgEmptyModeView {
public:
    QElapsedTimer clock;
    qint64 expected = 0;
    qint64 listed = 0;
    qint64 done = 0;
    qint64 listedMs = -1;
    qint64 lastMs = -1;
    std::function<void()> finished;

    void addThumbnailItem(const ItemPtr&) override
    {
        if (++listed == expected)
            listedMs = clock.elapsed();
    }
    void insertThumbnailItem(const ItemPtr& item, int) override { addThumbnailItem(item); }
    void doneReadImage(const ItemPtr&) override
    {
        if (++done == expected) {
            lastMs = clock.elapsed();
            finished();
        }
    }
};

GridRun runOrganizerList(const QStringList& photos, int threads)
{
    TimedModeView view;
    view.expected = photos.size();
    organizer::ThumbnailPathQueue queue([&view] { return &view; });
    queue.setThumbnailThreadCount(threads);
    QEventLoop loop;
    view.finished = [&loop] { loop.quit(); };
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });
    tick.start();
    ticker.start();
    view.clock.start();
    queue.addImages(photos);
    queue.operateThumbnailItem();
    loop.exec();
    ticker.stop();

    GridRun run;
    run.listedMs = view.listedMs;
    run.lastMs = view.lastMs;
    run.longestStallMs = longest;
    run.items = view.listed;
    return run;
}

void reportOrganizerList(const char* what, const GridRun& run)
{
    print(QStringLiteral("  %-34@ all listed %6lld ms, last thumbnail %6lld ms (%lld items); "
                         "longest main-thread stall %lld ms\n"),
          {text(QString::fromUtf8(what)), integer(run.listedMs), integer(run.lastMs), integer(run.items),
           integer(run.longestStallMs)});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argument(argc, argv, "--files", 2000);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vz-bench-organizer-XXXXXX"));

    QString folder;
    const QStringList photos = makeBenchPhotos(scratch.path(), files, kOrgBenchWidth, kOrgBenchHeight, kOrgBenchDistinct, &folder);
    if (photos.isEmpty())
        return 1;
    reportOrganizerList("organizer list, one thumbnail thread", runOrganizerList(photos, 1));
    reportOrganizerList("organizer list, every core", runOrganizerList(photos, 0));
    report("grid listing, one pass thread", runGrid(folder, 1));
    report("grid listing, every core", runGrid(folder, 0));
    return 0;
}
