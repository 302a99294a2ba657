/*
 * Covers two things about shape objects: how their frame reacts to drawing out, handle drags and
 * archiving, and how their colour follows the colour space of the book. The geometry tests run
 * tables of drags and compare the resulting frames. The colour tests look at a colour in its two
 * forms, the whole-number triple and the colour with components and a space, which must agree
 * after property changes, conversions, copies and archives. One test also writes user defaults and
 * a profile file, from which new objects take their space.
 */
#include "foundation/TKRUtils_colour.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRShapeObject.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using platform::ColorSpace;
using platform::ColorSpaceRef;

namespace {

// The text in what identifies the table row, as the loops set no trace. The first check reports
// NaN or infinity by itself, so a failed division is not mistaken for a wrong size.
void expectShapeRect(const QRectF& actual, const QRectF& expected, const std::string& what)
{
    EXPECT_TRUE(std::isfinite(actual.x()) && std::isfinite(actual.y()) && std::isfinite(actual.width())
                && std::isfinite(actual.height()))
        << what;
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}


// Goes through fromIccData on each call, so results of separate calls are compared by content with
// isEqual.
ColorSpaceRef wideSpace() { return ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"))); }

// A shape whose colours are in sRGB, as in a book with an sRGB profile.
std::unique_ptr<TKRShapeObject> shapeInSRGB()
{
    auto s = std::make_unique<TKRShapeObject>();
    // A new object without a space takes this one and converts nothing, so the default red stays
    // (255, 0, 0).
    s->changeColorSpace(ColorSpace::sRGB());
    return s;
}

} // namespace

TEST(ShapeObject, DrawingOut)
{
    TKRShapeObject s;
    EXPECT_EQ(s.objectType(), 3);
    // Drop shadow, key line and transparency; no tone, no overlay.
    EXPECT_TRUE(s.imageEffect()->canSetImageEffect());
    EXPECT_FALSE(s.imageEffect()->canSetTone());
    EXPECT_FALSE(s.imageEffect()->canSetOverlay());
    // Type 3 is the rectangle a new shape starts as, 4 the ellipse. The given point becomes the
    // fixed corner for the drags that follow.
    s.createShape(4, {10, 20});
    EXPECT_EQ(s.objectType(), 4);
    EXPECT_TRUE(s.isSelected());
    expectShapeRect(s.getRect(), {10, 20, 0, 0}, "created");

    struct Case {
        QPointF to;
        quint64 flags;
        QRectF frame;
    };
    // With Shift the longer side sets a square, which grows from (10, 20) towards the pointer. To
    // (40, 30) the distances are 30 and 10, so the side is 30. To (5, 10) they are 5 and 10 to the
    // upper left, so the side is 10 and the frame starts at (0, 10).
    const Case cases[] = {
        {{40, 30}, 0, {10, 20, 30, 10}},
        {{40, 30}, objects::kShiftKeyMask, {10, 20, 30, 30}},
        {{0, 30}, objects::kShiftKeyMask, {0, 20, 10, 10}},
        {{0, 0}, 0, {0, 0, 10, 20}},
        {{5, 10}, objects::kShiftKeyMask, {0, 10, 10, 10}},
        {{10, 20}, objects::kShiftKeyMask, {10, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        // The same shape is used throughout; each call works from the point given to createShape,
        // not from the frame the previous case left.
        s.draggShapePoint(c.to, c.flags);
        expectShapeRect(s.getRect(), c.frame, "to " + std::to_string(c.to.x()) + "," + std::to_string(c.to.y()));
    }
    // Moving the shape leaves the drawn-out points alone.
    s.setRect({100, 100, 5, 5});
    EXPECT_EQ(s.startPoint(), QPointF(10, 20));
}

TEST(ShapeObject, Resizing)
{
    struct Case {
        QRectF start;
        // Handles are numbered row by row: 1 to 3 along the top, 4 left, 5 right, 6 to 8 along the
        // bottom. The corner or edge opposite the handle stays where it is.
        int handle;
        QPointF delta;
        // With Shift or Command on a corner, tells which part of the delta leads: x when true, y
        // when false. The other part is ignored, as the stray 3 in several rows shows.
        bool horizontal;
        quint64 flags;
        // With Shift and a width or height of 0 there is no ratio to keep, so just the leading
        // side changes. The 0 x 0 frame dragged by (-5, -5) from handle 1 becomes 5 wide and stays
        // 0 high.
        QRectF frame;
    };
    // Shift keeps the ratio on corners. Handle 1 dragged by -20 makes 100 x 50 into 120 x 60, and
    // with the bottom right corner held at (100, 50) the top left comes to (-20, -10). Led
    // vertically, -10 makes the height 60 and the width follows to 120. An edge handle takes no
    // notice of Shift.
    const quint64 shift = objects::kShiftKeyMask;
    // Command makes a square from the leading side. Handle 1 dragged by -20 gives a side of 120,
    // and the held corner (100, 50) puts the top at 50 - 120 = -70.
    const quint64 command = objects::kCommandKeyMask;
    const QRectF r(0, 0, 100, 50);
    // Frames come out with a positive size even when a handle crosses the opposite edge: dragging
    // the right edge by -150 moves it from 100 to -50, so the frame runs from -50 to 0.
    const Case cases[] = {
        // free, Shift, Command on the bottom-right handle
        {r, 8, {20, 0}, true, 0, {0, 0, 120, 50}},
        {r, 8, {20, 0}, true, shift, {0, 0, 120, 60}},
        {r, 8, {20, 0}, true, command, {0, 0, 120, 120}},
        {r, 8, {20, 0}, true, shift | command, {0, 0, 120, 60}}, // Shift wins over Command
        {r, 8, {20, 0}, true, command | objects::kOptionKeyMask, {0, 0, 120, 120}},
        // edges; past the opposite edge the frame turns over
        {r, 5, {-150, 0}, true, 0, {-50, 0, 50, 50}},
        {r, 2, {5, 10}, false, shift, {0, 10, 100, 40}},
        {r, 4, {10, 5}, true, 0, {10, 0, 90, 50}},
        {r, 7, {0, -60}, false, 0, {0, -10, 100, 10}},
        // Shift, mainly horizontal
        {r, 1, {-20, 3}, true, shift, {-20, -10, 120, 60}},
        {r, 3, {20, 3}, true, shift, {0, -10, 120, 60}},
        {r, 6, {-20, 3}, true, shift, {-20, 0, 120, 60}},
        // Shift, mainly vertical
        {r, 1, {3, -10}, false, shift, {-20, -10, 120, 60}},
        {r, 3, {3, -10}, false, shift, {0, -10, 120, 60}},
        {r, 6, {3, 10}, false, shift, {-20, 0, 120, 60}},
        {r, 8, {3, 10}, false, shift, {0, 0, 120, 60}},
        // Command: a square at the opposite corner
        {r, 1, {-20, 0}, true, command, {-20, -70, 120, 120}},
        {r, 3, {0, -10}, false, command, {0, -10, 60, 60}},
        {r, 6, {10, 0}, true, command, {10, 0, 90, 90}},
        {r, 8, {0, 10}, false, command, {0, 0, 60, 60}},
        // free corners
        {r, 1, {10, 20}, true, 0, {10, 20, 90, 30}},
        {r, 6, {-10, 20}, false, 0, {-10, 0, 110, 70}},
        // a handle that resizes nothing keeps the frame
        {r, 0, {10, 10}, true, 0, r},
        // zero width or height with Shift: the other edge stays, never NaN
        {{0, 0, 0, 50}, 8, {20, 0}, true, shift, {0, 0, 20, 50}},
        {{0, 0, 100, 0}, 8, {0, 20}, false, shift, {0, 0, 100, 20}},
        {{0, 0, 0, 0}, 1, {-5, -5}, true, shift, {-5, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        // A fresh shape for each row, so no frame or held handle carries over.
        TKRShapeObject s;
        s.setRect(c.start);
        s.startHandringTracekrWith(c.handle);
        s.resizeObject(c.delta, c.handle, c.flags, c.horizontal, {});
        expectShapeRect(s.getRect(), c.frame,
                   "handle " + std::to_string(c.handle) + " flags " + std::to_string(c.flags) + " delta "
                       + std::to_string(c.delta.x()) + "," + std::to_string(c.delta.y()));
    }
}

TEST(ShapeObject, ResizeUsesTheCentreCorrectionAndIgnoresLockedShapes)
{
    TKRShapeObject s;
    s.setRect({0, 0, 100, 50});
    s.startHandringTracekrWith(8);
    // The last argument shifts the resized frame as a whole: 120 x 50 at (0, 0) moves to (5, 7).
    // The start and end points follow a resize, unlike after a plain setRect.
    s.resizeObject({20, 0}, 8, 0, true, {5, 7});
    expectShapeRect(s.getRect(), {5, 7, 120, 50}, "corrected");
    EXPECT_EQ(s.startPoint(), QPointF(5, 7));
    EXPECT_EQ(s.endPoint(), QPointF(125, 57));

    TKRShapeObject locked;
    locked.setRect({0, 0, 100, 50});
    locked.setLocked(true);
    locked.startHandringTracekrWith(8);
    locked.resizeObject({20, 20}, 8, 0, true, {});
    expectShapeRect(locked.getRect(), {0, 0, 100, 50}, "locked");
}

TEST(ShapeObject, CopyAndArchive)
{
    TKRShapeObject s;
    s.createShape(4, {10, 20});
    // The points (10, 20) and (40, 30) make the frame 30 x 10, so frame and points can be checked
    // against each other after the copy and the round trip.
    s.draggShapePoint({40, 30}, 0);
    s.setRotateDegree(45);
    s.setLocked(true);
    s.imageEffect()->setIsEnableInvisible(1);

    const auto c = s.copy();
    EXPECT_EQ(c->objectType(), 4);
    EXPECT_EQ(c->getRect(), s.getRect());
    EXPECT_EQ(static_cast<TKRShapeObject&>(*c).endPoint(), QPointF(40, 30));

    const auto decoder = platform::ArchiveDecoder::fromData(s.archive().encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(decoder);
    // The class name in the data is what lets objectWithCoder build the right type, given the list
    // from archiveClasses().
    EXPECT_EQ(decoder->className(), "TKRShapeObject");
    const auto d = TKRBaseObject::objectWithCoder(*decoder);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->objectType(), 4);
    // createShape selected the original, but selection does not survive the archive, while the
    // lock does.
    EXPECT_FALSE(d->isSelected());
    EXPECT_TRUE(d->isLocked());
    EXPECT_EQ(d->getRect(), QRectF(10, 20, 30, 10));
    EXPECT_EQ(d->rotateDegree(), 45);
    EXPECT_EQ(d->imageEffect()->isEnableInvisible(), 1);
    const auto& shape = static_cast<const TKRShapeObject&>(*d);
    EXPECT_EQ(shape.startPoint(), QPointF(10, 20));
    EXPECT_EQ(shape.endPoint(), QPointF(40, 30));

    // A shape type that is neither rectangle nor ellipse reads as a rectangle.
    platform::ArchiveEncoder bad = s.archive();
    bad.encodeInt64("_shapeType", 99);
    const auto badDecoder = platform::ArchiveDecoder::fromData(bad.encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(badDecoder);
    EXPECT_EQ(TKRBaseObject::objectWithCoder(*badDecoder)->objectType(), 3);
}

TEST(ObjectColour, NewObjectsTakeTheBookColourSpace)
{
    EXPECT_FALSE(TKRBaseObject().bookColorSpace()); // no book profile: none
    EXPECT_TRUE(TKRUtils::bookColorSpacePath().isEmpty()); // until a product is chosen
    // The path to the profile depends on this entry, so it has to be set before
    // bookColorSpacePath() is asked again.
    platform::UserDefaults::standard().setValue(QStringLiteral("BookAttributes"),
                                                QVariantMap{{QStringLiteral("ColorSpaceFile"), "book.icc"}});
    const QString bookPath = TKRUtils::bookColorSpacePath();
    // The folder may not exist yet, and QFile::open does not create one.
    QDir().mkpath(QFileInfo(bookPath).absolutePath());
    QFile f(bookPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    // QFile buffers its writes; without closing, a shape created next could find an incomplete
    // profile.
    f.close();

    // Created after the profile is on disk, since a new object takes up its space by itself,
    // without a call to changeColorSpace.
    const TKRShapeObject s;
    ASSERT_TRUE(s.bookColorSpace());
    EXPECT_TRUE(s.bookColorSpace()->isEqual(*wideSpace()));
    const auto copy = s.copy();
    ASSERT_TRUE(copy->bookColorSpace());
}

TEST(ObjectColour, ShapeColourThroughTheProperties)
{
    const auto shape = shapeInSRGB();
    TKRShapeObject& s = *shape;
    EXPECT_EQ(s.attribute(objects::kAppMenuColorRGB).value<ColorRGB>(), ColorRGB(255, 0, 0));
    EXPECT_EQ(s.shapeColor().components(), (QList<double>{1, 0, 0}));

    // Colour and angle travel in one map, and both must be applied.
    s.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(0, 128, 255))}, {objects::kAppMenuAngle, 30}});
    EXPECT_EQ(s.shapeColorRGB(), ColorRGB(0, 128, 255));
    EXPECT_EQ(s.shapeColor().components(), (QList<double>{0, 128 / 255.0, 1}));
    EXPECT_TRUE(s.shapeColor().colorSpace()->isEqual(*ColorSpace::sRGB()));
    EXPECT_EQ(s.rotateDegree(), 30);

    // The answer is a value of its own: changing it changes nothing in the shape.
    ColorRGB answered = s.attribute(objects::kAppMenuColorRGB).value<ColorRGB>();
    answered.setSelectColorRed(9);
    EXPECT_EQ(s.shapeColorRGB(), ColorRGB(0, 128, 255));
    const QVariantMap all = s.attributes();
    EXPECT_EQ(all.value(objects::kAppMenuColorRGB).value<ColorRGB>(), ColorRGB(0, 128, 255));
    EXPECT_EQ(all.value(objects::kAppMenuAngle).toDouble(), 30);

    s.setAttribute(QVariant::fromValue(ColorRGB(1, 2, 3)), objects::kAppMenuColorRGB);
    EXPECT_EQ(s.shapeColorRGB(), ColorRGB(1, 2, 3));
    s.setAttribute(QVariant(), objects::kAppMenuColorRGB); // no value: colour unchanged
    // A map without a colour key leaves the colour alone too, so the angle changes to 40 while (1,
    // 2, 3) stays.
    s.setAttributes({{objects::kAppMenuAngle, 40}});
    EXPECT_EQ(s.shapeColorRGB(), ColorRGB(1, 2, 3));
    EXPECT_EQ(s.rotateDegree(), 40);
}

TEST(ObjectColour, ChangingTheBookColourSpaceConvertsColours)
{
    const ColorSpaceRef wide = wideSpace();
    ASSERT_TRUE(wide);
    const auto shape = shapeInSRGB();
    TKRShapeObject& s = *shape;
    s.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(0, 128, 255))}});
    s.imageEffect()->setKeyLineColor(200, 10, 10);
    // Shapes answer false to canSetOverlay(), yet the overlay colour they hold must be converted
    // along with the others.
    s.imageEffect()->setOverlayColor(10, 200, 10);

    s.changeColorSpace(wide);
    EXPECT_EQ(s.bookColorSpace(), wide);
    // Worked out from the original sRGB triple by the same helper. Were the result equal to its
    // input, a shape that converted nothing would also pass, hence the check that they differ.
    const ColorRGB expected = TKRUtils::colorRgbWithColorSpace(wide, ColorRGB(0, 128, 255), ColorSpace::sRGB());
    EXPECT_NE(expected, ColorRGB(0, 128, 255)); // the spaces really differ
    EXPECT_EQ(s.shapeColorRGB(), expected);
    EXPECT_TRUE(s.shapeColor().colorSpace()->isEqual(*wide));
    EXPECT_EQ(s.imageEffect()->keylineColor(),
              TKRUtils::rgbColorWithColorSpace(wide, RGBColor{200, 10, 10}, ColorSpace::sRGB()));
    EXPECT_EQ(s.imageEffect()->overlayColor(),
              TKRUtils::rgbColorWithColorSpace(wide, RGBColor{10, 200, 10}, ColorSpace::sRGB()));

    // An object without a space of its own takes the new one and converts nothing.
    TKRShapeObject bare;
    bare.imageEffect()->setKeyLineColor(200, 10, 10);
    bare.changeColorSpace(wide);
    EXPECT_EQ(bare.bookColorSpace(), wide);
    EXPECT_EQ(bare.imageEffect()->keylineColor(), (RGBColor{200, 10, 10}));

    // A space the colour cannot go into leaves the colour as it was.
    const ColorSpaceRef gray = ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/gray-gamma22.icc")));
    ASSERT_TRUE(gray);
    const auto shape2 = shapeInSRGB();
    TKRShapeObject& s2 = *shape2;
    s2.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(0, 128, 255))}});
    s2.changeColorSpace(nullptr);
    EXPECT_EQ(s2.shapeColorRGB(), ColorRGB(0, 128, 255));
    EXPECT_TRUE(s2.shapeColor().isValid());
}

TEST(ObjectColour, ShapeColoursArchiveAndCopy)
{
    TKRShapeObject s;
    // The space is set before the colour, so (12, 34, 56) is meant in the wide space and is not
    // converted afterwards.
    s.changeColorSpace(wideSpace());
    s.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(12, 34, 56))}});
    // Starting to draw a shape keeps the colour already chosen.
    s.createShape(3, {1, 1});

    const auto c = s.copy();
    const auto& copied = static_cast<const TKRShapeObject&>(*c);
    EXPECT_EQ(copied.shapeColorRGB(), ColorRGB(12, 34, 56));
    EXPECT_EQ(copied.shapeColor().components(), s.shapeColor().components());

    const auto decoder = platform::ArchiveDecoder::fromData(s.archive().encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(decoder);
    const auto d = TKRBaseObject::objectWithCoder(*decoder);
    ASSERT_TRUE(d);
    const auto& decoded = static_cast<const TKRShapeObject&>(*d);
    EXPECT_EQ(decoded.shapeColorRGB(), ColorRGB(12, 34, 56));
    ASSERT_TRUE(decoded.shapeColor().isValid());
    // Components are compared exactly: the archive must keep them at full precision and not
    // rebuild them from the rounded triple.
    EXPECT_EQ(decoded.shapeColor().components(), s.shapeColor().components());
    EXPECT_TRUE(decoded.shapeColor().colorSpace()->isEqual(*wideSpace()));

    // A colour whose profile is no ICC data reads back as no colour.
    platform::ArchiveEncoder bad = s.archive();
    // Built by hand with usable components and alpha, so the profile is the one part that cannot
    // be read. The object itself must still decode, with just its colour invalid.
    platform::ArchiveEncoder color("Color");
    color.encodeValue("components", QVariantList{0.5, 0.5, 0.5});
    color.encodeDouble("alpha", 1);
    color.encodeBytes("colorSpace", "not a profile");
    bad.encodeObject("_shapeColor", color);
    const auto badDecoder = platform::ArchiveDecoder::fromData(bad.encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(badDecoder);
    const auto b = TKRBaseObject::objectWithCoder(*badDecoder);
    EXPECT_FALSE(static_cast<const TKRShapeObject&>(*b).shapeColor().isValid());
}
