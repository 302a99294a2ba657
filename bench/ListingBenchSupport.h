#pragma once

// What the benchmarks of thumbnail grids share: formatted output, a folder of
// many names linked to a few distinct photos, and a grid filling itself from a
// folder, timed.

#include "BenchSupport.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "platform/JpegCodec.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScrollArea>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace listingbench {

using foundation::TextFormat;

inline void print(const QString& format, std::initializer_list<TextFormat::Argument> args)
{
    std::fputs(qPrintable(TextFormat::format(format, std::vector<TextFormat::Argument>(args)).value_or(format)),
               stdout);
    std::fflush(stdout);
}

inline TextFormat::Argument real(double v) { return TextFormat::Argument::ofReal(v); }
inline TextFormat::Argument integer(qint64 v) { return TextFormat::Argument::ofInteger(v); }
inline TextFormat::Argument text(const QString& v) { return TextFormat::Argument::ofText(v); }

// count names in folder, linked to a few distinct files made by make(k).
inline QStringList linkedFolder(const QString& folder, int count, int distinct, const QString& pattern,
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

// count photo-like JPEGs "IMG_000000.JPG", ... in folder (quality 92), linked
// to distinct pictures of width x height.
inline QStringList linkedPhotoFolder(const QString& folder, int count, int width, int height, int distinct)
{
    return linkedFolder(folder, count, distinct, QStringLiteral("IMG_%1.JPG"), [width, height](int k) {
        platform::JpegCodec::EncodeOptions options;
        options.quality = 92;
        return platform::JpegCodec::encode(benchsupport::photoLikePicture(width, height, k), options);
    });
}

// vipsthumbnail --size size over the files in processes processes; milliseconds, -1 when it
// cannot be run.
inline qint64 vipsThumbnails(const QStringList& paths, int processes, const QString& outFolder, int size)
{
    QDir(outFolder).removeRecursively();
    QDir().mkpath(outFolder);
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < processes; ++p) {
        QStringList args{QStringLiteral("--size"), QString::number(size), QStringLiteral("-o"),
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

// The photos of a grid benchmark, in "photos" of the scratch folder, announced
// as they are made; none (and a message) when they could not be made.
inline QStringList makeBenchPhotos(const QString& scratch, int files, int width, int height, int distinct,
                                   QString* folder)
{
    print(QStringLiteral("Making %d photos of %dx%d (%d distinct pictures)...\n"),
          {integer(files), integer(width), integer(height), integer(distinct)});
    *folder = scratch + QStringLiteral("/photos");
    const QStringList photos = linkedPhotoFolder(*folder, files, width, height, distinct);
    if (photos.size() != files) {
        std::fputs("could not make the photos\n", stderr);
        return {};
    }
    print(QStringLiteral("\n%d photos, %d cores\n"), {integer(files), integer(std::max(1, QThread::idealThreadCount()))});
    return photos;
}

// The grid, timed: when the names were published, when the first screen and the
// last cell got their thumbnails (the first screen drawn once then, so that
// what a grid class draws over its cells counts), and the longest gap between
// turns of the main thread's event loop. Base is the grid class measured.
template <typename Base>
class TimedGridOf : public Base {
public:
    using ItemPtr = BaseThumbnailView::ItemPtr;
    using ItemList = BaseThumbnailView::ItemList;
    QElapsedTimer clock;
    std::atomic<qint64> listedMs{-1};
    qint64 firstScreenMs = -1;
    qint64 lastMs = -1;
    qint64 drawn = 0;

    ~TimedGridOf() override { this->stopThumbnailThreads(); }

    void makeThumbnailViewArray() override
    {
        Base::makeThumbnailViewArray();
        listedMs = clock.elapsed();
    }
    void drawThumbnailAndInfoString(const ItemPtr& item) override
    {
        Base::drawThumbnailAndInfoString(item);
        ++drawn;
        if (firstScreenMs < 0 && firstScreenDone()) {
            this->grab(this->visibleRect().toAlignedRect());
            firstScreenMs = clock.elapsed();
        }
    }

private:
    bool firstScreenDone() const
    {
        const ItemList items = this->viewArray();
        for (const qint64 k : this->indexesOfThumbnailsInRect(this->visibleRect()))
            if (k < items.size() && items[k]->smallThumbCGImage().isNull())
                return false;
        return true;
    }
};
using TimedGrid = TimedGridOf<BaseThumbnailView>;

// The longest time the main thread's event loop went without a turn while the
// meter runs.
class StallMeter {
public:
    StallMeter()
    {
        m_ticker.setInterval(2);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_tick.restart()); });
        m_tick.start();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    qint64 longestMs() const { return m_longest; }

private:
    QElapsedTimer m_tick;
    QTimer m_ticker;
    qint64 m_longest = 0;
};

struct GridRun {
    qint64 listedMs = -1;
    qint64 firstScreenMs = -1;
    qint64 lastMs = -1;
    qint64 longestStallMs = 0;
    qint64 items = 0;
};

// The grid of class Grid fills itself from the folder; afterwards, while it
// still shows, after is given it. namesOnly: the run ends once the names are
// listed, its thumbnails stopped.
template <typename Grid = TimedGrid>
GridRun runGrid(const QString& folder, int passThreads, const std::function<void(Grid&)>& after = {},
                bool namesOnly = false)
{
    auto* grid = new Grid;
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
    QTimer listed;
    listed.setInterval(1);
    QObject::connect(&listed, &QTimer::timeout, [&] {
        if (grid->listedMs >= 0)
            loop.quit();
    });
    StallMeter stalls;
    grid->clock.start();
    grid->makeBackgroundImageArray(folder, true);
    if (namesOnly)
        listed.start();
    loop.exec();
    stalls.stop();
    if (namesOnly)
        grid->stopThumbnailThreads();

    GridRun run;
    run.listedMs = grid->listedMs;
    run.firstScreenMs = grid->firstScreenMs;
    run.lastMs = grid->lastMs;
    run.longestStallMs = stalls.longestMs();
    run.items = grid->viewArray().size();
    if (after)
        after(*grid);
    return run;
}

inline void report(const char* what, const GridRun& run)
{
    print(QStringLiteral("  %-34@ names %6lld ms, first screen %6lld ms, last %6lld ms (%lld items); "
                         "longest main-thread stall %lld ms\n"),
          {text(QString::fromUtf8(what)), integer(run.listedMs), integer(run.firstScreenMs), integer(run.lastMs),
           integer(run.items), integer(run.longestStallMs)});
}

inline int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int k = 1; k + 1 < argc; ++k)
        if (qstrcmp(argv[k], name) == 0)
            return std::max(1, QByteArray(argv[k + 1]).toInt());
    return fallback;
}

inline bool flag(int argc, char** argv, const char* name)
{
    for (int k = 1; k < argc; ++k)
        if (qstrcmp(argv[k], name) == 0)
            return true;
    return false;
}

} // namespace listingbench
