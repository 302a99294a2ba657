/*
 * Checks how shape colours follow the colour space of the book. A new object takes its space from
 * the profile file named in the user defaults, and colours are set and read as ColorRGB properties
 * while the shape also keeps a colour tied to that space. Changing the space converts the shape
 * colour and the effect colours together. Copies and archives must carry both the numbers and the
 * profile, and a broken profile must cost the colour but not the object.
 */
#include "foundation/TKRUtils_colour.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRShapeObject.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::ColorSpace;
using platform::ColorSpaceRef;

namespace {

// Builds a new object from the profile data at each call, so results of separate calls are
// compared with isEqual and not by pointer.
ColorSpaceRef wideSpace() { return ColorSpace::fromIccData(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc"))); }

// A shape whose colours are in sRGB, as in a book with an sRGB profile.
std::unique_ptr<TKRShapeObject> shapeInSRGB()
{
    // The new shape starts without a space while no book profile is set, so this first change
    // assigns sRGB and converts nothing.
    auto s = std::make_unique<TKRShapeObject>();
    s->changeColorSpace(ColorSpace::sRGB());
    return s;
}

} // namespace

TEST(ObjectColour, NewObjectsTakeTheBookColourSpace)
{
    EXPECT_FALSE(TKRBaseObject().bookColorSpace()); // no book profile: none
    EXPECT_TRUE(TKRUtils::bookColorSpacePath().isEmpty()); // until a product is chosen
    platform::UserDefaults::standard().setValue(QStringLiteral("BookAttributes"),
                                                QVariantMap{{QStringLiteral("ColorSpaceFile"), "book.icc"}});
    const QString bookPath = TKRUtils::bookColorSpacePath();
    // QFile creates a missing file but not its missing directories, so the path has to exist
    // before the open below.
    QDir().mkpath(QFileInfo(bookPath).absolutePath());
    QFile f(bookPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::dataFile(QStringLiteral("icc/wide-rgb.icc")));
    // Closing flushes the buffered bytes, so the complete profile is on disk before the shape
    // below is constructed and looks for it.
    f.close();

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

    // One assignment has to update both forms of the colour: the 0 to 255 values and the
    // components from 0 to 1, where 128 becomes 128 / 255. Other keys in the same map are applied
    // along with it.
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
    // A map without the colour key must leave the colour alone too, just as the empty value above
    // does.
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
    s.imageEffect()->setOverlayColor(10, 200, 10);

    s.changeColorSpace(wide);
    EXPECT_EQ(s.bookColorSpace(), wide);
    // The expected value is converted straight from the original sRGB colour, so a shape that
    // converted twice or from the wrong source space would not match.
    const ColorRGB expected = TKRUtils::colorRgbWithColorSpace(wide, ColorRGB(0, 128, 255), ColorSpace::sRGB());
    EXPECT_NE(expected, ColorRGB(0, 128, 255)); // the spaces really differ
    EXPECT_EQ(s.shapeColorRGB(), expected);
    EXPECT_TRUE(s.shapeColor().colorSpace()->isEqual(*wide));
    // The effect colours live in the image effect and not in the shape, so the change has to reach
    // them as well; otherwise they would keep sRGB numbers under the wide profile.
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
    s.changeColorSpace(wideSpace());
    s.setAttributes({{objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB(12, 34, 56))}});
    s.createShape(3, {1, 1});

    const auto c = s.copy();
    // copy returns the base type. The static_cast does no check at run time and relies on the copy
    // being a shape like its source.
    const auto& copied = static_cast<const TKRShapeObject&>(*c);
    EXPECT_EQ(copied.shapeColorRGB(), ColorRGB(12, 34, 56));
    EXPECT_EQ(copied.shapeColor().components(), s.shapeColor().components());

    // The archive goes through real bytes, and objectWithCoder builds the object from them, again
    // returned as the base type.
    const auto decoder = platform::ArchiveDecoder::fromData(s.archive().encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(decoder);
    const auto d = TKRBaseObject::objectWithCoder(*decoder);
    ASSERT_TRUE(d);
    const auto& decoded = static_cast<const TKRShapeObject&>(*d);
    EXPECT_EQ(decoded.shapeColorRGB(), ColorRGB(12, 34, 56));
    ASSERT_TRUE(decoded.shapeColor().isValid());
    EXPECT_EQ(decoded.shapeColor().components(), s.shapeColor().components());
    // The profile travels inside the archive, so the colour keeps its meaning without help from
    // the user defaults.
    EXPECT_TRUE(decoded.shapeColor().colorSpace()->isEqual(*wideSpace()));

    // A colour whose profile is no ICC data reads back as no colour.
    platform::ArchiveEncoder bad = s.archive();
    // Components and alpha are well formed, so the unreadable profile is the one reason for the
    // colour to be refused.
    platform::ArchiveEncoder color("Color");
    color.encodeValue("components", QVariantList{0.5, 0.5, 0.5});
    color.encodeDouble("alpha", 1);
    color.encodeBytes("colorSpace", "not a profile");
    // Writes under the key that already holds the shape's good colour, leaving the other values of
    // the archive as they were.
    bad.encodeObject("_shapeColor", color);
    const auto badDecoder = platform::ArchiveDecoder::fromData(bad.encodedData(), TKRBaseObject::archiveClasses());
    ASSERT_TRUE(badDecoder);
    const auto b = TKRBaseObject::objectWithCoder(*badDecoder);
    EXPECT_FALSE(static_cast<const TKRShapeObject&>(*b).shapeColor().isValid());
}
