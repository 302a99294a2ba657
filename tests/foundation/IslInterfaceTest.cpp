/*
 * Drives IslInterface::newFilterImage with synthetic pictures and checks the pixels that come
 * back, exactly where the result can be worked out and by averages where just a direction is
 * expected. Most tests start from toneOn(), change a few settings and look at the result as R, G,
 * B, A bytes. With the tone switch off the picture returns in its own format; otherwise the result
 * is premultiplied RGBA, which is why the helpers work in that layout. The last two tests also
 * start and finish the library, because IslEMacGlue::host() gives a thread pool after the start
 * and nothing after the finish.
 */
#include "foundation/IslEMacGlue.h"
#include "foundation/IslInterface.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ToneKit.h"

#include "TestSupport.h"

#include <QDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using foundation::IslToneSettings;
using platform::ColorSpace;
using platform::ColorSpaceRef;

namespace {

// Leaves everything but the switch at its default, so a test's result can be put down to the
// settings it adds itself.
IslToneSettings toneOn()
{
    IslToneSettings s;
    s.isEnableTone = 1;
    return s;
}

// Every level in each channel, mixed so that no two channels agree, over a
// few rows; alpha as given.
QImage pattern(int alpha = 255, int width = 256, int height = 6)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The 37 shifts each row against the one above. At x = 1, y = 2 this gives i = 75, so
            // red is 75, green (525 + 2) % 256 = 15 and blue 180. As 7 is odd, green also runs
            // through all 256 levels in a full-width row.
            const int i = (x + y * 37) % 256;
            line[4 * x] = uchar(i);
            line[4 * x + 1] = uchar((i * 7 + y) % 256);
            line[4 * x + 2] = uchar(255 - i);
            line[4 * x + 3] = uchar(alpha);
        }
    }
    // Opaque pictures stay in the straight format, where both layouts hold the same bytes. Others
    // are premultiplied here, so a test can compare them directly with a result.
    return alpha == 255 ? image : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Fixes the byte order to R, G, B, A on every platform, so channel n of pixel x is byte 4 * x + n.
// The ARGB32 formats are stored as whole words and change order with the machine.
QImage asRgba(const QImage& image) { return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied); }

// The mean of one channel (0 red, 1 green, 2 blue) over the image.
double mean(const QImage& image, int channel)
{
    const QImage rgba = asRgba(image);
    double sum = 0;
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            sum += rgba.constScanLine(y)[4 * x + channel];
    return sum / (double(rgba.width()) * rgba.height());
}

// The mean spread between the largest and smallest channel: the colourfulness.
double chroma(const QImage& image)
{
    const QImage rgba = asRgba(image);
    double sum = 0;
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            const uchar* p = rgba.constScanLine(y) + 4 * x;
            sum += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        }
    return sum / (double(rgba.width()) * rgba.height());
}

// Walks the size of the first image, so the second must be at least as large.
bool alphaEqual(const QImage& a, const QImage& b)
{
    const QImage x = asRgba(a), y = asRgba(b);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.constScanLine(row)[4 * col + 3] != y.constScanLine(row)[4 * col + 3])
                return false;
    return true;
}

// Premultiplied colour is colour times alpha, so a channel above alpha stands for more than full
// brightness. The bytes are read without conversion: the image must already be in RGBA order.
bool noColourAboveAlpha(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uchar* p = image.constScanLine(y) + 4 * x;
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
                return false;
        }
    return true;
}

ColorSpaceRef wideRGB() { return ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"))); }

} // namespace

TEST(IslInterface, ToneOffGivesTheImageUnchanged)
{
    const QImage image = pattern(255).convertToFormat(QImage::Format_RGB888);
    IslToneSettings s;
    // Each of these would change the colours if the switch were on; the default switch must win
    // over them all.
    s.channelmixerMonochrome = true;
    s.channelmixer[IslToneSettings::RedG] = 50;
    s.toneColorExposure = 80;
    const QImage out = IslInterface::newFilterImage(image, nullptr, s);
    EXPECT_EQ(out.format(), QImage::Format_RGB888);
    EXPECT_EQ(out, image);
    EXPECT_TRUE(IslInterface::newFilterImage(QImage(), nullptr, s).isNull());
}

// With neutral settings the way through the colour space's curves and back must land on the same
// level for each of the 256 inputs, whichever layout or space the picture starts from.
TEST(IslInterface, DefaultsGiveTheColoursBackInEveryLayout)
{
    const QImage opaque = pattern(255);
    const QImage expected = asRgba(opaque);
    const QImage::Format formats[] = {QImage::Format_RGB888, QImage::Format_RGBX8888, QImage::Format_RGB32,
                                      QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_ARGB32, QImage::Format_RGBA8888};
    const struct {
        const char* name;
        ColorSpaceRef space;
    } spaces[] = {{"none", nullptr}, {"sRGB", ColorSpace::sRGB()}, {"wide RGB", wideRGB()}};
    for (const auto& space : spaces) {
        for (QImage::Format format : formats) {
            SCOPED_TRACE(testing::Message() << space.name << " format " << format);
            const QImage out = IslInterface::newFilterImage(opaque.convertToFormat(format), space.space, toneOn());
            ASSERT_FALSE(out.isNull());
            EXPECT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
            EXPECT_EQ(out, expected);
        }
    }
    // Half transparent: colours and alpha as they were.
    const QImage half = pattern(128);
    // The half-transparent pattern is already premultiplied, so it serves as its own expected
    // result.
    EXPECT_EQ(IslInterface::newFilterImage(half, nullptr, toneOn()), half);
}

TEST(IslInterface, StraightAlphaIsPremultipliedFirst)
{
    QImage straight(2, 1, QImage::Format_RGBA8888);
    const uchar pixels[] = {200, 100, 50, 128, 255, 255, 255, 0};
    // Two pixels of four bytes fill the single row exactly, so one copy covers it without any row
    // padding.
    std::memcpy(straight.bits(), pixels, sizeof pixels);
    const QImage out = IslInterface::newFilterImage(straight, nullptr, toneOn());
    ASSERT_FALSE(out.isNull());
    // For the first pixel, red 200 at alpha 128 becomes 200 * 128 / 255, about 100. The second is
    // white at alpha 0, so its colours become 0 as well.
    EXPECT_EQ(out, asRgba(straight));
    EXPECT_EQ(out.constBits()[0], 100); // not 200: that would brighten the half-transparent pixel
    EXPECT_EQ(out.constBits()[7], 0);
}

TEST(IslInterface, EachAdjustmentMovesColoursItsWay)
{
    const QImage image = pattern(255, 64, 64);
    const QImage half = pattern(150, 64, 64);
    // Both are measured on the source and handed to each check. The margins of 10 and 5 levels
    // keep mere rounding from passing as an effect.
    const double red = mean(image, 0), spread = chroma(image);
    const struct {
        const char* name;
        void (*set)(IslToneSettings&);
        bool (*holds)(const QImage& out, double red, double spread);
    } cases[] = {
        {"exposure up", [](IslToneSettings& s) { s.toneColorExposure = 60; },
         [](const QImage& o, double r, double) { return mean(o, 0) > r + 10; }},
        {"exposure down", [](IslToneSettings& s) { s.toneColorExposure = -60; },
         [](const QImage& o, double r, double) { return mean(o, 0) < r - 10; }},
        {"value up", [](IslToneSettings& s) { s.toneColorBright = 50; },
         [](const QImage& o, double r, double) { return mean(o, 0) > r + 10; }},
        {"value down", [](IslToneSettings& s) { s.toneColorBright = -50; },
         [](const QImage& o, double r, double) { return mean(o, 0) < r - 10; }},
        {"saturation up", [](IslToneSettings& s) { s.toneColorColor = 60; },
         [](const QImage& o, double, double c) { return chroma(o) > c + 5; }},
        {"saturation off", [](IslToneSettings& s) { s.toneColorColor = -100; },
         [](const QImage& o, double, double) { return chroma(o) == 0; }},
        {"contrast up", [](IslToneSettings& s) { s.toneColorContrust = 60; },
         [](const QImage& o, double, double c) { return chroma(o) > c + 5; }},
        {"gamma up", [](IslToneSettings& s) { s.toneColorGamma = 2; },
         [](const QImage& o, double r, double) { return mean(o, 0) > r + 10; }},
        {"every step", [](IslToneSettings& s) {
             // Pushes all the steps at once. The colours are too mixed to predict, so this case's
             // own check accepts any and the alpha checks below carry the test.
             s.toneColorExposure = 100; s.toneColorGamma = 0.1; s.toneColorTone = 33; s.toneColorColor = 100;
             s.toneColorBright = 100; s.toneColorContrust = 100; s.toneColorSharpe = 100;
             s.channelmixer[IslToneSettings::RedG] = 200; },
         [](const QImage&, double, double) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IslToneSettings s = toneOn();
        c.set(s);
        const QImage out = IslInterface::newFilterImage(image, nullptr, s);
        ASSERT_FALSE(out.isNull());
        EXPECT_TRUE(c.holds(out, red, spread));
        // Whatever the adjustment, a half-transparent source keeps its alpha
        // and its colours stay premultiplied.
        const QImage outHalf = IslInterface::newFilterImage(half, nullptr, s);
        // Alpha must match exactly. Steps that raise colours, such as exposure, could otherwise
        // lift a channel over the alpha of 150.
        EXPECT_TRUE(alphaEqual(outHalf, half));
        EXPECT_TRUE(noColourAboveAlpha(outHalf));
    }
}

TEST(IslInterface, HueTurnsColours)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(200, 0, 0));
    IslToneSettings s = toneOn();
    // Pure red has hue 0, so 120 degrees give pure green. Used as it stands, 120.9 would add blue
    // of about 200 * 0.9 / 60 = 3, and so would rounding to 121; the exact colour below needs the
    // fraction dropped.
    s.toneColorTone = 120.9; // whole degrees
    const QImage out = IslInterface::newFilterImage(red, nullptr, s);
    EXPECT_EQ(out.pixelColor(1, 1), QColor(0, 200, 0));
}

TEST(IslInterface, SharpnessRaisesOrLowersEdges)
{
    // A vertical edge between two greys, far from the image's borders.
    QImage edge(80, 40, QImage::Format_RGB32);
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 40; ++y)
            edge.setPixel(x, y, x < 40 ? qRgb(60, 60, 60) : qRgb(180, 180, 180));
    IslToneSettings s = toneOn();
    s.toneColorSharpe = 80;
    const QImage sharp = IslInterface::newFilterImage(edge, nullptr, s);
    // The edge lies between columns 39 and 40, so columns 38 and 41 are both the second pixel from
    // it. Sharpening overshoots there, darker than 60 on one side and lighter than 180 on the
    // other.
    EXPECT_LT(qRed(sharp.pixel(38, 20)), 60);
    EXPECT_GT(qRed(sharp.pixel(41, 20)), 180);
    // Column 5 is 35 pixels from the edge, beyond the reach of the filter.
    EXPECT_EQ(qRed(sharp.pixel(5, 20)), 60); // flat areas stay
    // A negative amount pulls the two sides together instead, so both comparisons turn round.
    s.toneColorSharpe = -80;
    const QImage soft = IslInterface::newFilterImage(edge, nullptr, s);
    EXPECT_GT(qRed(soft.pixel(38, 20)), 60);
    EXPECT_LT(qRed(soft.pixel(41, 20)), 180);
    EXPECT_EQ(qRed(soft.pixel(5, 20)), 60);
}

TEST(IslInterface, OutputCurveRunsOnlyWhenAsked)
{
    const QImage image = pattern(255);
    const QImage expected = asRgba(image);
    const struct {
        const char* name;
        float gamma, contrast;
    } cases[] = {{"gamma only", 1.8f, 0}, {"contrast only", 1, 40}, {"both", 0.5f, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<uchar, 256> table{};
        // The function must report that these values need a curve. Since the table comes from the
        // kit itself, this test proves that the image passes through it once, not what shape it
        // has.
        ASSERT_TRUE(foundation::outputCurve(c.gamma, c.contrast, table));
        IslToneSettings s = toneOn();
        s.toneColorGamma = c.gamma;
        s.toneColorContrust = c.contrast;
        const QImage out = IslInterface::newFilterImage(image, nullptr, s);
        // Goes byte by byte: x = 5 is the second pixel's green and is looked up in the table, x =
        // 7 is its alpha and must stay 255. The source is opaque, so premultiplying has not
        // altered the levels used as index.
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width() * 4; ++x)
                ASSERT_EQ(out.constScanLine(y)[x], x % 4 == 3 ? 255 : table[expected.constScanLine(y)[x]]);
    }
}

TEST(IslInterface, SepiaReplacesTheHsvStep)
{
    const QImage image = pattern(255, 64, 8);
    for (const auto& tint : {std::array<double, 3>{0, 0, 0}, {-150, 80, -40}, {90, -100, 100}}) {
        SCOPED_TRACE(testing::Message() << tint[0] << " " << tint[1] << " " << tint[2]);
        IslToneSettings s = toneOn();
        // With this flag the next three values become the sepia tint instead of hue, saturation
        // and value. The first tint is all zero, so sepia must run even without an added tint.
        s.toneColorUnify = true;
        s.toneColorTone = tint[0];
        s.toneColorColor = tint[1];
        s.toneColorBright = tint[2];
        const QImage out = IslInterface::newFilterImage(image, nullptr, s);
        ASSERT_FALSE(out.isNull());

        // The same from the kit's steps, with no HSV step: tone, blend, levels back.
        const foundation::ToneCurves curves(nullptr);
        QImage expected = asRgba(image);
        // One buffer holds the three colour planes of a row one behind the other, each as long as
        // the image is wide. It is filled anew for every row.
        std::vector<float> planes(std::size_t(expected.width()) * 3);
        const foundation::LinearRow row{planes.data(), planes.data() + expected.width(),
                                        planes.data() + 2 * expected.width()};
        std::vector<uchar> toned(std::size_t(expected.width()) * 4);
        // The order matters: the row is decoded into the planes, toned there in place and encoded
        // into its own buffer. The line still holds the original levels at that point, and the
        // blend needs both before it overwrites the line.
        for (int y = 0; y < expected.height(); ++y) {
            uchar* line = expected.scanLine(y);
            curves.decode(line, row, expected.width());
            foundation::sepiaTone(row, expected.width(), foundation::sepiaTint(float(tint[0]), float(tint[1]), float(tint[2])));
            curves.encode(row, toned.data(), expected.width());
            foundation::blendSepia(line, toned.data(), line, expected.width());
        }
        EXPECT_EQ(out, expected);

        // White must stay white under each tint, even the strongly coloured ones.
        QImage white(3, 3, QImage::Format_RGB888);
        white.fill(Qt::white);
        EXPECT_EQ(IslInterface::newFilterImage(white, nullptr, s).pixelColor(1, 1), QColor(Qt::white));
    }
}

TEST(IslInterface, BadInputGivesNothing)
{
    EXPECT_TRUE(IslInterface::newFilterImage(QImage(), nullptr, toneOn()).isNull());
    EXPECT_TRUE(IslInterface::newFilterImage(QImage(0, 5, QImage::Format_RGB32), nullptr, toneOn()).isNull());
    // 300 megapixels of one bit each: refused before anything is converted.
    const QImage huge(20000, 15000, QImage::Format_Mono);
    // Makes sure the picture itself exists, so that the null result below comes from the size
    // check and not from a failed allocation.
    ASSERT_FALSE(huge.isNull());
    EXPECT_TRUE(IslInterface::newFilterImage(huge, nullptr, toneOn()).isNull());

    // Damaged values act as their nearest sound ones.
    const QImage image = pattern(255, 32, 32);
    // The sound settings leave exposure and gamma alone, so NaN and a gamma of 0 must act like the
    // defaults. The outsized numbers are held to the ends of their ranges: 1e12 becomes 100 and
    // -1e308 becomes -200.
    IslToneSettings damaged = toneOn(), sound = toneOn();
    damaged.toneColorExposure = std::numeric_limits<double>::quiet_NaN();
    damaged.toneColorSharpe = 1e12;
    damaged.toneColorGamma = 0;
    damaged.channelmixer[IslToneSettings::GreenR] = -1e308;
    sound.toneColorSharpe = 100;
    sound.channelmixer[IslToneSettings::GreenR] = -200;
    EXPECT_EQ(IslInterface::newFilterImage(image, nullptr, damaged), IslInterface::newFilterImage(image, nullptr, sound));
}

TEST(IslInterface, BandsDoNotShowInTheResult)
{
    // Must come before host() is asked for, as the test needs the pool to set its thread count.
    IslInterface::initializeIslLibrary();
    const QImage image = pattern(200, 700, 300);
    IslToneSettings s = toneOn();
    // Sharpening makes a pixel depend on the rows around it, so a band that did not see past its
    // own border would leave a seam.
    s.toneColorSharpe = 70;
    s.toneColorExposure = 20;
    s.toneColorUnify = true;
    const auto host = IslEMacGlue::host();
    ASSERT_TRUE(host);
    // The thread count changes how the rows are divided. The result must be the same to the byte
    // for 1 and for 7.
    host->setMaxThreadCount(1);
    const QImage fewBands = IslInterface::newFilterImage(image, nullptr, s);
    host->setMaxThreadCount(7);
    const QImage manyBands = IslInterface::newFilterImage(image, nullptr, s);
    ASSERT_FALSE(fewBands.isNull());
    EXPECT_EQ(fewBands, manyBands);
    // One band for the whole image: the top and bottom rows see the same neighbours.
    const QImage strip = IslInterface::newFilterImage(image.copy(0, 0, 700, 60), nullptr, s);
    // The strip ends at row 59, where the full picture goes on, so sharpening may differ near that
    // end. Leaving out the last 20 rows compares just those whose neighbours are the same in both.
    EXPECT_EQ(strip.copy(0, 0, 700, 40), manyBands.copy(0, 0, 700, 40));
    IslInterface::finalizeIslLibrary();
    EXPECT_FALSE(IslEMacGlue::host());
}

TEST(IslInterface, StartingEmptiesTheCacheFolder)
{
    const QString cache = TKRUtils::islLibCashePath();
    // The leftover lies in a subfolder, so emptying the cache has to go down into folders and not
    // merely delete the files at the top.
    ASSERT_TRUE(testsupport::writeFile(cache + QStringLiteral("/old/swap.bin"), "x"));
    IslInterface::initializeIslLibrary();
    EXPECT_TRUE(QFileInfo(cache).isDir());
    // Hidden and system entries count as well; without these filters a leftover dotfile would go
    // unnoticed.
    EXPECT_TRUE(QDir(cache).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(IslEMacGlue::host());
    IslInterface::finalizeIslLibrary();

    // This removes a folder only when it is empty, which the check above has established.
    QDir().rmdir(cache);
    IslInterface::initializeIslLibrary(); // also when it was missing
    EXPECT_TRUE(QFileInfo(cache).isDir());
    IslInterface::finalizeIslLibrary();
}
