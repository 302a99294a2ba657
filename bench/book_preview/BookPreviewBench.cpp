// The book preview's page image of 2880 x 1800 pixels (a page of 7000 x 5000
// pixels at 300 dpi holding 60 photo boxes, shapes and texts), shown the first
// time (the page renders it, its photos not yet decoded, and it is archived
// into the preview's cache) and shown again (read back from its cache file).
// The second showing must stay far below the first.
//
// Then the page list of a 200-page book (six photo boxes, shapes and texts a
// page), filled as the preview fills it, beside the same pictures drawn one
// after the other on the main thread as the list once did: the longest time
// the main thread did not turn its event loop, and the time until the last
// picture was there.

#include "../PageBenchSupport.h"

#include "output/PreviewImageCache.h"
#include "output/PreviewThumbnailView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

using benchsupport::forgetEverything;
using benchsupport::page;
using benchsupport::workFolder;

const QRectF kPreviewBenchRect(0, 0, 2880, 1800);

void makePreviewPage()
{
    page() = benchsupport::newPage();
    // The finished area has the shape of the preview's image.
    page()->setFinishAreaRect(QRectF(100, 375, 6800, 4250));
    const QStringList photos = benchsupport::writePhotos(workFolder(), 4, QSize(1600, 1200));
    benchsupport::fillPage(*page(), 60, 10, QSizeF(700, 830), 40, QSizeF(620, 700), photos, QSize(1600, 1200));
}

void BM_FirstShowing(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        const QImage image = page()->previewImageInRect(kPreviewBenchRect, true);
        const QString path = output::PreviewImageCache::storeImage(image);
        if (path.isEmpty())
            state.SkipWithError("not stored");
        bytes = QFileInfo(path).size();
    }
    state.counters["file_bytes"] = double(bytes);
    output::PreviewImageCache::removeFolder();
}

void BM_RenderOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page()->previewImageInRect(kPreviewBenchRect, true).constBits());
    }
}

// One page of the page list, which the preview makes for every page before it
// shows: the page's small picture, its photos not yet decoded.
void BM_PageListItem(benchmark::State& state)
{
    const QRectF rect(QPointF(), page()->getThumbnailSize());
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        benchmark::DoNotOptimize(page()->previewSmallThumbnailImageInRect(rect).constBits());
    }
}

constexpr int kListPages = 200;
const QRectF kListRect(0, 0, 1500, 1000);
// A page's box in that list.
const QSize kListBox(95, 63);

std::shared_ptr<TKRAlbumObject>& listBook()
{
    static std::shared_ptr<TKRAlbumObject> album;
    return album;
}

void makeListBook()
{
    QByteArray documents;
    for (int i = 0; i < kListPages; ++i)
        documents += "<document file=\"P\" iofilename=\"io" + QByteArray::number(i) + "\" pdftitle=\"t\">Page "
                     + QByteArray::number(i) + "</document>";
    const QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                            + QByteArray(foundation::kXmlChecksumConstant)
                            + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" "
                              "height=\"2000\" dpi=\"300\"/></datafile></files><page-set booktype=\"ALL\" "
                              "size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
                            + documents + "</page-set>\n</bookspec>\n";
    listBook() = benchsupport::albumOfSpecXml(workFolder(), spec);
    if (!listBook())
        return;
    const QStringList photos = benchsupport::writePhotos(workFolder(), 4, QSize(1600, 1200));
    int p = 0;
    for (const auto& listed : listBook()->getPageArray()) {
        const QStringList turn = photos.mid(p % 4) + photos.mid(0, p % 4);
        benchsupport::fillPage(*listed, 6, 3, QSizeF(1000, 1000), 50, QSizeF(900, 900), turn, QSize(1600, 1200));
        ++p;
    }
}

void forgetListPictures()
{
    for (const auto& listed : listBook()->getPageArray())
        listed->releaseWithoutMinimumInfo();
    TKRImageCache::sharedInstance().forgetPictures();
}

// The list as it was filled before: every picture drawn on the main thread,
// one after the other, in one go; the main thread turns no event loop meanwhile.
void BM_PageListSerialFill(benchmark::State& state)
{
    if (!listBook())
        return state.SkipWithError("no book");
    double last = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetListPictures();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        for (const auto& listed : listBook()->getPageArray()) {
            const QImage picture =
                listed->previewSmallThumbnailImageInRect(QRectF(QPointF(), listed->getThumbnailSize()));
            benchmark::DoNotOptimize(
                picture.scaled(kListBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).constBits());
        }
        last = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["longest_stall_ms"] = last;
    state.counters["last_item_ms"] = last;
}

// The preview's page list: the strip lists the pages and its workers draw the
// pictures, while a timer of 0 ms notes every gap between turns of the loop.
void BM_PageListFill(benchmark::State& state)
{
    if (!listBook())
        return state.SkipWithError("no book");
    double longest = 0;
    double last = 0;
    double listing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetListPictures();
        QWidget holder;
        holder.resize(kListRect.size().toSize());
        auto* strip = new PreviewThumbnailView(&holder);
        strip->setAlbum(listBook());
        strip->setThumbnailSize(kListRect, kListPages);
        holder.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        qint64 previous = 0;
        qint64 longestGap = 0;
        QEventLoop loop;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGap = std::max(longestGap, now - previous);
            previous = now;
            if (!strip->isListing())
                loop.quit();
        });
        ticker.start(0);
        strip->createPreviewThumbnail(listBook()->getPageArray());
        strip->setRelatedDispArg(true);
        listing = double(clock.nsecsElapsed()) / 1e6;
        loop.exec();
        last = double(clock.nsecsElapsed()) / 1e6;
        longest = double(longestGap) / 1e6;

        state.PauseTiming();
        for (const auto& item : strip->viewArray())
            if (item->smallThumbCGImage().isNull())
                state.SkipWithError("a page without its picture");
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["last_item_ms"] = last;
    // The part of the stall that lists the items and lays the list out.
    state.counters["listing_ms"] = listing;
}

void BM_ArchiveOnly(benchmark::State& state)
{
    const QImage image = page()->previewImageInRect(kPreviewBenchRect, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(output::PreviewImageCache::storeImage(image));
    output::PreviewImageCache::removeFolder();
}

void BM_CachedShowing(benchmark::State& state)
{
    const QString path = output::PreviewImageCache::storeImage(page()->previewImageInRect(kPreviewBenchRect, true));
    for (auto _ : state) {
        const QImage image = output::PreviewImageCache::loadImage(path);
        if (image.size() != QSize(2880, 1800))
            state.SkipWithError("not read back");
        benchmark::DoNotOptimize(image.constBits());
    }
    output::PreviewImageCache::removeFolder();
}

} // namespace

BENCHMARK(BM_FirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedShowing)->Unit(benchmark::kMillisecond);
// The two fills one after the other in the same run.
BENCHMARK(BM_PageListSerialFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PageListFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    return benchsupport::runPageBenchmarks<QApplication>(argc, argv, [] {
        makePreviewPage();
        makeListBook();
    });
}
