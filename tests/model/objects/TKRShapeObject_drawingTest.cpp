/*
 * Checks how a shape is painted by drawing it on a white canvas and reading single pixels back.
 * The tests set effects through the shape's own effect record and call a shared draw helper, whose
 * default frame spans x 100 to 200 and y 100 to 160, so expected positions can be worked out by
 * hand. Later tests look at the object's state instead: the images kept between canvas draws, the
 * size of the shadow image, and what output draws and unusable numbers leave untouched.
 */
#include "TestSupport.h"

#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRShapeObject.h"
#include "platform/ColorSpace.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// 6 px at 300 dpi is 5 view units at this ratio.
constexpr double kRatio = 0.01;
constexpr double kDpi = 300;
const QRectF kShapeFrame(100, 100, 100, 60);

struct ShapeCanvas {
    QImage image{500, 400, QImage::Format_ARGB32_Premultiplied};
    // A QImage built from a size holds uninitialised pixels, so the expected colours depend on
    // this fill.
    ShapeCanvas() { image.fill(Qt::white); }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

// The canvas rectangle is passed as the dirty rectangle. The painter is local, so it has ended by
// the time a test reads or copies the image.
bool draw(TKRShapeObject& s, ShapeCanvas& canvas, const QRectF& frame = kShapeFrame, double zoom = 1, double ratio = kRatio)
{
    QPainter p(&canvas.image);
    return s.drawObject(p, frame, canvas.image.rect(), ratio, zoom, kDpi, false, false);
}

void expectShapeColor(const QColor& actual, const QColor& expected, int tolerance = 0)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

ImageEffect& effect(TKRShapeObject& s) { return *s.imageEffect(); }

// Spread is the blur, and 0 turns it off, which gives the shadow hard edges that a pixel test can
// locate. Size is a percentage of the shape, and alpha 50 is half.
void shadowWithoutBlur(TKRShapeObject& s, double size)
{
    effect(s).setIsEnableDropShadow(1);
    effect(s).setDropShadowSize(size);
    effect(s).setDropShadowRange(0);
    effect(s).setDropShadowSpread(0);
    effect(s).setDropShadowAlpha(50);
}

} // namespace

TEST(TKRShapeObjectDrawing, FillKeyLineAndRotation)
{
    // Neither the fill nor the line's width is set, so the defaults are tested too: red and 6 px.
    // The line covers about x 95 to 100 on the left and 200 to 205 on the right, so 97 and 203 lie
    // inside it, 93 and 206 outside.
    TKRShapeObject s;
    effect(s).setIsEnableKeyLine(1);
    effect(s).setKeyLineColor(0, 0, 255);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas));
    // A band of the key line's width outside the fill.
    expectShapeColor(canvas.at(102, 130), Qt::red);
    expectShapeColor(canvas.at(97, 130), Qt::blue);
    expectShapeColor(canvas.at(93, 130), Qt::white);
    expectShapeColor(canvas.at(150, 97), Qt::blue);
    expectShapeColor(canvas.at(203, 130), Qt::blue);
    expectShapeColor(canvas.at(206, 130), Qt::white);

    // Turned by 90 degrees about its centre (150, 130).
    TKRShapeObject turned;
    // The 100 x 60 frame now covers x 120 to 180 and y 80 to 180, so (150, 85) is gained and (105,
    // 130) lost.
    turned.setRotateDegree(90);
    ShapeCanvas other;
    ASSERT_TRUE(draw(turned, other));
    expectShapeColor(other.at(150, 85), Qt::red);
    expectShapeColor(other.at(105, 130), Qt::white);

    // An ellipse leaves the frame's corners empty.
    TKRShapeObject oval;
    oval.createShape(TKRBaseObject::EllipseType, {0, 0});
    ShapeCanvas third;
    ASSERT_TRUE(draw(oval, third));
    expectShapeColor(third.at(150, 130), Qt::red);
    expectShapeColor(third.at(101, 101), Qt::white);
}

TEST(TKRShapeObjectDrawing, ColoursKeepTheBookSpacesNumbers)
{
    const auto wide = platform::ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    ASSERT_TRUE(wide);
    TKRShapeObject s;
    s.changeColorSpace(wide);
    s.setAttribute(QVariant::fromValue(ColorRGB(0, 128, 255)), objects::kAppMenuColorRGB);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas));
    expectShapeColor(canvas.at(150, 130), QColor(0, 128, 255));
}

TEST(TKRShapeObjectDrawing, ShadowIsCutAwayUnderTheShape)
{
    TKRShapeObject s;
    effect(s).setIsEnableInvisible(1);
    effect(s).setInvisibleApplyRate(50);
    effect(s).setInvisibleIsGradation(false);
    // At 120 percent the shadow of the 100 wide shape reaches from x 90 to 210, so 95 lies in it
    // and 85 does not.
    shadowWithoutBlur(s, 120);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas));
    // Under the half-transparent shape only the shape over the white canvas.
    expectShapeColor(canvas.at(150, 130), QColor(255, 127, 127), 2);
    // Beside it the shadow: black at a quarter (half the shape's half alpha).
    expectShapeColor(canvas.at(95, 130), QColor(191, 191, 191), 2);
    expectShapeColor(canvas.at(85, 130), Qt::white);
}

TEST(TKRShapeObjectDrawing, GradationOfHalfLengthKeepsTheFarHalfOpaque)
{
    TKRShapeObject s;
    effect(s).setIsEnableInvisible(1);
    effect(s).setInvisibleIsGradation(true);
    effect(s).setInvisibleAngles(0); // from the right edge leftwards
    effect(s).setInvisibleApplyRate(0);
    // Half of the 100 wide frame is 50 units, so the fade runs from x 200 to 150. With a fade-in
    // of 50 it ends half opaque, hence green near 128 at x 151, and the shape is fully opaque
    // beyond it.
    effect(s).setInvisibleGradationRate(50);
    effect(s).setInvisibleFadeinRate(50);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas));
    expectShapeColor(canvas.at(110, 130), Qt::red);
    expectShapeColor(canvas.at(140, 130), Qt::red);
    EXPECT_GT(canvas.at(198, 130).green(), 240);
    EXPECT_NEAR(canvas.at(151, 130).green(), 128, 6);
}

TEST(TKRShapeObjectDrawing, CanvasDrawsReuseTheirImagesUntilTheZoomChanges)
{
    TKRShapeObject s;
    shadowWithoutBlur(s, 100);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas, kShapeFrame, 1));
    // A kept image keeps its cache key and a newly rendered one gets another, so equal keys prove
    // reuse, which equal pixels could not.
    const qint64 content = s.cachedDrawImage().cacheKey();
    const qint64 shadow = s.cachedDropShadowImage().cacheKey();
    ASSERT_FALSE(s.cachedDrawImage().isNull());
    ASSERT_FALSE(s.cachedDropShadowImage().isNull());
    EXPECT_FALSE(s.isRedrawDisplay());

    ASSERT_TRUE(draw(s, canvas, kShapeFrame, 1));
    EXPECT_EQ(s.cachedDrawImage().cacheKey(), content);
    EXPECT_EQ(s.cachedDropShadowImage().cacheKey(), shadow);

    const QRectF larger(100, 100, 200, 120);
    ASSERT_TRUE(draw(s, canvas, larger, 2, 2 * kRatio));
    const qint64 rebuilt = s.cachedDrawImage().cacheKey();
    EXPECT_NE(rebuilt, content);
    EXPECT_NE(s.cachedDropShadowImage().cacheKey(), shadow);
    ASSERT_TRUE(draw(s, canvas, larger, 2, 2 * kRatio));
    EXPECT_EQ(s.cachedDrawImage().cacheKey(), rebuilt);

    // A change of the object renders afresh.
    s.setRotateDegree(10);
    ASSERT_TRUE(draw(s, canvas, larger, 2, 2 * kRatio));
    EXPECT_NE(s.cachedDrawImage().cacheKey(), rebuilt);
}

TEST(TKRShapeObjectDrawing, ShadowReductionFollowsBlurAndZoom)
{
    // 250 px of blur at 300 dpi and this ratio is 212 view units.
    struct Case {
        const char* name;
        double blur;
        double zoom;
        int width;
    };
    // Factor 4 gives a margin of 211.7 / 4, cut to 52, on both sides: 100 + 104 = 204. Factor 5
    // gives 42, so 80 + 84 = 164. A blur of 1 px is only 0.85 view units.
    const Case cases[] = {
        {"B / f below 2: unblurred, the drawn size", 1, 1, 400},
        {"zoom 3: factor 4, margin 52", 250, 3, 400 / 4 + 2 * 52},
        {"zoom 3.01: factor 5, margin 42", 250, 3.01, 400 / 5 + 2 * 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRShapeObject s;
        shadowWithoutBlur(s, 100);
        effect(s).setDropShadowSpread(c.blur);
        ShapeCanvas canvas;
        ASSERT_TRUE(draw(s, canvas, QRectF(50, 50, 400, 200), c.zoom));
        EXPECT_EQ(s.cachedDropShadowImage().width(), c.width);
    }
}

TEST(TKRShapeObjectDrawing, OutputDrawsWriteNothingIntoTheObject)
{
    TKRShapeObject s;
    s.setRotateDegree(30);
    shadowWithoutBlur(s, 100);
    // The fourth flag marks an output draw. The shape is painted as usual, but the transform, the
    // cached images and the redraw flag must stay as in a fresh object.
    s.drawSelect(false, true, false, true, false, false);
    ShapeCanvas canvas;
    ASSERT_TRUE(draw(s, canvas));
    expectShapeColor(canvas.at(150, 130), Qt::red);
    EXPECT_TRUE(s.transform().isIdentity());
    EXPECT_EQ(s.translatePoint(), QPointF());
    EXPECT_TRUE(s.cachedDrawImage().isNull());
    EXPECT_TRUE(s.cachedDropShadowImage().isNull());
    EXPECT_TRUE(s.isRedrawDisplay());
}

TEST(TKRShapeObjectDrawing, BadValuesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QRectF frame;
        double keyLineWidth;
        bool output;
        bool drawn;
    };
    // Unusable numbers make the draw fail, while a frame outside the dirty rectangle counts as
    // success although nothing is painted.
    const Case cases[] = {
        {"NaN frame", QRectF(nan, 100, 100, 60), 6, false, false},
        {"infinite frame", QRectF(100, 100, inf, 60), 6, false, false},
        {"infinite key line", kShapeFrame, inf, false, false},
        {"output beyond the image limit", QRectF(0, 0, 20000, 20000), 6, true, false},
        {"outside the dirty rectangle", QRectF(-500, -500, 100, 60), 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRShapeObject s;
        effect(s).setIsEnableKeyLine(1);
        effect(s).setKeyLineWidth(c.keyLineWidth);
        s.drawSelect(false, false, false, c.output, false, false);
        ShapeCanvas canvas;
        const QImage before = canvas.image;
        EXPECT_EQ(draw(s, canvas, c.frame), c.drawn);
        EXPECT_EQ(canvas.image, before);
    }
    // A shadow without blur takes no ratio of blurs.
    TKRShapeObject s;
    shadowWithoutBlur(s, 100);
    // The shape and its shadow are equally wide and the shape ends at x 200, so a darkened pixel
    // at 203 is shadow moved by the range of 10 px, about 8.5 view units.
    effect(s).setDropShadowRange(10);
    ShapeCanvas canvas;
    EXPECT_TRUE(draw(s, canvas));
    EXPECT_LT(canvas.at(203, 131).red(), 255);
}
