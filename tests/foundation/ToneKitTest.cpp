/*
 * Checks the arithmetic of tone adjustment, from the raw settings record to finished bytes. Two
 * forms of pixel data occur: the channel mixer and the sepia blend work on interleaved 8-bit RGBA,
 * while the HSV, sepia tone and curve code works on separate float planes in linear light, which
 * ToneCurves decodes from bytes and encodes back. The tests share no state, and small helpers
 * build coefficients, pixels and planes. Byte results are compared exactly because truncation and
 * rounding belong to the expected behaviour, whereas computed floats mostly get a small tolerance.
 */
#include "foundation/ToneKit.h"

#include "TestSupport.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

using namespace foundation;

namespace {

// Takes at most twelve values, since the copy has no bound of its own. Coefficients left out stay
// zero, so nine values describe a colour mix with an empty grey row.
std::array<float, 12> mixer(std::initializer_list<float> values)
{
    std::array<float, 12> m{};
    std::copy(values.begin(), values.end(), m.begin());
    return m;
}

// Three rows of red, green and blue shares in percent, one row per output channel, then the grey
// row that is read in monochrome mode.
const std::array<float, 12> kDefaultMixer{100, 0, 0, 0, 100, 0, 0, 0, 100, 33, 33, 33};

std::vector<uchar> pixel(int r, int g, int b, int a = 255) { return {uchar(r), uchar(g), uchar(b), uchar(a)}; }

// Owns three float planes of n pixels in one vector. The row holds bare pointers into it, for n =
// 256 at offsets 0, 256 and 512, so it is valid only while the Planes object lives and its vector
// is not resized.
struct Planes {
    explicit Planes(int n) : data(std::size_t(n) * 3) { }
    LinearRow row() { return {data.data(), data.data() + data.size() / 3, data.data() + 2 * data.size() / 3}; }
    std::vector<float> data;
};

} // namespace

// Values that are not numbers fall back to the neutral setting, while infinite or oversized ones
// are clamped to the nearest end of the range. A value within range, such as 55.5, passes
// unchanged.
TEST(ToneKit, RecordValuesAreCheckedBeforeUse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    IslToneSettings s;
    s.toneColorExposure = nan;
    s.toneColorGamma = 0;
    s.toneColorTone = 1e300;
    s.toneColorColor = -inf;
    s.toneColorSharpe = 55.5;
    s.channelmixer[IslToneSettings::RedR] = nan;
    s.channelmixer[IslToneSettings::GreenB] = 999;
    const ToneValues v = toneValues(s);
    EXPECT_EQ(v.exposure, 0.f);
    EXPECT_EQ(v.gamma, 1.f); // a record without a gamma
    EXPECT_EQ(v.tone, 180.f);
    EXPECT_EQ(v.color, -100.f);
    EXPECT_EQ(v.sharpe, 55.5f);
    EXPECT_EQ(v.channelmixer[IslToneSettings::RedR], 100.f);
    EXPECT_EQ(v.channelmixer[IslToneSettings::GreenB], 200.f);

    // A small positive gamma is clamped to 0.1, unlike 0, which counts as absent and becomes 1.
    s.toneColorGamma = 0.01;
    EXPECT_EQ(toneValues(s).gamma, 0.1f);
    s.toneColorGamma = nan;
    EXPECT_EQ(toneValues(s).gamma, 1.f);
}

TEST(ToneKit, MixerTablesTruncateEachProduct)
{
    // The products for inputs 0 to 4 are 0, 0.5, 1, 1.5 and 2, and the fractions are dropped
    // before anything is summed.
    const ChannelMixerTables half = channelMixerTables(mixer({0.5f}), false);
    EXPECT_EQ(std::vector<qint32>(half.products[0].begin(), half.products[0].begin() + 5),
              (std::vector<qint32>{0, 0, 1, 1, 2}));
    // -0.5 * 3 is -1.5 and becomes -1, where rounding down would give -2.
    const ChannelMixerTables negative = channelMixerTables(mixer({-0.5f}), false);
    EXPECT_EQ(negative.products[0][3], -1); // toward zero
    // 33 * 255 = 8415. The red coefficient is 100 here, yet its table stays zero in monochrome
    // mode.
    const ChannelMixerTables gray = channelMixerTables(kDefaultMixer, true);
    EXPECT_EQ(gray.products[IslToneSettings::GrayR][255], 8415);
    EXPECT_EQ(gray.products[IslToneSettings::RedR][255], 0); // only the mode's tables

    // Sums are in hundredths of a level: the level is the sum divided by 100, cut to a whole
    // number and limited to 0 to 255. Three grey products of 8415 make 25245, hence 252, and 25600
    // would be 256 without the limit.
    const struct {
        qint32 sum;
        int level;
    } cases[] = {{-100, 0}, {-99, 0}, {-1, 0}, {0, 0}, {199, 1}, {25245, 252}, {25500, 255}, {25599, 255}, {25600, 255}, {1000000, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(channelMixerLevel(c.sum), c.level);
    }
}

TEST(ToneKit, MixerAtDefaultsKeepsEveryPixel)
{
    EXPECT_TRUE(isIdentityChannelMixer(kDefaultMixer, false));
    // The same coefficients are no identity in monochrome mode, because the grey row then replaces
    // the colours.
    EXPECT_FALSE(isIdentityChannelMixer(kDefaultMixer, true));
    std::vector<uchar> in;
    for (int i = 0; i < 256; ++i) {
        // Odd factors modulo 256 reach all 256 levels in a different order, so blue and alpha are
        // covered completely and a mixed-up channel would show.
        const auto p = pixel(i, 255 - i, (i * 7) % 256, (i * 3) % 256);
        in.insert(in.end(), p.begin(), p.end());
    }
    std::vector<uchar> out(in.size());
    applyChannelMixer(channelMixerTables(kDefaultMixer, false), in.data(), out.data(), 256);
    EXPECT_EQ(out, in);
}

TEST(ToneKit, MixerRecombinesChannels)
{
    const struct {
        const char* name;
        std::array<float, 12> coefficients;
        bool monochrome;
        std::vector<uchar> in, out;
    } cases[] = {
        {"monochrome 33/33/33 white", kDefaultMixer, true, pixel(255, 255, 255, 200), pixel(252, 252, 252, 200)},
        {"monochrome from red only", mixer({0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0}), true, pixel(90, 10, 20), pixel(90, 90, 90)},
        {"swap red and blue", mixer({0, 0, 100, 0, 100, 0, 100, 0, 0}), false, pixel(10, 20, 30, 40), pixel(30, 20, 10, 40)},
        {"below zero", mixer({-200, 0, 0, 0, 100, 0, 0, 0, 100}), false, pixel(200, 20, 30), pixel(0, 20, 30)},
        {"above 255", mixer({200, 200, 0, 0, 100, 0, 0, 0, 100}), false, pixel(200, 20, 30), pixel(255, 20, 30)},
        {"halves", mixer({50, 50, 0, 0, 100, 0, 0, 0, 100}), false, pixel(3, 0, 0), pixel(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uchar> out = c.in;
        // Source and destination are the same buffer, so the mixer has to read a whole pixel
        // before writing it. Otherwise the swap case would give (30, 20, 30) instead of (30, 20,
        // 10).
        applyChannelMixer(channelMixerTables(c.coefficients, c.monochrome), out.data(), out.data(), 1);
        EXPECT_EQ(out, c.out);
    }
}

TEST(ToneKit, SepiaTintAndBlend)
{
    // The settings run from -180 to 180 for hue and from -100 to 100 for the other two. They are
    // mapped linearly to 0 to 255, so zero lands in the middle at 127.5.
    const SepiaTint neutral = sepiaTint(0, 0, 0);
    EXPECT_EQ(neutral.hue, 127.5f);
    EXPECT_EQ(neutral.saturation, 127.5f);
    EXPECT_EQ(neutral.value, 127.5f);
    const SepiaTint far = sepiaTint(180, -100, 100);
    EXPECT_EQ(far.hue, 255.f);
    EXPECT_EQ(far.saturation, 0.f);
    EXPECT_EQ(far.value, 255.f);

    EXPECT_EQ(sepiaLuminance(255, 255, 255), 255);
    EXPECT_EQ(sepiaLuminance(0, 0, 0), 0);
    // The fraction is cut off, as rounding would give 30.
    EXPECT_EQ(sepiaLuminance(100, 0, 0), 29); // 29.8912

    // The luminance L of the first picture weighs the result as (L * L + x * (255 - L)) / 255.
    // White therefore stays white under any tone and black takes the toned colour entirely. Alpha
    // comes from the first picture, which the 77 shows.
    for (const auto& toned : {pixel(0, 0, 0), pixel(255, 0, 128), pixel(17, 200, 90)}) {
        std::vector<uchar> out(4);
        blendSepia(pixel(255, 255, 255, 255).data(), toned.data(), out.data(), 1);
        EXPECT_EQ(out, pixel(255, 255, 255, 255));
        blendSepia(pixel(0, 0, 0, 77).data(), toned.data(), out.data(), 1);
        EXPECT_EQ(out, pixel(toned[0], toned[1], toned[2], 77));
    }
    // L = 127: (127 * 127 + x * 128) / 255 for x = 0, 255, 100.
    std::vector<uchar> out(4);
    blendSepia(pixel(127, 127, 128).data(), pixel(0, 255, 100).data(), out.data(), 1);
    EXPECT_EQ(out, pixel(63, 191, 113));
}

TEST(ToneKit, OutputCurve)
{
    std::array<uchar, 256> table{};
    // False means that the curve would change nothing, so no table is needed; a gamma of zero
    // counts as neutral too.
    EXPECT_FALSE(outputCurve(1, 0, table));
    EXPECT_FALSE(outputCurve(0, 0, table)); // no gamma at all

    // Positive contrast gives an S-shaped curve: the ends and the middle stay, darker levels sink
    // and lighter ones rise.
    ASSERT_TRUE(outputCurve(1, 50, table));
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    EXPECT_EQ(table[128], 128);
    for (int x : {20, 64, 100, 126})
        EXPECT_LT(table[std::size_t(x)], x) << x;
    for (int x : {130, 160, 200, 240})
        EXPECT_GT(table[std::size_t(x)], x) << x;
    ASSERT_TRUE(outputCurve(1, -100, table)); // exponent 0: everything mid grey
    EXPECT_EQ(table[10], 128);
    EXPECT_EQ(table[250], 128);

    // Gamma is applied as the exponent 1 / gamma on the level scaled to 0 to 1. Level 128 becomes
    // 255 * 0.502^(1 / 2.2), about 186.
    ASSERT_TRUE(outputCurve(2.2f, 0, table));
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(table[std::size_t(x)], std::lround(255 * std::pow(x / 255.0, 1 / 2.2f))) << x;
}

TEST(ToneKit, CurvesGiveEveryLevelBack)
{
    const struct {
        const char* name;
        platform::ColorSpaceRef space;
    } cases[] = {
        {"none", nullptr},
        {"sRGB", platform::ColorSpace::sRGB()},
        {"wide RGB", platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")))},
        {"gray", platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")))},
    };
    // Decoding and encoding must be exact inverses at 8 bits, also without a colour space and for
    // a grey profile. The planes carry no alpha, so those bytes are left at zero in both buffers
    // and the final comparison expects encode to leave them so.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToneCurves curves(c.space);
        std::vector<uchar> in(256 * 4), out(256 * 4, 0);
        for (int i = 0; i < 256; ++i) {
            in[std::size_t(i) * 4] = uchar(i);
            in[std::size_t(i) * 4 + 1] = uchar(255 - i);
            in[std::size_t(i) * 4 + 2] = uchar((i * 5) % 256);
        }
        Planes planes(256);
        curves.decode(in.data(), planes.row(), 256);
        EXPECT_LT(planes.row().red[128], 0.3f); // linear light: the middle level is dark
        EXPECT_GT(planes.row().red[128], 0.15f);
        curves.encode(planes.row(), out.data(), 256);
        EXPECT_EQ(out, in);
    }
}

TEST(ToneKit, EncodingKeepsTheHueOfTooBrightColours)
{
    const ToneCurves curves(nullptr);
    Planes planes(3);
    const LinearRow row = planes.row();
    // A colour above 1 is divided by its largest channel, which keeps the ratios. Clamping the
    // channels separately would turn (2, 1, 0.5) into (1, 1, 0.5), a yellow. Negative values end
    // at zero.
    const float values[3][3] = {{2.f, 1.f, 0.5f}, {4.f, 4.f, 4.f}, {-0.5f, 0.2f, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        row.red[i] = values[i][0];
        row.green[i] = values[i][1];
        row.blue[i] = values[i][2];
    }
    std::vector<uchar> out(12, 0);
    curves.encode(row, out.data(), 3);
    // (2, 1, 0.5) is (1, 0.5, 0.25) in linear light: sRGB levels 255, 188, 137.
    EXPECT_EQ(std::vector<uchar>(out.begin(), out.begin() + 3), (std::vector<uchar>{255, 188, 137}));
    EXPECT_EQ(std::vector<uchar>(out.begin() + 4, out.begin() + 7), (std::vector<uchar>{255, 255, 255}));
    EXPECT_EQ(out[8], 0);
}

TEST(ToneKit, HsvAdjustments)
{
    // Hue is a turn in degrees, saturation and value are factors. In the row that tops out, (0.8,
    // 0.4, 0.2) has saturation 0.75 and hue 20; doubled, the saturation stops at 1, which leaves
    // green at 0.8 * 20 / 60 and blue at 0.
    const struct {
        const char* name;
        float hue, saturation, value;
        float in[3], out[3];
    } cases[] = {
        {"neutral", 0, 1, 1, {0.8f, 0.4f, 0.1f}, {0.8f, 0.4f, 0.1f}},
        {"red turned 120 degrees is green", 120, 1, 1, {0.6f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}},
        {"red turned -120 degrees is blue", -120, 1, 1, {0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.6f}},
        {"no saturation is grey", 0, 0, 1, {0.8f, 0.4f, 0.1f}, {0.8f, 0.8f, 0.8f}},
        {"saturation tops out", 0, 2, 1, {0.8f, 0.4f, 0.2f}, {0.8f, 0.8f / 3, 0.0f}},
        {"value", 0, 1, 0.5f, {0.8f, 0.4f, 0.2f}, {0.4f, 0.2f, 0.1f}},
        {"grey has no hue", 90, 1, 1, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planes planes(1);
        const LinearRow row = planes.row();
        *row.red = c.in[0];
        *row.green = c.in[1];
        *row.blue = c.in[2];
        adjustHsv(row, 1, c.hue, c.saturation, c.value);
        EXPECT_NEAR(*row.red, c.out[0], 1e-5);
        EXPECT_NEAR(*row.green, c.out[1], 1e-5);
        EXPECT_NEAR(*row.blue, c.out[2], 1e-5);
    }
}

TEST(ToneKit, SepiaToneColoursTheLuminance)
{
    Planes planes(3);
    const LinearRow row = planes.row();
    const float in[3][3] = {{1, 1, 1}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        row.red[i] = in[i][0];
        row.green[i] = in[i][1];
        row.blue[i] = in[i][2];
    }
    // Hue 30 degrees, full saturation, neutral value: orange over the grey.
    sepiaTone(row, 3, {30.f / 360.f * 255.f, 255.f, 127.5f});
    // At hue 30 with full saturation red is whole, green half and blue zero, and the luminance
    // scales all three: a grey of 0.2 gives (0.2, 0.1, 0).
    EXPECT_NEAR(row.red[0], 1.f, 1e-5);
    EXPECT_NEAR(row.green[0], 0.5f, 1e-5);
    EXPECT_NEAR(row.blue[0], 0.f, 1e-5);
    EXPECT_EQ(row.red[1], 0.f);
    EXPECT_NEAR(row.red[2], 0.2f, 1e-5);
    EXPECT_NEAR(row.green[2], 0.1f, 1e-5);
}

TEST(ToneKit, SharpeningKernelAndMask)
{
    const SharpenKernel& kernel = sharpenKernel();
    // Weights that sum to 1 keep the brightness of flat areas, and the symmetry checked next keeps
    // edges from shifting sideways.
    EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.f), 1.f, 1e-6);
    for (int k = 0; k < kSharpenRadius; ++k)
        EXPECT_EQ(kernel[std::size_t(k)], kernel[kernel.size() - 1 - std::size_t(k)]);
    EXPECT_GT(kernel[kSharpenRadius], kernel[0]);

    // A step from 0.2 to 0.8 in the middle of 40 pixels; a 3-pixel row has its
    // edge pixels repeated outwards.
    std::vector<float> step(40), padded(40 + 2 * kSharpenRadius), blurred(40);
    for (int x = 0; x < 40; ++x)
        step[std::size_t(x)] = x < 20 ? 0.2f : 0.8f;
    // The second buffer is scratch space for the row with kSharpenRadius extra pixels at both
    // ends, so it must hold the count plus twice the radius.
    blurAlongRow(step.data(), padded.data(), blurred.data(), 40);
    EXPECT_NEAR(blurred[0], 0.2f, 1e-6);
    EXPECT_NEAR(blurred[39], 0.8f, 1e-6);
    EXPECT_GT(blurred[19], 0.2f);
    EXPECT_LT(blurred[20], 0.8f);
    std::vector<float> flat{0.4f, 0.4f, 0.4f}, flatOut(3);
    // The scratch buffer may be larger than needed, and the row may be very short.
    blurAlongRow(flat.data(), padded.data(), flatOut.data(), 3);
    for (float v : flatOut)
        EXPECT_NEAR(v, 0.4f, 1e-6);

    std::vector<float> sharp = step;
    // The mask adds amount * (pixel - blurred) in place. At pixel 19 the blur is above 0.2, so the
    // difference is negative and the pixel drops below 0.2.
    unsharpMask(sharp.data(), blurred.data(), 40, 1.f);
    EXPECT_LT(sharp[19], 0.2f); // overshoot on both sides of the edge
    EXPECT_GT(sharp[20], 0.8f);
    std::vector<float> soft = step;
    // With an amount of -1 the whole difference is taken away, which leaves exactly the blurred
    // row.
    unsharpMask(soft.data(), blurred.data(), 40, -1.f);
    for (int x = 0; x < 40; ++x)
        EXPECT_NEAR(soft[std::size_t(x)], blurred[std::size_t(x)], 1e-6) << x;
}
