/*
 * Turns a record's tone settings into bounded floats and applies them to rows of pixels. The
 * channel mixer, the sepia blend and the output curve deal in 8-bit levels, while exposure, HSV,
 * sepia toning and sharpening work on linear floats that ToneCurves::decode produces and
 * ToneCurves::encode turns back into levels. Linear steps may leave values outside 0 to 1, and
 * encode brings them back into range. Tables are built once per setting or profile and only read
 * afterwards; the luminance tables and the blur kernel are shared by all callers.
 */
#include "foundation/ToneKit.h"

#include <algorithm>
#include <cmath>

namespace foundation {

namespace {

// NaN gives the default; clamping happens in double precision, before the
// narrowing, so that no value is out of range for a float.
float within(double value, double min, double max, float def)
{
    if (std::isnan(value))
        return def;
    return float(std::clamp(value, min, max));
}

constexpr std::array<float, 12> kMixerDefaults{100, 0, 0, 0, 100, 0, 0, 0, 100, 33, 33, 33};

// NaN fails the first comparison and gives 0, so an index worked out from the result stays inside
// its table.
inline float clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

// Channel n (5 red, 3 green, 1 blue) of HSV to RGB with the hue in sixths of
// the circle (0-6): v - v s max(0, min(k, 4 - k, 1)), k = (n + h) mod 6.
inline float hsvChannel(float n, float h, float s, float v)
{
    // With n at most 5 and h below 6, a single subtraction of 6 does for the modulo. Pure red (h
    // 0, s 1, v 1) gives k 5, 3 and 1, ramps 0, 1 and 1, and so the channels 1, 0, 0.
    float k = n + h;
    k = k >= 6.f ? k - 6.f : k;
    float ramp = 4.f - k;
    ramp = k < ramp ? k : ramp;
    ramp = ramp < 1.f ? ramp : 1.f;
    ramp = ramp > 0.f ? ramp : 0.f;
    return v - v * s * ramp;
}

} // namespace

ToneValues toneValues(const IslToneSettings& settings)
{
    ToneValues v;
    v.exposure = within(settings.toneColorExposure, -100, 100, 0);
    // Zero has to be caught before the clamp, which would turn it into 0.1. The lower bound is
    // 0.1f widened to double, so a clamped value narrows back to exactly 0.1f.
    v.gamma = settings.toneColorGamma == 0 ? 1.f : within(settings.toneColorGamma, double(0.1f), 10, 1);
    v.tone = within(settings.toneColorTone, -180, 180, 0);
    v.color = within(settings.toneColorColor, -100, 100, 0);
    v.bright = within(settings.toneColorBright, -100, 100, 0);
    v.contrust = within(settings.toneColorContrust, -100, 100, 0);
    v.sharpe = within(settings.toneColorSharpe, -100, 100, 0);
    v.unify = settings.toneColorUnify;
    // The limit of 200 keeps a product with a level within 51,000 either way, so the sum of three
    // stays far inside a qint32.
    for (std::size_t i = 0; i < v.channelmixer.size(); ++i)
        v.channelmixer[i] = within(settings.channelmixer[i], -200, 200, kMixerDefaults[i]);
    v.monochrome = settings.channelmixerMonochrome;
    return v;
}

// ---- Channel mixer ----------------------------------------------------------------

ChannelMixerTables channelMixerTables(const std::array<float, 12>& coefficients, bool monochrome)
{
    ChannelMixerTables tables;
    // The mode travels with the tables: the range of the other mode stays zero, and reading it
    // would give black.
    tables.monochrome = monochrome;
    const int first = monochrome ? IslToneSettings::GrayR : IslToneSettings::RedR;
    const int last = monochrome ? IslToneSettings::GrayB : IslToneSettings::BlueB;
    for (int c = first; c <= last; ++c) {
        const float m = coefficients[std::size_t(c)];
        auto& table = tables.products[std::size_t(c)];
        for (int i = 0; i < 256; ++i) {
            // Truncation happens per product, not on the sum: 33.5 times 3 is 100.5 and is stored
            // as 100. Adding first and truncating later could move a result by one level.
            const float product = m * float(i);
            table[std::size_t(i)] = qint32(product);
        }
    }
    return tables;
}

// Gray output never counts as identity, and in colour mode the gray coefficients have no say.
// Exact comparison is enough, since 100 times a level, divided by 100, gives that level back.
bool isIdentityChannelMixer(const std::array<float, 12>& coefficients, bool monochrome)
{
    if (monochrome)
        return false;
    for (int c = IslToneSettings::RedR; c <= IslToneSettings::BlueB; ++c) {
        if (coefficients[std::size_t(c)] != kMixerDefaults[std::size_t(c)])
            return false;
    }
    return true;
}

void applyChannelMixer(const ChannelMixerTables& tables, const uchar* in, uchar* out, int pixels)
{
    const auto& t = tables.products;
    if (tables.monochrome) {
        const auto &gr = t[IslToneSettings::GrayR], &gg = t[IslToneSettings::GrayG], &gb = t[IslToneSettings::GrayB];
        for (int i = 0; i < pixels; ++i, in += 4, out += 4) {
            // All four bytes are read before the first write, which is what lets in and out be the
            // same row.
            const uchar r = in[0], g = in[1], b = in[2], a = in[3];
            // With 33 for each gray share, white gives 3 * 8415 = 25,245 and so level 252, not
            // 255.
            const auto y = uchar(channelMixerLevel(gr[r] + gg[g] + gb[b]));
            out[0] = y;
            out[1] = y;
            out[2] = y;
            out[3] = a;
        }
        return;
    }
    const auto &rr = t[IslToneSettings::RedR], &rg = t[IslToneSettings::RedG], &rb = t[IslToneSettings::RedB];
    const auto &gr = t[IslToneSettings::GreenR], &gg = t[IslToneSettings::GreenG], &gb = t[IslToneSettings::GreenB];
    const auto &br = t[IslToneSettings::BlueR], &bg = t[IslToneSettings::BlueG], &bb = t[IslToneSettings::BlueB];
    for (int i = 0; i < pixels; ++i, in += 4, out += 4) {
        const uchar r = in[0], g = in[1], b = in[2], a = in[3];
        out[0] = uchar(channelMixerLevel(rr[r] + rg[g] + rb[b]));
        out[1] = uchar(channelMixerLevel(gr[r] + gg[g] + gb[b]));
        out[2] = uchar(channelMixerLevel(br[r] + bg[g] + bb[b]));
        out[3] = a;
    }
}

// ---- Sepia ------------------------------------------------------------------------

SepiaTint sepiaTint(float tone, float color, float bright)
{
    // The middle of each range lands on 127.5: tone 0 is half way round the hue circle, colour 0
    // is half saturation, and brightness 0 is the value sepiaTone treats as neutral.
    return {(tone + 180.f) / 360.f * 255.f, (color + 100.f) / 200.f * 255.f, (bright + 100.f) / 200.f * 255.f};
}

namespace {

struct LuminanceTables {
    std::array<double, 256> red{}, green{}, blue{};
    LuminanceTables()
    {
        for (int i = 0; i < 256; ++i) {
            // The three weights add up to 1.000001, so white comes to 255.000255 and truncates to
            // 255. A sum slightly below 1 would make it 254.
            red[std::size_t(i)] = i * 0.298912;
            green[std::size_t(i)] = i * 0.586611;
            blue[std::size_t(i)] = i * 0.114478;
        }
    }
};

const LuminanceTables& luminanceTables()
{
    // Built on the first call, which C++ makes thread-safe for a local static.
    static const LuminanceTables tables;
    return tables;
}

} // namespace

// The masks keep each index within the 256 entries, whatever int is passed.
int sepiaLuminance(int red, int green, int blue)
{
    const LuminanceTables& lum = luminanceTables();
    // Added blue, green, red, in that order: the sum must come out the same
    // to the last bit.
    return int(lum.blue[std::size_t(blue & 0xff)] + lum.green[std::size_t(green & 0xff)]
               + lum.red[std::size_t(red & 0xff)]);
}

void blendSepia(const uchar* mixed, const uchar* toned, uchar* out, int pixels)
{
    for (int i = 0; i < pixels; ++i, mixed += 4, toned += 4, out += 4) {
        // Taken before any write, because out may be the mixed row.
        const int l = sepiaLuminance(mixed[0], mixed[1], mixed[2]);
        const uchar a = mixed[3];
        // Each channel is a weighted mean of the luminance and the toned level, with l / 255 as
        // the luminance's weight; the mixed colours count only through l. For l = 128 and a toned
        // level of 255 the result is (16384 + 32385) / 255 = 191.
        for (int c = 0; c < 3; ++c)
            out[c] = uchar(std::min(255, (l * l + toned[c] * (255 - l)) / 255));
        out[3] = a;
    }
}

// ---- Output curve --------------------------------------------------------------------

bool outputCurve(float gamma, float contrast, std::array<uchar, 256>& table)
{
    // A gamma of 0 is no gamma: records read without one carry 0.
    const bool gammaOn = gamma != 1.f && gamma > 0.f;
    const bool contrastOn = contrast != 0.f;
    if (!gammaOn && !contrastOn)
        return false;
    // Contrast 100 gives exponent 2 and contrast 0 gives 1. At -100 the exponent is 0, which sends
    // every level to 0.5 and so to 128.
    const double exponent = (double(contrast) + 100.0) / 100.0;
    // Gamma comes first, then contrast bends the result around 0.5, the upper half mirroring the
    // lower. Gamma 2 alone lifts level 64 (0.251) to 0.501, stored as 128; contrast 100 alone
    // lowers it to 0.126, stored as 32.
    for (int x = 0; x < 256; ++x) {
        double v = x / 255.0;
        if (gammaOn)
            v = std::pow(v, 1.0 / double(gamma));
        if (contrastOn) {
            if (v < 0.5)
                v = 0.5 * std::pow(v / 0.5, exponent);
            else if (v > 0.5)
                v = 1.0 - 0.5 * std::pow((1.0 - v) / 0.5, exponent);
        }
        table[std::size_t(x)] = uchar(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    }
    return true;
}

// ---- Linear light ------------------------------------------------------------------

ToneCurves::ToneCurves(const platform::ColorSpaceRef& space)
{
    // A failed load may leave m_decode partly written; loading sRGB overwrites it.
    if (!space || !load(*space))
        load(*platform::ColorSpace::sRGB());
}

bool ToneCurves::load(const platform::ColorSpace& space)
{
    // The curve is sampled at the 256 levels for decoding, and at the 255 points half way between
    // neighbours, which become the borders for encoding.
    std::array<float, 256> levels;
    std::array<float, 255> halves;
    for (int i = 0; i < 256; ++i)
        levels[std::size_t(i)] = float(i) / 255.f;
    for (int i = 0; i < 255; ++i)
        halves[std::size_t(i)] = (float(i) + 0.5f) / 255.f;

    std::array<std::array<float, 255>, 3> thresholds;
    for (int c = 0; c < 3; ++c) {
        auto& decode = m_decode[std::size_t(c)];
        auto& t = thresholds[std::size_t(c)];
        if (!space.evaluateToneCurve(c, levels.data(), decode.data(), 256)
            || !space.evaluateToneCurve(c, halves.data(), t.data(), 255))
            return false;
        // A curve that is not finite or runs backwards cannot be inverted by
        // a table: the caller falls back to sRGB.
        for (float& v : decode) {
            if (!std::isfinite(v))
                return false;
            v = clamp01(v);
        }
        for (float& v : t) {
            if (!std::isfinite(v))
                return false;
            v = clamp01(v);
        }
        // Both sequences must rise, because the table walk below passes each threshold once and
        // never goes back. Equal neighbours are allowed.
        if (!std::is_sorted(decode.begin(), decode.end()) || !std::is_sorted(t.begin(), t.end()))
            return false;
    }

    // Each entry takes the level whose half-way points enclose its value, so
    // an encoded level is the nearest one in the profile's own scale.
    m_encode.assign(std::size_t(3) * kEncodeSize, 0);
    for (int c = 0; c < 3; ++c) {
        const auto& t = thresholds[std::size_t(c)];
        uchar* table = m_encode.data() + std::size_t(c) * kEncodeSize;
        // Carried from one entry to the next, since v and the thresholds both only rise: the inner
        // loop takes at most 255 steps per channel. As thresholds are clamped to 1, the last entry
        // always gets level 255.
        std::size_t level = 0;
        for (int k = 0; k < kEncodeSize; ++k) {
            // Entry k stands for the square of its position, undoing the square root that encode
            // takes: entry 8192 stands for a linear value of about 0.25.
            const float u = float(k) / float(kEncodeSize - 1);
            const float v = u * u;
            while (level < t.size() && t[level] <= v)
                ++level;
            table[k] = uchar(level);
        }
    }
    return true;
}

void ToneCurves::decode(const uchar* rgba, const LinearRow& row, int pixels) const
{
    const auto &r = m_decode[0], &g = m_decode[1], &b = m_decode[2];
    for (int i = 0; i < pixels; ++i, rgba += 4) {
        row.red[i] = r[rgba[0]];
        row.green[i] = g[rgba[1]];
        row.blue[i] = b[rgba[2]];
    }
}

void ToneCurves::encode(const LinearRow& row, uchar* rgba, int pixels) const
{
    const uchar* tr = m_encode.data();
    const uchar* tg = tr + kEncodeSize;
    const uchar* tb = tg + kEncodeSize;
    constexpr float scale = float(kEncodeSize - 1);
    // The table indexes are worked out a chunk at a time, where the compiler
    // can vectorise them; the look-ups follow.
    constexpr int kChunk = 64;
    int index[3][kChunk];
    for (int start = 0; start < pixels; start += kChunk) {
        const int n = std::min(kChunk, pixels - start);
        const float* __restrict red = row.red + start;
        const float* __restrict green = row.green + start;
        const float* __restrict blue = row.blue + start;
        for (int i = 0; i < n; ++i) {
            const float r = red[i], g = green[i], b = blue[i];
            const float m = r > g ? (r > b ? r : b) : (g > b ? g : b);
            // One factor for all three channels keeps their ratios: (2, 1, 0.5) becomes (1, 0.5,
            // 0.25). Clipping each alone would give (1, 1, 0.5), another hue.
            const float limit = m > 1.f ? 1.f / m : 1.f;
            // Adding 0.5 before the cast picks the nearest entry. clamp01 holds the index within 0
            // to 16383, for negative and NaN input too.
            index[0][i] = int(std::sqrt(clamp01(r * limit)) * scale + 0.5f);
            index[1][i] = int(std::sqrt(clamp01(g * limit)) * scale + 0.5f);
            index[2][i] = int(std::sqrt(clamp01(b * limit)) * scale + 0.5f);
        }
        uchar* out = rgba + std::size_t(start) * 4;
        for (int i = 0; i < n; ++i, out += 4) {
            out[0] = tr[index[0][i]];
            out[1] = tg[index[1][i]];
            out[2] = tb[index[2][i]];
        }
    }
}

void scaleLinear(const LinearRow& row, int pixels, float factor)
{
    // Nothing is clipped here, so a later step can still bring a highlight back below 1.
    for (int i = 0; i < pixels; ++i) {
        row.red[i] *= factor;
        row.green[i] *= factor;
        row.blue[i] *= factor;
    }
}

void adjustHsv(const LinearRow& row, int pixels, float hueDegrees, float saturation, float value)
{
    // Written without branches or library calls so that it vectorises: the
    // hue stays within -1 to 5 before the turn of at most half a circle.
    const float shift = hueDegrees / 60.f;
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    for (int i = 0; i < pixels; ++i) {
        const float r = red[i], g = green[i], b = blue[i];
        const float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        const float chroma = mx - mn;
        const float inv = 1.f / (chroma > 1e-30f ? chroma : 1e-30f);
        // Each candidate holds when its channel is the largest, in sixths of the circle: red -1 to
        // 1, green 1 to 3, blue 3 to 5. The floor under the divisor avoids a division by zero for
        // grays, which take hue 0.
        const float hr = (g - b) * inv, hg = (b - r) * inv + 2.f, hb = (r - g) * inv + 4.f;
        float h = chroma > 0.f ? (mx == r ? hr : mx == g ? hg : hb) : 0.f;
        h += shift;
        // One turn either way is enough while hueDegrees stays within 180 of zero. The order
        // matters: a tiny negative hue plus 6 can round to exactly 6, which the next line takes
        // back to 0.
        h = h < 0.f ? h + 6.f : h;
        h = h >= 6.f ? h - 6.f : h;
        // (0.8, 0.4, 0.4) has saturation 0.5; doubled, it reaches 1 and the pixel becomes (0.8, 0,
        // 0). The cap at 1 keeps the smaller channels from falling below zero.
        const float s0 = chroma / (mx > 1e-30f ? mx : 1e-30f) * saturation;
        const float s = s0 < 1.f ? s0 : 1.f;
        const float v = mx * value;
        red[i] = hsvChannel(5.f, h, s, v);
        green[i] = hsvChannel(3.f, h, s, v);
        blue[i] = hsvChannel(1.f, h, s, v);
    }
}

void sepiaTone(const LinearRow& row, int pixels, const SepiaTint& tint)
{
    // With hue and saturation fixed, HSV to RGB is the value times one factor per channel.
    const float h = std::clamp(tint.hue / 255.f, 0.f, 1.f) * 6.f;
    // A full turn is hue 0 again, and hsvChannel needs a hue below 6.
    const float hue = h >= 6.f ? 0.f : h;
    const float s = std::clamp(tint.saturation / 255.f, 0.f, 1.f);
    // A hue and saturation of 127.5 each give the factors 0.5, 1 and 1.
    const float fr = hsvChannel(5.f, hue, s, 1.f);
    const float fg = hsvChannel(3.f, hue, s, 1.f);
    const float fb = hsvChannel(1.f, hue, s, 1.f);
    const float brightness = std::max(0.f, tint.value / 255.f) * 2.f;
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    for (int i = 0; i < pixels; ++i) {
        // These weights are for linear light, unlike those sepiaLuminance applies to encoded
        // levels.
        const float y = (0.2126f * red[i] + 0.7152f * green[i] + 0.0722f * blue[i]) * brightness;
        // Capped before the factors are applied, so over-bright pixels still carry the tint.
        const float v = y < 1.f ? y : 1.f;
        red[i] = v * fr;
        green[i] = v * fg;
        blue[i] = v * fb;
    }
}

// ---- Sharpness -----------------------------------------------------------------------

const SharpenKernel& sharpenKernel()
{
    static const SharpenKernel kernel = [] {
        // Three standard deviations reach the kernel's rim.
        constexpr double sigma = (2 * kSharpenRadius + 1) / 6.0;
        std::array<double, 2 * kSharpenRadius + 1> w{};
        double sum = 0;
        for (int k = -kSharpenRadius; k <= kSharpenRadius; ++k) {
            w[std::size_t(k + kSharpenRadius)] = std::exp(-(k * k) / (2 * sigma * sigma));
            sum += w[std::size_t(k + kSharpenRadius)];
        }
        // Dividing by the sum makes the weights add up to 1, so a flat area keeps its level.
        SharpenKernel k{};
        for (std::size_t i = 0; i < k.size(); ++i)
            k[i] = float(w[i] / sum);
        return k;
    }();
    return kernel;
}

void blurAlongRow(const float* in, float* padded, float* out, int pixels)
{
    // An empty row has no edge pixel to repeat.
    if (pixels <= 0)
        return;
    // padded becomes ten copies of the first pixel, the row, and ten copies of the last, so p[x -
    // k] and p[x + k] exist for every x without a test at the edges.
    constexpr int r = kSharpenRadius;
    std::fill(padded, padded + r, in[0]);
    std::copy(in, in + pixels, padded + r);
    std::fill(padded + r + pixels, padded + 2 * r + pixels, in[pixels - 1]);
    // The kernel is symmetric: pixels at the same distance share one product.
    const SharpenKernel& kernel = sharpenKernel();
    const float* __restrict p = padded + r;
    float* __restrict o = out;
    const float w0 = kernel[r];
    for (int x = 0; x < pixels; ++x)
        o[x] = w0 * p[x];
    for (int k = 1; k <= r; ++k) {
        const float w = kernel[std::size_t(r + k)];
        for (int x = 0; x < pixels; ++x)
            o[x] += w * (p[x - k] + p[x + k]);
    }
}

void unsharpMask(float* values, const float* blurred, int pixels, float amount)
{
    // A value of 0.6 over a blurred 0.5 becomes 0.7 at amount 1 and 0.5 at amount -1. Overshoot
    // beyond 0 to 1 is left in.
    for (int i = 0; i < pixels; ++i)
        values[i] += amount * (values[i] - blurred[i]);
}

} // namespace foundation
