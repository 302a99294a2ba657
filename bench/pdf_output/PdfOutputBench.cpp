// An order PDF of a generated 100-page book, made by the PDF output task's job
// without its window: pages of 4000 x 3000 pixels at 300 dpi, each with two
// photo boxes (key line, drop shadow; four 6000 x 4000 camera-like photos in
// turn), two shapes, two texts and a guide line, a hatched rectangle and a
// path. The job on the pool (one worker per core, as memory allows) is set
// beside the same job on one worker, in two rounds of turned order, each with
// its peak resident memory, and the two files are compared byte for byte.
// The same 100 page JPEGs rendered alone, one after the other, give the
// input of img2pdf, whose time over them is set beside the job's when it is
// installed; the masks and their deflating are timed alone too. Everything
// lives in a temporary home that goes at the end.

#include "../PageBenchSupport.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "foundation/ItemPass.h"
#include "foundation/TKRUtils_digests.h"
#include "output/PdfOutputPIController.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const QSize kPhotoSize(6000, 4000);

std::shared_ptr<TKRPageObject> markedPage(int index)
{
    const QVariantMap info{
        {book::kWhiteBase, QVariantMap{{book::kSize, QStringLiteral("{4000, 3000}")}, {book::kDPI, QStringLiteral("300")}}},
        {book::kPDFPageSize, QVariantMap{{book::kSize, QStringLiteral("{4100, 3100}")},
                                         {book::kOffset, QStringLiteral("{50, 50}")}}},
        {book::kPDFLine, QVariantList{QVariantMap{{book::kPosition1, QStringLiteral("{0, 30}")},
                                                  {book::kPosition2, QStringLiteral("{4100, 30}")},
                                                  {book::kDash, QStringLiteral("5,3")},
                                                  {book::kColor, QStringLiteral("FF0000")},
                                                  {book::kOpacity, QStringLiteral("100")}}}},
        {book::kPDFQuadrangle, QVariantList{QVariantMap{{book::kRect, QStringLiteral("{{1950, 0}, {200, 3100}}")},
                                                        {book::kType, QStringLiteral("SLANT-LEFT")},
                                                        {book::kDash, QStringLiteral("0")},
                                                        {book::kSColor, QStringLiteral("0000FF")},
                                                        {book::kSOpacity, QStringLiteral("100")},
                                                        {book::kFColor, QStringLiteral("CCCCFF")},
                                                        {book::kFOpacity, QStringLiteral("30")}}}},
        {book::kPdfPath, QVariantList{QVariantMap{
                             {book::kSColor, QStringLiteral("00AA00")},
                             {book::kSOpacity, QStringLiteral("100")},
                             {book::kFColor, QStringLiteral("000000")},
                             {book::kFOpacity, QStringLiteral("0")},
                             {book::kDash, QStringLiteral("0")},
                             {QStringLiteral("Line"),
                              QVariantList{QVariantList{QPointF(100, 100), QPointF(300, 100)},
                                           QVariantList{QPointF(300, 100), QPointF(200, 300)},
                                           QVariantList{QPointF(200, 300), QPointF(100, 100)}}}}}}};
    auto page = std::make_shared<TKRPageObject>(index, info, nullptr);
    page->setThumbnailRedrawFlag(false);
    return page;
}

double seconds(const std::function<bool()>& fn, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = fn() && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pdf_output_bench_XXXXXX"));
    if (!home.isValid())
        return 1;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();
    // The page count may be given for a shorter run.
    const int kPages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    const QString work = home.path() + QStringLiteral("/work");
    QDir().mkpath(work);

    std::printf("Making 4 photos of %dx%d and a book of %d pages...\n", kPhotoSize.width(), kPhotoSize.height(), kPages);
    std::fflush(stdout);
    const QStringList photos = benchsupport::writePhotos(work, 4, kPhotoSize);
    PdfOutputPIController::PageList pages;
    for (int p = 0; p < kPages; ++p) {
        auto page = markedPage(p);
        // Two photo boxes, two shapes, two texts; the photos in turn from page to page.
        QStringList turn = photos.mid(p % 4) + photos.mid(0, p % 4);
        benchsupport::fillPage(*page, 6, 3, QSizeF(1300, 1400), 60, QSizeF(1200, 1300), turn, kPhotoSize);
        pages << page;
    }

    bool ok = true;
    QStringList jpegs;
    for (int p = 0; p < kPages; ++p)
        jpegs << work + QStringLiteral("/page%1.jpg").arg(p, 3, 10, QLatin1Char('0'));
    // The page JPEGs alone, as the job makes them.
    const auto renderOnly = [&] {
        bool all = true;
        for (int p = 0; p < kPages; ++p)
            all = pages[p]->exportJpeg(jpegs[p], true, false, nullptr, 0, 1, TKRPageObject::JpegFile::ScratchFile) && all;
        return all;
    };
    // The text masks alone, and deflating them, as the job makes them.
    QStringList masks;
    const auto masksOnly = [&] {
        bool all = true;
        masks.clear();
        for (int p = 0; p < kPages; ++p) {
            QList<QVariantMap> entries;
            all = pages[p]->exportTextBitmaps(work + QStringLiteral("/masks%1_").arg(p), &entries) && all;
            for (const QVariantMap& entry : std::as_const(entries))
                masks << entry.value(book::kTextDataPath).toString();
        }
        return all;
    };
    const auto deflateOnly = [&] {
        bool all = true;
        for (const QString& mask : std::as_const(masks)) {
            QFile file(mask);
            all = file.open(QIODevice::ReadOnly) && !TKRUtils::zlibDeflate(file.readAll()).isNull() && all;
        }
        return all;
    };

    const QString target = work + QStringLiteral("/order.pdf");
    const QDateTime stamp(QDate(2026, 1, 2), QTime(3, 4, 5));
    // One job of the given worker count (0: the pool's own): seconds, peak kB, bytes.
    struct JobRun {
        double seconds = 0;
        qint64 peak = 0;
        QByteArray bytes;
    };
    const auto runJob = [&](int workers) {
        PdfOutputPIController task;
        task.setPageArray(pages, {}, {QStringLiteral("<order/>")},
                          {QVariantMap{{PdfOutputPIController::kOrderFormItem, QStringLiteral("BT ET")}}}, target);
        task.setPageWorkers(workers);
        task.setStampTime(stamp);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        benchsupport::resetPeak();
        JobRun run;
        run.seconds = seconds([&] { return task.OutputPDF(); }, &ok);
        run.peak = benchsupport::peakKilobytes();
        QFile file(target);
        if (file.open(QIODevice::ReadOnly))
            run.bytes = file.readAll();
        return run;
    };
    const int pooledWorkers = foundation::pageWorkerCount(0, kPages, qint64(4000) * 3000 * 12);
    std::printf("cores %d, pool of %d workers, load %s\n", QThread::idealThreadCount(), pooledWorkers,
                benchsupport::loadAverage().constData());
    std::fflush(stdout);
    // Two rounds in turned order, so that neither side alone meets the photos cold.
    double single = 0;
    double pooled = 0;
    qint64 singlePeak = 0;
    qint64 pooledPeak = 0;
    bool identical = true;
    for (int round = 0; round < 2; ++round) {
        JobRun one;
        JobRun pool;
        if (round == 0)
            one = runJob(1);
        pool = runJob(0);
        if (round == 1)
            one = runJob(1);
        identical = identical && one.bytes == pool.bytes && !one.bytes.isEmpty();
        std::printf("round %d: one worker %.2f s (peak %lld MB), pool %.2f s (peak %lld MB)\n", round + 1,
                    one.seconds, one.peak / 1024, pool.seconds, pool.peak / 1024);
        std::fflush(stdout);
        single += one.seconds;
        pooled += pool.seconds;
        singlePeak = std::max(singlePeak, one.peak);
        pooledPeak = std::max(pooledPeak, pool.peak);
    }
    double render = seconds(renderOnly, &ok);
    const double masksTime = seconds(masksOnly, &ok);
    const double deflateTime = seconds(deflateOnly, &ok);
    const qint64 pdfBytes = QFileInfo(target).size();

    double other = -1;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
    if (!tool.isEmpty()) {
        other = seconds(
            [&] {
                QProcess process;
                process.start(tool, QStringList(jpegs) << QStringLiteral("-o") << work + QStringLiteral("/img2pdf.pdf"));
                return process.waitForFinished(-1) && process.exitCode() == 0;
            },
            &ok);
    }
    if (!ok) {
        std::fputs("a run failed\n", stderr);
        return 1;
    }
    std::printf("per job: one worker %.2f s, pool %.2f s (%lld bytes, %s); one worker / pool %.2f\n", single / 2,
                pooled / 2, static_cast<long long>(pdfBytes), identical ? "identical files" : "FILES DIFFER",
                single / pooled);
    std::printf("peak resident memory: one worker %lld MB, pool %lld MB (%+lld MB for %d workers)\n",
                singlePeak / 1024, pooledPeak / 1024, (pooledPeak - singlePeak) / 1024, pooledWorkers);
    std::printf("the page JPEGs rendered alone, one after the other %.2f s; text masks alone %.2f s, deflating "
                "them %.2f s\n",
                render, masksTime, deflateTime);
    if (other >= 0)
        std::printf("img2pdf of the page JPEGs %.2f s; pool / img2pdf %.2f\n", other, pooled / 2 / other);
    else
        std::printf("img2pdf not installed: its row is left out\n");
    if (!identical)
        return 1;
    return 0;
}
