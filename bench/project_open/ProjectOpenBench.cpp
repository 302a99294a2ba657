// Opens the book the save benchmark writes: 24 pages whose photo boxes show
// four photo-like JPEG files of about 6 MB (one on each page, in turn), each
// page with an 800-pixel thumbnail, saved with the photos embedded. Measured
// in the same run:
//   - the open, up to the finished album, with the bytes of the file per second
//     and the peak memory of the process during it (one page document at a time);
//   - the pages' drawing alone (every page's thumbnail rendered once more), the
//     part of the open that is not reading;
//   - a bare read of the file's bytes plus a base64 decode of the same photo
//     payloads, the floor any reader of the format stands on.
//   - the reference the open is held against: the file read, hashed with
//     OpenSSL's SHA-256, the photos' base64 text decoded with OpenSSL's block
//     decoder and the bytes written to one file per page; the ratio of the
//     open to it is printed at the end.
// The product comes from a book index of one book type and a book spec of 24
// pages. Everything lives in a temporary folder that goes at the end.

#include "../PageBenchSupport.h"

#include "foundation/TKRBase64.h"
#include "foundation/TKRSha256.h"
#include "model/book/TKRAlbumObject.h"
#include "project/CProject.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectKeys.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

namespace {

constexpr int kPages = 24;
const QSize kPhotoSize(4200, 3000);
const QString kSpecPath = QStringLiteral("/books/bench.xml");

using benchsupport::workFolder;

QStringList& photos()
{
    static QStringList list;
    return list;
}

QString bookPath() { return workFolder() + QStringLiteral("/out/Book.vd2"); }

// One book type whose spec is the benchmark's; nothing else is offered or asked.
class BenchBookIndex : public ProjectBookIndexReader {
public:
    bool ReadXMLFile(const QString&, const std::string&, const std::string&) override { return true; }
    bool isHidden() const override { return false; }
    bool isMessage() const override { return false; }
    QString openMessage() const override { return {}; }
    bool isConvert() const override { return false; }
    QVariantList bookTypes() const override { return {QVariantMap{{project::kBookTypeCode, "BENCH"}}}; }
    QVariantList sizeGroups() const override { return {}; }
    QVariantList pageGroups() const override { return {}; }
    QVariantList finishGroups() const override { return {}; }
    QVariantList colorSpaceGroups() const override { return {}; }
    QString GetBookSpecFilePath(const CBookInfo&) const override { return kSpecPath; }
    QVariantMap GetSpecPageInfo(const QString&, const QString&) const override { return {}; }
    std::optional<QVariantList> ReadConvRuleInfo(const CBookInfo&) const override { return std::nullopt; }
    // The book type joins the sRGB attributes, so the saved file names it.
    void setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue&, const TTKRXMLValue&, const TTKRXMLValue&,
                        const TTKRColorSpace&) override
    {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        QVariantMap attributes = defaults.dictionary(foundation::kBookAttributes);
        attributes.insert(settings::kBookTypeKey, QString::fromStdString(bookType.code));
        defaults.setValue(foundation::kBookAttributes, attributes);
        defaults.setValue(settings::kBookSpecFilePath, kSpecPath);
    }
};

class BenchBookIndexServices : public ProjectBookIndexServices {
public:
    std::unique_ptr<ProjectBookIndexReader> newBookIndexReader() const override
    {
        return std::make_unique<BenchBookIndex>();
    }
};

// A spec of kPages pages of 7000 x 5000 pixels at 300 dpi.
bool writeSpec()
{
    QByteArray documents;
    for (int i = 0; i < kPages; ++i)
        documents += "<document file=\"P\" iofilename=\"p" + QByteArray::number(i + 1) + "\" pdftitle=\"t\">Page</document>";
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"7000\" height=\"5000\" "
                        "dpi=\"300\"/></datafile></files><page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" "
                        "page=\"ALL\">"
                      + documents + "</page-set>\n</bookspec>\n";
    if (!TKRSha256::stampXmlSHA256InData(spec))
        return false;
    const QString path = TKRUtils::xmlRootFolderPath() + kSpecPath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(spec) == spec.size();
}

// The save benchmark's book, made from the product and saved with its photos embedded.
bool saveBook()
{
    photos() = benchsupport::writePhotos(workFolder(), 4, kPhotoSize);
    CProject maker;
    if (!maker.CreateBook({"BENCH", "BENCH", "", "", "", ""}) || !maker.curentAlbum())
        return false;
    const std::shared_ptr<TKRAlbumObject> book = maker.curentAlbum();
    const QImage thumbnail = benchsupport::photoLikePicture(800, 571, 9);
    for (qsizetype i = 0; i < book->getPageArray().size(); ++i) {
        TKRPageObject& page = *book->getPageArray()[i];
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(20000, 20000, 300000, 200000));
        const QString& photo = photos().at(i % photos().size());
        box->setImagePath(photo, photo, QSizeF(kPhotoSize), false, true);
        page.addObjectNotUpdate(box);
        page.setThumbnailData(thumbnail);
    }
    CProject writer;
    writer.m_album = book;
    writer.m_nSaveMode = 1;
    writer.m_strRootPath = (workFolder() + QStringLiteral("/out/Book")).toStdString();
    const bool saved = writer.SaveProject(bookPath().toStdString(), writer.m_strRootPath);
    if (!saved)
        std::fprintf(stderr, "save failed: %s\n", qPrintable(writer.m_errorMessage));
    return saved;
}

std::shared_ptr<TKRAlbumObject>& openedBook()
{
    static std::shared_ptr<TKRAlbumObject> book;
    return book;
}

void BM_Open(benchmark::State& state)
{
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        openedBook().reset();
        benchsupport::resetPeak();
        state.ResumeTiming();
        CProject reader;
        if (!reader.OpenProject(bookPath().toStdString()) || !reader.m_errorMessage.isEmpty()) {
            state.SkipWithError(qPrintable(reader.m_errorMessage));
            break;
        }
        openedBook() = reader.curentAlbum();
        peak = std::max(peak, benchsupport::peakKilobytes());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(bookPath()).size());
    state.counters["MB"] = double(QFileInfo(bookPath()).size()) / 1e6;
    state.counters["peakMB"] = double(peak) / 1024;
}

// The photos' base64 text as the pages embed it; short when a photo cannot be read.
QList<QByteArray> encodedPhotos()
{
    QList<QByteArray> encoded;
    for (const QString& photo : photos()) {
        QFile in(photo);
        if (!in.open(QIODevice::ReadOnly))
            break;
        const QByteArray data = in.readAll();
        encoded.append(foundation::base64Encode(data.constData(), data.size()));
    }
    return encoded;
}

// What the open spends drawing: every opened page's thumbnail once more.
void BM_RenderOpenedPages(benchmark::State& state)
{
    if (!openedBook()) {
        state.SkipWithError("no opened book");
        return;
    }
    for (auto _ : state) {
        for (const auto& page : openedBook()->getPageArray())
            page->setThumbnailData();
    }
}

// The file read whole, and the photos' base64 text decoded as often as the pages embed them.
void BM_BareReadAndBase64Decode(benchmark::State& state)
{
    const QList<QByteArray> encoded = encodedPhotos();
    if (encoded.size() != photos().size()) {
        state.SkipWithError("cannot read a photo");
        return;
    }
    for (auto _ : state) {
        QFile file(bookPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the book");
            break;
        }
        benchmark::DoNotOptimize(file.readAll());
        for (int i = 0; i < kPages; ++i)
            benchmark::DoNotOptimize(foundation::base64Decode(encoded.at(i % encoded.size()).constData()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(bookPath()).size());
}

// Read, SHA-256, base64 decode and write of the same payloads: the floor any
// reader of the format stands on.
void BM_ReferenceReadHashDecodeWrite(benchmark::State& state)
{
    const QList<QByteArray> encoded = encodedPhotos();
    if (encoded.size() != photos().size()) {
        state.SkipWithError("cannot read a photo");
        return;
    }
    const QString outFolder = workFolder() + QStringLiteral("/reference");
    QDir().mkpath(outFolder);
    std::vector<unsigned char> decoded;
    for (auto _ : state) {
        QFile file(bookPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the book");
            break;
        }
        const QByteArray bytes = file.readAll();
        unsigned char hash[EVP_MAX_MD_SIZE];
        unsigned int hashLength = 0;
        EVP_Digest(bytes.constData(), size_t(bytes.size()), hash, &hashLength, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(hash);
        for (int i = 0; i < kPages; ++i) {
            const QByteArray& text = encoded.at(i % encoded.size());
            decoded.resize(size_t(text.size() / 4 * 3));
            const int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.constData()),
                                               int(text.size()));
            QFile out(outFolder + QStringLiteral("/%1.jpg").arg(i));
            if (length < 0 || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                state.SkipWithError("cannot decode or write");
                break;
            }
            out.write(reinterpret_cast<const char*>(decoded.data()), length);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(bookPath()).size());
    QDir(outFolder).removeRecursively();
}

} // namespace

BENCHMARK(BM_ReferenceReadHashDecodeWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderOpenedPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareReadAndBase64Decode)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    workFolder() = home.path();
    benchsupport::useSrgbBook();
    BenchBookIndexServices index;
    BenchBookIndexServices::Scoped installed(&index);
    if (!writeSpec() || !saveBook())
        return 1;
    std::printf("book: %lld bytes\n", static_cast<long long>(QFileInfo(bookPath()).size()));
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("open / (read + SHA-256 + base64 decode + write)", "BM_Open",
                        "BM_ReferenceReadHashDecodeWrite");
    benchmark::Shutdown();
    openedBook().reset();
    return 0;
}
