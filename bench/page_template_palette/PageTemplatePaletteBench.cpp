// The page-template palette's grid over 500 templates (bench/template_list's
// files: 800 x 600 thumbnails before 1 MB page documents), spread over five
// categories, saved from the 24 pages of one product: building the cache
// (every thumbnail checked and decoded), then listing again for a page of
// another page ID (root view) and for another category. Before the two
// listings are measured every template file is deleted: they filter the
// cache against the book index and its book file and read no template.

#include "../PaletteBenchSupport.h"
#include "../PageTemplateBenchSupport.h"

#include "catalogue/BookIndexService.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/WorkerThread.h"
#include "model/book/TKRAlbumObject.h"
#include "palettes/DockingPageTemplateThumbnailView.h"
#include "palettes/PalettesShellServices.h"
#include "platform/UserDefaults.h"
#include "project/ProjectBookIndexServices.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTemplates = 500;
constexpr int kCategories = 5;
constexpr int kPageIds = 24;

QString category(int k)
{
    return TKRUtils::pageTemplateRootFolderPath() + QStringLiteral("/Cat%1").arg(k);
}

bool writeDefinition(const QString& name, QByteArray document)
{
    if (!TKRSha256::stampXmlSHA256InData(document))
        return false;
    QFile file(TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(document) == document.size();
}

// One product "bdp a4 p24 gloss srgb" of 24 pages p0 ... p23, whose book
// file converts each page onto itself and p0 also onto p1.
bool writeBook()
{
    const QByteArray all = "page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\"";
    QByteArray files;
    QByteArray pages;
    QByteArray rules = "<conv-rule from=\"p0\" to=\"p1\"/>";
    for (int i = 0; i < kPageIds; ++i) {
        const QByteArray id = "p" + QByteArray::number(i);
        files += "<datafile id=\"" + id + "\"><name>" + id
                 + "</name><whitebase width=\"1000\" height=\"800\" dpi=\"300\"/></datafile>";
        pages += "<document file=\"" + id + "\" iofilename=\"" + id + "\" pdftitle=\"" + id + "\">" + id
                 + "</document>";
        rules += "<conv-rule from=\"" + id + "\" to=\"" + id + "\"/>";
    }
    const QByteArray checksum = "checksum=\"" + QByteArray(foundation::kXmlChecksumConstant) + "\"";
    const QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"bench\" version=\"1\" "
                            + checksum + "><files>" + files + "</files><page-set booktype=\"ALL\" size=\"ALL\" " + all
                            + ">" + pages + "</page-set><converts booktype=\"ALL\" size=\"ALL\" " + all
                            + "><conv booktype=\"ALL\" size=\"ALL\" " + all + ">" + rules
                            + "</conv></converts></bookspec>\n";
    const QByteArray index =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookindex id=\"bench\" version=\"1\" " + checksum
        + "><booktype><booktype-item val=\"bdp\">B</booktype-item></booktype><size><size-set booktype=\"ALL\">"
          "<size-item val=\"a4\">A4</size-item></size-set></size><page><page-set booktype=\"ALL\" size=\"ALL\">"
          "<page-item val=\"p24\">24</page-item></page-set></page><spec booktype=\"ALL\" size=\"ALL\" "
        + all + " filepath=\"/bench.xml\"/></bookindex>\n";
    platform::UserDefaults::standard().setValue(foundation::kOffice,
                                                QVariantMap{{foundation::kOfficeBookIndex, "bookindex_bench.xml"}});
    platform::UserDefaults::standard().setValue(
        foundation::kBookAttributes, QVariantMap{{"BookTypeKey", "bdp"}, {"SizeKey", "a4"}, {"PageKey", "p24"},
                                                 {"FinishKey", "gloss"}, {"ColorSpaceKey", "srgb"}});
    return writeDefinition(QStringLiteral("bench.xml"), book)
           && writeDefinition(QStringLiteral("bookindex_bench.xml"), index);
}

DockingPageTemplateThumbnailView*& grid()
{
    static DockingPageTemplateThumbnailView* grid = nullptr;
    return grid;
}

void waitForListing()
{
    foundation::serveMainThreadUntil([] { return !grid()->isListing(); });
}

void BM_BuildCache(benchmark::State& state)
{
    for (auto _ : state)
        grid()->setForcedUpdate(true);
    if (grid()->cache().size() != kTemplates)
        state.SkipWithError("a template was not cached");
    state.counters["ms_per_file"] = benchmark::Counter(
        double(kTemplates) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every template file goes: the listings below can only filter the cache.
void dropTheTemplateFiles()
{
    static bool dropped = false;
    if (!dropped)
        QDir(TKRUtils::pageTemplateRootFolderPath()).removeRecursively();
    dropped = true;
}

void BM_FilterForAPageChange(benchmark::State& state)
{
    dropTheTemplateFiles();
    grid()->makeBackgroundImageArray(TKRUtils::pageTemplateRootFolderPath(), true);
    waitForListing();
    qint64 page = 3;
    for (auto _ : state) {
        page = page == 3 ? 4 : 3;
        grid()->setActivePageNum(page);
        waitForListing();
    }
    // Templates of the page's ID: 500 / 24 of them.
    if (grid()->viewArray().size() < kTemplates / kPageIds)
        state.SkipWithError("too few templates shown");
    state.counters["shown"] = double(grid()->viewArray().size());
}

void BM_FilterForACategoryChange(benchmark::State& state)
{
    dropTheTemplateFiles();
    grid()->setActivePageNum(1); // p1: its own templates and p0's
    waitForListing();
    int k = 0;
    for (auto _ : state) {
        k = k == 1 ? 2 : 1;
        grid()->makeBackgroundImageArray(category(k), true);
        waitForListing();
    }
    if (grid()->viewArray().isEmpty())
        state.SkipWithError("nothing shown");
    state.counters["shown"] = double(grid()->viewArray().size());
}

void quietInfo(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

BENCHMARK(BM_BuildCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterForAPageChange)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FilterForACategoryChange)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    qInstallMessageHandler(quietInfo);
    benchsupport::useSrgbBook();
    if (!writeBook())
        return 1;
    benchsupport::PageTemplateFiles files;
    files.count = kTemplates;
    files.folder = [](int i) { return category(i % kCategories); };
    if (benchsupport::writePageTemplates(files).paths.size() != kTemplates)
        return 1;

    catalogue::BookIndexService books;
    ProjectBookIndexServices::Scoped booksSlot(&books);
    benchsupport::PaletteBenchShell shell;
    shell.album = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + QStringLiteral("/bench.xml"));
    if (!shell.album || shell.album->getPageArray().size() != kPageIds)
        return 1;
    PalettesShellServices::Scoped shellSlot(&shell);

    auto* view = new DockingPageTemplateThumbnailView;
    grid() = view;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
