// The fit search of a text box, which every canvas draw of a text runs: a
// three-line text fitted into a box, horizontal, vertical and with equal
// spacing, next to one plain layout of the same text. The ratio of a search to
// the plain layout is the figure to watch; a box that still fits the current
// size should cost about one layout.
//
// Then whole draws of the same text: on the canvas at zoom 1, and into an
// 800-dpi box as wide as an A4 page as the order file's text masks are drawn,
// each next to a plain QPainter::drawText of the text at the same size.

#include "model/objects/TKRTextObject.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kText = QStringLiteral("A photo book\nof the summer\nby the sea");
constexpr double kP800 = 800.0 * 14 / 72; // 14 points at 72 dpi

enum Mode { Horizontal, Vertical, EqualSpacing };

std::unique_ptr<TKRTextObject> makeText(Mode mode)
{
    auto t = std::make_unique<TKRTextObject>();
    t->changeTextFont(QStringLiteral("DejaVuSans"));
    t->setFontPointSizeFor1stEdit(14, 14, kP800);
    t->setText(kText);
    if (mode == Vertical)
        t->changeTextDirection(true);
    if (mode == EqualSpacing)
        t->changeTextAlignment(0, true);
    return t;
}

// The box the text needs at its size, in 800-dpi pixels.
QSizeF boxOf(const TKRTextObject& t, double size)
{
    const auto setter = TKRTextObject::newFrameSetter(t.text(), t.fontFamily(), size, false, false, std::nullopt,
                                                      nullptr, t.kerning(), t.align(), t.isVerticalText(),
                                                      t.isEqualSpacing(), t.equalSpacingArray());
    return TKRTextObject::getStringSize(setter, t.isVerticalText(), size, t.kerning(), t.isEqualSpacing(),
                                        t.equalSpacingArray(), t.text());
}

void BM_PlainLayout(benchmark::State& state)
{
    for (auto _ : state) {
        const auto setter = TKRTextObject::newFrameSetter(kText, QStringLiteral("DejaVuSans"), kP800, false, false,
                                                          std::nullopt, nullptr, 0, 0, state.range(0) == Vertical,
                                                          false, {});
        benchmark::DoNotOptimize(setter.createFrame(QSizeF(32766, 32766)).lineCount());
    }
}

void BM_FitSearch(benchmark::State& state)
{
    const auto t = makeText(Mode(state.range(0)));
    // A box half as large again as the text: a full search.
    const QSizeF box = boxOf(*t, kP800 * 1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(t->getFitPointSizeFor(box, kP800));
}

void BM_FitUnchangedBox(benchmark::State& state)
{
    const auto t = makeText(Mode(state.range(0)));
    const QSizeF box = boxOf(*t, kP800);
    for (auto _ : state)
        benchmark::DoNotOptimize(t->getFitPointSizeFor(box, kP800));
}

void BM_EqualSpacingList(benchmark::State& state)
{
    const auto t = makeText(EqualSpacing);
    const QSizeF box = boxOf(*t, kP800 * 1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(t->getEqualSpacingSizeArrayFor(box).size());
}

// ---- draws ----

constexpr double kScreenRatio = 96.0 / 25400; // a 96-dpi canvas at zoom 1
constexpr double kA4Width = 210.0 / 25.4 * 800; // 800-dpi pixels

QRectF frameAt(const TKRTextObject& t, double displayRatio)
{
    return {0, 0, t.getRect().width() * displayRatio, t.getRect().height() * displayRatio};
}

QImage targetFor(const QRectF& frame)
{
    QImage image(frame.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The face at a pixel size, as QPainter::drawText would be given it.
QFont plainFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(pixelSize + 0.5));
    return font;
}

void BM_CanvasDraw(benchmark::State& state)
{
    const auto t = makeText(Mode(state.range(0)));
    const QRectF frame = frameAt(*t, kScreenRatio);
    QImage image = targetFor(frame);
    QPainter painter(&image);
    t->drawSelect(false, false, false, false, false, false);
    for (auto _ : state)
        t->drawObject(painter, frame, frame, kScreenRatio, 1, 350, false, true);
}

void BM_CanvasPlainDrawText(benchmark::State& state)
{
    const auto t = makeText(Horizontal);
    const QRectF frame = frameAt(*t, kScreenRatio);
    QImage image = targetFor(frame);
    QPainter painter(&image);
    painter.setFont(plainFont(t->fontPointSizeFor800DPI() * kScreenRatio * 25400 / 800));
    for (auto _ : state)
        painter.drawText(frame, Qt::AlignLeft, kText);
}

// The text sized so that its box is as wide as an A4 page at 800 dpi.
std::unique_ptr<TKRTextObject> pageWideText()
{
    auto t = makeText(Horizontal);
    const double width = boxOf(*t, kP800).width();
    t->setFontPointSizeFor1stEdit(14, 14, kP800 * kA4Width / width);
    t->setText(kText);
    return t;
}

void BM_OutputDraw800Dpi(benchmark::State& state)
{
    const auto t = pageWideText();
    const double oneToOne = 800.0 / 25400;
    const QRectF frame = frameAt(*t, oneToOne);
    QImage image = targetFor(frame);
    QPainter painter(&image);
    for (auto _ : state)
        t->drawObjectForPDF(painter, frame);
    state.counters["width"] = frame.width();
}

void BM_OutputPlainDrawText800Dpi(benchmark::State& state)
{
    const auto t = pageWideText();
    const QRectF frame = frameAt(*t, 800.0 / 25400);
    QImage image = targetFor(frame);
    QPainter painter(&image);
    painter.setFont(plainFont(t->fontPointSizeFor800DPI()));
    for (auto _ : state)
        painter.drawText(frame, Qt::AlignLeft, kText);
}

} // namespace

BENCHMARK(BM_CanvasDraw)->Arg(Horizontal)->Arg(Vertical)->Arg(EqualSpacing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasPlainDrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutputDraw800Dpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutputPlainDrawText800Dpi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLayout)->Arg(Horizontal)->Arg(Vertical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitSearch)->Arg(Horizontal)->Arg(Vertical)->Arg(EqualSpacing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitUnchangedBox)->Arg(Horizontal)->Arg(Vertical)->Arg(EqualSpacing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualSpacingList)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
