/*
 * Pins down the behaviour of a line object, whose geometry is its start and end point, with the
 * rectangle following from them. The tests draw lines out, put them into new frames, rotate them,
 * drag their handles, hit-test them, set width and colour, archive them and paint them. A drag
 * runs in a fixed order: startHandringTracekrWith takes the handle, resizeObject or rotateObject
 * moves the points, and endHandringTracker keeps or cancelHandringTracker undoes the result.
 * Rotation is never left in the object as an angle but turned into new points, so several tests
 * expect a degree of 0.
 */
#include "foundation/TKRUtils_colour.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRLineObject.h"

#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using platform::ColorSpace;

namespace {

// The default tolerance absorbs no more than rounding in the arithmetic. Callers pass a wider one
// where the expected number is itself rounded, such as 200.499.
void expectLinePoint(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// Trackers drawn for the frame itself (a view of one unit per micrometre at
// the page origin), as the page does before it hit-tests.
void drawTrackers(TKRLineObject& line)
{
    // A QPainter needs a device, but nothing here looks at the pixels, so one is enough. What
    // counts is the tracker state the calls leave in the line for a later hitTest.
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    line.createTransformStruct(line.getRect());
    line.drawTracker(painter, line.getRect(), true, false, false);
}

} // namespace

TEST(TKRLineObject, DrawingOutSnapsToFifteenDegreesWithShift)
{
    struct Case {
        const char* name;
        QPointF to;
        quint64 flags;
        QPointF end;
    };
    // The snap goes to the nearest multiple of 15 degrees and keeps the drawn length. From (100,
    // 100) to (200, 110) the length is the root of 100² + 10², 100.499, so at 0 degrees the end
    // lands on x = 200.499. The 353 degree case would snap to 360, which has to be the same as 0.
    const Case cases[] = {
        {"free", {200, 110}, 0, {200, 110}},
        {"5.71 degrees snaps to 0, keeping the length", {200, 110}, objects::kShiftKeyMask, {200.499, 100}},
        {"353 degrees comes round to 0", {200, 100 - 100 * std::tan(7 * M_PI / 180)}, objects::kShiftKeyMask,
         {100 + 100 / std::cos(7 * M_PI / 180), 100}},
        {"50 degrees snaps to 45", {100 + 100 * std::cos(50 * M_PI / 180), 100 + 100 * std::sin(50 * M_PI / 180)},
         objects::kShiftKeyMask, {100 + 100 * std::cos(M_PI / 4), 100 + 100 * std::sin(M_PI / 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRLineObject line;
        // Both ends start on the pressed point, hence the empty rectangle; the drag then moves the
        // end and leaves the start where it is.
        line.createLineShape({100, 100});
        EXPECT_TRUE(line.isSelected());
        EXPECT_EQ(line.getRect(), QRectF(100, 100, 0, 0));
        line.draggShapePoint(c.to, c.flags);
        expectLinePoint(line.getEndPoint(), c.end, 1e-3);
        expectLinePoint(line.getStartPoint(), {100, 100});
        const QPointF e = line.getEndPoint();
        expectLinePoint(line.getRect().topLeft(), {std::min(100.0, e.x()), std::min(100.0, e.y())});
    }
}

TEST(TKRLineObject, OrientationDecidesWhereTheEndsGoInANewFrame)
{
    struct Case {
        QPointF start, end;
        // Names the corner of the frame that holds the start, clockwise: 0 top left, 1 top right,
        // 2 bottom right, 3 bottom left. The end takes the opposite corner. A rectangle alone
        // cannot tell which diagonal the line follows or in which direction, so setRect depends on
        // this value.
        int orientation;
        QPointF newStart, newEnd; // in (0, 0, 100, 100)
    };
    // The last two lines have no width or no height, so their start fits two corners and the
    // choice is a convention. Downwards counts as 1 and rightwards as 3, which decides the
    // diagonal they take once the new frame gives them both dimensions.
    const Case cases[] = {
        {{10, 10}, {50, 50}, 0, {0, 0}, {100, 100}},
        {{50, 10}, {10, 50}, 1, {100, 0}, {0, 100}},
        {{50, 50}, {10, 10}, 2, {100, 100}, {0, 0}},
        {{10, 50}, {50, 10}, 3, {0, 100}, {100, 0}},
        {{10, 10}, {10, 50}, 1, {100, 0}, {0, 100}}, // vertical, downwards
        {{10, 10}, {50, 10}, 3, {0, 100}, {100, 0}}, // horizontal, rightwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        TKRLineObject line;
        line.setStartPoint(c.start, c.end);
        // Starts at a value that is no orientation, so a call that fails to write it cannot pass
        // for orientation 0. The two null arguments are outputs this test does not ask for.
        int type = -1;
        line.getPointFromRect(line.getRect(), nullptr, nullptr, &type);
        EXPECT_EQ(type, c.orientation);
        line.setRect({0, 0, 100, 100});
        EXPECT_EQ(line.getStartPoint(), c.newStart);
        EXPECT_EQ(line.getEndPoint(), c.newEnd);
        EXPECT_EQ(line.getRect(), QRectF(0, 0, 100, 100));
    }
}

TEST(TKRLineObject, RotationIsFoldedIntoThePoints)
{
    TKRLineObject line;
    line.setStartPoint({0, 0}, {100, 0});
    // The line turns about its midpoint (50, 0). The start lies at (-50, 0) from there; 90 degrees
    // takes that offset to (0, -50), which gives (50, -50). With y pointing down this is a
    // clockwise turn.
    line.setRotateDegree(90);
    expectLinePoint(line.getStartPoint(), {50, -50});
    expectLinePoint(line.getEndPoint(), {50, 50});
    EXPECT_EQ(line.getDegree(), 0);
    EXPECT_EQ(line.attribute(objects::kAppMenuAngle).toDouble(), 0);
    EXPECT_EQ(line.attributes().value(objects::kAppMenuAngle).toDouble(), 0);

    // Not a number turns nothing; the property window cannot rotate a line.
    line.setRotateDegree(std::nan(""));
    expectLinePoint(line.getStartPoint(), {50, -50});
    line.setAttributes({{objects::kAppMenuAngle, 45}});
    expectLinePoint(line.getStartPoint(), {50, -50});
    EXPECT_EQ(line.getDegree(), 0);
    EXPECT_FALSE(line.canRotate());
    EXPECT_FALSE(line.canReverse());
}

TEST(TKRLineObject, DraggingAnEndPointTurnsTheLineOverPastItsStart)
{
    TKRLineObject line;
    line.setStartPoint({0, 0}, {100, 50});
    line.setSelected(true);
    drawTrackers(line);
    // Handle 8 is the bottom right corner and 1 the top left, which is where this downward sloping
    // line has its end and its start.
    const int handle = line.hitTest({100, 50});
    EXPECT_EQ(handle, 8);
    EXPECT_EQ(line.hitTest({0, 0}), 1);
    line.startHandringTracekrWith(handle);
    // The end moves by the whole delta, (100, 50) + (-150, -80) = (-50, -30), passing the start on
    // both axes. The start must stay put, and the rectangle must come out with its top left at the
    // new end and a positive size.
    line.resizeObject({-150, -80}, handle, 0, true, {});
    EXPECT_EQ(line.getStartPoint(), QPointF(0, 0));
    EXPECT_EQ(line.getEndPoint(), QPointF(-50, -30));
    line.endHandringTracker();
    EXPECT_EQ(line.getRect(), QRectF(-50, -30, 50, 30));
    // -1 means that no handle is held.
    EXPECT_EQ(line.handringTrackerNumber(), -1);

    // Cancelling a drag puts the points back.
    line.startHandringTracekrWith(1);
    line.resizeObject({10, 10}, 1, 0, true, {});
    line.cancelHandringTracker();
    EXPECT_EQ(line.getStartPoint(), QPointF(0, 0));
    EXPECT_EQ(line.getEndPoint(), QPointF(-50, -30));
}

TEST(TKRLineObject, ProportionalResizeOfALineAlongAnAxis)
{
    struct Case {
        const char* name;
        QPointF start, end;
        int handle;
        // Tells which part of the delta leads a proportional resize: x when true, y when false. It
        // gives way when the line has no extent along that axis.
        bool horizontal;
        QPointF delta;
        QRectF expected;
    };
    // With Shift the sloped line goes from 100 to 120 wide, and its slope of 0.5 makes it 60 high.
    // The vertical line has width 0, so a height-to-width ratio would divide by zero; it takes the
    // 40 from y instead and becomes 140 long. The horizontal line takes the 30 from x in the same
    // way. Where both extents are 0 there is no ratio at all and the drag is ignored.
    const Case cases[] = {
        {"sloped line keeps its slope", {0, 0}, {100, 50}, 8, true, {20, 0}, {0, 0, 120, 60}},
        {"vertical line led horizontally uses the vertical formula", {0, 0}, {0, 100}, 8, true, {30, 40},
         {0, 0, 0, 140}},
        {"horizontal line led vertically uses the horizontal formula", {0, 0}, {100, 0}, 8, false, {30, 40},
         {0, 0, 130, 0}},
        {"a line without length does not change", {5, 5}, {5, 5}, 8, true, {30, 40}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRLineObject line;
        line.setStartPoint(c.start, c.end);
        line.startHandringTracekrWith(c.handle);
        line.resizeObject(c.delta, c.handle, objects::kShiftKeyMask, c.horizontal, {});
        EXPECT_EQ(line.getRect(), c.expected);
        // A division by a zero extent would surface in the end point as infinity or NaN.
        EXPECT_TRUE(std::isfinite(line.getEndPoint().x()) && std::isfinite(line.getEndPoint().y()));
    }
    // Without Shift a line without length still resizes.
    TKRLineObject dot;
    dot.setStartPoint({5, 5}, {5, 5});
    dot.startHandringTracekrWith(8);
    // No ratio is needed here, so the delta is simply added to the end: (5, 5) + (30, 40) = (35,
    // 45).
    dot.resizeObject({30, 40}, 8, 0, true, {});
    EXPECT_EQ(dot.getRect(), QRectF(5, 5, 30, 40));
    // A locked line does not resize.
    TKRLineObject locked;
    locked.setStartPoint({0, 0}, {100, 50});
    locked.setLocked(true);
    locked.startHandringTracekrWith(8);
    locked.resizeObject({20, 0}, 8, 0, true, {});
    EXPECT_EQ(locked.getRect(), QRectF(0, 0, 100, 50));
}

TEST(TKRLineObject, RotationDragTurnsAboutTheMidpoint)
{
    struct Case {
        const char* name;
        double delta;
        quint64 flags;
        // The angle at which the end lies as seen from the midpoint, once the drag is applied.
        // Dragging by -90 gives the same points as 270.
        double direction;
    };
    const Case cases[] = {
        {"free", 30, 0, 30},
        {"Shift snaps to 15 degrees", 37, objects::kShiftKeyMask, 30},
        {"past a full turn", -90, 0, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRLineObject line;
    line.setStartPoint({0, 0}, {100, 0});
        // Handle 10 is the rotation area at the line's end; 9 is the one at its start.
        line.startHandringTracekrWith(10);
        line.rotateObject(c.delta, c.flags);
        // The midpoint stays at (50, 0) and both ends keep their distance of 50 from it, on
        // opposite sides. At 30 degrees the end is near (93.3, 25) and the start near (6.7, -25).
        // The Shift case reaches the same place, because 37 is closer to 30 than to 45.
        const double a = c.direction * M_PI / 180;
        expectLinePoint(line.getStartPoint(), {50 - 50 * std::cos(a), -50 * std::sin(a)});
        expectLinePoint(line.getEndPoint(), {50 + 50 * std::cos(a), 50 * std::sin(a)});
        EXPECT_EQ(line.getDegree(), 0);
        // The turn has already changed the points themselves, so cancelling has to bring back the
        // ones from the start of the drag; there is no angle to reset.
        line.cancelHandringTracker();
        EXPECT_EQ(line.getStartPoint(), QPointF(0, 0));
        EXPECT_EQ(line.getEndPoint(), QPointF(100, 0));
    }
    TKRLineObject locked;
    locked.setStartPoint({0, 0}, {100, 0});
    locked.setLocked(true);
    locked.startHandringTracekrWith(10);
    locked.rotateObject(30, 0);
    EXPECT_EQ(locked.getEndPoint(), QPointF(100, 0));
}

TEST(TKRLineObject, HitTestNearTheSegmentAndAtItsEnds)
{
    TKRLineObject line;
    line.setStartPoint({100, 100}, {300, 100});
    // Has to come before the hit tests, which work on the trackers as last drawn.
    drawTrackers(line);
    EXPECT_EQ(line.rotateDegree(), 0);
    struct Case {
        const char* name;
        QPointF point;
        // -1 is a miss, 0 the body, 1 to 8 a resize handle, 9 and 10 the rotation areas at start
        // and end.
        int hit;
    };
    // The body reaches past the stroke by something between 2 and 4 units on this scale. Near an
    // end the handle's square answers first, and the rotation areas lie farther out, off the
    // line's own axis.
    const Case cases[] = {
        {"2 units beside", {200, 102}, 0},
        {"4 units beside", {200, 104}, -1},
        {"2 units past the end, in its square", {302.5, 100}, 3},
        {"the start's rotation area", {93, 106}, 9},
        {"the end's rotation area", {307, 93}, 10},
        {"far away", {200, 150}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line.hitTest(c.point), c.hit);
    }
    // A rightwards horizontal line runs from bottom left to top right: its end
    // is handle 3. Locked, only the body counts.
    EXPECT_EQ(line.hitTest({300, 100}), 3);
    line.setLocked(true);
    EXPECT_EQ(line.hitTest({300, 100}), 0);
    EXPECT_EQ(line.hitTest({307, 93}), -1);
    // As seen from the midpoint, the end of this rightwards line lies at 0 degrees and the start
    // at 180, so the angle depends on which end's rotation area is held.
    EXPECT_EQ(line.getTrackerCorrectionAngle(10), 0);
    EXPECT_EQ(line.getTrackerCorrectionAngle(9), 180);
}

TEST(TKRLineObject, WidthAndColourThroughTheProperties)
{
    TKRLineObject line;
    line.changeColorSpace(ColorSpace::sRGB());
    EXPECT_EQ(line.lineWidth(), 0);
    EXPECT_EQ(line.lineColorRGB(), ColorRGB(0, 0, 0));
    struct Case {
        QVariant value;
        double width;
    };
    // The cases share one line, so their order matters. 150 and 0.5 are brought to the limits 100
    // and 1, 12.25 passes unchanged, and the text "7" is converted. NaN and the empty variant must
    // leave the width alone, which shows as the 7 set just before them.
    const Case cases[] = {{150, 100}, {0.5, 1}, {12.25, 12.25}, {"7", 7}, {std::nan(""), 7}, {QVariant(), 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        line.setAttributes({{objects::kAppMenuLineWidth, c.value}});
        EXPECT_EQ(line.lineWidth(), c.width);
    }
    line.setAttribute(3, objects::kAppMenuLineWidth);
    EXPECT_EQ(line.attribute(objects::kAppMenuLineWidth).toDouble(), 3);

    line.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(0, 128, 255))}});
    EXPECT_EQ(line.lineColorRGB(), ColorRGB(0, 128, 255));
    // The stored colour uses components from 0 to 1, the triple whole numbers up to 255; both have
    // to change together, here with 128 becoming 128 / 255.
    EXPECT_EQ(line.lineColor().components(), (QList<double>{0, 128 / 255.0, 1}));
    EXPECT_EQ(line.attribute(objects::kAppMenuColorRGB).value<ColorRGB>(), ColorRGB(0, 128, 255));
    // A key the line does not support answers with an invalid variant, not with a zero.
    EXPECT_FALSE(line.attribute(objects::kAppMenuFontSize).isValid());

    // Into a wider space: the stored triple follows the converted colour.
    const auto wide = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    ASSERT_TRUE(wide);
    line.changeColorSpace(wide);
    EXPECT_EQ(line.lineColorRGB(), TKRUtils::colorRgbWithColorSpace(wide, ColorRGB(0, 128, 255), ColorSpace::sRGB()));
    EXPECT_TRUE(line.lineColor().colorSpace()->isEqual(*wide));

    // No image effects.
    line.imageEffect()->setIsEnableDropShadow(1);
    EXPECT_NE(line.imageEffect()->isEnableDropShadow(), 1);
}

TEST(TKRLineObject, ArchiveAndCopyKeepPointsWidthAndColour)
{
    TKRLineObject line;
    line.setStartPoint({10, 20}, {110, 70});
    line.changeColorSpace(ColorSpace::sRGB());
    line.setAttributes(
        {{objects::kAppMenuLineWidth, 4.5}, {objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(9, 8, 7))}});
    line.setLocked(true);

    const auto check = [&](const TKRBaseObject& object) {
        // The cast below is valid for a line object alone, so the type is settled first. A failing
        // ASSERT leaves just this lambda, not the whole test.
        ASSERT_EQ(object.objectType(), TKRBaseObject::LineType);
        const auto& l = static_cast<const TKRLineObject&>(object);
        EXPECT_EQ(l.getStartPoint(), QPointF(10, 20));
        EXPECT_EQ(l.getEndPoint(), QPointF(110, 70));
        EXPECT_EQ(l.getRect(), QRectF(10, 20, 100, 50));
        EXPECT_EQ(l.lineWidth(), 4.5);
        EXPECT_EQ(l.lineColorRGB(), ColorRGB(9, 8, 7));
        EXPECT_TRUE(l.lineColor().isValid());
        EXPECT_TRUE(l.isLocked());
    };
    {
        SCOPED_TRACE("copy");
        check(*line.copy());
    }
    {
        SCOPED_TRACE("archive");
        EXPECT_TRUE(TKRBaseObject::archiveClasses().contains(TKRLineObject::kClassName));
        const auto decoder =
            platform::ArchiveDecoder::fromData(line.archive().encodedData(), TKRBaseObject::archiveClasses());
        ASSERT_TRUE(decoder);
        const auto decoded = TKRBaseObject::objectWithCoder(*decoder);
        ASSERT_TRUE(decoded);
        check(*decoded);
    }
    {
        SCOPED_TRACE("a damaged archive: rotated, with an absurd width");
        platform::ArchiveEncoder bad = line.archive();
        bad.encodeDouble(QStringLiteral("_RotationDegree"), 90);
        bad.encodeDouble(QStringLiteral("_lineWidth"), 1e30);
        const auto decoder = platform::ArchiveDecoder::fromData(bad.encodedData(), TKRBaseObject::archiveClasses());
        ASSERT_TRUE(decoder);
        const auto decoded = TKRBaseObject::objectWithCoder(*decoder);
        ASSERT_TRUE(decoded);
        const auto& l = static_cast<const TKRLineObject&>(*decoded);
        EXPECT_EQ(l.getDegree(), 0);
        // The 90 degrees are folded into the points on reading. The midpoint is (60, 45) and the
        // start's offset (-50, -25) turns to (25, -50), giving (85, -5). The width ends at 100,
        // the same limit the property setter keeps.
        expectLinePoint(l.getStartPoint(), {85, -5}, 1e-4);
        EXPECT_EQ(l.lineWidth(), 100);
    }
}

TEST(TKRLineObject, DrawnWithFlatCapsAtLeastOneUnitWide)
{
    // One view unit per micrometre / 1000; at 25.4 dpi a pixel is a millimetre.
    const double ratio = 0.001;
    const double dpi = 25.4;
    TKRLineObject line;
    line.setStartPoint({20000, 50000}, {80000, 50000});
    line.changeColorSpace(ColorSpace::sRGB());
    line.setAttributes(
        {{objects::kAppMenuLineWidth, 10}, {objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(255, 0, 0))}});
    EXPECT_NEAR(line.strokeWidth(ratio, dpi), 10, 1e-4);
    line.setAttribute(1, objects::kAppMenuLineWidth);
    // At a hundredth of the ratio the stroke would be far thinner than one unit, so the lower
    // limit of 1 takes over.
    EXPECT_EQ(line.strokeWidth(ratio / 100, dpi), 1);
    line.setAttribute(10, objects::kAppMenuLineWidth);

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The line's rectangle times the ratio: 20000 to 80000 becomes 20 to 80, at y = 50 and with no
    // height.
    const QRectF view(20, 50, 60, 0);
    {
        // The scope ends this painter before the pixels are read and before another one opens on
        // the same image; a paint device takes one painter at a time.
        QPainter painter(&image);
        ASSERT_TRUE(line.drawObject(painter, view, image.rect(), ratio, 1, dpi, false, false));
    }
    // A stroke 10 wide around y = 50 covers 45 to 55, so rows 47 and 52 are red and 57 is not. A
    // square or round cap would add 5 at each end and colour x = 82 and x = 17.
    EXPECT_EQ(image.pixelColor(50, 47), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 52), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 57), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(82, 50), QColor(Qt::white)); // no cap beyond the end
    EXPECT_EQ(image.pixelColor(17, 50), QColor(Qt::white));
    EXPECT_EQ(line.translatePoint(), view.center());

    // Output draws keep their transform to themselves.
    line.drawSelect(false, true, false, true, false, false);
    QPainter painter(&image);
    // Drawn 5 units off in both directions, yet translatePoint() must still give the centre of the
    // earlier draw, (50, 50) and not (55, 55).
    EXPECT_TRUE(line.drawObject(painter, view.translated(5, 5), image.rect(), ratio, 1, dpi, false, false));
    EXPECT_EQ(line.translatePoint(), view.center());
    // A ratio that is not a number makes the draw report failure.
    EXPECT_FALSE(line.drawObject(painter, view, image.rect(), std::nan(""), 1, dpi, false, false));
}
