/*
 * Checks how the text sections of a box template become placed photo boxes, and how the photo
 * boxes of a page become sections again. The information section names the box area; num1, num2
 * and so on each give a box as percentages of a named mount area. Placing yields page pixels,
 * while writing starts from objects measured in micrometres and a dpi. The tests take reading,
 * mirroring, lookups and writing one by one, then join both directions in memory and through a
 * file.
 */
#include "model/book/TKRBoxTemplate.h"

#include "foundation/GeometryText.h"
#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"

#include "BookFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Template = TKRBoxTemplate::Template;
using TKRUtils::IniSection;

// Two mount areas side by side, in page pixels:
//   Left:  proper 100..1100 x 100..900, maximum 50..1150 x 50..950
//   Right: proper 1300..2300 x 100..900, maximum 1150..2350 x 50..950
// Their union is 50..2350 x 50..950, centred on (1200, 500).
QVariantList mounts()
{
    return {bookfixtures::mountArea("Left", {100, 100, 1000, 800}, {50, 50, 1100, 900}),
            bookfixtures::mountArea("Right", {1300, 100, 1000, 800}, {1150, 50, 1200, 900})};
}

QVariantMap boxArea(const QString& id = "A", const QVariantList& mountAreas = mounts())
{
    return {{book::kBoxArea, id}, {book::kBoxMountArea, mountAreas}};
}

// The defaults "0.0" and "false" are spelled the way getOutputBoxLocates writes them, so this
// helper builds both the input for reading and the exact section expected from writing.
IniSection box(const QString& offset, const QString& x1, const QString& y1, const QString& x2, const QString& y2,
               const QString& rotate = "0.0", const QString& fit = "false")
{
    return {{"offset", offset}, {"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"rotate", rotate}, {"fit", fit}};
}

IniSection with(IniSection section, const QString& key, const QString& value)
{
    section.insert(key, value);
    return section;
}

QRectF rectOf(const QVariant& record) { return foundation::rectFromString(record.toMap().value(book::kBoxRect).toString()); }

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3);
}

// At 254 dpi a page pixel is 100 micrometres.
constexpr double kDpi = 254;

// Takes page pixels and stores micrometres, which the writer divides by 25400 / 254 = 100 again.
std::shared_ptr<TKRBoxObject> pixelPhotoBox(const QRectF& pixels, double degree, bool fit = false)
{
    auto box = std::make_shared<TKRBoxObject>(false);
    box->setRect({pixels.x() * 100, pixels.y() * 100, pixels.width() * 100, pixels.height() * 100});
    box->setRotateDegree(degree);
    box->setImageAutoFit(fit);
    return box;
}

} // namespace

// Sections are looked up as num1, num2 and so on until one is missing, so whatever follows a gap
// is lost. A skipped section still uses up its number, because the box index is the section's
// number and not the place in the list.
TEST(TKRBoxTemplate, PageBoxesAreReadSectionBySectionInTheirMountArea)
{
    struct Case {
        const char* name;
        Template info;
        QList<qint64> indexes; // "box_index" of every placed box, in order
        QRectF firstRect;
    };
    // On Left's proper rectangle: x = 100 + 10 % of 1000, y = 100 + 25 % of 800, size 20 % of 1000
    // by 25 % of 800.
    const QRectF inner(200, 300, 200, 200); // 10..30 % x 25..50 % of Left
    // Exactly 0 and 100 mean the edges of the maximum area, values between them lie on the proper
    // one. Text that is no number, is empty or overflows counts as 0, so x1 and x2 both give 50
    // while y2 = 25 gives 300, and a box of width 0 is still placed.
    const Case cases[] = {
        {"num1 and num3: the gap ends the sections",
         {{"num1", box("Left", "10", "25", "30", "50")}, {"num3", box("Left", "1", "1", "2", "2")}}, {1}, inner},
        {"an offset naming no mount area is skipped; the next keeps its number",
         {{"num1", box("Middle", "10", "25", "30", "50")}, {"num2", box("LEFT", "10", "25", "30", "50")}}, {2}, inner},
        {"0 and 100 lie on the maximum area, 0.00001 just inside the mount area",
         {{"num1", box("Left", "0", "0", "100", "0.00001")}}, {1}, QRectF(50, 50, 1100, 100.00008 - 50)},
        {"upper-case edge keys are read when the lower-case ones are missing",
         {{"num1", {{"offset", "left"}, {"X1", "10"}, {"Y1", "25"}, {"X2", "30"}, {"Y2", "50"}}}}, {1}, inner},
        {"percentages that are no numbers read 0",
         {{"num1", box("Left", "abc", "", "1e999", "25")}}, {1}, QRectF(50, 50, 0, 250)},
        {"a section of another type is not a photo box",
         {{"num1", with(box("Left", "1", "1", "2", "2"), "type", "text")}, {"num2", box("Left", "10", "25", "30", "50")}},
         {2}, inner},
        {"no sections", {{"information", {{"boxid", "A"}}}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList boxes = TKRBoxTemplate::getBoxLocatesAllOffset(c.info, mounts(), false, false);
        QList<qint64> indexes;
        for (const QVariant& b : boxes)
            indexes << b.toMap().value(book::kBoxIndex).toLongLong();
        EXPECT_EQ(indexes, c.indexes);
        if (!boxes.isEmpty())
            expectRect(rectOf(boxes.first()), c.firstRect);
    }
}

// The two flags are read by different rules: fit accepts "YES" as true and "0" as false, while
// fixed is true for "on" and stays false for "On".
TEST(TKRBoxTemplate, PageBoxesCarryFitFixedAndDegree)
{
    const IniSection locked = with(box("Left", "10", "25", "30", "50", "15.5", "YES"), "fixed", "on");
    const IniSection notLocked = with(box("Right", "10", "25", "30", "50", "0", "0"), "fixed", "On");
    const QVariantList boxes =
        TKRBoxTemplate::getBoxLocatesAllOffset({{"num1", locked}, {"num2", notLocked}}, mounts(), false, false);
    ASSERT_EQ(boxes.size(), 2);
    const QVariantMap first = boxes.at(0).toMap();
    EXPECT_DOUBLE_EQ(first.value(book::kBoxDegree).toDouble(), 15.5);
    EXPECT_TRUE(first.value(book::kBoxFit).toBool());
    EXPECT_TRUE(first.value(book::kBoxFixed).toBool());
    const QVariantMap second = boxes.at(1).toMap();
    EXPECT_FALSE(second.value(book::kBoxFit).toBool());
    EXPECT_FALSE(second.value(book::kBoxFixed).toBool()) << "only exactly \"on\" locks";
    expectRect(rectOf(second), QRectF(1400, 300, 200, 200));
}

TEST(TKRBoxTemplate, PagePlacementMirrorsPercentagesAndNeverGivesMinusZero)
{
    const Template info{{"num1", box("Left", "10", "25", "30", "50", "30")}, {"num2", box("Left", "0", "0", "20", "20", "0")}};
    // The page mirrors its mount areas about its centre first.
    const std::optional<QVariantList> mirrored =
        TKRBoxTemplate::getBoxArea({boxArea()}, "a", QPointF(300, 300), true, true, QPointF(1200, 500));
    ASSERT_TRUE(mirrored);
    const QVariantList boxes = TKRBoxTemplate::getBoxLocatesAllOffset(info, *mirrored, true, true);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_DOUBLE_EQ(boxes.at(0).toMap().value(book::kBoxDegree).toDouble(), 30);
    const double zero = boxes.at(1).toMap().value(book::kBoxDegree).toDouble();
    EXPECT_EQ(zero, 0);
    // -0.0 equals 0 in the comparison above, so only the sign bit shows it.
    EXPECT_FALSE(std::signbit(zero));
    // Left mirrored is proper 1300..2300 x 100..900; the box lands where the
    // unmirrored one mirrors to.
    expectRect(rectOf(boxes.at(0)), QRectF(2000, 500, 200, 200));
    // 0..20 % mirrors to 80..100 %: 80 is taken on the proper area, 1300 + 800 = 2100 and 100 +
    // 640 = 740, and 100 reaches the maximum edges at 2350 and 950.
    expectRect(rectOf(boxes.at(1)), QRectF(2100, 740, 1250 + 1100 - 2100, 950 - 740));

    const QVariantList one = TKRBoxTemplate::getBoxLocatesAllOffset(info, *mirrored, true, false);
    EXPECT_DOUBLE_EQ(one.at(0).toMap().value(book::kBoxDegree).toDouble(), -30);
}

// The preview takes the mount areas unmirrored and mirrors the boxes about the centre x 1200, so
// 200..400 becomes 2000..2200. Groups are keyed by the lower-cased offset, and a box stays under
// its section's name even when mirroring carries it to the other side.
TEST(TKRBoxTemplate, PreviewBoxesAreGroupedByOffsetAndMirroredAboutTheUnion)
{
    const Template info{{"num1", box("Left", "10", "25", "30", "50", "30")},
                        {"num2", with(box("RIGHT", "0", "0", "100", "100", "0"), "type", "text")},
                        {"num3", box("Left", "50", "50", "60", "60", "0", "true")}};
    struct Case {
        const char* name;
        bool h, v;
        QRectF first;
        double firstDegree, thirdDegree;
    };
    const Case cases[] = {
        {"as stored", false, false, QRectF(200, 300, 200, 200), 30, 0},
        {"horizontal", true, false, QRectF(2000, 300, 200, 200), -30, 0},
        {"both", true, true, QRectF(2000, 500, 200, 200), 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QVariantList> placed = TKRBoxTemplate::getBoxLocates(info, mounts(), c.h, c.v);
        EXPECT_EQ(placed.keys(), QStringList({"left", "right"})) << "every type is previewed";
        const QVariantList left = placed.value("left");
        ASSERT_EQ(left.size(), 2);
        expectRect(rectOf(left.at(0)), c.first);
        EXPECT_EQ(left.at(0).toMap().value(book::kBoxIndex).toLongLong(), 1);
        EXPECT_DOUBLE_EQ(left.at(0).toMap().value(book::kBoxDegree).toDouble(), c.firstDegree);
        const QVariantMap third = left.at(1).toMap();
        EXPECT_EQ(third.value(book::kBoxIndex).toLongLong(), 3);
        EXPECT_TRUE(third.value(book::kBoxFit).toBool());
        EXPECT_FALSE(std::signbit(third.value(book::kBoxDegree).toDouble()));
        EXPECT_DOUBLE_EQ(third.value(book::kBoxDegree).toDouble(), c.thirdDegree);
    }
}

// Only the proper width is 0; the maximum area has a size and holds the written box's centre (250,
// 250). A percentage of such a width would mean dividing by zero, so the area gives no boxes on
// reading and no section on writing.
TEST(TKRBoxTemplate, MountAreaWithoutSizePlacesNothing)
{
    const QVariantList flat{bookfixtures::mountArea("Left", {100, 100, 0, 800}, {50, 50, 1100, 900})};
    const Template info{{"num1", box("Left", "10", "25", "30", "50")}};
    EXPECT_TRUE(TKRBoxTemplate::getBoxLocatesAllOffset(info, flat, false, false).isEmpty());
    EXPECT_TRUE(TKRBoxTemplate::getBoxLocates(info, flat, false, false).isEmpty());
    const Template written =
        TKRBoxTemplate::getOutputBoxLocates({pixelPhotoBox({200, 200, 100, 100}, 0)}, boxArea("A", flat), {}, kDpi, false);
    EXPECT_EQ(TKRBoxTemplate::getBoxCount(written), 0);
}

TEST(TKRBoxTemplate, MountAreaLookups)
{
    const QVariantList list = mounts();
    EXPECT_EQ(TKRBoxTemplate::getBoxMountArea(list, QString("rIGHT"))->value(book::kOffset), "Right");
    EXPECT_FALSE(TKRBoxTemplate::getBoxMountArea(list, QString("Middle")));

    struct PointCase {
        QPointF point;
        const char* offset; // nullptr: none
    };
    // The left and top edges of a maximum area belong to it, the right and bottom edges don't. So
    // x = 1150, where Left ends and Right begins, goes to Right alone.
    const PointCase points[] = {{{50, 50}, "Left"}, {{1150, 500}, "Right"}, {{2350, 500}, nullptr}, {{300, 950}, nullptr}};
    for (const PointCase& c : points) {
        SCOPED_TRACE(foundation::stringFromPoint(c.point).toStdString());
        const std::optional<QVariantMap> found = TKRBoxTemplate::getBoxMountArea(list, c.point);
        EXPECT_EQ(found ? found->value(book::kOffset).toString() : QString(), c.offset ? QString(c.offset) : QString());
    }

    struct RectCase {
        const char* name;
        QRectF rect;
        double degree;
        const char* offset;
    };
    // A rectangle must lie wholly in one maximum area, edges included, once turned about its
    // centre. 1100 x 900 turned by 90 covers y -50..1050 and leaves 50..950; the square turned by
    // 45 is about 141 wide and still fits Right. Without width it matches nothing.
    const RectCase rects[] = {
        {"edges on the maximum area", QRectF(50, 50, 1100, 900), 0, "Left"},
        {"turned by 90 it no longer fits", QRectF(50, 50, 1100, 900), 90, nullptr},
        {"wholly in the second", QRectF(1200, 100, 100, 100), 45, "Right"},
        {"across both", QRectF(1100, 100, 100, 100), 0, nullptr},
        {"empty", QRectF(200, 200, 0, 100), 0, nullptr},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.name);
        const std::optional<QVariantMap> found = TKRBoxTemplate::getBoxMountArea(list, c.rect, c.degree);
        EXPECT_EQ(found ? found->value(book::kOffset).toString() : QString(), c.offset ? QString(c.offset) : QString());
    }

    expectRect(TKRBoxTemplate::getAllBoxMountArea(list), QRectF(50, 50, 2300, 900));
    const double largest = std::numeric_limits<float>::max();
    // With no entries the starting bounds come back: left at the largest float, right at 0, so the
    // size is negative and must not be used as an area.
    EXPECT_EQ(TKRBoxTemplate::getAllBoxMountArea({}), QRectF(largest, largest, -largest, -largest));
}

// An entry needs both a matching id, in either case, and mount areas that hold the point; the
// search goes on past one that meets only one of these. "B" has the wrong id and "a" lies at x
// 5000..5100, which leaves the third entry.
TEST(TKRBoxTemplate, BoxAreaIsChosenByIdAndPointAfterMirroring)
{
    const QVariantList elsewhere{bookfixtures::mountArea("Left", {5000, 100, 100, 100}, {5000, 100, 100, 100})};
    const QVariantList areas{boxArea("B"), boxArea("a", elsewhere), boxArea("A")};
    const QPointF centre(1200, 500);

    const std::optional<QVariantList> plain = TKRBoxTemplate::getBoxArea(areas, "A", {300, 300}, false, false, centre);
    ASSERT_TRUE(plain) << "the first entry with the id holds no such point; the second does";
    EXPECT_EQ(*plain, mounts());

    const std::optional<QVariantList> both = TKRBoxTemplate::getBoxArea(areas, "A", {300, 300}, true, true, centre);
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2);
    const QVariantMap left = both->at(0).toMap();
    // Mirroring moves the rectangles but keeps the names and the list order, so the area is still
    // Left although it now lies on the right: 50..1150 becomes 1250..2350.
    EXPECT_EQ(left.value(book::kOffset), "Left");
    EXPECT_EQ(foundation::rectFromString(left.value(book::kBoxMountAreaBox).toString()), QRectF(1300, 100, 1000, 800));
    EXPECT_EQ(foundation::rectFromString(left.value(book::kBoxMountAreaMax).toString()), QRectF(1250, 50, 1100, 900));

    EXPECT_FALSE(TKRBoxTemplate::getBoxArea(areas, "A", {3000, 300}, false, false, centre));
    EXPECT_FALSE(TKRBoxTemplate::getBoxArea(areas, "C", {300, 300}, false, false, centre));
}

// Writing divides by the proper size: x 100..500 gives 0 and 400 / 1000 = 40 %, y 200..500 gives
// 100 / 800 = 12.5 % and 50 %. A left edge between the maximum and the proper one is written as 0,
// which reading puts back on the maximum edge.
TEST(TKRBoxTemplate, PhotoBoxesAreWrittenAsPercentagesOfTheirMountArea)
{
    struct Case {
        const char* name;
        QRectF pixels;
        double degree;
        IniSection expected; // empty: no section
    };
    // The quarter-turned 600 x 200 box covers x 500..700, y 0..600 about (600, 300), and clipping
    // leaves y 50..600. Turned back about the new centre (600, 325) it is x 325..875, y 225..425,
    // hence 22.5 to 77.5 % and 15.625 to 40.625 %. An angle as near a straight one as 180.02 is
    // clipped like it and written with one decimal.
    const Case cases[] = {
        {"on the mount area's left edge", QRectF(100, 200, 400, 300), 0,
         box("Left", "0.00000", "12.50000", "40.00000", "50.00000", "0.0")},
        {"between the maximum and the proper edge", QRectF(70, 200, 430, 300), 0,
         box("Left", "0.00000", "12.50000", "40.00000", "50.00000", "0.0")},
        {"straight and sticking out of all maximum areas: clipped", QRectF(0, 200, 500, 300), 180.02,
         box("Left", "0.00000", "12.50000", "40.00000", "50.00000", "180.0")},
        {"quarter turned and sticking out: the turned footprint clipped", QRectF(300, 200, 600, 200), 90,
         box("Left", "22.50000", "15.62500", "77.50000", "40.62500", "90.0")},
        {"turned by 30: unclipped", QRectF(300, 200, 600, 200), 30,
         box("Left", "20.00000", "12.50000", "80.00000", "37.50000", "30.0")},
        {"centre in no maximum area", QRectF(3000, 200, 100, 100), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Template written =
            TKRBoxTemplate::getOutputBoxLocates({pixelPhotoBox(c.pixels, c.degree)}, boxArea(), {2400, 1000}, kDpi, false);
        // The id is written even when no box is; the missing num1 then reads as an empty section,
        // as the last case expects.
        EXPECT_EQ(written.value("information"), IniSection({{"boxid", "A"}}));
        EXPECT_EQ(written.value("num1"), c.expected);
    }
}

// Reading stops at the first missing number, so an object that is passed over must not use one up:
// the first three leave no section and the fourth becomes num1.
TEST(TKRBoxTemplate, OnlyPhotoBoxesAreWrittenNumberedWithoutGaps)
{
    auto description = pixelPhotoBox({200, 200, 100, 100}, 0);
    description->setIsDescription(true);
    const TKRBoxTemplate::ObjectList objects{
        pixelPhotoBox({3000, 200, 100, 100}, 0), // outside every maximum area
        std::make_shared<TKRShapeObject>(),
        description,
        pixelPhotoBox({1400, 300, 200, 200}, 0, true),
        pixelPhotoBox({200, 300, 200, 200}, 0, false),
    };
    const Template plain = TKRBoxTemplate::getOutputBoxLocates(objects, boxArea(), {}, kDpi, false);
    EXPECT_EQ(plain.keys(), QStringList({"information", "num1", "num2"}));
    EXPECT_EQ(plain.value("num1").value("offset"), "Right");
    EXPECT_EQ(plain.value("num1").value("fit"), "false") << "the fit mode is kept only for the autolayouts";
    const Template forAuto = TKRBoxTemplate::getOutputBoxLocates(objects, boxArea(), {}, kDpi, true);
    EXPECT_EQ(forAuto.value("num1").value("fit"), "true");
    EXPECT_EQ(forAuto.value("num2").value("fit"), "false");
}

// The box spans x 1155..1235 about 1195. Left's maximum area ends at 1200 and holds the centre,
// Right's begins at 1150 and holds the whole box, which counts for more.
TEST(TKRBoxTemplate, BoxHeldWhollyByAnotherMaximumAreaTakesThatMountArea)
{
    // Overlapping maximum areas: the centre lies in the first, the whole box only
    // in the second. Its edges were snapped to the first's maximum edge before.
    const QVariantList overlapping{bookfixtures::mountArea("Left", {100, 100, 1000, 800}, {50, 50, 1150, 900}),
                                   bookfixtures::mountArea("Right", {1300, 100, 1000, 800}, {1150, 50, 1200, 900})};
    const Template written = TKRBoxTemplate::getOutputBoxLocates({pixelPhotoBox({1155, 200, 80, 100}, 0)},
                                                                 boxArea("A", overlapping), {}, kDpi, false);
    EXPECT_EQ(written.value("num1"), box("Right", "0.00000", "12.50000", "0.00000", "25.00000", "0.0"));
}

// Edges inside the proper area return exactly: x 1500 is 20 % of Right and reads as 1300 + 200. An
// edge on the proper border is written as 0 and returns 50 pixels further out, so the first box
// grows from 400 to 450 in width.
TEST(TKRBoxTemplate, WrittenTemplatePlacesTheBoxesBack)
{
    const TKRBoxTemplate::ObjectList objects{pixelPhotoBox({100, 200, 400, 300}, 0), pixelPhotoBox({1500, 150, 300, 500}, 15)};
    const Template written = TKRBoxTemplate::getOutputBoxLocates(objects, boxArea(), {}, kDpi, true);
    const QVariantList placed = TKRBoxTemplate::getBoxLocatesAllOffset(written, mounts(), false, false);
    ASSERT_EQ(placed.size(), 2);
    expectRect(rectOf(placed.at(0)), QRectF(50, 200, 450, 300)); // the edge comes back on the maximum area
    expectRect(rectOf(placed.at(1)), QRectF(1500, 150, 300, 500));
    EXPECT_DOUBLE_EQ(placed.at(1).toMap().value(book::kBoxDegree).toDouble(), 15);
}

TEST(TKRBoxTemplate, FileIsWrittenInSectionOrderAndReadBack)
{
    const TKRBoxTemplate::ObjectList objects{pixelPhotoBox({100, 200, 400, 300}, 0, false),
                                             pixelPhotoBox({300, 200, 600, 200}, 90, true)};
    const Template info = TKRBoxTemplate::getOutputBoxLocates(objects, boxArea(), {}, kDpi, true);
    const QString path = testsupport::sandboxDir() + "/templates/Favorite/mine.txt";
    foundation::FileError error{1, "stale"};
    ASSERT_TRUE(TKRBoxTemplate::writeBoxTemplateFile(path, info, &error));
    EXPECT_EQ(error.code, 0);
    // Comparing the raw text also fixes the order of sections and keys, which comparing the maps
    // below can't show.
    EXPECT_EQ(testsupport::readFile(path), testsupport::dataFile("boxtemplate/two-boxes.txt"));

    const std::optional<Template> read = TKRBoxTemplate::readBoxTemplateFile(path, &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, info);
}

TEST(TKRBoxTemplate, FileErrorsComeFromTheIniReaderAndWriter)
{
    foundation::FileError error;
    EXPECT_FALSE(TKRBoxTemplate::readBoxTemplateFile(testsupport::sandboxDir() + "/none.txt", &error));
    EXPECT_EQ(error.code, foundation::FileError::ReadNoSuchFile);

    // In UTF-8 the byte 0xE9 opens a three-byte sequence that the letter t can't continue, so this
    // file exists but can't be decoded, which gives another code than a missing one.
    const QString latin1 = testsupport::sandboxDir() + "/latin1.txt";
    ASSERT_TRUE(testsupport::writeFile(latin1, "[information]\nboxid = \xe9t\xe9\n"));
    EXPECT_FALSE(TKRBoxTemplate::readBoxTemplateFile(latin1, &error));
    EXPECT_EQ(error.code, foundation::FileError::ReadInapplicableStringEncoding);

    // A file stands where the folder should be.
    EXPECT_FALSE(TKRBoxTemplate::writeBoxTemplateFile(latin1 + "/mine.txt", {{"information", {{"boxid", "A"}}}}, &error));
    EXPECT_EQ(error.code, foundation::FileError::WriteInvalidFileName);
}

// The count follows the reading rule: num2 without num1 gives 0, and num4 after a gap isn't
// counted.
TEST(TKRBoxTemplate, BoxCountAndShapes)
{
    const IniSection any{{"offset", "Left"}};
    EXPECT_EQ(TKRBoxTemplate::getBoxCount({}), 0);
    EXPECT_EQ(TKRBoxTemplate::getBoxCount({{"information", {}}, {"num2", any}}), 0);
    EXPECT_EQ(TKRBoxTemplate::getBoxCount({{"num1", any}, {"num2", any}, {"num4", any}}), 2);

    // Sides of 100 and 90 are too far apart for a square, 100 and 91 are not. Equal sides count as
    // upright until a quarter turn exchanges them.
    EXPECT_FALSE(TKRBoxTemplate::isSquare(QRectF(0, 0, 100, 90)));
    EXPECT_TRUE(TKRBoxTemplate::isSquare(QRectF(0, 0, 100, 91)));
    EXPECT_TRUE(TKRBoxTemplate::isVerticalImageOrBox(QRectF(0, 0, 100, 100), 0));
    EXPECT_FALSE(TKRBoxTemplate::isVerticalImageOrBox(QRectF(0, 0, 100, 100), 90));
    EXPECT_TRUE(TKRBoxTemplate::isVerticalImageOrBox(QRectF(0, 0, 200, 100), 270));
}

// Other objects come before photo boxes, which go by box area and then by box index: area 0 index
// 2 precedes area 1 index 1.
TEST(TKRBoxTemplate, PhotoBoxesSortByBoxAreaThenBoxIndex)
{
    const auto placed = [](qint64 area, qint64 index) {
        auto box = std::make_shared<TKRBoxObject>(false);
        box->setBoxAreaIndex(area);
        box->setBoxIndex(index);
        return box;
    };
    const TKRShapeObject shape;
    const TKRShapeObject otherShape;
    struct Case {
        const char* name;
        const TKRBaseObject& a;
        const TKRBaseObject& b;
        int sign;
    };
    const auto a1 = placed(0, 1), a2 = placed(0, 2), b1 = placed(1, 1), a1again = placed(0, 1);
    const Case cases[] = {
        {"other objects first", shape, *a1, -1},
        {"a photo box after other objects", *a1, shape, 1},
        {"two other objects are equal", shape, otherShape, 0},
        {"box index within one box area", *a2, *a1, 1},
        {"box area before box index", *a2, *b1, -1},
        {"same place", *a1, *a1again, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = book::compareBoxAreaIndex(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}
