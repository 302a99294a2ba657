/*
 * Checks the geometry and the bitmaps behind the object effects: key line widths, shadow
 * rectangles, gradient end points, and the shadow image with its mask. The geometry tests convert
 * effect settings in pixels at a given dpi to view units through a ratio and compare the results
 * with hand-worked numbers. The raster tests feed small bitmaps with known alpha to static
 * functions and look at single pixels, so they need no object at all.
 */
#include "model/objects/TKRShapeObject.h"
#include "platform/ImageReader.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The tolerance can be widened by callers whose expected value passes through single-precision
// arithmetic.
void expectPoint(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Opaque pixels of a solid block, as a content bitmap holds them.
std::vector<uchar> block(int width, int height, uchar alpha)
{
    // Four bytes per pixel with alpha last; the colour bytes stay 0, so the block is black. The
    // cast comes before the multiplication so that the product is computed as size_t and not as
    // int.
    std::vector<uchar> pixels(std::size_t(width) * height * 4, 0);
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = alpha;
    return pixels;
}

} // namespace

TEST(TKRBaseObjectEffects, KeyLineWidthInViewUnits)
{
    struct Case {
        const char* name;
        bool on;
        double ratio;
        int width;
    };
    // 6 px at 300 dpi is 0.508 mm, or 508 thousandths. At ratio 0.1 that is 50.8, cut down to 50.
    // At 0.001 it is 0.508, which would vanish, so an enabled line is at least 1 wide. No width is
    // set, so the object's default applies.
    const Case cases[] = {
        {"6 px at 300 dpi, ratio 0.1", true, 0.1, 50},
        {"0.508 reported as 1", true, 0.001, 1},
        {"off", false, 0.1, 0},
    };
    const QRectF frame(10, 20, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRShapeObject s;
        s.imageEffect()->setIsEnableKeyLine(c.on);
        EXPECT_EQ(s.drawKeyLineWidth(frame, c.ratio, 1, 300), c.width);
        // The drawing rectangle grows by the whole reported width on every side, and stays equal
        // to the frame when the line is off.
        EXPECT_EQ(s.objectDrawRect(frame, c.ratio, 1, 300), frame.adjusted(-c.width, -c.width, c.width, c.width));
    }
}

TEST(TKRBaseObjectEffects, DropShadowRect)
{
    TKRShapeObject s;
    const QRectF frame(100, 50, 200, 80);
    s.setRotateDegree(30);
    s.createTransformStruct(frame);
    EXPECT_EQ(s.dropShadowRect(frame, 0.1, 1, 300), QRectF()); // off

    ImageEffect& e = *s.imageEffect();
    e.setIsEnableDropShadow(1);
    e.setDropShadowSize(100);
    e.setDropShadowSpread(0);
    e.setDropShadowRange(0);
    // At size 100 with neither offset nor blur, the shadow coincides with the frame.
    const QRectF same = s.dropShadowRect(frame, 0.1, 1, 300);
    expectPoint(same.topLeft(), frame.topLeft());
    expectPoint(same.bottomRight(), frame.bottomRight());

    // 3 px at 300 dpi and ratio 0.1 is 25.4 units: down and to the right at -45
    // degrees; the blur (rounded) and the key line widen it.
    e.setDropShadowRange(3);
    e.setDropShadowAngles(-45);
    e.setDropShadowSpread(3);
    e.setIsEnableKeyLine(1);
    e.setKeyLineWidth(6);
    const QRectF moved = s.dropShadowRect(frame, 0.1, 1, 300);
    // The 25.4 units are split evenly between x and y at -45 degrees. The object's own 30-degree
    // turn does not enter the expected offset.
    const double d = 25.4 / std::sqrt(2.0);
    expectPoint(moved.center(), frame.center() + QPointF(d, d), 1e-5); // single-precision steps
    // The key line adds 50 on each side and the blur 25.4, rounded to 25: 200 + 100 + 50 = 350.
    EXPECT_NEAR(moved.width(), 200 + 2 * 50 + 2 * 25, 1e-6);
}

TEST(TKRBaseObjectEffects, GradientPoints)
{
    const QRectF rect(0, 0, 100, 50);
    struct Case {
        const char* name;
        double angle;
        double fraction;
        QPointF start, apply1, end;
    };
    // Length of the 100 by 50 rectangle projected on the 45-degree gradient direction, about
    // 106.07. A gradient this long reaches from the corner (100, 0) to the far corner's
    // projection.
    const double diagonal = 100 * std::cos(qDegreesToRadians(45.0)) + 50 * std::sin(qDegreesToRadians(45.0));
    // The gradient runs along (-cos, sin) of the angle, from a corner that changes with the
    // quadrant. apply1 lies at the given fraction of the way: at 180 degrees and 0.5, half way
    // from (0, 50) to (100, 50) is (50, 50).
    const Case cases[] = {
        {"0 degrees", 0, 1, {100, 0}, {0, 0}, {0, 0}},
        {"90 degrees", 90, 1, {0, 0}, {0, 50}, {0, 50}},
        {"180 degrees, half way", 180, 0.5, {0, 50}, {50, 50}, {100, 50}},
        {"270 degrees", 270, 1, {100, 50}, {100, 0}, {100, 0}},
        {"45 degrees spans the diagonal", 45, 1, {100, 0},
         QPointF(100, 0) + diagonal * QPointF(-std::cos(qDegreesToRadians(45.0)), std::sin(qDegreesToRadians(45.0))),
         QPointF(100, 0) + diagonal * QPointF(-std::cos(qDegreesToRadians(45.0)), std::sin(qDegreesToRadians(45.0)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointF start, apply1, apply2, end;
        TKRBaseObject::getGradientPoint(rect, c.angle, c.fraction, &start, &apply1, &apply2, &end);
        EXPECT_NEAR(start.x(), c.start.x(), 1e-9);
        EXPECT_NEAR(start.y(), c.start.y(), 1e-9);
        EXPECT_NEAR(apply1.x(), c.apply1.x(), 1e-9);
        EXPECT_NEAR(apply1.y(), c.apply1.y(), 1e-9);
        EXPECT_NEAR(end.x(), c.end.x(), 1e-9);
        EXPECT_NEAR(end.y(), c.end.y(), 1e-9);
        // The second apply point lies one unit before the first.
        EXPECT_NEAR(std::hypot(apply1.x() - apply2.x(), apply1.y() - apply2.y()), 1, 1e-9);
    }
    // Angles outside [0, 360) leave the points as the caller set them.
    QPointF untouched(7, 7);
    // The angle is rejected before any output is written, so the null pointers do no harm here.
    TKRBaseObject::getGradientPoint(rect, 360, 1, &untouched, nullptr, nullptr, nullptr);
    EXPECT_EQ(untouched, QPointF(7, 7));
}

TEST(TKRBaseObjectEffects, ShadowRaster)
{
    const auto pixels = block(40, 20, 255);
    struct Case {
        const char* name;
        int blur;
        int factor;
        QSize size;
    };
    const Case cases[] = {
        // B / f below 2: no blur, the drawn size.
        {"no blur", 0, 1, {40, 20}},
        {"B / f = 1", 3, 2, {40, 20}},
        // M = 8 / 2 = 4: a quarter of the size plus a margin of 4 on each side.
        {"reduced and blurred", 8, 2, {20 + 8, 10 + 8}},
        {"odd M rounded down to even", 7, 1, {40 + 12, 20 + 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shadow =
            TKRBaseObject::newDropshadowImage(pixels.data(), 40, 20, 0.5, c.blur, 1.0, c.factor, false);
        ASSERT_FALSE(shadow.isNull());
        EXPECT_EQ(shadow.size(), c.size);
        const QColor middle = shadow.pixelColor(c.size.width() / 2, c.size.height() / 2);
        // The shadow carries its shape in alpha only; its colour is black.
        EXPECT_EQ(middle.red() + middle.green() + middle.blue(), 0);
        if (c.size == QSize(40, 20)) {
            EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 128); // truncate(255 * 0.5 + 0.5)
        } else {
            // Blurred: the margin picks up some shadow, the corner far less than the middle.
            const int margin = (c.size.width() - 40 / c.factor) / 2;
            // Samples the margin pixel next to the block's left edge. With blur 8 and factor 2 the
            // image is 28 wide and the block 20, so the margin is 4 and x is 3.
            EXPECT_GT(qAlpha(shadow.pixel(margin - 1, c.size.height() / 2)), 0);
            EXPECT_LT(qAlpha(shadow.pixel(0, 0)), middle.alpha());
        }
    }
}

TEST(TKRBaseObjectEffects, ShadowRasterFromAContextResamplesAndRefuses)
{
    // Left column opaque, right column clear, doubled by nearest neighbour.
    QImage context(2, 2, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined contents, so the right column is clear only because of this fill.
    context.fill(Qt::transparent);
    context.setPixelColor(0, 0, Qt::black);
    context.setPixelColor(0, 1, Qt::black);
    const QImage shadow = TKRBaseObject::newDropshadowImageFromContext(context, 4, 4, 1.0, 0, 0, 1, true);
    ASSERT_EQ(shadow.size(), QSize(4, 4));
    // Each source pixel covers a 2 by 2 block, so columns 0 and 1 are opaque and 2 and 3 clear.
    // Without blur there are no values in between.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qAlpha(shadow.pixel(x, 3)), x < 2 ? 255 : 0) << x;

    // Sizes beyond the image limit and damaged blur values give no image.
    EXPECT_TRUE(TKRBaseObject::newDropshadowImageFromContext(context, 20000, 20000, 1, 0, 0, 1, true).isNull());
    // The same context and target size gave an image above, so here the blur arguments alone cause
    // the refusal.
    EXPECT_TRUE(TKRBaseObject::newDropshadowImageFromContext(context, 4, 4, 1, 40000, 1, 1, true).isNull());
    EXPECT_TRUE(TKRBaseObject::newDropshadowImageFromContext(context, 4, 4, 1, 4000, 0.001, 1, true).isNull());
    EXPECT_TRUE(TKRBaseObject::newDropshadowImageFromContext(QImage(), 4, 4, 1, 0, 0, 1, true).isNull());
}

TEST(TKRBaseObjectEffects, ShadowMaskErasesUnderTheFaintestPixel)
{
    QImage canvas(3, 1, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QImage content(3, 1, QImage::Format_RGBA8888_Premultiplied);
    content.fill(Qt::transparent);
    // The format is premultiplied and setPixel takes the value as stored, so red must not exceed
    // alpha.
    content.setPixel(0, 0, qRgba(1, 0, 0, 1));
    content.setPixel(1, 0, qRgba(200, 0, 0, 200));
    {
        // The inner block ends the painter before the canvas is read.
        QPainter p(&canvas);
        TKRBaseObject::drawDropShadowMask(p, content, QRectF(0, 0, 3, 1));
    }
    // The mask does not scale with the content's alpha: 1 of 255 erases the canvas as fully as 200
    // does. Only a wholly clear pixel leaves it untouched.
    EXPECT_EQ(qAlpha(canvas.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(2, 0)), 255);
}
