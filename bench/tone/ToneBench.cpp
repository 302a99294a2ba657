// Tone adjustment of a 24-megapixel photo: the whole chain with every step on
// and the channel mixer alone, next to a plain copy of the same buffer. All
// figures are megapixels per second: "MP/s" of wall time (the chain uses every
// core, the mixer and the copy one) and "MP/cpu-s" of the process's processor
// time over all its threads, which a busy machine disturbs less.

#include "foundation/IslInterface.h"
#include "foundation/ToneKit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const QImage& photo()
{
    static const QImage image = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
        QPainter p(&image);
        QLinearGradient g(0, 0, kWidth, kHeight);
        g.setColorAt(0, QColor::fromHsv(30, 180, 230));
        g.setColorAt(1, QColor::fromHsv(210, 160, 90));
        p.fillRect(image.rect(), g);
        p.end();
        QRandomGenerator rng(7);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kWidth * 4; ++x) {
                if (x % 4 != 3)
                    row[x] = uchar(qBound(0, row[x] + int(rng.bounded(24u)) - 12, 255));
            }
        }
        return image;
    }();
    return image;
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the body once per iteration and sets both rates.
template <typename Body>
void measure(benchmark::State& state, Body body)
{
    const double start = processSeconds();
    for (auto _ : state)
        body();
    const double megapixels = double(kWidth) * kHeight / 1e6;
    state.counters["MP/s"] = benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
    const double cpu = processSeconds() - start;
    if (cpu > 0)
        state.counters["MP/cpu-s"] = megapixels * double(state.iterations()) / cpu;
}

void BM_PlainCopy(benchmark::State& state)
{
    const QImage& image = photo();
    QImage target(image.size(), image.format());
    uchar* bits = target.bits();
    measure(state, [&] {
        std::memcpy(bits, image.constBits(), std::size_t(image.sizeInBytes()));
        benchmark::DoNotOptimize(bits);
    });
}

void BM_MixerAlone(benchmark::State& state)
{
    const QImage& image = photo();
    QImage target(image.size(), image.format());
    const std::array<float, 12> coefficients{90, 20, -10, 5, 80, 15, -5, 10, 95, 33, 33, 33};
    measure(state, [&] {
        const auto tables = foundation::channelMixerTables(coefficients, false);
        for (int y = 0; y < kHeight; ++y)
            foundation::applyChannelMixer(tables, image.constScanLine(y), target.scanLine(y), kWidth);
        benchmark::DoNotOptimize(target.bits());
    });
}

foundation::IslToneSettings everyStep()
{
    foundation::IslToneSettings s;
    s.isEnableTone = 1;
    s.toneColorExposure = 20;
    s.toneColorGamma = 1.2;
    s.toneColorTone = 10;
    s.toneColorColor = 15;
    s.toneColorBright = -5;
    s.toneColorContrust = 25;
    s.toneColorSharpe = 40;
    s.channelmixer = {90, 20, -10, 5, 80, 15, -5, 10, 95, 33, 33, 33};
    return s;
}

void chain(benchmark::State& state, const foundation::IslToneSettings& settings)
{
    const QImage& image = photo();
    measure(state, [&] {
        const QImage out = IslInterface::newFilterImage(image, nullptr, settings);
        if (out.isNull())
            state.SkipWithError("no image");
        benchmark::DoNotOptimize(out.constBits());
    });
}

void BM_WholeChain(benchmark::State& state) { chain(state, everyStep()); }

// Every step but sharpening and sepia: what most edits cost.
void BM_ChainWithoutSharpening(benchmark::State& state)
{
    foundation::IslToneSettings s = everyStep();
    s.toneColorSharpe = 0;
    chain(state, s);
}

// Sepia in place of the HSV step, with sharpening.
void BM_SepiaChain(benchmark::State& state)
{
    foundation::IslToneSettings s = everyStep();
    s.toneColorUnify = true;
    chain(state, s);
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_MixerAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ChainWithoutSharpening)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SepiaChain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The kit is not started: that would empty the user's cache folder. The
    // chain then runs on the application's shared threads, as many.
    std::printf("%dx%d RGBA, %d worker threads for the chain\n", kWidth, kHeight, QThread::idealThreadCount());
    std::fflush(stdout);
    photo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
