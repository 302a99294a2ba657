#pragma once

#include "foundation/IslToneSettings.h"
#include "platform/ColorSpace.h"

#include <QtGlobal>

#include <array>
#include <vector>

// The steps of the tone adjustment, one row of pixels at a time. 8-bit rows
// hold R, G, B, A per pixel (premultiplied); linear rows hold three planes of
// floats in the linear light of the image's colour profile, where 1 is the
// profile's white. IslInterface chains them over the whole image.
namespace foundation {

// ---- The record's values as the steps use them ---------------------------
// Single precision, each inside its range, a gamma of 0 read as 1 and a value
// that is not a number read as its default: records of damaged archives may
// hold any double.
struct ToneValues {
    float exposure = 0;
    float gamma = 1;
    float tone = 0;
    float color = 0;
    float bright = 0;
    float contrust = 0;
    float sharpe = 0;
    bool unify = false;
    std::array<float, 12> channelmixer{};
    bool monochrome = false;
};
ToneValues toneValues(const IslToneSettings& settings);

// ---- Channel mixer --------------------------------------------------------
// Bit-exact integer arithmetic, so that one record always gives one print.
struct ChannelMixerTables {
    bool monochrome = false;
    // Entry i of a coefficient's table: the coefficient times i in single
    // precision, truncated toward zero. Only the tables of the mode are filled.
    std::array<std::array<qint32, 256>, 12> products{};
};
ChannelMixerTables channelMixerTables(const std::array<float, 12>& coefficients, bool monochrome);
// A sum of three products (hundredths of a level) as a level 0-255.
// Below -99 gives 0, above 25,599 gives 255, else the sum / 100 truncated:
// clamping first gives the same and needs no branch.
constexpr int channelMixerLevel(qint32 sum) { return (sum < 0 ? 0 : sum > 25599 ? 25599 : sum) / 100; }
// True when the mixer gives back every pixel as it is.
bool isIdentityChannelMixer(const std::array<float, 12>& coefficients, bool monochrome);
// in and out may be the same row.
void applyChannelMixer(const ChannelMixerTables& tables, const uchar* in, uchar* out, int pixels);

// ---- Sepia ----------------------------------------------------------------
// The tint as hue, saturation and value on a scale of 0-255 (the hue covering
// the whole circle), from the record's tone, colour and brightness.
struct SepiaTint {
    float hue = 0;
    float saturation = 0;
    float value = 0;
};
SepiaTint sepiaTint(float tone, float color, float bright);
// The luminance of an 8-bit pixel, truncated (0-255).
int sepiaLuminance(int red, int green, int blue);
// Lays the toned row over the mixed one by the mixed row's luminance: white
// stays white, black takes the toned pixel. Alpha comes from mixed; out may be
// mixed.
void blendSepia(const uchar* mixed, const uchar* toned, uchar* out, int pixels);

// ---- Output curve -----------------------------------------------------------
// The gamma and contrast curve of the encoded levels. False, and the table
// left as it is, when both are neutral (gamma 1, contrast 0).
bool outputCurve(float gamma, float contrast, std::array<uchar, 256>& table);

// ---- Linear light -------------------------------------------------------------
struct LinearRow {
    float* red;
    float* green;
    float* blue;
};

// The tone curves of a colour profile, sRGB's where the profile has none.
// Decoding a level and encoding it again gives the same level.
class ToneCurves {
public:
    explicit ToneCurves(const platform::ColorSpaceRef& space);

    void decode(const uchar* rgba, const LinearRow& row, int pixels) const;
    // Writes R, G and B of each pixel, leaves A. Colours beyond white are
    // scaled back keeping their hue; values below black become black.
    void encode(const LinearRow& row, uchar* rgba, int pixels) const;

private:
    // The encoding tables are indexed by the square root of the linear value,
    // which spreads the dark end, where the levels lie close, over many entries.
    static constexpr int kEncodeSize = 16384;
    bool load(const platform::ColorSpace& space);

    std::array<std::array<float, 256>, 3> m_decode{};
    std::vector<uchar> m_encode;
};

// Multiplies every channel: the exposure.
void scaleLinear(const LinearRow& row, int pixels, float factor);
// Hue turned by whole degrees, saturation and value multiplied, in HSV.
void adjustHsv(const LinearRow& row, int pixels, float hueDegrees, float saturation, float value);
// Turns each pixel into its luminance, coloured with the tint's hue and
// saturation; the tint's value scales the brightness, half being neutral.
void sepiaTone(const LinearRow& row, int pixels, const SepiaTint& tint);

// ---- Sharpness ------------------------------------------------------------------
// A round (Gaussian) kernel 21 pixels across; being separable, it is applied
// along rows and then along columns.
constexpr int kSharpenRadius = 10;
using SharpenKernel = std::array<float, 2 * kSharpenRadius + 1>;
const SharpenKernel& sharpenKernel();
// One row blurred along itself, the edge pixels repeated outwards. padded is
// scratch of pixels + 2 * kSharpenRadius floats.
void blurAlongRow(const float* in, float* padded, float* out, int pixels);
// value + amount * (value - blurred): sharpening for amount > 0, softening
// towards the blurred row for amount < 0 (-1 gives the blurred row).
void unsharpMask(float* values, const float* blurred, int pixels, float amount);

} // namespace foundation
