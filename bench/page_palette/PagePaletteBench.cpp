// The page palette's grid over a 200-page book: rebuilt for the book as on
// "CreateNewAlbum" (until the first screen is laid out), and one page
// refreshed as on "UpdateThumbnailNotification", against a 16 ms frame.
//
//   bench_page_palette

#include "../PaletteBenchSupport.h"
#include "../WidgetBenchSupport.h"

#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingManager.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/PalettesShellServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages = 200;

std::shared_ptr<TKRAlbumObject> pageBenchBook(const QString& folder)
{
    QByteArray documents;
    for (int i = 0; i < kPages; ++i)
        documents += "<document file=\"P\" iofilename=\"io" + QByteArray::number(i) + "\" pdftitle=\"t\">Page "
                     + QByteArray::number(i) + "</document>";
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" height=\"2000\" "
                        "dpi=\"300\"/></datafile></files><page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" "
                        "page=\"ALL\">"
                      + documents + "</page-set>\n</bookspec>\n";
    auto album = benchsupport::albumOfSpecXml(folder, spec);
    if (album) {
        QImage thumbnail(160, 107, QImage::Format_RGB32);
        for (const auto& page : album->getPageArray()) {
            thumbnail.fill(QColor(40 + int(page->getPageNum() % 200), 90, 140));
            page->setThumbnailData(thumbnail);
        }
    }
    return album;
}

struct PageBenchFixture {
    QTemporaryDir dir;
    benchsupport::PaletteBenchShell shell;
    DockingManager manager;
    std::unique_ptr<QScrollArea> area;
    DockingPageThumbnailView* grid = nullptr;

    PageBenchFixture()
    {
        benchsupport::useSrgbBook();
        shell.album = pageBenchBook(dir.path());
        PalettesShellServices::install(&shell);
        manager.setBookInfo(shell.album.get());
        grid = new DockingPageThumbnailView;
        grid->setDockingManager(&manager);
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(600, 400);
        area->show();
        QCoreApplication::processEvents();
    }
    ~PageBenchFixture()
    {
        area.reset();
        PalettesShellServices::install(nullptr);
    }
};

void RebuildForBook(benchmark::State& state)
{
    PageBenchFixture fixture;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        fixture.grid->createAllPageImageMaking(&fixture.manager.pageArray());
        fixture.area->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["pages"] = double(fixture.grid->viewArray().size());
}
BENCHMARK(RebuildForBook)->UseManualTime()->Unit(benchmark::kMillisecond);

void RefreshOnePage(benchmark::State& state)
{
    PageBenchFixture fixture;
    fixture.grid->createAllPageImageMaking(&fixture.manager.pageArray());
    const auto page = fixture.manager.pageArray().at(kPages / 2);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        fixture.grid->createPageImageMaking(page);
        fixture.grid->waitForPageRefresh();
        fixture.area->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["frame_ms"] = 16;
}
BENCHMARK(RefreshOnePage)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runWithOwnHome(argc, argv);
}
