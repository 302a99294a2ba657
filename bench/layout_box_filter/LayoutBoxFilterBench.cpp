// The layout-box palette's filter run over 500 templates on a page with four
// box areas (four in seven templates fit it): the time to the first shown cell
// and to the end, with previews made anew and with previews reused; and that a
// repeat with unchanged photo counts starts no worker.
//
//   bench_layout_box_filter
//
// Runs with a home of its own, so that the palette's switches are the defaults
// (filter off, no box count: every fitting template is shown).

#include "../BoxTemplateBenchSupport.h"
#include "../PageBenchSupport.h"

#include "foundation/TKRSha256.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingBoxThumbnailView.h"
#include "palettes/PalettesShellServices.h"
#include "palettes/PalettesTemplateCacheServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTemplates = 500;

class BenchTemplates : public PalettesTemplateCacheServices {
public:
    book::BoxTemplateEntries readBoxTemplateArray() const override { return list.readBoxTemplateArray(); }
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo) override
    {
        list.addBoxTemplateArray(path, boxInfo);
    }
    void deleteBoxTemplateArray(const QStringList& paths) override { list.deleteBoxTemplateArray(paths); }
    book::BoxTemplateList list;
};

class BenchShell : public PalettesShellServices {
public:
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const override { return album; }
    int activePage() const override { return 0; }
    void setCursor(int) override {}
    QVariantMap makeInitialWindowInfo(const QVariantMap&) const override { return {}; }
    std::shared_ptr<TKRAlbumObject> album;
};

// A book whose pages (3000 x 2000 pixels) carry the box areas A0 … A3, each
// with the mount areas "left" and "right".
std::shared_ptr<TKRAlbumObject> fourAreaBook(const QString& folder)
{
    QByteArray areas;
    for (int a = 0; a < 4; ++a)
        areas += "<box-area boxid=\"A" + QByteArray::number(a) + "\" name=\"n\">"
                 "<box-mount-area offset=\"left\" x=\"60\" y=\"60\" width=\"1400\" height=\"1880\" max-x=\"60\" "
                 "max-y=\"60\" max-width=\"1440\" max-height=\"1880\"/>"
                 "<box-mount-area offset=\"right\" x=\"1500\" y=\"60\" width=\"1400\" height=\"1880\" max-x=\"1500\" "
                 "max-y=\"60\" max-width=\"1440\" max-height=\"1880\"/></box-area>";
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" height=\"2000\" "
                        "dpi=\"300\"/>"
                      + areas
                      + "</datafile></files><page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
                        "<document file=\"P\" iofilename=\"io0\" pdftitle=\"t0\">Page 0</document></page-set>\n"
                        "</bookspec>\n";
    return benchsupport::albumOfSpecXml(folder, spec);
}

struct Fixture {
    QTemporaryDir dir;
    BenchTemplates templates;
    BenchShell shell;
    std::unique_ptr<QScrollArea> area;
    DockingBoxThumbnailView* grid = nullptr;

    Fixture()
    {
        for (int n = 0; n < kTemplates; ++n) {
            const QString path = dir.path() + QStringLiteral("/Template/Category %1/layout %2.txt").arg(n / 50).arg(n);
            templates.list.addBoxTemplateArray(path, boxtemplatebench::sixBoxes(n));
        }
        shell.album = fourAreaBook(dir.path());
        PalettesTemplateCacheServices::install(&templates);
        PalettesShellServices::install(&shell);
        grid = new DockingBoxThumbnailView;
        area.reset(BaseThumbnailView::makeScrollArea(grid));
        area->resize(600, 400);
        area->show();
        grid->makeBackgroundImageArray(dir.path() + "/Template", true);
        waitUntil([this] { return !grid->isListing() && !grid->isMakingBoxImage(); });
        grid->setActivePageNum(0, 0);
        waitUntil([this] { return !grid->isMakingBoxImage(); });
    }
    ~Fixture()
    {
        area.reset();
        PalettesShellServices::install(nullptr);
        PalettesTemplateCacheServices::install(nullptr);
    }

    static void waitUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(100);
        }
    }

    // One filter run; answers the seconds to the first shown cell and to the end.
    std::pair<double, double> run(bool makeBoxImage)
    {
        QElapsedTimer timer;
        timer.start();
        grid->makeThumbnailViewArray(makeBoxImage, false);
        double first = -1;
        waitUntil([&] {
            if (first < 0 && !grid->viewArray().isEmpty())
                first = double(timer.nsecsElapsed()) / 1e9;
            return !grid->isMakingBoxImage();
        });
        QCoreApplication::processEvents();
        return {first, double(timer.nsecsElapsed()) / 1e9};
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void runs(benchmark::State& state, bool makeBoxImage)
{
    Fixture& f = fixture();
    double firstTotal = 0;
    for (auto _ : state) {
        const auto [first, end] = f.run(makeBoxImage);
        firstTotal += first;
        state.SetIterationTime(end);
    }
    qsizetype made = 0;
    for (const auto& item : f.grid->thumbnailArray())
        if (const auto* box = dynamic_cast<const DockingBoxThumbnailItem*>(item.get()); box && box->layoutBox().isMakeImage())
            ++made;
    state.counters["first_cell_ms"] = benchmark::Counter(firstTotal * 1000 / double(state.iterations()));
    state.counters["templates"] = double(f.grid->thumbnailArray().size());
    state.counters["fitting"] = double(f.grid->activePageThumbnailArray().size());
    state.counters["shown"] = double(f.grid->viewArray().size());
    state.counters["previews"] = double(made);
}

void PreviewsAnew(benchmark::State& state) { runs(state, true); }
BENCHMARK(PreviewsAnew)->UseManualTime()->Unit(benchmark::kMillisecond);

void PreviewsReused(benchmark::State& state) { runs(state, false); }
BENCHMARK(PreviewsReused)->UseManualTime()->Unit(benchmark::kMillisecond);

void RepeatWithEqualCounts(benchmark::State& state)
{
    Fixture& f = fixture();
    f.run(false);
    const qint64 before = f.grid->filterRunCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.grid->makeThumbnailViewArray(false, true));
    state.counters["workers_started"] = double(f.grid->filterRunCount() - before);
}
BENCHMARK(RepeatWithEqualCounts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own: the run neither reads nor changes the user's settings.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
