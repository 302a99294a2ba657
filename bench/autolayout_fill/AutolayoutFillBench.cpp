// The autolayout's fill in its direct form over 40 pages of 4 photo boxes
// with 160 photos from the photo pane's cache folder: once with the options
// off (photos only) and once with captions and key lines. Each run places
// every photo anew (the list turns by one photo between runs), so every box
// changes, and each page renders its thumbnail once. Reported: ms per page.
//
// Before those, the fill as the autolayout window meets it first: 100 camera
// photos (24 megapixels) whose small thumbnails are not made yet, drawn into
// the pages through the window's thumbnail cache, with the thumbnails made on
// one thread (as the fill did before it used the pool) and on every core; for
// scale, vipsthumbnail over the same files in one process per core and in one.
//
//   bench_autolayout_fill [--photos N] [--rounds N] [--no-vips] [gbenchmark flags]

#include "../ListingBenchSupport.h"
#include "../PageBenchSupport.h"
#include "../../tests/support/FakeAppDelegate.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutoLayoutThumbnailCache.h"
#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "foundation/AppDelegateServices.h"
#include "foundation/TKRImageCache.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kFillPages = 40;
constexpr int kFillBoxesPerPage = 4;
constexpr int kFillPhotos = kFillPages * kFillBoxesPerPage;

QTemporaryDir* g_fillFolder = nullptr;

std::shared_ptr<TKRAlbumObject> fillBenchAlbum()
{
    QVariantList documents;
    for (int i = 0; i < kFillPages; ++i)
        documents.append(QVariantMap{{book::kDocumentFile, QStringLiteral("P")},
                                     {book::kDocumentName, QStringLiteral("P%1").arg(i)}});
    const QVariantMap spec{
        {book::kDataFile, QVariantList{QVariantMap{
                              {book::kDataFileID, QStringLiteral("P")},
                              {book::kWhiteBase, QVariantMap{{book::kSize, QStringLiteral("{3508, 2480}")},
                                                             {book::kDPI, QStringLiteral("300")}}},
                              {book::kFillArea, QStringList{QStringLiteral("{{0, 0}, {3508, 2480}}")}}}}},
        {book::kPageSet, QVariantList{QVariantMap{{book::kBookType, QStringList{QStringLiteral("ALL")}},
                                                  {book::kSize, QStringList{QStringLiteral("ALL")}},
                                                  {book::kFinish, QStringList{QStringLiteral("ALL")}},
                                                  {book::kPage, QStringList{QStringLiteral("40")}},
                                                  {book::kDocument, documents}}}}};
    TKRAlbumObject::setRecoveringPageCash(true);
    auto album = std::make_shared<TKRAlbumObject>();
    album->initWithNewAlbum(spec);
    TKRAlbumObject::setRecoveringPageCash(false);
    for (const auto& page : album->getPageArray()) {
        page->setShowFlag(true);
        for (int k = 0; k < kFillBoxesPerPage; ++k) {
            auto box = std::make_shared<TKRBoxObject>();
            box->setRect(QRectF(20000 + 72000 * k, 60000, 62000, 46000));
            box->setBoxIndex(k + 1);
            page->addObjectNotUpdate(box);
        }
    }
    return album;
}

struct FillScene {
    std::shared_ptr<TKRAlbumObject> album = fillBenchAlbum();
    std::unique_ptr<TKRAutolayoutPageThumbnailView> view = std::make_unique<TKRAutolayoutPageThumbnailView>();
    TKRAutolayoutThumbnailItem::ItemList photos;

    FillScene()
    {
        // The photo pane places its cached copies; the caption names the user's file.
        const QStringList files = benchsupport::writePhotos(g_fillFolder->path(), kFillPhotos, QSize(1024, 768));
        for (int i = 0; i < kFillPhotos; ++i) {
            auto photo = std::make_shared<TKRAutolayoutThumbnailItem>();
            photo->setImageFilePath(files.at(i));
            photo->setOriginalPath(QStringLiteral("/home/user/Pictures/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            photos.append(photo);
        }
        view->makePageThumbnailArea(album, false);
        if (album->getPageArray().size() != kFillPages)
            qFatal("the bench album has %d pages", int(album->getPageArray().size()));
        // Once unmeasured, so that both runs find the photos' files read before.
        view->handleSetBoxThumbnails(photos, false);
    }
};

FillScene& fillScene()
{
    static FillScene scene;
    return scene;
}

void runFillBench(benchmark::State& state, bool withOptions)
{
    TKRConfigurationData::sharedInstance().setConfigurationData(
        QVariant(QVariantMap{{autolayout::kOptionCaption, 1},
                             {autolayout::kOptionPosition1, 1},
                             {autolayout::kOptionPosition2, 4},
                             {autolayout::kOptionFontSize, 0.0},
                             {autolayout::kOptionKeyline, 4.0},
                             {autolayout::kOptionKeylineR, 40}}),
        TKRConfigurationData::kAutolayoutInfo, TKRConfigurationData::AutolayoutInfoKey::option);
    FillScene& scene = fillScene();
    // The flag stays once set: the run without options comes first.
    scene.view->setApplyOptionSettingsFlag(withOptions);

    auto& center = platform::NotificationCenter::defaultCenter();
    qint64 renders = 0;
    platform::ObserverGuard counting(center, center.addObserver(book::kUpdateThumbnailNotification, nullptr,
                                                                [&renders](const platform::Notification&) {
                                                                    ++renders;
                                                                }));
    double elapsedMs = 0;
    for (auto _ : state) {
        scene.photos.append(scene.photos.takeFirst());
        const auto start = std::chrono::steady_clock::now();
        scene.view->handleSetBoxThumbnails(scene.photos, false);
        elapsedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double pages = double(state.iterations()) * kFillPages;
    state.counters["ms_per_page"] = elapsedMs / pages;
    state.counters["renders_per_page"] = double(renders) / pages;
}

void BM_AutolayoutFillOptionsOff(benchmark::State& state) { runFillBench(state, false); }
BENCHMARK(BM_AutolayoutFillOptionsOff)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutolayoutFillCaptionsAndKeyLines(benchmark::State& state) { runFillBench(state, true); }
BENCHMARK(BM_AutolayoutFillCaptionsAndKeyLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the first fill of camera photos ----

// The application's answer for the autolayout's small thumbnails: the window's
// cache, made on the drawing thread when missing.
struct CacheDelegate : testsupport::FakeAppDelegate {
    const TKRAutoLayoutThumbnailCache* cache = nullptr;
    QImage autolayoutSmallThumbnail(const QString& path) const override
    {
        const TKRAutoLayoutThumbnailCache::ItemRef item = cache ? cache->thumbnail(path) : nullptr;
        return item ? item->smallThumbCGImage() : QImage();
    }
};

// One fill of the photos into a new album, their records new in a new cache
// (no thumbnail made); milliseconds, and how many photos were placed.
std::pair<double, qsizetype> firstFill(const QStringList& files, int thumbnailThreads)
{
    TKRImageCache::sharedInstance().forgetPictures();
    TKRAutoLayoutThumbnailCache cache;
    CacheDelegate delegate;
    delegate.cache = &cache;
    AppDelegateServices::Scoped installed(&delegate);
    TKRAutolayoutThumbnailItem::ItemList photos;
    for (const QString& file : files) {
        auto photo = std::make_shared<TKRAutolayoutThumbnailItem>();
        photo->setImageFilePath(file);
        photo->setOriginalPath(file);
        cache.setThumbnail(photo, file);
        photos.append(photo);
    }
    const std::shared_ptr<TKRAlbumObject> album = fillBenchAlbum();
    TKRAutolayoutPageThumbnailView view;
    view.makePageThumbnailArea(album, false);
    view.setFillThumbnailThreadCount(thumbnailThreads);
    qsizetype placed = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ObserverGuard used(center, center.addObserver(autolayout::kAutolayoutUsedImageChanged, nullptr,
                                                            [&placed](const platform::Notification& note) {
                                                                placed = note.userInfo
                                                                             .value(autolayout::kUsedImageThumbArrayKey)
                                                                             .value<TKRAutolayoutThumbnailItem::ItemList>()
                                                                             .size();
                                                            }));
    const auto start = std::chrono::steady_clock::now();
    view.handleSetBoxThumbnails(photos, false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms, placed};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void runFirstFills(int photoCount, int rounds, bool withVips)
{
    using namespace listingbench;
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vz-bench-fill-XXXXXX"));
    QString folder;
    const QStringList files = makeBenchPhotos(scratch.path(), photoCount, 6000, 4000, 8, &folder);
    if (files.isEmpty())
        return;
    const int cores = std::max(1, QThread::idealThreadCount());
    const int previousMode = AppDelegateState::sharedInstance().displayMode();
    AppDelegateState::sharedInstance().setDisplayMode(AppDelegateState::AutolayoutMode);
    std::vector<double> serial;
    std::vector<double> pooled;
    qsizetype placed = 0;
    // In turns, so that a change of the machine's load reaches both.
    for (int r = 0; r < rounds; ++r) {
        serial.push_back(firstFill(files, 1).first);
        const auto [ms, count] = firstFill(files, 0);
        pooled.push_back(ms);
        placed = count;
    }
    AppDelegateState::sharedInstance().setDisplayMode(previousMode);
    const double one = median(serial);
    const double all = median(pooled);
    print(QStringLiteral("  %-40@ %8.0f ms (median of %d; %lld photos placed)\n"),
          {text(QStringLiteral("first fill, thumbnails on one thread")), real(one), integer(rounds), integer(placed)});
    print(QStringLiteral("  %-40@ %8.0f ms\n"), {text(QStringLiteral("first fill, thumbnails on every core")), real(all)});
    if (one > 0)
        print(QStringLiteral("  every core / one thread: %.2f\n"), {real(all / one)});
    if (!withVips)
        return;
    const QString out = scratch.filePath(QStringLiteral("vips"));
    const int processes = std::min(cores, 8);
    const qint64 vipsAll = vipsThumbnails(files, processes, out, 160);
    const qint64 vipsOne = vipsThumbnails(files, 1, out, 160);
    if (vipsAll < 0 || vipsOne < 0) {
        std::fputs("  vipsthumbnail could not be run\n", stdout);
        return;
    }
    print(QStringLiteral("  %-40@ %8lld ms in %d processes, %lld ms in one\n"),
          {text(QStringLiteral("vipsthumbnail --size 160")), integer(vipsAll), integer(processes), integer(vipsOne)});
    print(QStringLiteral("  first fill / vipsthumbnail in %d processes: one thread %.2f, every core %.2f\n"),
          {integer(processes), real(one / double(vipsAll)), real(all / double(vipsAll))});
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QApplication application(argc, argv);
    benchsupport::useSrgbBook();
    QVariantMap product = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    product.insert(QStringLiteral("PageKey"), QStringLiteral("40"));
    platform::UserDefaults::standard().setValue(foundation::kBookAttributes, product);
    QTemporaryDir folder;
    g_fillFolder = &folder;
    runFirstFills(listingbench::argument(argc, argv, "--photos", 100), listingbench::argument(argc, argv, "--rounds", 3),
                  !listingbench::flag(argc, argv, "--no-vips"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
