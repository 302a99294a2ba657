// Twenty full-size page JPEGs of a generated book, written by the JPEG export
// task's job without its window (rendered into hidden files beside the
// targets, then each synced and renamed over an existing file of the same
// name), on one worker against the same pages' plain export to files
// (written and synced in place), and on the pool (one worker per core, as
// memory allows) against one worker, in the same run: pages of 4000 x 3000 pixels at 300 dpi with two
// photo boxes (key line, drop shadow; four 6000 x 4000 camera-like photos in
// turn), two shapes and two texts. Two rounds in turned order. Everything
// lives in a temporary home that goes at the end.

#include "../PageBenchSupport.h"

#include "model/book/TKRPageObject.h"
#include "output/ExpotJpegPIController.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const QSize kJpegBenchPhotoSize(6000, 4000);

std::shared_ptr<TKRPageObject> jpegBenchPage(int index)
{
    const QVariantMap info{{book::kWhiteBase, QVariantMap{{book::kSize, QStringLiteral("{4000, 3000}")},
                                                          {book::kDPI, QStringLiteral("300")}}}};
    auto page = std::make_shared<TKRPageObject>(index, info, nullptr);
    page->setThumbnailRedrawFlag(false);
    page->setIOFileName(QStringLiteral("page%1").arg(index, 2, 10, QLatin1Char('0')));
    return page;
}

double jpegBenchSeconds(const std::function<bool()>& fn, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    *ok = fn() && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/jpeg_export_bench_XXXXXX"));
    if (!home.isValid())
        return 1;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();
    const int kPages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    const QString work = home.path() + QStringLiteral("/work");
    const QString plainFolder = work + QStringLiteral("/plain");
    const QString jobFolder = work + QStringLiteral("/job");
    QDir().mkpath(plainFolder);
    QDir().mkpath(jobFolder);

    std::printf("Making 4 photos of %dx%d and a book of %d pages...\n", kJpegBenchPhotoSize.width(),
                kJpegBenchPhotoSize.height(), kPages);
    std::fflush(stdout);
    const QStringList photos = benchsupport::writePhotos(work, 4, kJpegBenchPhotoSize);
    ExpotJpegPIController::PageList pages;
    for (int p = 0; p < kPages; ++p) {
        auto page = jpegBenchPage(p);
        const QStringList turn = photos.mid(p % 4) + photos.mid(0, p % 4);
        benchsupport::fillPage(*page, 6, 3, QSizeF(1300, 1400), 60, QSizeF(1200, 1300), turn, kJpegBenchPhotoSize);
        pages << page;
    }

    // Full size, as the order export writes them.
    constexpr int kFullSize = 2;
    const auto plain = [&] {
        bool all = true;
        for (const auto& page : std::as_const(pages))
            all = page->exportJpeg(QDir(plainFolder).filePath(page->getIOFileName() + QStringLiteral(".jpg")), false,
                                   false, nullptr, 0, kFullSize)
                  && all;
        return all;
    };
    const auto job = [&](int workers) {
        ExpotJpegPIController task;
        task.setDir(jobFolder, pages);
        task.setOutputSize(kFullSize);
        task.setPageWorkers(workers);
        return task.runJob();
    };
    std::printf("cores %d, load %s\n", QThread::idealThreadCount(), benchsupport::loadAverage().constData());

    bool ok = true;
    double plainTime = 0;
    double singleTime = 0;
    double pooledTime = 0;
    qint64 singlePeak = 0;
    qint64 pooledPeak = 0;
    for (int round = 0; round < 2; ++round) {
        double r = 0;
        double one = 0;
        double pool = 0;
        const auto pooledRun = [&] {
            benchsupport::resetPeak();
            pool = jpegBenchSeconds([&] { return job(0); }, &ok);
            pooledPeak = std::max(pooledPeak, benchsupport::peakKilobytes());
        };
        if (round == 1)
            pooledRun();
        if (round == 0)
            r = jpegBenchSeconds(plain, &ok);
        benchsupport::resetPeak();
        one = jpegBenchSeconds([&] { return job(1); }, &ok);
        singlePeak = std::max(singlePeak, benchsupport::peakKilobytes());
        if (round == 1)
            r = jpegBenchSeconds(plain, &ok);
        if (round == 0)
            pooledRun();
        std::printf("round %d: plain export %.2f s, job on one worker %.2f s, job on the pool %.2f s\n", round + 1, r,
                    one, pool);
        std::fflush(stdout);
        plainTime += r;
        singleTime += one;
        pooledTime += pool;
    }
    const qsizetype written = QDir(jobFolder).entryList(QDir::Files | QDir::Hidden).size();
    if (!ok || written != kPages) {
        std::fprintf(stderr, "a run failed (%lld files in the job's folder)\n", static_cast<long long>(written));
        return 1;
    }
    std::printf("both rounds: plain export %.2f s, job on one worker %.2f s; one worker / plain %.3f (staging and "
                "replacing %+.1f %%)\n",
                plainTime, singleTime, singleTime / plainTime, (singleTime / plainTime - 1) * 100);
    std::printf("job on the pool %.2f s; one worker / pool %.2f; peak resident memory one worker %lld MB, pool %lld MB\n",
                pooledTime, singleTime / pooledTime, singlePeak / 1024, pooledPeak / 1024);
    return 0;
}
