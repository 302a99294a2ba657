// A page of 7000 x 5000 pixels at 300 dpi holding 100 photo boxes (three
// photo files, key line on) and 20 texts, with an 800-pixel thumbnail and two
// organizer records. Measured: the snapshot the posting thread takes when a
// page's recovery-cache file is asked for, and what the writer thread then
// does (encoding the snapshot with its PNG thumbnail, writing the file beside
// its target and renaming it over).

#include "../PageBenchSupport.h"

#include "model/book/TKROrganizerData.h"
#include "platform/AtomicFile.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kDpi = 300;

double micrometres(double pixels) { return pixels / kDpi * 25400; }

using benchsupport::page;
using benchsupport::workFolder;

void makePage()
{
    page() = benchsupport::newPage();
    const QStringList photos = benchsupport::writePhotos(workFolder(), 3, QSize(300, 200));
    // Boxes in a grid of 10 x 10 cells; the texts over the top rows.
    for (int i = 0; i < 100; ++i) {
        auto box = std::make_shared<TKRBoxObject>();
        box->setRect(QRectF(micrometres((i % 10) * 700 + 40), micrometres((i / 10) * 500 + 40), micrometres(620),
                            micrometres(420)));
        const QString& photo = photos.at(i % 3);
        box->setImagePath(photo, photo, QSizeF(3000, 2000), false, true);
        box->imageEffect()->setIsEnableKeyLine(1);
        page()->addObjectNotUpdate(box);
    }
    for (int i = 0; i < 20; ++i) {
        auto text = std::make_shared<TKRTextObject>();
        text->setText(QStringLiteral("Summer %1\nby the lake").arg(i));
        text->setRect(QRectF(micrometres((i % 10) * 700 + 40), micrometres((i / 10) * 500 + 40), micrometres(620),
                             micrometres(140)));
        page()->addObjectNotUpdate(text);
    }
    QImage thumbnail(800, 571, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&thumbnail);
    QLinearGradient gradient(0, 0, 800, 571);
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(thumbnail.rect(), gradient);
    painter.end();
    page()->setThumbnailData(thumbnail);
    QList<std::shared_ptr<TKROrganizerData>> records;
    for (const QString& photo : photos.mid(0, 2)) {
        auto record = std::make_shared<TKROrganizerData>();
        record->setOriginalPath(photo);
        records.append(record);
    }
    page()->setOrganizerData(records);
}

void BM_Snapshot(benchmark::State& state)
{
    for (auto _ : state) {
        const TKRPageObject::ArchiveSnapshot snapshot = page()->archiveSnapshot();
        benchmark::DoNotOptimize(snapshot.objects.size());
    }
    state.counters["objects"] = double(page()->totalObjectCount());
}

void BM_WriteFromSnapshot(benchmark::State& state)
{
    const TKRPageObject::ArchiveSnapshot snapshot = page()->archiveSnapshot();
    const QString path = workFolder() + QStringLiteral("/apc0");
    qint64 bytes = 0;
    for (auto _ : state) {
        platform::ArchiveEncoder coder(TKRPageObject::kClassName);
        TKRPageObject::encodeSnapshot(snapshot, coder);
        const QByteArray data = coder.encodedData();
        bytes = data.size();
        if (!platform::writeFileAtomically(path, data))
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFromSnapshot)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchsupport::runPageBenchmarks(argc, argv, makePage); }
