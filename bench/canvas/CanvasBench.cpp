// The page canvas repainting a page of 7000 x 5000 pixels at 300 dpi that
// holds 200 objects: 67 photo boxes with key line and drop shadow (three
// 2000 x 1333 photos), 67 rectangles and ellipses and 66 texts. Measured at
// zoom 1 and 2: a full repaint of the whole canvas, and the repaint of one
// object's rectangle while a box is being dragged (drag quality). Every
// figure is one frame; the caches are warm, as they are while the user works.
//
// The mouse steps use a full page of 255 objects, all selected: one hover
// event, and one drag event of a selection band sweeping over the page. Each
// figure is one event, drawing left out (the canvas only marks itself).
//
// The rulers: both rulers of the 200-object page repainted in a 1200 x 900
// scroll view, in millimetres with 20 guide lines each way, at zoom 0.15, 1
// and 4 (they repaint on every scroll and zoom step). The tooltips: one
// rebuild over the 255-object page with the property window's texts (it runs
// after every release).
//
// The arrow key: one auto-repeated right-arrow step of 100 selected objects
// of the 200-object page at zoom 1 (move, selection report) followed by the
// full repaint it asks for; held, it runs at the key-repeat rate.
//
// The drop: 50 paths of 24-megapixel JPEG files (three photos behind links)
// dropped from outside onto an empty page, up to the end of the first full
// repaint that shows them; the header reads that judge the files (image type
// and colour model) are measured apart.

#include "../PageBenchSupport.h"

#include "canvas/CanvasEditorsServices.h"
#include "canvas/CanvasScrollView.h"
#include "canvas/SubRulerView.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRDocumentView.h"
#include "editors/AppMenuConversions.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "model/book/TKRPageObject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QSize kPhotoSize(2000, 1333);
constexpr int kObjects = 200;

using benchsupport::page;

std::unique_ptr<TKRDocumentView>& view()
{
    static std::unique_ptr<TKRDocumentView> v;
    return v;
}

void makePage(const QString& folder)
{
    page() = benchsupport::newPage();
    // A grid of 20 x 10 cells, 350 x 500 pixels each.
    benchsupport::fillPage(*page(), kObjects, 20, QSizeF(350, 500), 20, QSizeF(310, 460),
                           benchsupport::writePhotos(folder, 3, kPhotoSize), kPhotoSize);
    view() = std::make_unique<TKRDocumentView>();
    view()->setPageObject(page());
}

// The canvas at the zoom, sized to the page; its picture.
QImage prepare(double zoom)
{
    view()->setScaleRatio(zoom);
    view()->calcViewSize(QRectF(0, 0, 100, 100), true);
    QImage image(view()->size(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

void repaint(QImage& image, const QRectF& dirty)
{
    QPainter painter(&image);
    painter.setClipRect(dirty);
    view()->drawRect(painter, dirty);
}

// A page at its object limit, laid out and drawn once so that hit tests
// answer, in an active window of its own.
struct MousePage {
    std::shared_ptr<TKRPageObject> page;
    std::unique_ptr<TKRDocumentView> view;
    std::vector<QPointF> points;
};

MousePage& mousePage()
{
    static MousePage m;
    return m;
}

void makeMousePage(const QString& folder)
{
    MousePage& m = mousePage();
    m.page = benchsupport::newPage();
    benchsupport::fillPage(*m.page, TKRPageObject::kMaxObjectCount, 20, QSizeF(350, 380), 20, QSizeF(310, 340),
                           benchsupport::writePhotos(folder, 3, kPhotoSize), kPhotoSize);
    m.view = std::make_unique<TKRDocumentView>();
    m.view->setPageObject(m.page);
    m.view->calcViewSize(QRectF(0, 0, 100, 100), true);
    m.view->show();
    m.view->activateWindow();
    // Hover answers only in the active window.
    if (!QTest::qWaitForWindowActive(m.view.get()))
        qWarning("The canvas's window did not become active: hover figures measure nothing.");
    m.view->selectAll();
    QImage image(m.view->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    m.view->drawRect(painter, QRectF(image.rect()));
    // A sweep over the page's diagonal in 64 steps.
    const QSizeF size = m.view->size();
    for (int i = 1; i <= 64; ++i)
        m.points.emplace_back(size.width() * i / 65, size.height() * i / 65);
}

void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
{
    TKRDocumentView& view = *mousePage().view;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void BM_HoverEvent(benchmark::State& state)
{
    const std::vector<QPointF>& points = mousePage().points;
    size_t i = 0;
    for (auto _ : state)
        send(QEvent::MouseMove, points[i++ % points.size()], Qt::NoButton);
    state.counters["objects"] = double(mousePage().page->objectCount());
}

void BM_BandDragEvent(benchmark::State& state)
{
    const std::vector<QPointF>& points = mousePage().points;
    // The band starts in the page's corner, where no object lies.
    send(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton);
    size_t i = 0;
    for (auto _ : state)
        send(QEvent::MouseMove, points[i++ % points.size()], Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::NoButton);
    state.counters["selected"] = double(mousePage().page->getSelectedObjectArray().size());
}

void BM_FullRepaint(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    QImage image = prepare(zoom);
    view()->boxOperation()->setOperationMode(0);
    const QRectF all(image.rect());
    repaint(image, all);
    for (auto _ : state)
        repaint(image, all);
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}

void BM_DragOneObject(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    QImage image = prepare(zoom);
    // A box being moved: the page draws in drag quality.
    view()->boxOperation()->setOperationMode(9);
    const auto& object = page()->getObjectArray().at(kObjects / 2);
    const QRectF dirty = page()->getViewRectFromLayerRect(object->getRealRect()).adjusted(-20, -20, 20, 20);
    repaint(image, dirty);
    for (auto _ : state)
        repaint(image, dirty);
    view()->boxOperation()->setOperationMode(0);
}

struct RulerPage {
    std::unique_ptr<CanvasScrollView> scroll;
    TKRDocumentView* view = nullptr;
};

RulerPage& rulerPage()
{
    static RulerPage r;
    return r;
}

void makeRulerPage()
{
    RulerPage& r = rulerPage();
    r.scroll = std::make_unique<CanvasScrollView>();
    r.view = new TKRDocumentView;
    r.scroll->setDocumentView(r.view);
    r.scroll->resize(1200, 900);
    r.view->setPageObject(page());
    r.scroll->show();
    for (int i = 1; i <= 20; ++i) {
        page()->addGuideLineH(i * 20000.0);
        page()->addGuideLineV(i * 25000.0);
    }
    page()->undoManager().removeAllActions();
    r.view->setShowGuideLineSwitch(true);
    r.view->setShowRulerSwitch(true, foundation::Millimetre);
}

void BM_RulersRepaint(benchmark::State& state)
{
    RulerPage& r = rulerPage();
    page()->setScaleRatio(double(state.range(0)) / 100);
    r.view->calcViewSize(r.scroll->documentVisibleRect(), false);
    SubRulerView& horizontal = *r.view->horizontalRulerView();
    SubRulerView& vertical = *r.view->verticalRulerView();
    QImage across(horizontal.size(), QImage::Format_ARGB32_Premultiplied);
    QImage down(vertical.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        horizontal.render(&across);
        vertical.render(&down);
    }
    state.counters["ticks"] = double(horizontal.tickLayout().ticks.size() + vertical.tickLayout().ticks.size());
}

// The property window's tooltip texts without its window.
struct TooltipEditors : CanvasEditorsServices {
    QVariantMap getDataInfo() const override { return {}; }
    void setSaveEffect(const ImageEffect&) override {}
    QString Tooltips(const QVariantMap& attributes) const override
    {
        return editors::tooltipText(attributes, TKRUtils::getSettingUnitType());
    }
};

void BM_MakeTooltip(benchmark::State& state)
{
    TooltipEditors editors;
    CanvasEditorsServices::Scoped guard(&editors);
    TKRDocumentView& view = *mousePage().view;
    for (auto _ : state)
        view.makeTooltip();
    state.counters["areas"] = double(view.toolTipAreaCount());
}

QStringList& dropPaths()
{
    static QStringList paths;
    return paths;
}

void makeDropPhotos(const QString& folder)
{
    const QString photoFolder = folder + QStringLiteral("/drop");
    QDir().mkpath(photoFolder);
    const QStringList photos = benchsupport::writePhotos(photoFolder, 3, QSize(6000, 4000));
    for (int i = 0; i < 50; ++i) {
        const QString link = photoFolder + QStringLiteral("/dropped%1.jpg").arg(i);
        QFile::link(photos.at(i % photos.size()), link);
        dropPaths().append(link);
    }
}

void BM_DropFiftyPhotosToFirstRepaint(benchmark::State& state)
{
    auto target = benchsupport::newPage();
    TKRDocumentView canvas;
    canvas.setPageObject(target);
    canvas.calcViewSize(QRectF(0, 0, 1200, 900), true);
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : dropPaths())
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        target->removeObjectAbsolutely(target->getObjectArray(), false);
        target->undoManager().removeAllActions();
        state.ResumeTiming();
        canvas.performDragOperation(&data, nullptr, QPointF(40, 40), 0);
        QPainter painter(&image);
        canvas.drawRect(painter, QRectF(image.rect()));
    }
    state.counters["objects"] = double(target->objectCount());
}

void BM_DropHeaderReads(benchmark::State& state)
{
    for (auto _ : state) {
        int accepted = 0;
        for (const QString& path : dropPaths())
            accepted += TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path);
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["files"] = double(dropPaths().size());
}

void BM_ArrowKeyStep(benchmark::State& state)
{
    QImage image = prepare(1);
    TKRPageObject& p = *page();
    p.setUnitType(1);
    p.resetSelectedObjects();
    for (qint64 i = 0; i < 100; ++i)
        p.selectObject(i, true);
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view().get(), &first);
    for (auto _ : state) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(view().get(), &repeat);
        repaint(image, QRectF(image.rect()));
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(view().get(), &release);
    p.undoManager().undo();
    p.resetSelectedObjects();
}

} // namespace

BENCHMARK(BM_ArrowKeyStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropFiftyPhotosToFirstRepaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DropHeaderReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragOneObject)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RulersRepaint)->Arg(15)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeTooltip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandDragEvent)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    benchsupport::useSrgbBook();

    makePage(home.path());
    makeMousePage(home.path());
    makeRulerPage();
    makeDropPhotos(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rulerPage().scroll.reset();
    view().reset();
    page().reset();
    mousePage().view.reset();
    mousePage().page.reset();
    return 0;
}
