// The autolayout's fill in its direct form over 40 pages of 4 photo boxes
// with 160 photos from the photo pane's cache folder: once with the options
// off (photos only) and once with captions and key lines. Each run places
// every photo anew (the list turns by one photo between runs), so every box
// changes, and each page renders its thumbnail once. Reported: ms per page.

#include "../PageBenchSupport.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutPageThumbnailView.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
