// The organizer's expand view with a 24-megapixel photo (6000 x 4000) in a
// 1000 x 800 picture: the first paint of the fitted picture once the preview
// arrives (what the main thread does: take the preview, scale the reduced
// copy once, draw), and one frame of a drag at full size (move, post the
// visible part, draw). A frame at 60 Hz leaves 16 ms for each. The reduced
// copy is made on the preview's own thread; its cost is measured apart.

#include "organizer/TKROrgThumbnailExpandImageView.h"
#include "organizer/TKROrgThumbnailExpandModeView.h"

#include "../GridBenchSupport.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QImage expandBenchPhoto()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor(230, 120, 40));
    gradient.setColorAt(1, QColor(30, 60, 200));
    painter.fillRect(image.rect(), gradient);
    return image;
}

struct ExpandScene {
    TKROrgThumbnailExpandModeView view;
    QImage photo = expandBenchPhoto();
    QImage reduced = TKROrgThumbnailExpandImageView::reducedCopy(photo);
    std::shared_ptr<TKROrgThumbnailItem> item = std::make_shared<TKROrgThumbnailItem>();

    ExpandScene()
    {
        item->setFilePath(QStringLiteral("/photos/large.jpg"));
        view.resize(1004, 804 + int(view.stripHeight()));
        view.show();
        view.calcThumbnailViewFrame();
        QCoreApplication::processEvents();
    }
    TKROrgThumbnailExpandImageView& picture() { return *view.imageView(); }

    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, picture().mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture(), &event);
    }
};

ExpandScene& expandScene()
{
    static ExpandScene scene;
    return scene;
}

void BM_ExpandReducedCopy(benchmark::State& state)
{
    ExpandScene& s = expandScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(TKROrgThumbnailExpandImageView::reducedCopy(s.photo));
}

void BM_ExpandFirstFittedPaint(benchmark::State& state)
{
    ExpandScene& s = expandScene();
    s.item->setRotate(int(state.range(0)));
    QImage target(s.picture().size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.picture().activeThumbnailChanged(s.item);
        s.picture().previewImageCreated(s.photo, s.reduced, s.item->filePath());
        s.picture().render(&target);
    }
    state.counters["scalings"] = double(s.picture().fittedScalings());
}

void BM_ExpandDragFrame(benchmark::State& state)
{
    ExpandScene& s = expandScene();
    s.item->setRotate(int(state.range(0)));
    s.picture().activeThumbnailChanged(s.item);
    s.picture().previewImageCreated(s.photo, s.reduced, s.item->filePath());
    const QPointF centre = QRectF(s.picture().rect()).center();
    s.mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    QImage target(s.picture().size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        s.mouse(QEvent::MouseMove, centre + QPointF(step < 10 ? 7 * step : 7 * (20 - step), 3 * step),
                Qt::LeftButton);
        s.picture().render(&target);
    }
    s.mouse(QEvent::MouseButtonRelease, centre, Qt::NoButton);
}

} // namespace

BENCHMARK(BM_ExpandReducedCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandFirstFittedPaint)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandDragFrame)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return gridbench::runOffscreen(argc, argv);
}
