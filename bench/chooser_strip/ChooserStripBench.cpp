// The autolayout layout-box chooser's template strip over 500 templates of one
// box area (one to six boxes each) for one page: the time to the first shown
// preview and to the finished strip when the previews are made for another
// page, and the time of a switch of the box count, which makes no preview
// again.
//
//   bench_chooser_strip
//
// Runs with a home of its own, so that the chooser's switches are the defaults.

#include "../WidgetBenchSupport.h"

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "model/book/TKRBoxTemplate.h"
#include "model/book/TKRPageObject.h"
#include "palettes/DockingBoxThumbnailItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kTemplates = 500;

// A book of two pages (3000 x 2000 pixels) of one kind with the box area A
// on the mount area "L".
std::shared_ptr<TKRAlbumObject> oneAreaBook(const QString& folder)
{
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" height=\"2000\" "
                        "dpi=\"300\"/><box-area boxid=\"A\" name=\"n\"><box-mount-area offset=\"L\" x=\"60\" "
                        "y=\"60\" width=\"2880\" height=\"1880\" max-x=\"60\" max-y=\"60\" max-width=\"2880\" "
                        "max-height=\"1880\"/></box-area></datafile></files>"
                        "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
                        "<document file=\"P\" iofilename=\"io0\" pdftitle=\"t0\">Page 0</document>"
                        "<document file=\"P\" iofilename=\"io1\" pdftitle=\"t1\">Page 1</document></page-set>\n"
                        "</bookspec>\n";
    return benchsupport::albumOfSpecXml(folder, spec);
}

// Template n: n % 6 + 1 boxes side by side in area A, shifted by n so that no
// two are alike.
TKRBoxTemplate::Template templateOf(int n)
{
    TKRBoxTemplate::Template info;
    info["information"]["boxid"] = QStringLiteral("A");
    const int boxes = n % 6 + 1;
    const double width = 80.0 / boxes;
    for (int box = 0; box < boxes; ++box) {
        const double x1 = (n % 17) * 0.5 + box * width;
        info[QStringLiteral("num%1").arg(box + 1)] = {{"offset", "L"},
                                                      {"x1", QString::number(x1)},
                                                      {"x2", QString::number(x1 + width - 2)},
                                                      {"y1", QString::number(10 + n % 13)},
                                                      {"y2", QString::number(60 + n % 13)},
                                                      {"rotate", n % 5 == 0 ? "90.0" : "0.0"},
                                                      {"fit", "false"}};
    }
    return info;
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(100);
    }
}

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<TKRAlbumObject> album;
    std::unique_ptr<QScrollArea> area;
    TKRSelectLayoutBoxThumbnailView* strip = nullptr;
    double listingSeconds = 0;

    Fixture()
    {
        const QString folder = dir.path() + "/Templates";
        for (int n = 0; n < kTemplates; ++n)
            TKRBoxTemplate::writeBoxTemplateFile(QStringLiteral("%1/c%2/t%3.txt").arg(folder).arg(n / 100).arg(n),
                                                 templateOf(n), nullptr);
        album = oneAreaBook(dir.path());
        strip = new TKRSelectLayoutBoxThumbnailView;
        area.reset(BaseThumbnailView::makeScrollArea(strip));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->resize(900, 122);
        area->show();
        strip->setIsRecursive(true);
        strip->setAlbumObject(album);
        strip->setBoxAreaDict(album->getPageArray().at(0)->getBoxAreaArray().at(0).toMap(), 0);
        QElapsedTimer timer;
        timer.start();
        strip->makeBackgroundImageArray(folder, true);
        waitUntil([this] { return !strip->isListing() && !strip->isMakingBoxImage(); });
        listingSeconds = double(timer.nsecsElapsed()) / 1e9;
    }
    ~Fixture() { area.reset(); }

    // Waits for the strip's run; answers the seconds to the first shown
    // template and to the end.
    std::pair<double, double> finish(const QElapsedTimer& timer)
    {
        double first = -1;
        waitUntil([&] {
            if (first < 0 && !strip->viewArray().isEmpty())
                first = double(timer.nsecsElapsed()) / 1e9;
            return !strip->isMakingBoxImage();
        });
        QCoreApplication::processEvents();
        return {first, double(timer.nsecsElapsed()) / 1e9};
    }

    QList<qint64> previewKeys() const
    {
        QList<qint64> keys;
        for (const auto& item : strip->thumbnailArray())
            if (const auto* box = dynamic_cast<const DockingBoxThumbnailItem*>(item.get()))
                keys.append(box->layoutBox().layoutBoxImage().cacheKey());
        return keys;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The strip turns to the other page: every preview is made anew.
void PreviewsForAnotherPage(benchmark::State& state)
{
    Fixture& f = fixture();
    double firstTotal = 0;
    qint64 page = f.strip->activePageNum();
    for (auto _ : state) {
        page = 1 - page;
        QElapsedTimer timer;
        timer.start();
        f.strip->setActivePageNum(page);
        const auto [first, end] = f.finish(timer);
        firstTotal += first;
        state.SetIterationTime(end);
    }
    state.counters["first_preview_ms"] = benchmark::Counter(firstTotal * 1000 / double(state.iterations()));
    state.counters["listing_ms"] = f.listingSeconds * 1000;
    state.counters["templates"] = double(f.strip->thumbnailArray().size());
    state.counters["shown"] = double(f.strip->viewArray().size());
}
BENCHMARK(PreviewsForAnotherPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The box count switches between 3 and none: the list is filtered again over
// the previews made before.
void BoxCountSwitch(benchmark::State& state)
{
    Fixture& f = fixture();
    const QList<qint64> before = f.previewKeys();
    double firstTotal = 0;
    qint64 count = 0;
    qsizetype shownWithCount = 0;
    for (auto _ : state) {
        count = count == 3 ? 0 : 3;
        QElapsedTimer timer;
        timer.start();
        f.strip->setSelectBoxNum(count);
        f.strip->makeThumbnailViewArray(false, false);
        const auto [first, end] = f.finish(timer);
        firstTotal += first;
        state.SetIterationTime(end);
        if (count == 3)
            shownWithCount = f.strip->viewArray().size();
    }
    const QList<qint64> after = f.previewKeys();
    qsizetype remade = 0;
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        remade += before.at(i) != after.at(i);
    state.counters["first_shown_ms"] = benchmark::Counter(firstTotal * 1000 / double(state.iterations()));
    state.counters["shown_with_3"] = double(shownWithCount);
    state.counters["previews_remade"] = double(remade);
}
BENCHMARK(BoxCountSwitch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runWithOwnHome(argc, argv);
}
