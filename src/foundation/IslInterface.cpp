/*
 * Turns an image and a tone record into an adjusted premultiplied RGBA image. The settings are
 * worked out once into a Chain, which the bands of rows then share read-only. Within a band each
 * row is read as bytes, mixed and tinted, taken to linear light for exposure and HSV, optionally
 * sharpened across its neighbours, then encoded, passed through the output curve and limited by
 * its alpha. Bands write disjoint output rows and own their scratch memory, so they need no locks;
 * a shared flag reports a band that ran out of memory.
 */
#include "foundation/IslInterface.h"

#include "foundation/IslEMacGlue.h"
#include "foundation/ToneKit.h"
#include "platform/HandOver.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

using namespace foundation;

namespace {

// The decoders' own limit: nothing larger is ever a photo of ours.
constexpr qint64 kMaxPixels = 256LL * 1024 * 1024;
// Below this many pixels the rows are not worth sharing out.
constexpr qint64 kSharedFrom = 64 * 1024;

// Must agree with the cases of readRow: a format added only here would fall into its default
// branch and be copied as RGBA bytes.
bool readAsItStands(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGB32:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// One source row as R, G, B, A bytes; formats without alpha are opaque.
void readRow(QImage::Format format, const uchar* line, int width, uchar* rgba)
{
    switch (format) {
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888: {
        // RGBX pixels take four bytes, but the fourth is padding and is skipped, not read as
        // alpha.
        const int step = format == QImage::Format_RGB888 ? 3 : 4;
        for (int x = 0; x < width; ++x, line += step, rgba += 4) {
            rgba[0] = line[0];
            rgba[1] = line[1];
            rgba[2] = line[2];
            rgba[3] = 255;
        }
        break;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        const bool opaque = format == QImage::Format_RGB32;
        // QRgb is a native 32-bit value, so qRed and its siblings find the channels whatever the
        // machine's byte order.
        const auto* p = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width; ++x, rgba += 4) {
            const QRgb c = p[x];
            rgba[0] = uchar(qRed(c));
            rgba[1] = uchar(qGreen(c));
            rgba[2] = uchar(qBlue(c));
            rgba[3] = opaque ? 255 : uchar(qAlpha(c));
        }
        break;
    }
    default: // RGBA8888_Premultiplied
        std::memcpy(rgba, line, std::size_t(width) * 4);
        break;
    }
}

// The record's steps, prepared once per image.
struct Chain {
    explicit Chain(const IslToneSettings& settings, const platform::ColorSpaceRef& space)
        : values(toneValues(settings))
        , curves(space)
    {
        mixer = !isIdentityChannelMixer(values.channelmixer, values.monochrome);
        if (mixer)
            mixerTables = channelMixerTables(values.channelmixer, values.monochrome);
        tint = sepiaTint(values.tone, values.color, values.bright);
        exposure = values.exposure != 0.f;
        // A percentage around zero becomes a factor: 50 gives 1.5, 0 gives 1 and -100 gives 0,
        // which is black.
        exposureFactor = (values.exposure + 100.f) / 100.f;
        // Sepia takes tone, colour and brightness as its tint instead.
        hsv = !values.unify && (values.tone != 0.f || values.color != 0.f || values.bright != 0.f);
        sharpen = values.sharpe != 0.f;
        // The fraction is dropped before the sign is put back: -37.6 gives a strength of 37 and an
        // amount of -0.37.
        const float strength = std::trunc(std::fabs(values.sharpe));
        sharpenAmount = (values.sharpe > 0.f ? strength : -strength) / 100.f;
        // Fills the table and tells whether it is to be used; back() looks at it only when this is
        // true.
        curve = outputCurve(values.gamma, values.contrust, curveTable);
    }

    ToneValues values;
    ToneCurves curves;
    bool mixer = false;
    ChannelMixerTables mixerTables;
    SepiaTint tint;
    bool exposure = false;
    float exposureFactor = 1;
    bool hsv = false;
    bool sharpen = false;
    float sharpenAmount = 0;
    bool curve = false;
    std::array<uchar, 256> curveTable{};
};

// Borrowed pointers only: the chain, the source and the output belong to newFilterImage, which
// waits for every band before they go.
struct Job {
    const Chain* chain;
    QImage::Format format;
    const uchar* source;
    qsizetype sourceStride;
    uchar* output;
    qsizetype outputStride;
    int width;
    int height;
};

// Adjusts the rows of one band. Sharpening needs kSharpenRadius rows beyond
// either end of the band; those pass the steps before it again, in a ring of
// the last rows made.
class BandWorker {
public:
    explicit BandWorker(const Job& job)
        : m_job(job)
        , m_chain(*job.chain)
        , m_width(job.width)
        , m_rgba(std::size_t(job.width) * 4)
    {
        // Only the sepia step needs these: toned as RGBA bytes, sepia as three float planes.
        if (m_chain.values.unify) {
            m_toned.resize(std::size_t(m_width) * 4);
            m_sepia.resize(std::size_t(m_width) * 3);
        }
    }

    // Makes output rows y0 up to but not including y1. Without sharpening one row buffer serves
    // them all in turn.
    void run(int y0, int y1)
    {
        if (!m_chain.sharpen) {
            std::vector<float> planes(std::size_t(m_width) * 3);
            std::vector<uchar> alpha(static_cast<std::size_t>(m_width));
            const LinearRow row = rowOf(planes.data());
            for (int y = y0; y < y1; ++y) {
                front(y, row, alpha.data());
                back(y, row, alpha.data());
            }
            return;
        }
        constexpr int radius = kSharpenRadius;
        // A row needs itself and radius rows on either side, so this many consecutive rows fall
        // into distinct slots of y % ring. Fewer slots would overwrite a neighbour still needed.
        constexpr int ring = 2 * radius + 1;
        const std::size_t plane = std::size_t(m_width);
        // Laid out by slot, then channel, then x. The blurred rows are kept apart from the
        // unblurred ones, so sharpening a row does not disturb what later rows read.
        std::vector<float> rows(ring * 3 * plane);
        std::vector<float> blurred(ring * 3 * plane);
        std::vector<uchar> alpha(ring * plane);
        std::vector<float> vertical(3 * plane);
        std::vector<float> padded(plane + 2 * radius);
        const int height = m_job.height;
        const SharpenKernel& kernel = sharpenKernel();

        // Next row to emit, trailing y by up to radius. Were the radius 2 and the height 100, row
        // 10 would go out once y is 12, and rows 97, 98 and 99 together at y 99, since nothing
        // lies below them.
        int next = y0;
        const int last = std::min(height, y1 + radius);
        for (int y = std::max(0, y0 - radius); y < last; ++y) {
            const std::size_t slot = std::size_t(y % ring);
            front(y, rowOf(&rows[slot * 3 * plane]), &alpha[slot * plane]);
            for (std::size_t c = 0; c < 3; ++c)
                blurAlongRow(&rows[(slot * 3 + c) * plane], padded.data(), &blurred[(slot * 3 + c) * plane], m_width);
            // Emit every row whose neighbourhood is complete now.
            while (next < y1 && std::min(height - 1, next + radius) <= y) {
                const std::size_t at = std::size_t(next % ring);
                for (std::size_t c = 0; c < 3; ++c) {
                    const auto blurredRow = [&](int r) -> const float* {
                        // Beyond the top or bottom of the image the edge row is repeated: row -1
                        // reads row 0. The clamp is to the image, not the band, so a band's edges
                        // leave no seam.
                        const auto from = std::size_t(std::clamp(r, 0, height - 1) % ring);
                        return &blurred[(from * 3 + c) * plane];
                    };
                    // The kernel is symmetric: rows at the same distance share one product.
                    float* __restrict sum = &vertical[c * plane];
                    const float* __restrict centre = blurredRow(next);
                    const float w0 = kernel[radius];
                    for (std::size_t x = 0; x < plane; ++x)
                        sum[x] = w0 * centre[x];
                    for (int k = 1; k <= radius; ++k) {
                        // Near an edge both pointers may name the same row; that is fine, as only
                        // sum is written.
                        const float* __restrict above = blurredRow(next - k);
                        const float* __restrict below = blurredRow(next + k);
                        const float w = kernel[std::size_t(radius + k)];
                        for (std::size_t x = 0; x < plane; ++x)
                            sum[x] += w * (above[x] + below[x]);
                    }
                    unsharpMask(&rows[(at * 3 + c) * plane], sum, m_width, m_chain.sharpenAmount);
                }
                back(next, rowOf(&rows[at * 3 * plane]), &alpha[at * plane]);
                ++next;
            }
        }
    }

private:
    LinearRow rowOf(float* planes) const
    {
        // Three planes of m_width floats one after another; the buffer behind the pointer must
        // hold all three.
        return {planes, planes + m_width, planes + 2 * std::size_t(m_width)};
    }

    // Source row y through every step before sharpening, into linear light.
    void front(int y, const LinearRow& row, uchar* alpha)
    {
        uchar* rgba = m_rgba.data();
        readRow(m_job.format, m_job.source + y * m_job.sourceStride, m_width, rgba);
        // Alpha is set aside here because the linear planes carry only three channels; back() puts
        // it in again.
        for (int x = 0; x < m_width; ++x)
            alpha[x] = rgba[4 * x + 3];
        if (m_chain.mixer)
            applyChannelMixer(m_chain.mixerTables, rgba, rgba, m_width);
        // The tint is made on a linear copy and blended into the bytes, so rgba must still hold
        // the untinted levels when blendSepia reads it.
        if (m_chain.values.unify) {
            const LinearRow sepia = rowOf(m_sepia.data());
            m_chain.curves.decode(rgba, sepia, m_width);
            sepiaTone(sepia, m_width, m_chain.tint);
            m_chain.curves.encode(sepia, m_toned.data(), m_width);
            blendSepia(rgba, m_toned.data(), rgba, m_width);
        }
        m_chain.curves.decode(rgba, row, m_width);
        if (m_chain.exposure)
            scaleLinear(row, m_width, m_chain.exposureFactor);
        // Tone is passed as a whole number, colour and brightness as factors: 20 gives 1.2, -100
        // gives 0.
        if (m_chain.hsv)
            adjustHsv(row, m_width, std::trunc(m_chain.values.tone), (m_chain.values.color + 100.f) / 100.f,
                      (m_chain.values.bright + 100.f) / 100.f);
    }

    // Linear row y back to levels, through the output curve, under its alpha.
    void back(int y, const LinearRow& row, const uchar* alpha)
    {
        uchar* out = m_job.output + y * m_job.outputStride;
        // Colours land four bytes apart in the output row; the loop below then finishes them in
        // place and sets the fourth byte.
        m_chain.curves.encode(row, out, m_width);
        const uchar* table = m_chain.curveTable.data();
        for (int x = 0; x < m_width; ++x, out += 4) {
            const uchar a = alpha[x];
            for (int c = 0; c < 3; ++c) {
                const uchar v = m_chain.curve ? table[out[c]] : out[c];
                // A premultiplied colour can never exceed its alpha.
                out[c] = std::min(v, a);
            }
            out[3] = a;
        }
    }

    const Job& m_job;
    const Chain& m_chain;
    const int m_width;
    std::vector<uchar> m_rgba;
    std::vector<uchar> m_toned;
    std::vector<float> m_sepia;
};

} // namespace

void IslInterface::initializeIslLibrary() { IslEMacGlue::Initialize(); }

void IslInterface::finalizeIslLibrary() { IslEMacGlue::Finalize(); }

QImage IslInterface::newFilterImage(const QImage& image, const platform::ColorSpaceRef& colorSpace,
                                    const IslToneSettings& filter)
{
    // With the tone switched off the caller gets the same image in its own format, not converted
    // to premultiplied RGBA.
    if (filter.isEnableTone == 0)
        return image;
    const int width = image.width();
    const int height = image.height();
    // The product is taken in 64 bits, since width times height can overflow an int. 16384 by
    // 16384 is exactly the limit and still passes.
    if (image.isNull() || width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return {};

    // Other layouts, and straight alpha, become premultiplied RGBA first: a
    // straight colour read as premultiplied would brighten every
    // half-transparent pixel.
    const QImage source = readAsItStands(image.format())
        ? image
        : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Starts with undefined pixels; the bands together must write every row.
    QImage output(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (source.isNull() || output.isNull())
        return {};
    output.setDotsPerMeterX(image.dotsPerMeterX());
    output.setDotsPerMeterY(image.dotsPerMeterY());

    const Chain chain(filter, colorSpace);
    // bits() is called once, before any band starts, so the threads only ever see a plain pointer
    // and never touch the QImage itself.
    const Job job{&chain,      source.format(),       source.constBits(), source.bytesPerLine(),
                  output.bits(), output.bytesPerLine(), width,              height};

    // Holding the shared pointer to the end keeps the pool alive if Finalize runs meanwhile.
    // Without a host the global pool does the work.
    const auto host = IslEMacGlue::host();
    QThreadPool* pool = host ? host.get() : QThreadPool::globalInstance();
    int bands = 1;
    if (qint64(width) * height >= kSharedFrom) {
        // Sharpening repeats a few rows at each band's ends: fewer, taller bands.
        const int perThread = chain.sharpen ? 2 : 4;
        // With 8 threads and no sharpening, 3000 rows give min(32, 187) = 32 bands and 300 rows
        // give 18. A wide image of 10 rows gives 0, which the clamp raises to 1.
        const int minRows = chain.sharpen ? 8 * kSharpenRadius : 16;
        bands = std::clamp(std::min(pool->maxThreadCount() * perThread, height / minRows), 1, height);
    }
    // Scratch rows of very wide images may not fit in memory: then there is no result.
    std::atomic<bool> failed{false};
    // The pool's threads take the bands and give them back through Qt's own
    // locks: the edges are marked for the thread sanitizer.
    const auto runBand = [&job, &failed](const std::pair<int, int>& band) {
        platform::tookOver(&job);
        try {
            // Built inside the try because its constructor allocates too.
            BandWorker(job).run(band.first, band.second);
        } catch (const std::bad_alloc&) {
            // The other bands carry on; their rows are dropped with the output once all are done.
            failed = true;
        }
        platform::handOver(&failed);
    };
    if (bands == 1) {
        runBand({0, height});
    } else {
        std::vector<std::pair<int, int>> ranges;
        // Each band ends where the next begins: 10 rows in 3 bands make 0-3, 3-6 and 6-10. The
        // 64-bit product keeps height * i from overflowing.
        for (int i = 0; i < bands; ++i)
            ranges.emplace_back(int(qint64(height) * i / bands), int(qint64(height) * (i + 1) / bands));
        platform::handOver(&job);
        // Returns only when every band has finished, which is what lets runBand refer to locals of
        // this call.
        QtConcurrent::blockingMap(pool, ranges, runBand);
        platform::tookOver(&failed);
    }
    if (failed)
        return {};
    return output;
}
