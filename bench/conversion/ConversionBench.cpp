// Changes the product of a book of 100 pages of 7000 x 5000 pixels, each with
// ten photo boxes (five photo-like JPEG files of 2000 x 1500 pixels in turn),
// into a product of 100 square pages of another page file ID, which a
// conversion rule maps the old pages onto. Each new page first loads its
// default page file (a background shape and a caption). Measured in the same
// run:
//   - the whole conversion: the default content, then every old page copied,
//     scaled and redrawn as the new page's thumbnail; also per page;
//   - the default-content load alone, the part of the conversion that does
//     not depend on the old book.
// Making the new album from its book definition is not timed. Everything lives in a
// temporary folder that goes at the end.

#include "../PageBenchSupport.h"

#include "catalogue/BookConversion.h"
#include "catalogue/BookIndexService.h"
#include "catalogue/CatalogueKeys.h"
#include "foundation/TKRSha256.h"
#include "model/book/BookProjectServices.h"
#include "model/book/TKRAlbumObject.h"
#include "project/CProject.h"
#include "project/TKRProjectWrap.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 100;
constexpr int kBoxesPerPage = 10;
const QSize kPhotoSize(2000, 1500);

using benchsupport::workFolder;

// Page files through the project engine, as the application reads them.
class BenchProjectFiles : public BookProjectServices {
public:
    ProjectTaskOutput runProjectTask(const ProjectTask&) override { return {}; }
    bool loadPageData(TKRAlbumObject& album, const QString& path, const QList<qint64>& pages,
                      foundation::ProgressTask* progress, int eventType) override
    {
        TKRProjectWrap wrap;
        wrap.setAlbum(std::shared_ptr<TKRAlbumObject>(std::shared_ptr<TKRAlbumObject>(), &album));
        const bool loaded = wrap.loadPageData(path, pages, progress, eventType);
        if (!loaded)
            std::fprintf(stderr, "page file not read: %s\n", qPrintable(wrap.errMsg()));
        return loaded;
    }
    bool savePageData(TKRAlbumObject& album, const QString& path, const QString& rootPath, qint64 page,
                      foundation::ProgressTask* progress, int eventType, int saveMode) override
    {
        TKRProjectWrap wrap;
        wrap.setAlbum(std::shared_ptr<TKRAlbumObject>(std::shared_ptr<TKRAlbumObject>(), &album));
        return wrap.savePageData(path, rootPath, page, progress, eventType, saveMode);
    }
};

bool writeFile(const QString& relativePath, QByteArray bytes, bool stamp)
{
    if (stamp && !TKRSha256::stampXmlSHA256InData(bytes))
        return false;
    const QString path = TKRUtils::xmlRootFolderPath() + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray definition(const QByteArray& root, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " id=\"B\" version=\"3\" checksum=\""
           + QByteArray(foundation::kXmlChecksumConstant) + "\">\n" + body + "\n</" + root + ">\n";
}

const QByteArray kEveryProduct = "booktype=\"ALL\" size=\"ALL\" page=\"ALL\" finish=\"ALL\" colorspace=\"ALL\"";

// kPages pages of one data file; the new book's pages name a default page file,
// which a rule lets onto pages of its own ID.
QByteArray bookSpec(const QByteArray& id, int width, int height, const QByteArray& pageFile)
{
    QByteArray documents;
    for (int i = 0; i < kPages; ++i)
        documents += "<document file=\"" + id + "\" iofilename=\"p" + QByteArray::number(i + 1)
                     + "\" pdftitle=\"t\">Page</document>";
    const QByteArray filepath = pageFile.isEmpty() ? QByteArray() : " filepath=\"" + pageFile + "\"";
    return definition("bookspec", "<files><datafile id=\"" + id + "\"" + filepath + "><name>" + id
                                      + "</name><whitebase width=\"" + QByteArray::number(width) + "\" height=\""
                                      + QByteArray::number(height) + "\" dpi=\"300\"/></datafile></files>"
                                      "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">"
                                      + documents + "</page-set>"
                                      + (pageFile.isEmpty() ? QByteArray()
                                                            : "<converts " + kEveryProduct + "><conv " + kEveryProduct
                                                                  + "><conv-rule from=\"" + id
                                                                  + "\" to=\"" + id + "\"/></conv></converts>"));
}

std::shared_ptr<TKRAlbumObject>& oldBook()
{
    static std::shared_ptr<TKRAlbumObject> book;
    return book;
}

const QString kNewSpec = QStringLiteral("/books/new.xml");
const QString kDefaultPage = QStringLiteral("/pages/B.vdpage");

// The index names the new book definition for every product, so that the default page
// file's product finds it.
bool writeDefinitions()
{
    platform::UserDefaults::standard().setValue(
        foundation::kOffice, QVariantMap{{foundation::kOfficeBookIndex, QStringLiteral("bookindex.xml")}});
    const QByteArray index = definition("bookindex", "<booktype><booktype-item val=\"BENCH\">Bench</booktype-item>"
                                                     "</booktype><spec booktype=\"ALL\" size=\"ALL\" page=\"ALL\" "
                                                     "finish=\"ALL\" colorspace=\"ALL\" filepath=\"/books/new.xml\"/>");
    return writeFile(QStringLiteral("/bookindex.xml"), index, true)
           && writeFile(QStringLiteral("/books/old.xml"), bookSpec("A", 7000, 5000, {}), true)
           && writeFile(kNewSpec, bookSpec("B", 6000, 6000, kDefaultPage.toUtf8()), true);
}

// The old book, its photo boxes on disk, and the new product's default page
// file, written from a page of the new product.
bool makeBooks()
{
    const QStringList photos = benchsupport::writePhotos(workFolder(), 5, kPhotoSize);
    QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    attributes.insert(settings::kBookTypeKey, QStringLiteral("BENCH"));
    platform::UserDefaults::standard().setValue(foundation::kBookAttributes, attributes);
    oldBook() = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + QStringLiteral("/books/old.xml"));
    if (!oldBook())
        return false;
    int photo = 0;
    for (const auto& page : oldBook()->getPageArray()) {
        page->setThumbnailRedrawFlag(false);
        for (int i = 0; i < kBoxesPerPage; ++i) {
            auto box = std::make_shared<TKRBoxObject>();
            box->setRect(QRectF(10000 + (i % 5) * 110000, 10000 + (i / 5) * 200000, 100000, 75000));
            const QString& path = photos.at(photo++ % photos.size());
            box->setImagePath(path, path, QSizeF(kPhotoSize), false, true);
            page->addObjectNotUpdate(box);
        }
    }

    const auto model = TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + kNewSpec);
    if (!model)
        return false;
    TKRPageObject& page = *model->getPageArray().first();
    auto background = std::make_shared<TKRShapeObject>();
    background->createShape(TKRBaseObject::RectType, QPointF(0, 0));
    background->setRect(QRectF(0, 0, 500000, 500000));
    page.addObjectNotUpdate(background);
    auto caption = std::make_shared<TKRTextObject>();
    caption->setText(QStringLiteral("Our summer"));
    caption->setRect(QRectF(50000, 400000, 200000, 30000));
    page.addObjectNotUpdate(caption);
    const QString path = TKRUtils::xmlRootFolderPath() + kDefaultPage;
    QDir().mkpath(QFileInfo(path).path());
    TKRProjectWrap wrap;
    wrap.setAlbum(model);
    if (!wrap.savePageData(path, path.chopped(7), 0, nullptr, BookProjectServices::SavePageFilesEvent, 1)) {
        std::fprintf(stderr, "default page not written: %s\n", qPrintable(wrap.errMsg()));
        return false;
    }
    return true;
}

std::shared_ptr<TKRAlbumObject> newAlbum()
{
    return TKRAlbumObject::albumWithSpecXml(TKRUtils::xmlRootFolderPath() + kNewSpec);
}

void BM_ConvertBook(benchmark::State& state)
{
    const QVariantList rules{QVariantMap{{catalogue::kConvRuleFrom, QStringList{"A"}},
                                         {catalogue::kConvRuleTo, QStringList{"B"}},
                                         {catalogue::kConvRuleNoConvert, QStringLiteral("false")}}};
    for (auto _ : state) {
        state.PauseTiming();
        auto album = newAlbum();
        catalogue::BookConversion conversion({album, oldBook()->getShownPageArray(), std::nullopt, rules, {}, {}});
        state.ResumeTiming();
        if (!conversion.convertBook(nullptr) || conversion.convPageArray().size() != kPages) {
            state.SkipWithError("not every page was converted");
            break;
        }
        state.PauseTiming();
        album.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = kPages;
}

void BM_DefaultContentLoadAlone(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto album = newAlbum();
        state.ResumeTiming();
        const bool loaded = album->readDefaultSettingPageData(nullptr, 100);
        const qsizetype objects = album->getPageArray().first()->getObjectArray().size();
        if (!loaded || objects != 2) {
            state.SkipWithError(qPrintable(QStringLiteral("the default content did not load (%1, %2 objects)")
                                               .arg(loaded).arg(objects)));
            break;
        }
        state.PauseTiming();
        album.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ConvertBook)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DefaultContentLoadAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    workFolder() = home.path();
    benchsupport::useSrgbBook();
    catalogue::BookIndexService index;
    ProjectBookIndexServices::Scoped indexInstalled(&index);
    BenchProjectFiles files;
    BookProjectServices::Scoped filesInstalled(&files);
    if (!writeDefinitions() || !makeBooks())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    oldBook().reset();
    return 0;
}
