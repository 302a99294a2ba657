// A book of 24 pages whose photo boxes show four photo-like JPEG files of about
// 6 MB (one on each page, in turn), each page with a stored 800-pixel
// thumbnail, saved as a project file: with the photos embedded (mode 1) and
// packaged beside the file (mode 4). Measured next to it in the same run: a
// plain copy of the embedded file's bytes, and a bare base64 encode-and-write
// of the four photos. Each save reports the bytes it wrote per second and the
// peak memory the process reached during the save (reset before each), which
// must not grow with the book. The whole save path (staging in the temporary
// folder, free-space check, commit over an existing file and image folder) is
// measured for both modes too, with the commit's share of its time. Everything
// lives in a temporary folder that goes at the end.
//
// The reference the embedded save is held against, measured in the same run:
// each page's photo read, base64-encoded and hashed with OpenSSL, and the text
// written to one file, as the save does with the same payloads. The ratios of
// both saves to it are printed at the end.

#include "../PageBenchSupport.h"

#include "foundation/TKRBase64.h"
#include "model/book/TKRAlbumObject.h"
#include "project/CProject.h"
#include "project/ProjectSaveTransactions.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPages = 24;
const QSize kPhotoSize(4200, 3000);

using benchsupport::workFolder;

QStringList& photos()
{
    static QStringList list;
    return list;
}

class BookEngine : public CProject {
public:
    QList<std::shared_ptr<TKRPageObject>> PagesToSave() const override { return pages; }
    QList<std::shared_ptr<TKRPageObject>> pages;
};

QList<std::shared_ptr<TKRPageObject>>& pages()
{
    static QList<std::shared_ptr<TKRPageObject>> list;
    return list;
}

void makeBook()
{
    photos() = benchsupport::writePhotos(workFolder(), 4, kPhotoSize);
    const QImage thumbnail = benchsupport::photoLikePicture(800, 571, 9);
    for (int i = 0; i < kPages; ++i) {
        auto page = benchsupport::newPage();
        page->setIOFileName(QStringLiteral("p%1").arg(i + 1));
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(20000, 20000, 300000, 200000));
        const QString& photo = photos().at(i % photos().size());
        box->setImagePath(photo, photo, QSizeF(kPhotoSize), false, true);
        page->addObjectNotUpdate(box);
        page->setThumbnailData(thumbnail);
        pages().append(page);
    }
}

qint64 treeBytes(const QString& path)
{
    qint64 total = QFileInfo(path).isFile() ? QFileInfo(path).size() : 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

QString target(int mode) { return workFolder() + QStringLiteral("/out/Book%1.vd2").arg(mode); }
QString staging(int mode) { return workFolder() + QStringLiteral("/out/Book%1").arg(mode); }

void saveBook(benchmark::State& state, int mode)
{
    qint64 written = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        BookEngine engine;
        engine.m_album = std::make_shared<TKRAlbumObject>();
        engine.m_album->setFileId(QStringLiteral("BENCH"));
        engine.m_nSaveMode = mode;
        engine.m_strRootPath = staging(mode).toStdString();
        engine.pages = pages();
        benchsupport::resetPeak();
        if (!engine.SaveProject(target(mode).toStdString(), staging(mode).toStdString()))
            state.SkipWithError(qPrintable(engine.m_errorMessage));
        peak = std::max(peak, benchsupport::peakKilobytes());
        state.PauseTiming();
        written = treeBytes(target(mode)) + treeBytes(staging(mode));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["MB"] = double(written) / 1e6;
    state.counters["peakMB"] = double(peak) / 1024;
}

// The engine writes into the staging places; the time it takes is kept apart
// from the rest of the transaction.
class TimedStaging : public project::SaveStaging {
public:
    bool writeProject(TKRAlbumObject&, int saveMode, const QString& stagingFile, const QString& imageFolder,
                      QString* error) override
    {
        const auto start = std::chrono::steady_clock::now();
        BookEngine engine;
        engine.m_album = std::make_shared<TKRAlbumObject>();
        engine.m_album->setFileId(QStringLiteral("BENCH"));
        engine.m_nSaveMode = saveMode;
        engine.m_strRootPath = imageFolder.toStdString();
        engine.pages = pages();
        const bool done =
            engine.SaveProject(stagingFile.toStdString(), project::pathWithoutExtension(stagingFile).toStdString());
        *error = engine.m_errorMessage;
        writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return done;
    }
    bool writePageSplitProject(TKRAlbumObject&, const QString&, const QString&, QString*) override { return false; }
    bool writeTemplateProject(TKRAlbumObject&, int, const QString&, const QString&, const QString&, bool,
                              QString*) override
    {
        return false;
    }
    bool writePage(TKRAlbumObject&, const QString&, const QString&, qint64, int, QString*) override { return false; }
    bool writePageTemplate(TKRAlbumObject&, const QString&, const QString&, qint64, int, const QString&, bool,
                           QString*) override
    {
        return false;
    }
    void setOpenPageSplitFormatProject(bool) const override {}

    double writeSeconds = 0.0;
};

void saveWholePath(benchmark::State& state, int mode)
{
    TKRAlbumObject album;
    album.setSaveMode(mode);
    project::SaveRequest request;
    request.album = &album;
    request.filePath = workFolder() + QStringLiteral("/final/Book%1.vd2").arg(mode);
    request.saveMode = mode;
    QDir().mkpath(workFolder() + QStringLiteral("/final"));
    TimedStaging staging;
    double totalSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString error;
        if (!project::ProjectSave(staging, request, &error))
            state.SkipWithError(qPrintable(error));
        totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["MB"] = double(treeBytes(request.filePath) + treeBytes(project::pathWithoutExtension(request.filePath))) / 1e6;
    state.counters["commitShare"] = totalSeconds > 0 ? (totalSeconds - staging.writeSeconds) / totalSeconds : 0.0;
}

void BM_SaveEmbedded(benchmark::State& state) { saveBook(state, 1); }
void BM_WholeSaveEmbedded(benchmark::State& state) { saveWholePath(state, 1); }
void BM_WholeSavePackaged(benchmark::State& state) { saveWholePath(state, 4); }
void BM_SavePackaged(benchmark::State& state) { saveBook(state, 4); }

// The embedded file's bytes copied as they are.
void BM_PlainCopy(benchmark::State& state)
{
    const QString source = target(1);
    const QString copy = workFolder() + QStringLiteral("/copy.bin");
    for (auto _ : state) {
        QFile::remove(copy);
        if (!QFile::copy(source, copy))
            state.SkipWithError("no file to copy");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(source).size());
    QFile::remove(copy);
}

// The four photos base64-encoded and written, nothing else.
void BM_Base64EncodeAndWrite(benchmark::State& state)
{
    const QString out = workFolder() + QStringLiteral("/base64.txt");
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write");
        bytes = 0;
        for (const QString& photo : photos()) {
            QFile in(photo);
            if (!in.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot read");
            const QByteArray data = in.readAll();
            const QByteArray text = foundation::base64Encode(data.constData(), data.size());
            file.write(text);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    QFile::remove(out);
}

// Per page: the photo read, encoded with OpenSSL's block encoder, hashed and
// written; the floor of any writer of the format.
void BM_ReferenceReadEncodeHashWrite(benchmark::State& state)
{
    const QString out = workFolder() + QStringLiteral("/reference.txt");
    qint64 bytes = 0;
    std::vector<unsigned char> text;
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot write");
            break;
        }
        EVP_MD_CTX* digest = EVP_MD_CTX_new();
        EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
        bytes = 0;
        for (int i = 0; i < kPages; ++i) {
            QFile in(photos().at(i % photos().size()));
            if (!in.open(QIODevice::ReadOnly)) {
                state.SkipWithError("cannot read");
                break;
            }
            const QByteArray data = in.readAll();
            text.resize(size_t((data.size() + 2) / 3 * 4 + 1));
            const int length = EVP_EncodeBlock(text.data(), reinterpret_cast<const unsigned char*>(data.constData()),
                                               int(data.size()));
            EVP_DigestUpdate(digest, text.data(), size_t(length));
            file.write(reinterpret_cast<const char*>(text.data()), length);
            bytes += length;
        }
        unsigned char hash[EVP_MAX_MD_SIZE];
        EVP_DigestFinal_ex(digest, hash, nullptr);
        EVP_MD_CTX_free(digest);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    QFile::remove(out);
}

} // namespace

BENCHMARK(BM_ReferenceReadEncodeHashWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveEmbedded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Base64EncodeAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePackaged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeSaveEmbedded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeSavePackaged)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    workFolder() = home.path();
    benchsupport::useSrgbBook();
    makeBook();
    for (const QString& photo : photos())
        std::printf("photo %s: %lld bytes\n", qPrintable(QFileInfo(photo).fileName()),
                    static_cast<long long>(QFileInfo(photo).size()));
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("save mode 1 / (read + base64 encode + SHA-256 + write)", "BM_SaveEmbedded",
                        "BM_ReferenceReadEncodeHashWrite");
    reporter.printRatio("save mode 4 / (read + base64 encode + SHA-256 + write)", "BM_SavePackaged",
                        "BM_ReferenceReadEncodeHashWrite");
    benchmark::Shutdown();
    pages().clear();
    return 0;
}
