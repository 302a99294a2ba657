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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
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

using foundation::TextFormat;

void print(const QString& format, std::initializer_list<TextFormat::Argument> args)
{
    std::fputs(qPrintable(TextFormat::format(format, std::vector<TextFormat::Argument>(args)).value_or(format)),
               stdout);
    std::fflush(stdout);
}

TextFormat::Argument real(double v) { return TextFormat::Argument::ofReal(v); }
TextFormat::Argument integer(qint64 v) { return TextFormat::Argument::ofInteger(v); }
TextFormat::Argument text(const QString& v) { return TextFormat::Argument::ofText(v); }

// count names in folder, linked to a few distinct files made by make(k).
QStringList linkedFolder(const QString& folder, int count, int distinct, const QString& pattern,
                         const std::function<QByteArray(int)>& make)
{
    QDir().mkpath(folder + "/originals");
    std::vector<QString> originals(static_cast<std::size_t>(distinct));
    std::vector<std::thread> makers;
    for (int k = 0; k < distinct; ++k) {
        originals[std::size_t(k)] = folder + QStringLiteral("/originals/%1").arg(k);
        makers.emplace_back([&, k] { platform::JpegCodec::writeFile(originals[std::size_t(k)], make(k)); });
    }
    for (auto& maker : makers)
        maker.join();
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + "/" + pattern.arg(i, 6, 10, QLatin1Char('0'));
        if (::link(qPrintable(originals[std::size_t(i % distinct)]), qPrintable(path)) != 0)
            return {};
        paths.append(path);
    }
    // The grid lists the folder itself; the originals are in a sub-folder it skips.
    return paths;
}

// The grid, timed: when the names were published, when the first screen and the
// last cell got their thumbnails, and the longest gap between turns of the main
// thread's event loop.
class TimedGrid : public BaseThumbnailView {
public:
    QElapsedTimer clock;
    std::atomic<qint64> listedMs{-1};
    qint64 firstScreenMs = -1;
    qint64 lastMs = -1;
    qint64 drawn = 0;

    ~TimedGrid() override { stopThumbnailThreads(); }

    void makeThumbnailViewArray() override
    {
        BaseThumbnailView::makeThumbnailViewArray();
        listedMs = clock.elapsed();
    }
    void drawThumbnailAndInfoString(const ItemPtr& item) override
    {
        BaseThumbnailView::drawThumbnailAndInfoString(item);
        ++drawn;
        if (firstScreenMs < 0 && firstScreenDone())
            firstScreenMs = clock.elapsed();
    }

private:
    bool firstScreenDone() const
    {
        const ItemList items = viewArray();
        for (const qint64 k : indexesOfThumbnailsInRect(visibleRect()))
            if (k < items.size() && items[k]->smallThumbCGImage().isNull())
                return false;
        return true;
    }
};

struct GridRun {
    qint64 listedMs = -1;
    qint64 firstScreenMs = -1;
    qint64 lastMs = -1;
    qint64 longestStallMs = 0;
    qint64 items = 0;
};

GridRun runGrid(const QString& folder, int passThreads)
{
    auto* grid = new TimedGrid;
    std::unique_ptr<QScrollArea> area(BaseThumbnailView::makeScrollArea(grid));
    area->resize(1200, 800);
    area->show();
    grid->setThumbnailPassThreadCount(passThreads);
    QCoreApplication::processEvents();

    QEventLoop loop;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard ended(center, center.addObserver(foundation::kUpdatingControlsAfterMakingThumbnail, nullptr,
                                                             [&](const platform::Notification&) {
                                                                 grid->lastMs = grid->clock.elapsed();
                                                                 loop.quit();
                                                             }));
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, tick.restart());
    });
    tick.start();
    ticker.start();
    grid->clock.start();
    grid->makeBackgroundImageArray(folder, true);
    loop.exec();
    ticker.stop();

    GridRun run;
    run.listedMs = grid->listedMs;
    run.firstScreenMs = grid->firstScreenMs;
    run.lastMs = grid->lastMs;
    run.longestStallMs = longest;
    run.items = grid->viewArray().size();
    return run;
}

void report(const char* what, const GridRun& run)
{
    print(QStringLiteral("  %-34@ names %6lld ms, first screen %6lld ms, last %6lld ms (%lld items); "
                         "longest main-thread stall %lld ms\n"),
          {text(QString::fromUtf8(what)), integer(run.listedMs), integer(run.firstScreenMs), integer(run.lastMs),
           integer(run.items), integer(run.longestStallMs)});
}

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

// vipsthumbnail over the files in processes processes; milliseconds, -1 when it
// cannot be run.
qint64 vipsThumbnails(const QStringList& paths, int processes, const QString& outFolder)
{
    QDir(outFolder).removeRecursively();
    QDir().mkpath(outFolder);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < processes; ++p) {
        QStringList args{QStringLiteral("--size"), QString::number(kThumbnail), QStringLiteral("-o"),
                         outFolder + QStringLiteral("/%s.jpg")};
        for (qsizetype k = p; k < paths.size(); k += processes)
            args.append(paths[k]);
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral("vipsthumbnail"), args);
        if (!process->waitForStarted())
            return -1;
        running.push_back(std::move(process));
    }
    for (const auto& process : running)
        if (!process->waitForFinished(-1) || process->exitCode() != 0)
            return -1;
    return clock.elapsed();
}

int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int k = 1; k + 1 < argc; ++k)
        if (qstrcmp(argv[k], name) == 0)
            return std::max(1, QByteArray(argv[k + 1]).toInt());
    return fallback;
}

bool flag(int argc, char** argv, const char* name)
{
    for (int k = 1; k < argc; ++k)
        if (qstrcmp(argv[k], name) == 0)
            return true;
    return false;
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

    print(QStringLiteral("Making %d photos of %dx%d (%d distinct pictures)...\n"),
          {integer(files), integer(kWidth), integer(kHeight), integer(kDistinctPhotos)});
    const QString photosFolder = scratch.filePath(QStringLiteral("photos"));
    const QStringList photos =
        linkedFolder(photosFolder, files, kDistinctPhotos, QStringLiteral("IMG_%1.JPG"), [](int k) {
            platform::JpegCodec::EncodeOptions options;
            options.quality = 92;
            return platform::JpegCodec::encode(benchsupport::photoLikePicture(kWidth, kHeight, k), options);
        });
    if (photos.size() != files) {
        std::fputs("could not make the photos\n", stderr);
        return 1;
    }

    print(QStringLiteral("\n%d photos, %d cores\n"), {integer(files), integer(cores)});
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
        const qint64 vipsOne = vipsThumbnails(photos, 1, out);
        const qint64 vipsAll = vipsThumbnails(photos, cores, out);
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
