/*
 * Checks colour space handling against lcms2 itself: the expected values come from transforms the
 * tests build directly from the same ICC bytes, not from stored numbers. Profiles from the test
 * data become spaces, then single colours, whole images, tone curves and raw samples pass through
 * them and are compared with lcms2 or with known end points. Bad input is expected to give a null
 * space, an invalid colour, or an empty image buffer or name. One test repeats a conversion on
 * several threads to show that the result does not depend on sharing.
 */
#include "platform/Color.h"
#include "platform/ColorSpace.h"

#include "TestSupport.h"

#include <QFile>

#include <lcms2.h>

#include <cmath>
#include <thread>

#include <gtest/gtest.h>

using platform::Color;
using platform::ColorSpace;
using platform::ColorSpaceRef;

namespace {

ColorSpaceRef wideRGB() { return ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"))); }

// lcms2's own answer for one colour, straight from the profiles.
std::vector<double> lcmsConvert(const QByteArray& from, const QByteArray& to, std::vector<double> in,
                                cmsUInt32Number inFormat, cmsUInt32Number outFormat, int outCount)
{
    // Both profiles stay open until the transform has been used. The input must hold as many
    // doubles as inFormat has channels, since lcms2 reads one pixel without knowing the vector's
    // length.
    cmsHPROFILE a = cmsOpenProfileFromMem(from.constData(), cmsUInt32Number(from.size()));
    cmsHPROFILE b = cmsOpenProfileFromMem(to.constData(), cmsUInt32Number(to.size()));
    cmsHTRANSFORM t = cmsCreateTransform(a, inFormat, b, outFormat, INTENT_RELATIVE_COLORIMETRIC, 0);
    // Filled with -1, which no converted RGB sample here should be, so a channel that was never
    // written stands out.
    std::vector<double> out(size_t(outCount), -1.0);
    cmsDoTransform(t, in.data(), out.data(), 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    return out;
}

} // namespace

TEST(ColorSpace, MadeFromProfilesOnlyWhenTheyAreIccData)
{
    const ColorSpaceRef srgb = ColorSpace::sRGB();
    ASSERT_TRUE(srgb);
    // Compares the references, not the profiles: repeated calls hand out the same sRGB space.
    // Spaces loaded separately are compared with isEqual instead.
    EXPECT_EQ(srgb, ColorSpace::sRGB());
    EXPECT_EQ(srgb->model(), ColorSpace::Model::RGB);
    EXPECT_EQ(srgb->numberOfComponents(), 3);

    const ColorSpaceRef wide = wideRGB();
    ASSERT_TRUE(wide);
    EXPECT_FALSE(wide->isEqual(*srgb));
    const ColorSpaceRef fromFile = ColorSpace::fromFile(testsupport::dataDir() + QStringLiteral("/icc/wide-rgb.icc"));
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(fromFile->isEqual(*wide));
    // The profile bytes come back unchanged, not written anew by lcms2; other tests feed iccData()
    // straight to lcms2.
    EXPECT_EQ(fromFile->iccData(), testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));

    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->model(), ColorSpace::Model::Gray);
    EXPECT_EQ(gray->numberOfComponents(), 1);

    // The first 128 bytes, the ICC header, stay intact while every third byte after them is
    // overwritten. The data thus still begins like a profile, so checking the header alone would
    // not reject it.
    QByteArray scrambled = testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"));
    for (qsizetype i = 128; i < scrambled.size(); i += 3)
        scrambled[i] = char(0xa5);
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a profile"), QByteArray(4096, 'x'),
                                  testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")).left(200), scrambled})
        EXPECT_FALSE(ColorSpace::fromIccData(bad));
    EXPECT_FALSE(ColorSpace::fromFile(testsupport::sandboxDir() + QStringLiteral("/none.icc")));
    // A folder exists as a path but cannot be read as a file, and must give null as well.
    EXPECT_FALSE(ColorSpace::fromFile(testsupport::sandboxDir()));
}

TEST(ColorSpace, ColourConversionMatchesLittleCms)
{
    const ColorSpaceRef wide = wideRGB();
    const QByteArray srgbIcc = ColorSpace::sRGB()->iccData();
    for (const std::vector<double>& c : {std::vector<double>{0.2, 0.4, 0.6}, {0.9, 0.1, 0.3}, {1, 1, 1}}) {
        const Color converted = Color(wide, {c[0], c[1], c[2]}, 0.25).convertedTo(ColorSpace::sRGB());
        ASSERT_TRUE(converted.isValid());
        // Alpha takes no part in the colour conversion, so it is compared exactly.
        EXPECT_EQ(converted.alpha(), 0.25);
        const std::vector<double> expected = lcmsConvert(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")), srgbIcc, c, TYPE_RGB_DBL, TYPE_RGB_DBL, 3);
        // In floating point lcms2 may return values outside 0 to 1 for colours sRGB cannot show.
        // The expected value is clamped first because Color clips its result.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(converted.components()[i], std::clamp(expected[size_t(i)], 0.0, 1.0), 1e-9);
        // sRGB lies inside the wider gamut: there and back again keeps the colour.
        const Color back = Color::sRGB(c[0], c[1], c[2]).convertedTo(wide).convertedTo(ColorSpace::sRGB());
        // The tolerance is wider than above because two conversions in a row add up their rounding
        // and the small mismatch between the profiles' matrices and curves.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.components()[i], c[size_t(i)], 1e-3);
    }
    // A colour outside the target's gamut is clipped, never below 0 or above 1.
    const Color green = Color(wide, {0, 1, 0}).convertedTo(ColorSpace::sRGB());
    for (const double v : green.components()) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    const Color grey = Color::sRGB(0.5, 0.5, 0.5).convertedTo(gray);
    ASSERT_TRUE(grey.isValid());
    EXPECT_EQ(grey.numberOfComponents(), 1);

    EXPECT_FALSE(Color(wide, {0.1, 0.2}).isValid()) << "too few components";
    // An invalid source or a null target yields an invalid colour, so callers can test the result
    // once at the end of a chain.
    EXPECT_FALSE(Color().convertedTo(wide).isValid());
    EXPECT_FALSE(Color::sRGB(1, 0, 0).convertedTo(nullptr).isValid());
    EXPECT_EQ(Color::sRGB(1, 0, 0, 0.5).toQColor(), QColor::fromRgbF(1, 0, 0, 0.5));
}

TEST(ColorSpace, ImageConversionMatchesLittleCmsAndKeepsAlpha)
{
    const ColorSpaceRef wide = wideRGB();
    QImage image(16, 4, QImage::Format_ARGB32);
    // The ramps stay within a byte: at x = 15, y = 3 the pixel is red 240, green 180, blue 105 and
    // alpha 190. Alpha runs from 40 to 190, so no pixel is fully opaque or fully clear.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 16, y * 60, 255 - x * 10, 40 + x * 10));

    const QImage out = ColorSpace::convertImage(image, *wide, *ColorSpace::sRGB());
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), image.size());

    const QByteArray from = testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"));
    const QByteArray to = ColorSpace::sRGB()->iccData();
    cmsHPROFILE a = cmsOpenProfileFromMem(from.constData(), cmsUInt32Number(from.size()));
    cmsHPROFILE b = cmsOpenProfileFromMem(to.constData(), cmsUInt32Number(to.size()));
    // Images are matched with the perceptual intent, whereas the single colours above use relative
    // colorimetric. The transform has no alpha channel, so alpha is compared with the source pixel
    // separately.
    cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_8, b, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const quint8 in[3] = {quint8(qRed(p)), quint8(qGreen(p)), quint8(qBlue(p))};
            quint8 expected[3];
            cmsDoTransform(t, in, expected, 1);
            const QRgb q = out.pixel(x, y);
            EXPECT_EQ(qRed(q), expected[0]);
            EXPECT_EQ(qGreen(q), expected[1]);
            EXPECT_EQ(qBlue(q), expected[2]);
            EXPECT_EQ(qAlpha(q), qAlpha(p));
        }
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);

    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    const QImage grayOut = ColorSpace::convertImage(image, *wide, *gray);
    // The target's model decides the format of the result: one grey channel leaves no room for
    // alpha.
    EXPECT_EQ(grayOut.format(), QImage::Format_Grayscale8);
    QImage grayIn(4, 4, QImage::Format_Grayscale8);
    grayIn.fill(128);
    const QImage fromGray = ColorSpace::convertImage(grayIn, *gray, *ColorSpace::sRGB());
    // A grey source carries no alpha, so the converted pixels must come out opaque.
    EXPECT_EQ(qAlpha(fromGray.pixel(1, 1)), 255);
    EXPECT_NEAR(qRed(fromGray.pixel(1, 1)), qBlue(fromGray.pixel(1, 1)), 1);

    // 16 bits per channel must survive the conversion instead of being cut to 8, along with the
    // half-transparent alpha.
    QImage deep(4, 4, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f));
    const QImage deepOut = ColorSpace::convertImage(deep, *wide, *ColorSpace::sRGB());
    EXPECT_EQ(deepOut.format(), QImage::Format_RGBA64);
    EXPECT_NEAR(deepOut.pixelColor(0, 0).alphaF(), 0.5, 1e-3);
}

TEST(ColorSpace, ConvertsFromSeveralThreadsAtOnce)
{
    const ColorSpaceRef wide = wideRGB();
    // Worked out on this thread before the others start, then only read by them.
    const Color expected = Color(wide, {0.3, 0.5, 0.7}).convertedTo(ColorSpace::sRGB());
    // Atomic because four threads may count at once, over 2000 conversions in all.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each thread makes its own spaces, as the callers do.
            const ColorSpaceRef mine = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
            for (int i = 0; i < 500; ++i) {
                // Exact comparison is intended: the same input through an equal profile must give
                // identical doubles on any thread.
                if (Color(mine, {0.3, 0.5, 0.7}).convertedTo(ColorSpace::sRGB()).components() != expected.components())
                    ++mismatches;
            }
        });
    }
    // Joining comes before the count is read, and before the locals captured by reference go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(ColorSpace, ToneCurvesLeadToLinearLight)
{
    const float in[3] = {0.f, 0.5f, 1.f};
    float out[3] = {-1, -1, -1};
    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    const struct {
        const char* name;
        ColorSpaceRef space;
        // The expected output for input 0.5. For sRGB it is ((0.5 + 0.055) / 1.055)^2.4 = 0.2140,
        // for the grey profile 0.5^2.2 = 0.2176. The gap of 0.0036 exceeds the 0.002 tolerance, so
        // mixing up the two curves would fail.
        double middle;
    } cases[] = {{"sRGB", ColorSpace::sRGB(), 0.2140}, {"gray, every channel", gray, std::pow(0.5, 2.2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The grey space has one component, yet must answer for channels 0 to 2 with its single
        // curve.
        for (int channel = 0; channel < 3; ++channel) {
            ASSERT_TRUE(c.space->evaluateToneCurve(channel, in, out, 3));
            EXPECT_NEAR(out[0], 0, 1e-6);
            EXPECT_NEAR(out[1], c.middle, 2e-3);
            EXPECT_NEAR(out[2], 1, 1e-4);
        }
    }
    // Channels count from 0, so 3 is the first one past the end for RGB.
    EXPECT_FALSE(ColorSpace::sRGB()->evaluateToneCurve(3, in, out, 3));
}

TEST(ColorSpace, RgbPixelsBecomeSamplesOfGreyAndCmykSpaces)
{
    const ColorSpaceRef cmyk = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/cmyk-black.icc")));
    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    ASSERT_TRUE(cmyk);
    ASSERT_TRUE(gray);
    EXPECT_EQ(cmyk->model(), ColorSpace::Model::CMYK);

    // White, black and a mid grey in three columns; premultiplied input is taken as it shows.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y) {
        image.setPixel(0, y, qRgb(255, 255, 255));
        image.setPixel(1, y, qRgb(0, 0, 0));
        image.setPixel(2, y, qRgb(119, 119, 119));
    }
    struct Case {
        const char* name;
        ColorSpaceRef target;
        int components;
        // For CMYK the last sample is black ink, so white gives 0 and black 255; for grey and RGB
        // it is light, and the values swap.
        int whiteLast, blackLast; // the last sample of the white and the black pixel
    };
    for (const Case& c : {Case{"cmyk: ink, none on white", cmyk, 4, 0, 255},
                          Case{"gray: light", gray, 1, 255, 0},
                          Case{"rgb", ColorSpace::sRGB(), 3, 255, 0}}) {
        SCOPED_TRACE(c.name);
        const QByteArray samples = ColorSpace::convertImageToSamples(image, *ColorSpace::sRGB(), *c.target);
        // Samples are packed at one byte each with no padding between rows: 24 bytes for CMYK, 6
        // for grey, 18 for RGB.
        ASSERT_EQ(samples.size(), 3 * 2 * c.components);
        // For the black pixel at (1, 1) in CMYK the index is (1 * 3 + 1) * 4 + 3 = 19. The cast
        // matters where char is signed, as 255 would otherwise read as -1.
        const auto last = [&](int x, int y) { return quint8(samples[(y * 3 + x) * c.components + c.components - 1]); };
        EXPECT_NEAR(last(0, 1), c.whiteLast, 2);
        EXPECT_NEAR(last(1, 1), c.blackLast, 2);
        // The grey is read from row 0 and the others from row 1, so both rows are covered. The
        // range is wide because the value differs by target, and it need only be clearly neither
        // end.
        EXPECT_GT(last(2, 0), 20);
        EXPECT_LT(last(2, 0), 235);
    }
    EXPECT_TRUE(ColorSpace::convertImageToSamples(image, *gray, *cmyk).isEmpty()); // only from RGB
    EXPECT_TRUE(ColorSpace::convertImageToSamples(QImage(), *ColorSpace::sRGB(), *cmyk).isEmpty());
}

TEST(ColorSpace, ProfilesAreNamedByTheirDescription)
{
    // A profile written by lcms2 with a description of our choosing, gray
    // included: the name does not depend on the profile being usable as a space.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The profile keeps its own copy of the curve, so this one can be freed at once; the same
    // holds for the text after cmsWriteTag.
    cmsFreeToneCurve(gamma);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Studio Gray 2.2");
    cmsWriteTag(gray, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // Called with no buffer, lcms2 only reports the size needed; the second call fills the array
    // made to that size.
    cmsSaveProfileToMem(gray, nullptr, &size);
    QByteArray icc(int(size), '\0');
    cmsSaveProfileToMem(gray, icc.data(), &size);
    cmsCloseProfile(gray);

    EXPECT_EQ(ColorSpace::profileDescription(icc), QStringLiteral("Studio Gray 2.2"));
    EXPECT_FALSE(ColorSpace::profileDescription(ColorSpace::sRGB()->iccData()).isEmpty());
    EXPECT_TRUE(ColorSpace::profileDescription(QByteArray()).isEmpty());
    // 60 bytes are fewer than the 128 of an ICC header, so no description can be reached.
    EXPECT_TRUE(ColorSpace::profileDescription(icc.left(60)).isEmpty());
    EXPECT_TRUE(ColorSpace::profileDescription(QByteArray(300, 'x')).isEmpty());
}
