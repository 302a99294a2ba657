// A thumbnail grid filling itself from a folder of camera photos (24 megapixels
// each, thumbnails of 160 pixels): the time until the names are shown, until
// the first screen of cells has its thumbnails and until the last one has, with
// one pass thread and with every core. In the same run, for scale: a bare
// scaled libjpeg-turbo decode of the same files (one core and every core) and
// vipsthumbnail --size 160 over them (one process, and one per core).
// A second part lists a folder of 100,000 entries. Both report the longest time
// the main thread went without turning its event loop.
//
//   bench_listing [--files N] [--entries N] [--no-vips]
//
// The photos are a few distinct pictures linked under many names, so that the
// folder fits the page cache and the disk: every run measures decoding, not the
// disk, and so does the comparison.

#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"

#include "../BenchSupport.h"
#include "../ListingBenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000; // 24 megapixels
constexpr int kDistinctPhotos = 8;
constexpr int kThumbnail = 160;

using namespace listingbench;

// The bare decode over the files on threads threads; milliseconds.
qint64 bareDecode(const QStringList& paths, int threads)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<qsizetype> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        std::vector<uchar> pixels;
        for (qsizetype k = next++; k < paths.size(); k = next++)
            if (!benchsupport::bareJpegDecode(paths[k], 8, pixels))
                failed = true;
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < threads; ++k)
        helpers.emplace_back(work);
    work();
    for (auto& helper : helpers)
        helper.join();
    return failed ? -1 : clock.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argument(argc, argv, "--files", 2000);
    const int entries = argument(argc, argv, "--entries", 100000);
    const int cores = std::max(1, QThread::idealThreadCount());
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vz-bench-listing-XXXXXX"));

    QString photosFolder;
    const QStringList photos = makeBenchPhotos(scratch.path(), files, kWidth, kHeight, kDistinctPhotos, &photosFolder);
    if (photos.isEmpty())
        return 1;
    const qint64 bareOne = bareDecode(photos, 1);
    const qint64 bareAll = bareDecode(photos, cores);
    print(QStringLiteral("  %-34@ %6lld ms on one core, %6lld ms on %d\n"),
          {text(QStringLiteral("bare scaled decode")), integer(bareOne), integer(bareAll), integer(cores)});
    const GridRun one = runGrid(photosFolder, 1);
    report("grid, one pass thread", one);
    const GridRun all = runGrid(photosFolder, 0);
    report("grid, every core", all);
    if (bareOne > 0 && one.lastMs > 0)
        print(QStringLiteral("  one pass thread / bare decode on one core: %.2fx\n"),
              {real(double(one.lastMs) / double(bareOne))});
    if (!flag(argc, argv, "--no-vips")) {
        const QString out = scratch.filePath(QStringLiteral("vips"));
        const qint64 vipsOne = vipsThumbnails(photos, 1, out, kThumbnail);
        const qint64 vipsAll = vipsThumbnails(photos, cores, out, kThumbnail);
        if (vipsOne < 0) {
            std::fputs("  vipsthumbnail could not be run\n", stdout);
        } else {
            print(QStringLiteral("  %-34@ %6lld ms in one process, %6lld ms in %d\n"),
                  {text(QStringLiteral("vipsthumbnail --size 160")), integer(vipsOne), integer(vipsAll),
                   integer(cores)});
            if (all.lastMs > 0)
                print(QStringLiteral("  grid on every core / vipsthumbnail in one process: %.2f\n"),
                      {real(double(all.lastMs) / double(vipsOne))});
        }
    }

    print(QStringLiteral("\nMaking a folder of %d entries...\n"), {integer(entries)});
    const QString manyFolder = scratch.filePath(QStringLiteral("many"));
    const QStringList many = linkedFolder(manyFolder, entries, 4, QStringLiteral("photo %1.jpg"), [](int k) {
        return platform::JpegCodec::encode(benchsupport::photoLikePicture(320, 240, k), {});
    });
    if (many.size() != entries) {
        std::fputs("could not make the entries\n", stderr);
        return 1;
    }
    report("grid of many entries, every core", runGrid(manyFolder, 0));
    return 0;
}
