// The organizer's next button on a book of 100 pages with 1,000 placed photos
// (ten a page) and the same 1,000 photos in the photo list, in two-stage
// display: the time from the press to "OrgCloseOrgWindow", which the user
// waits for. It covers the missing-photo check (an existence test per placed
// photo), the records of the photo list and of every page made from the
// panes' items and stored in the book, the cache paths (every placed record
// already has one, so no file is copied) and the window's layout stored.
// Loading the book into the window is not timed. Everything lives in a
// temporary folder that goes at the end.

#include "../PageBenchSupport.h"

#include "foundation/TKRSha256.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/OrgWindowKeys.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "organizer/TKROrgWindowController.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFinishPages = 100;
constexpr int kFinishPhotosPerPage = 10;

// A book of kFinishPages pages of one data file.
std::shared_ptr<TKRAlbumObject> finishBook()
{
    QByteArray pages = "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">";
    for (int i = 0; i < kFinishPages; ++i) {
        const QByteArray n = QByteArray::number(i);
        pages += "<document file=\"P\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">Page " + n + "</document>";
    }
    pages += "</page-set>";
    QByteArray spec = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bookspec id=\"B1\" version=\"3\" checksum=\""
                      + QByteArray(foundation::kXmlChecksumConstant)
                      + "\">\n<files><datafile id=\"P\"><name>P</name><whitebase width=\"3000\" height=\"2000\" "
                        "dpi=\"300\"/></datafile></files>"
                      + pages + "\n</bookspec>\n";
    if (!TKRSha256::stampXmlSHA256InData(spec))
        return nullptr;
    const QString path = TKRUtils::xmlRootFolderPath() + QStringLiteral("/finish.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(spec) != spec.size())
        return nullptr;
    file.close();
    return TKRAlbumObject::albumWithSpecXml(path);
}

struct FinishScene {
    std::shared_ptr<TKRAlbumObject> book;
    std::unique_ptr<TKROrgWindowController> window;
    qint64 placed = 0;
    qint64 listed = 0;
};

FinishScene& scene()
{
    static FinishScene s;
    return s;
}

bool makeScene()
{
    FinishScene& s = scene();
    s.book = finishBook();
    if (!s.book || s.book->getPageArray().size() != kFinishPages)
        return false;
    // Small files: the load reads them once, the measured press only tests them.
    const QString folder = benchsupport::workFolder() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVariantList list;
    for (int p = 0; p < kFinishPages; ++p) {
        TKRPageObject::OrganizerDataList records;
        for (int k = 0; k < kFinishPhotosPerPage; ++k) {
            const QString path = folder + QStringLiteral("/p%1_%2.jpg").arg(p).arg(k);
            if (!picture.save(path, "JPEG"))
                return false;
            auto record = std::make_shared<TKROrganizerData>();
            record->setOriginalPath(path);
            record->setCachePath(path);
            records.append(record);
            auto photo = std::make_shared<TKROrganizerData>();
            photo->setOriginalPath(path);
            list.append(QVariant::fromValue(photo));
        }
        s.book->getPageObjectAtPage(p)->setOrganizerData(records);
    }
    s.book->setOrganizerThumbnailDatas(list);

    s.window = std::make_unique<TKROrgWindowController>();
    s.window->setAlbumObject(s.book);
    s.window->showWindow();
    s.window->setDisplayThreeStage(false);
    QElapsedTimer waited;
    waited.start();
    while (!s.window->isCanOperateThumbnail() && waited.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    s.window->pageViewController()->thumbView()->stopMakeThumbnailImage();
    for (const auto& page : s.window->sortedOrganizerData())
        s.placed += page.size();
    s.listed = s.window->currentThumbnailInfo().size();
    return s.placed == kFinishPages * kFinishPhotosPerPage && s.listed == s.placed;
}

void BM_OrgNextToClose(benchmark::State& state)
{
    FinishScene& s = scene();
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    QElapsedTimer clock;
    qint64 closedNs = -1;
    platform::ObserverGuard closes(center, center.addObserver(organizer::kOrgCloseOrgWindow, s.window.get(),
                                                              [&](const platform::Notification&) {
                                                                  closedNs = clock.nsecsElapsed();
                                                              }));
    for (auto _ : state) {
        s.window->show();
        QCoreApplication::processEvents();
        closedNs = -1;
        clock.start();
        s.window->finishOrganizer();
        if (closedNs < 0) {
            state.SkipWithError("the window did not close");
            break;
        }
        state.SetIterationTime(double(closedNs) / 1e9);
    }
    state.counters["placed"] = double(s.placed);
    state.counters["listed"] = double(s.listed);
    state.counters["stored"] = double(s.book->getPageObjectAtPage(kFinishPages - 1)->organizerData().size());
}

} // namespace

BENCHMARK(BM_OrgNextToClose)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    benchsupport::workFolder() = home.path();
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();
    if (!makeScene()) {
        std::fprintf(stderr, "the book could not be made or loaded\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene().window.reset();
    scene().book.reset();
    return 0;
}
