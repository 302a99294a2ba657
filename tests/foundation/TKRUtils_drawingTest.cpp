/*
 * Drives the drawing helpers on small inputs and checks the pixels, bytes or lines they produce.
 * Feathering is held to hand-worked alphas first, then to a slow tap-by-tap model that runs beside
 * the real passes. Hatching paints into a device that keeps its lines, so they can be counted and
 * measured. The gradient, label and text tests render into images and look at chosen pixels or
 * compare whole images.
 */
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_imageReading.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uchar> opaque(int width, int height, uchar red = 200)
{
    std::vector<uchar> buffer(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < buffer.size(); i += 4) {
        buffer[i] = red;
        buffer[i + 1] = 100;
        buffer[i + 2] = 50;
        buffer[i + 3] = 255;
    }
    return buffer;
}

int alphaAt(const uchar* buffer, int width, int x, int y) { return buffer[(y * width + x) * 4 + 3]; }

// Records the lines a painter draws, to count strokes without rasterising.
class LineRecorder : public QPaintDevice {
public:
    class Engine : public QPaintEngine {
    public:
        // QPainter::begin fails if this returns false, and no line would reach drawLines.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawLines(const QLineF* lines, int count) override { this->lines.insert(this->lines.end(), lines, lines + count); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        Type type() const override { return User; }
        std::vector<QLineF> lines;
    };
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio in fixed point here; the bare scale factor stands for a ratio of
        // 1.0.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }
    // paintEngine() is const but must return a pointer to a non-const engine, so the member is
    // mutable.
    mutable Engine engine;
};

} // namespace

TEST(TKRUtilsDrawing, FeatheringFollowsTheTapRules)
{
    auto source = opaque(10, 10);

    const TKRUtils::PixelBuffer copy = TKRUtils::filterFeatheringAlpha(source.data(), 10, 10, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::memcmp(copy.get(), source.data(), source.size()), 0);

    const TKRUtils::PixelBuffer two = TKRUtils::filterFeatheringAlpha(source.data(), 10, 10, 2);
    ASSERT_TRUE(two);
    // Window 2 has the taps -1 and +1. At the corner only +1 lands inside: across gives 255 / 2 =
    // 127, down gives 127 / 2 = 63.
    EXPECT_EQ(alphaAt(two.get(), 10, 0, 0), 63);
    EXPECT_EQ(alphaAt(two.get(), 10, 5, 5), 255);
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[(5 * 10 + 5) * 4], 0) << "a black mask";
    // A tap past the right edge is left out on all but the last row, so the
    // right edge fades less than the left one.
    EXPECT_GT(alphaAt(two.get(), 10, 9, 5), alphaAt(two.get(), 10, 0, 5));
    // At x = 9 only tap -1 is inside and the divisor drops to 1, so 255 stays; at x = 0 it remains
    // 2, giving 127.
    EXPECT_EQ(alphaAt(two.get(), 10, 9, 5), 255);

    // c = 1: the single tap -1 moves the alpha one pixel right and down.
    std::vector<uchar> dot(5 * 5 * 4, 0);
    dot[(2 * 5 + 2) * 4 + 3] = 200;
    dot[(2 * 5 + 2) * 4] = 99;
    const TKRUtils::PixelBuffer one = TKRUtils::filterFeatheringAlpha(dot.data(), 5, 5, 1);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(alphaAt(one.get(), 5, x, y), x == 3 && y == 3 ? 200 : 0) << x << "," << y;
    }
    const TKRUtils::PixelBuffer oneOpaque = TKRUtils::filterFeatheringAlpha(source.data(), 10, 10, 1);
    for (int i = 0; i < 10; ++i) {
        // In the first row and column the tap -1 falls outside, so the sum is 0.
        EXPECT_EQ(alphaAt(oneOpaque.get(), 10, i, 0), 0);
        EXPECT_EQ(alphaAt(oneOpaque.get(), 10, 0, i), 0);
    }
    EXPECT_EQ(alphaAt(oneOpaque.get(), 10, 1, 1), 255);

    // Wide feathers and a single row or column stay in bounds.
    EXPECT_TRUE(TKRUtils::filterFeatheringAlpha(source.data(), 10, 10, 50));
    // The 10 by 10 buffer holds 100 pixels, which lets it serve as a strip of 100 by 1 or 1 by
    // 100.
    EXPECT_TRUE(TKRUtils::filterFeatheringAlpha(source.data(), 100, 1, 7));
    EXPECT_TRUE(TKRUtils::filterFeatheringAlpha(source.data(), 1, 100, 7));
    EXPECT_FALSE(TKRUtils::filterFeatheringAlpha(nullptr, 10, 10, 2));
}

namespace {

// The feather written out tap by tap, as its rules read: the running sums
// of the real one must give exactly these values.
std::vector<uchar> featheredByTaps(const std::vector<uchar>& alpha, int width, int height, int c)
{
    // There are c taps for any c from 1 up: 7 gives e = 4 and taps -4 to 3 without 0, 2 gives -1
    // and 1, and 1 gives -1 alone.
    const int e = (c + 1) / 2;
    // The taps -e … c-e without 0 that fall inside 0 … extent-1.
    const auto tapSum = [&](int at, int extent, const auto& value) {
        qint64 sum = 0;
        for (int t = -e; t <= c - e; ++t) {
            if (t != 0 && at + t >= 0 && at + t < extent)
                sum += value(at + t);
        }
        return sum;
    };
    std::vector<uchar> across(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const qint64 sum = tapSum(x, width, [&](int k) { return alpha[std::size_t(y) * width + k]; });
            // x + c - e is the furthest tap to the right, and the taps beyond width - 1 leave the
            // divisor, except on the last row. Taps lost on the left still count. With c = 7,
            // width 37 and x = 35, the furthest tap is 38, two are out and the sum is divided by
            // 5. The divisor never falls below e, so it can't be zero.
            const int counted = y == height - 1 ? c : c - std::max(0, x + c - e - (width - 1));
            across[std::size_t(y) * width + x] = uchar(sum / counted);
        }
    }
    std::vector<uchar> result(alpha.size());
    for (int y = 0; y < height; ++y) {
        // Down the columns the divisor stays c, so both the top and the bottom edge fade.
        for (int x = 0; x < width; ++x)
            result[std::size_t(y) * width + x] =
                uchar(tapSum(y, height, [&](int k) { return across[std::size_t(k) * width + x]; }) / c);
    }
    return result;
}

} // namespace

TEST(TKRUtilsDrawing, FeatheringGivesTheValuesOfItsTapsExactly)
{
    // passes holds windows applied one after another to the same plane, each to the result of the
    // one before.
    struct Case {
        int width, height;
        std::vector<int> passes;
    };
    // Windows narrower and wider than the plane, odd and even, one row or
    // column, many passes over one scratch, and a window too wide for the
    // multiplied division.
    const std::vector<Case> cases = {
        {37, 23, {1}}, {37, 23, {2}}, {37, 23, {7}}, {37, 23, {20, 20, 20, 13}}, {16, 9, {40}},
        {1, 30, {5}}, {30, 1, {5}}, {64, 48, {255, 3}}, {12, 12, {70001}},
    };
    quint32 seed = 12345;
    // Unsigned overflow wraps, so the sequence is the same on each run. The noise uses the top
    // byte because the low bits of such a generator repeat quickly.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", first window " << c.passes.front());
        std::vector<uchar> alpha(std::size_t(c.width) * c.height);
        // Opaque shapes with soft edges and noise, as shadows' alphas are.
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inside = x > c.width / 5 && x < c.width * 4 / 5 && y > c.height / 5 && y < c.height * 4 / 5;
                alpha[std::size_t(y) * c.width + x] = inside ? 255 : uchar(next() >> 24);
            }
        }
        std::vector<uchar> expected = alpha;
        std::vector<uchar> plane = alpha;
        TKRUtils::FeatherScratch scratch;
        for (const int param : c.passes) {
            expected = featheredByTaps(expected, c.width, c.height, param);
            TKRUtils::featherAlphaPlane(plane.data(), c.width, c.height, param, scratch);
        }
        EXPECT_EQ(plane, expected);

        // The RGBA form gives the same alphas in a black mask.
        std::vector<uchar> rgba(alpha.size() * 4, 77);
        for (std::size_t i = 0; i < alpha.size(); ++i)
            rgba[i * 4 + 3] = alpha[i];
        const TKRUtils::PixelBuffer mask = TKRUtils::filterFeatheringAlpha(rgba.data(), c.width, c.height, c.passes.front());
        ASSERT_TRUE(mask);
        const std::vector<uchar> once = featheredByTaps(alpha, c.width, c.height, c.passes.front());
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            ASSERT_EQ(mask[i * 4 + 3], once[i]) << "pixel " << i;
            // The colours went in as 77, so zeros here show that they are cleared, not copied.
            ASSERT_EQ(mask[i * 4] | mask[i * 4 + 1] | mask[i * 4 + 2], 0) << "pixel " << i;
        }
    }
}

TEST(TKRUtilsDrawing, HatchingCountsAndClipsItsLines)
{
    const struct {
        QRectF rect;
        double space;
        // Width plus height over the spacing, rounded down: 150 / 10 = 15, 20 / 30 = 0, 60 / 7 =
        // 8.
        size_t lines;
    } cases[] = {
        {{0, 0, 100, 50}, 10, 15},
        {{5, 5, 10, 10}, 30, 0},
        {{0, 0, 30, 30}, 7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        for (const bool direction : {true, false}) {
            LineRecorder device;
            QPainter p(&device);
            TKRUtils::drawDiagonalStroke(p, c.rect, c.space, 1, platform::Color::sRGB(0, 0, 0), direction);
            p.end();
            ASSERT_EQ(device.engine.lines.size(), c.lines);
            for (const QLineF& line : device.engine.lines) {
                for (const QPointF& end : {line.p1(), line.p2()}) {
                    EXPECT_GE(end.x(), c.rect.left() - 1e-9);
                    EXPECT_LE(end.x(), c.rect.right() + 1e-9);
                }
                // An end brought to the edge has to move along its line; changing x alone would
                // alter the angle.
                EXPECT_NEAR(qAbs(line.dx()), qAbs(line.dy()), 1e-9) << "45 degrees";
            }
        }
    }
    // With the flag, the first line's top end lies one height left of its
    // bottom end and slides onto the left edge.
    LineRecorder device;
    QPainter p(&device);
    TKRUtils::drawDiagonalStroke(p, QRectF(0, 0, 100, 50), 10, 1, platform::Color::sRGB(0, 0, 0), true);
    p.end();
    const QLineF first = device.engine.lines.front();
    // The bottom end is at x = 10, so the top end starts at (-40, 0). Moving 40 right and 40 down
    // along the line puts it at (0, 40).
    EXPECT_EQ(first.p1(), QPointF(0, 40));
    EXPECT_EQ(first.p2(), QPointF(10, 50));
}

TEST(TKRUtilsDrawing, GradientInterpolatesComponentsAndStopsAtItsEnds)
{
    QImage image(100, 10, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    TKRUtils::linearGradientFill(p, QPointF(20, 0), QPointF(80, 0), platform::Color::sRGB(1, 0, 0, 1),
                                 platform::Color::sRGB(0, 0, 1, 0));
    p.end();
    EXPECT_EQ(image.pixelColor(10, 5).alpha(), 0) << "not extended before the start";
    EXPECT_EQ(image.pixelColor(90, 5).alpha(), 0) << "nor past the end";
    const QColor start = image.pixelColor(20, 5);
    EXPECT_GT(start.red(), 245);
    EXPECT_GT(start.alpha(), 245);
    // The pixel's centre is at x = 50.5, just over halfway from 20 to 80. Colours are blended
    // before alpha is applied: blending premultiplied values would leave no blue here, as the end
    // colour is fully transparent.
    const QColor middle = image.pixelColor(50, 5);
    EXPECT_NEAR(middle.alpha(), 128, 6);
    EXPECT_NEAR(middle.red(), 128, 8);
    EXPECT_NEAR(middle.blue(), 128, 8);
}

TEST(TKRUtilsDrawing, ColourLabelBackgrounds)
{
    const QMap<QString, QImage> images = TKRUtils::createColorLabelBgImages(QSizeF(40, 20));
    EXPECT_EQ(images.keys(), QStringList({"blue", "gaay", "green", "red", "yellow"}));
    EXPECT_EQ(images.value("red").size(), QSize(40, 20));
    EXPECT_EQ(images.value("red").pixelColor(20, 10), QColor(255, 61, 61));
    EXPECT_EQ(images.value("gaay").pixelColor(20, 10), QColor(191, 191, 191));
    // Index 99 still has to give an image, in the same colour as "gaay".
    EXPECT_EQ(TKRUtils::createDesColorLabelBgImage(QSizeF(40, 20), 99).pixelColor(20, 10), QColor(191, 191, 191));
    EXPECT_EQ(TKRUtils::createDesColorLabelBgImage(QSizeF(40, 20), 4).pixelColor(20, 10), QColor(71, 136, 255));
    // The shipped corner pieces round the label off.
    EXPECT_EQ(images.value("blue").pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(images.value("blue").pixelColor(3, 3), QColor(71, 136, 255));
    EXPECT_EQ(images.value("red").pixelColor(39, 19).alpha(), 0);
    EXPECT_EQ(images.value("red").pixelColor(20, 1), QColor(255, 61, 61));
}

TEST(TKRUtilsDrawing, OutlinedTextSkipsSpacesButAdvancesPastThem)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    const QVariantMap attributes {{"NSFont", font}, {"NSColor", QVariant::fromValue(platform::Color::sRGB(0, 0, 1))}};
    const platform::Color outline = platform::Color::sRGB(1, 0, 0);
    auto render = [&](const QString& text, QPointF at) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        TKRUtils::drawAtPoint(p, text, at, attributes, outline, 2);
        p.end();
        return image;
    };
    const QImage spaced = render("A  B", QPointF(5, 5));
    const QFontMetricsF metrics(font);
    QImage separate = render("A", QPointF(5, 5));
    {
        QPainter p(&separate);
        // The advance covers "A" and both spaces, so B has to land where the single call put it.
        // Since whole images are compared, even a small shift could show.
        TKRUtils::drawAtPoint(p, "B", QPointF(5 + metrics.horizontalAdvance("A  "), 5), attributes, outline, 2);
    }
    EXPECT_EQ(spaced, separate);

    // Outline and fill are both there.
    bool red = false, blue = false;
    for (int y = 0; y < spaced.height(); ++y) {
        for (int x = 0; x < spaced.width(); ++x) {
            const QColor c = spaced.pixelColor(x, y);
            red |= c.red() > 200 && c.blue() < 50;
            blue |= c.blue() > 200 && c.red() < 50;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    // Text made of spaces alone, among them the ideographic space U+3000, paints the same as no
    // text.
    EXPECT_EQ(render("", QPointF(5, 5)), render("  \u3000", QPointF(5, 5)));
}
